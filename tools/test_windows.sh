#!/usr/bin/env bash
# Cross-builds the 32-bit GLIXCFG.EXE (i686, the one that runs on 32- and
# 64-bit Windows alike, from Windows XP on, and the one the bundle ships)
# with mingw-w64 and runs its whole test suite under 32-bit wine, installing
# the cross compiler and wine (multiarch i386) when missing; then checks that
# the program asks for nothing Windows XP lacks.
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
  compiler=x86_64-w64-mingw32-g++-posix
  install_missing cmake ninja-build tmux g++-mingw-w64-x86-64-posix wine64 libgtest-dev
  server=/usr/lib/wine/wineserver64
else
  preset=windows
  compiler=i686-w64-mingw32-g++-posix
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

[ "$preset" = windows ] || exit 0

echo "== GLIXCFG.EXE asks for nothing newer than Windows XP"
program=build/$preset/GLIXCFG.EXE
objdump=${compiler%-g++-posix}-objdump

# The functions the Windows headers the program includes declare for a
# version of Windows (_WIN32_WINNT): names followed by their parameters.
declared() {
  { echo '#include <windows.h>'; grep -ho '^#include <[a-z0-9_]*\.h>' src/*/*_windows.*; } |
    "$compiler" -x c++ -E -P -D_WIN32_WINNT="$1" -DWINVER="$1" - |
    tr '\n' ' ' | grep -oE '[A-Za-z_][A-Za-z0-9_]*[[:space:]]*\(' | tr -d ' (' | sort -u
}
declared 0x0501 > "build/$preset/declared.xp"
declared 0x0A00 > "build/$preset/declared.newest"
comm -13 "build/$preset/declared.xp" "build/$preset/declared.newest" > "build/$preset/declared.after-xp"
[ -s "build/$preset/declared.after-xp" ] || { echo "no function is declared for later versions alone: the check sees nothing"; exit 1; }

# The program's imports, DLL by DLL, as "DLL FUNCTION".
"$objdump" -p "$program" |
  awk '/DLL Name:/ { dll = $3 } /^\t[0-9a-f]+\t +[0-9]+ +[A-Za-z_]/ { print dll, $NF }' > "build/$preset/imports"
[ -s "build/$preset/imports" ] || { echo "no imports listed for $program"; exit 1; }
newer=$(awk '{ print $2 }' "build/$preset/imports" | sort -u | comm -12 - "build/$preset/declared.after-xp")
if [ -n "$newer" ]; then
  echo "$program imports functions Windows XP does not have:" $newer
  exit 1
fi

# The PE header asks for no Windows later than XP (5.1).
for field in OSystem Subsystem; do
  major=$("$objdump" -p "$program" | awk -v f="Major${field}Version" '$1 == f { print $2 }')
  minor=$("$objdump" -p "$program" | awk -v f="Minor${field}Version" '$1 == f { print $2 }')
  if ((major > 5 || (major == 5 && minor > 1))); then
    echo "$program asks for Windows $major.$minor (${field} version)"
    exit 1
  fi
done
echo "none of its imports is newer than Windows XP; the PE header asks for 5.1"
