# 32-bit Windows (i686): the program that runs on 32- and 64-bit Windows alike,
# from Windows XP on (where DOS LORD runs natively, under NTVDM).
set(GLIX_MINGW_PROCESSOR i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)

# The headers declare a call newer than XP only for a later _WIN32_WINNT, so
# none can be imported by name: such calls are looked up when the program
# runs (src/system/xp_windows.h). The PE header asks for XP (5.1) alone.
set(glix_xp_definitions "-D_WIN32_WINNT=0x0501 -DWINVER=0x0501")
set(CMAKE_C_FLAGS_INIT "${glix_xp_definitions}")
set(CMAKE_CXX_FLAGS_INIT "${glix_xp_definitions}")
string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT
       " -Wl,--major-os-version=5,--minor-os-version=1,--major-subsystem-version=5,--minor-subsystem-version=1")
