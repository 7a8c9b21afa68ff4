# Cross-build for Windows with Debian's mingw-w64 (posix thread model:
# GoogleTest needs std::mutex), the programs run under wine for the tests.
# Included by mingw-w64-i686.cmake and mingw-w64-x86_64.cmake, which set
# GLIX_MINGW_PROCESSOR.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${GLIX_MINGW_PROCESSOR})

set(CMAKE_C_COMPILER ${GLIX_MINGW_PROCESSOR}-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER ${GLIX_MINGW_PROCESSOR}-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER ${GLIX_MINGW_PROCESSOR}-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${GLIX_MINGW_PROCESSOR}-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# A plain Windows has no libstdc++ or winpthread DLLs: link everything in.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Debian keeps wine's loaders off PATH: wine32 (i386) has "wine" and
# "wineserver32", wine64 "wine64" and "wineserver64". A 32-bit prefix needs
# wine32 alone. The prefix lives in the build tree, so no test touches the
# user's own wine set-up.
if(GLIX_MINGW_PROCESSOR STREQUAL "i686")
  set(glix_wine_loader wine)
  set(glix_wine_server wineserver32)
  set(glix_wine_arch win32)
else()
  set(glix_wine_loader wine64)
  set(glix_wine_server wineserver64)
  set(glix_wine_arch win64)
endif()
find_program(GLIX_WINE ${glix_wine_loader} PATHS /usr/lib/wine NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
find_program(GLIX_WINESERVER ${glix_wine_server} PATHS /usr/lib/wine NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
set(GLIX_WINEPREFIX "${CMAKE_BINARY_DIR}/wineprefix")
# Without a UTF-8 locale wine turns every glyph on a terminal into "?"; mono
# and gecko are never wanted, and asking for them slows the prefix's boot.
set(GLIX_WINE_ENV WINEPREFIX=${GLIX_WINEPREFIX} WINEARCH=${glix_wine_arch} WINEDEBUG=-all LANG=C.UTF-8
                  WINEDLLOVERRIDES=mscoree,mshtml=)
if(GLIX_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR env ${GLIX_WINE_ENV} ${GLIX_WINE})
endif()
