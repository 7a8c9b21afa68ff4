#!/usr/bin/env bash
# `cmake --install` of a build puts the program, its manual page and the
# operator's guide in the system's usual places under the prefix.
# Usage: install_layout_test.sh BUILD-DIRECTORY
set -euo pipefail
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$1" --prefix "$prefix" > /dev/null
expected=$(printf '%s\n' bin/glixcfg share/doc/glixcfg/GLIXCFG.TXT share/man/man1/glixcfg.1)
actual=$(cd "$prefix" && find . -type f | sed 's|^\./||' | sort)
if [ "$actual" != "$expected" ]; then
  echo "FAIL: installed files:"$'\n'"$actual"$'\n'"expected:"$'\n'"$expected"
  exit 1
fi
[ -x "$prefix/bin/glixcfg" ] || { echo "FAIL: the program is not executable"; exit 1; }
"$prefix/bin/glixcfg" --version > /dev/null || { echo "FAIL: the installed program does not run"; exit 1; }
echo "install layout: passed"
