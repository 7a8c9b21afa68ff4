# 32-bit Windows (i686): the program that runs on 32- and 64-bit Windows alike.
set(GLIX_MINGW_PROCESSOR i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
