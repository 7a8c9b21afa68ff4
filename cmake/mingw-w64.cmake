# Cross-build for 64-bit Windows with Debian's mingw-w64 (posix thread model:
# GoogleTest needs std::mutex), the programs run under wine for the tests.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# A plain Windows has no libstdc++ or winpthread DLLs: link everything in.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Debian's wine64 keeps its loader off PATH. The prefix lives in the build
# tree, so no test touches the user's own wine set-up.
find_program(GLIX_WINE64 wine64 PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
find_program(GLIX_WINESERVER NAMES wineserver64 wineserver PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
set(GLIX_WINEPREFIX "${CMAKE_BINARY_DIR}/wineprefix")
# Without a UTF-8 locale wine turns every glyph on a terminal into "?"; mono
# and gecko are never wanted, and asking for them slows the prefix's boot.
set(GLIX_WINE_ENV WINEPREFIX=${GLIX_WINEPREFIX} WINEDEBUG=-all LANG=C.UTF-8 WINEDLLOVERRIDES=mscoree,mshtml=)
if(GLIX_WINE64)
  set(CMAKE_CROSSCOMPILING_EMULATOR env ${GLIX_WINE_ENV} ${GLIX_WINE64})
endif()
