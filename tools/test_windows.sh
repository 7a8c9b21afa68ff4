#!/usr/bin/env bash
# Cross-builds the 32-bit GLIXCFG.EXE (i686, the one that runs on 32- and
# 64-bit Windows alike, and the one the bundle ships) with mingw-w64 and runs
# its whole test suite under 32-bit wine, installing the cross compiler and
# wine (multiarch i386) when missing.
#
#   tools/test_windows.sh        the 32-bit program
#   tools/test_windows.sh 64     the 64-bit build and its tests, under wine64
set -euo pipefail
cd "$(dirname "$0")/.."

# The posix thread model: the default win32 one has no std::mutex, which
# GoogleTest needs. libgtest-dev brings GoogleTest's source, built here too.
source tools/packages.sh
if [ "${1:-}" = 64 ]; then
  preset=windows64
  install_missing cmake ninja-build tmux g++-mingw-w64-x86-64-posix wine64 libgtest-dev
  server=/usr/lib/wine/wineserver64
else
  preset=windows
  install_missing cmake ninja-build tmux g++-mingw-w64-i686-posix wine32:i386 libgtest-dev
  server=/usr/lib/wine/wineserver32
fi

export LANG=C.UTF-8
cmake --preset "$preset"
cmake --build --preset "$preset"

# CTest's fixtures start and stop the wineserver; should the run be cut
# short, the server is stopped here all the same.
stop_wineserver() {
  WINEPREFIX="$PWD/build/$preset/wineprefix" "$server" -k 2>/dev/null || true
}
trap stop_wineserver EXIT
ctest --preset "$preset"
