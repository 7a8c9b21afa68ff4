#!/usr/bin/env bash
# The code's layout, as .clang-format describes it, checked with the one
# clang-format whose output the tree is written in (Debian 12's
# clang-format-14: other versions lay some lines out differently).
#
#   tools/format.sh        fails, naming the files, where the layout differs
#   tools/format.sh fix    lays those files out anew
set -euo pipefail
cd "$(dirname "$0")/.."

source tools/packages.sh
install_missing clang-format-14

mapfile -t sources < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = fix ]; then
  clang-format-14 -i "${sources[@]}"
  exit 0
fi
differing=()
for file in "${sources[@]}"; do
  clang-format-14 --dry-run --Werror "$file" >/dev/null 2>&1 || differing+=("$file")
done
if ((${#differing[@]})); then
  printf 'Laid out otherwise than .clang-format says: %s\n' "${differing[@]}" >&2
  echo "Mend it with: tools/format.sh fix" >&2
  exit 1
fi
