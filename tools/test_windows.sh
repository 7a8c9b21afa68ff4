#!/usr/bin/env bash
# Cross-builds GLIXCFG.EXE for Windows with mingw-w64 and runs its whole test
# suite under wine, installing the cross compiler and wine when missing.
set -euo pipefail
cd "$(dirname "$0")/.."

# The posix thread model: the default win32 one has no std::mutex, which
# GoogleTest needs. libgtest-dev brings GoogleTest's source, built here too.
source tools/packages.sh
install_missing cmake ninja-build tmux g++-mingw-w64-x86-64-posix wine64 libgtest-dev

export LANG=C.UTF-8
cmake --preset windows
cmake --build --preset windows

# CTest's fixtures start and stop the wineserver; should the run be cut
# short, the server is stopped here all the same.
stop_wineserver() {
  local server
  server=$(dpkg -L wine64 | grep -m1 "/wineserver64$") || return 0
  WINEPREFIX="$PWD/build/windows/wineprefix" "$server" -k 2>/dev/null || true
}
trap stop_wineserver EXIT
ctest --preset windows
