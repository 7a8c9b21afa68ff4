#!/usr/bin/env bash
# The commands over a tree whose names and registry lines hold terminal
# controls (a title change, a screen clear, a backspace), C1 and bytes that
# are no UTF-8: every line on both streams reaches the terminal as text,
# each such byte an octal escape, and the directories named as they are on
# the disk. The JSON of status is JSON still.
# Usage: hostile_output_test.sh path/to/glixcfg
set -u

program="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
export LANG=C.UTF-8 LC_ALL=C.UTF-8
work="$(cd -P "$(mktemp -d)" && pwd -P)"
chmod 755 "$work"
cleanup() { [ -n "${KEEP:-}" ] || rm -rf "$work"; }
trap cleanup EXIT
source "$(dirname "$0")/../lib/lord_files.sh"

source "$(dirname "$0")/../lib/checks.sh"
# What in FILE a terminal would act on or could not show: a control byte
# other than tab and line feed, DEL, a C1 control, a byte that is no UTF-8.
not_text() {
  python3 - "$1" << 'PY'
import re, sys
data = open(sys.argv[1], "rb").read()
try:
    text = data.decode("utf-8")
except UnicodeDecodeError as e:
    sys.exit(f"no UTF-8 at byte {e.start}")
bad = re.search("[\x00-\x08\x0b-\x1f\x7f-\x9f]", text)
if bad:
    sys.exit(f"U+{ord(bad.group()):04X} at character {bad.start()}")
PY
}

# The tree: LORD in TOP/L, the module in TOP/L/QG, TOP's name holding a
# byte of Latin-1, a title change, a C1 control and a UTF-8 letter (kept); the module's entry in the registry wrapped in a
# title change, a screen clear and backspaces, its name holding the unit
# separator and DEL.
top="$work/"$'l\366rd\e]0;title\a\302\233\303\266'
shown_top="$work"'/l\366rd\033]0;title\007\302\233'$'\303\266'
make_tree() {
  make_lord_tree "$top" "$program"
  printf '\e]0;owned\aQG\\GLIX.EXE *\e[2J\b\r\n\e[2J\b\037Glix\177\r\n' >> "$top/L/3RDPARTY.DAT"
}

# NAME | ARGUMENTS | EXIT, then the lines expected: "1 " on standard output,
# "2 " on standard error. <L> is LORD's directory as the lines must name it.
# Each case runs on a fresh tree, from the module's directory.
table="$(
  cat << 'TABLE'
registered | status | 0
1 installed: yes
1 lord: <L>/
1 registry: <L>/3RDPARTY.DAT
1 entry-line: 4
1 command-line: \033]0;owned\007QG\GLIX.EXE *\033[2J\010
1 display-name: \033[2J\010\037Glix\177
1 program-found: no
registered | uninstall --dry-run | 0
1 would remove <L>/3RDPARTY.DAT: \033]0;owned\007QG\GLIX.EXE *\033[2J\010
1 would remove <L>/3RDPARTY.DAT: \033[2J\010\037Glix\177
1 dry run: nothing was changed
registered | uninstall | 0
1 remove <L>/3RDPARTY.DAT: \033]0;owned\007QG\GLIX.EXE *\033[2J\010
1 remove <L>/3RDPARTY.DAT: \033[2J\010\037Glix\177
1 uninstalled
registered | uninstall --delete-files --dry-run | 0
1 would remove <L>/3RDPARTY.DAT: \033]0;owned\007QG\GLIX.EXE *\033[2J\010
1 would remove <L>/3RDPARTY.DAT: \033[2J\010\037Glix\177
1 would delete <L>/QG/GLIX.EXE
1 would delete <L>/QG/GLIX.DOC
1 would delete <L>/QG/FILE_ID.DIZ
1 would delete <L>/QG/GLIXCFG.CFG
1 would delete <L>/QG/glixcfg
1 dry run: nothing was changed
registered | install --dry-run | 40
2 glixcfg: The Quarn Glix is already installed in <L>/, with an entry other than this install would write (the module moved, or another copy's). Uninstall it first. Nothing was changed.
fresh | install | 0
1 append <L>/3RDPARTY.DAT: QG\GLIX.EXE *
1 append <L>/3RDPARTY.DAT: `%T`@he `%Q`@uarn `%G`@lix
1 Mount LORD's directory <L>/ (or one above it) as a DOS drive.
1 installed
no-glix-exe | install | 44
2 glixcfg: The module's program GLIX.EXE is not in <L>/QG/. Nothing was changed.
TABLE
)"

run_case() {  # run_case NAME ARGUMENTS EXIT EXPECTED-OUT EXPECTED-ERR
  local what="$1: $2" out="${4//<L>/$shown_top/L}" rc=0
  case "$1" in
    registered) make_tree ;;
    fresh) make_lord_tree "$top" "$program" ;;
    no-glix-exe) make_lord_tree "$top" "$program" && rm "$top/L/QG/GLIX.EXE" ;;
  esac
  # shellcheck disable=SC2086 # the arguments are words
  (cd "$top/L/QG" && timeout -k 5 30 ./glixcfg $2 < /dev/null > "$work/case.out" 2> "$work/case.err") || rc=$?
  check "$what: standard output" "$out" "$(cat "$work/case.out")"
  check "$what: standard error" "${5//<L>/$shown_top/L}" "$(cat "$work/case.err")"
  check "$what: exit code" "$3" "$rc"
  local stream
  for stream in out err; do
    not_text "$work/case.$stream" 2> "$work/why" || fail "$what: standard $stream is not text: $(cat "$work/why")"
  done
}

name="" arguments="" code="" expected_out="" expected_err=""
while IFS= read -r line; do
  if [[ "$line" == *" | "* ]]; then
    [ -n "$name" ] && run_case "$name" "$arguments" "$code" "$expected_out" "$expected_err"
    IFS='|' read -r name arguments code <<< "$line"
    name="${name% }" arguments="${arguments# }" arguments="${arguments% }" code="${code# }"
    expected_out="" expected_err=""
  elif [[ "$line" == "1 "* ]]; then
    expected_out+="${expected_out:+$'\n'}${line#1 }"
  elif [[ "$line" == "2 "* ]]; then
    expected_err+="${expected_err:+$'\n'}${line#2 }"
  fi
done <<< "$table"
run_case "$name" "$arguments" "$code" "$expected_out" "$expected_err"

# The JSON of status: every control escaped as JSON escapes it (the unit
# separator too), so that a parser takes the line and gets the very text;
# the directory that is no UTF-8 has the replacement character.
make_tree
(cd "$top/L/QG" && ./glixcfg status --json < /dev/null > "$work/json.out" 2> "$work/json.err")
not_text "$work/json.out" 2> "$work/why" || fail "status --json: not text: $(cat "$work/why")"
check "status --json: what a parser reads" \
  "$(printf '%s\n' $'\e]0;owned\aQG\\GLIX.EXE *\e[2J\b' $'\e[2J\b\037Glix\177' "$work/l"$'\ufffd'"rd"$'\e]0;title\a\u009b\303\266/L/')" \
  "$(python3 -c 'import json, sys
o = json.load(sys.stdin)
print(o["command-line"]); print(o["display-name"]); print(o["lord"])' < "$work/json.out" 2>&1)"

# A runtime error (two registries that differ only in case) names the
# directory in the program's own text: text still.
make_tree
cp "$top/L/3RDPARTY.DAT" "$top/L/3rdparty.dat"
(cd "$top/L/QG" && ./glixcfg uninstall < /dev/null > "$work/fatal.out" 2> "$work/fatal.err")
check "runtime error: exit code" 5 "$?"
grep -q "Runtime error 5" "$work/fatal.err" || fail "runtime error: no report"$'\n'"$(cat "$work/fatal.err")"
not_text "$work/fatal.err" 2> "$work/why" || fail "runtime error: standard error is not text: $(cat "$work/why")"

# A module directory whose name DOS cannot use, holding a screen clear.
make_lord_tree "$top" "$program"
mv "$top/L/QG" "$top/L/"$'Q\e[2J'
(cd "$top/L/"$'Q\e[2J' && ./glixcfg install < /dev/null > "$work/dos.out" 2> "$work/dos.err")
check "no DOS name: exit code" 44 "$?"
check "no DOS name: standard error" \
  "glixcfg: DOS has no name for the directory $shown_top/L/Q\\033[2J/, so LORD could never start The Quarn Glix from there. Nothing was changed." \
  "$(cat "$work/dos.err")"

if [ "$failures" -gt 0 ]; then
  echo "hostile_output_test: $failures failures"
  exit 1
fi
echo "hostile_output_test: all passed"
