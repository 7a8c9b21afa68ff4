#!/usr/bin/env bash
# The commands for scripts, run whole: each command over each state of a
# LORD tree, line for line on both streams and by exit code; an unattended
# install and uninstall against the menu's, file for file; dry runs that
# touch nothing; commands beside a menu run and beside each other; the
# usage; status's look for the entry's program and its JSON.
# Usage: commands_test.sh path/to/glixcfg path/to/glixcfg_faults
set -u

program="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
faults="$(cd "$(dirname "$2")" && pwd)/$(basename "$2")"
export LANG=C.UTF-8 LC_ALL=C.UTF-8
work="$(cd -P "$(mktemp -d)" && pwd -P)"
chmod 755 "$work"  # nobody runs the program inside
menus=()
cleanup() {
  for pid in "${menus[@]}"; do kill "$pid" 2> /dev/null; done
  [ -n "${KEEP:-}" ] || rm -rf "$work"
}
trap cleanup EXIT
source "$(dirname "$0")/../lib/lord_files.sh"

source "$(dirname "$0")/../lib/checks.sh"
rooted=""
if [ "$(id -u)" = 0 ] && command -v setpriv > /dev/null; then rooted=yes; fi
as_nobody() { setpriv --reuid=nobody --regid=nogroup --clear-groups "$@"; }
trim() {
  local s="$1"
  s="${s#"${s%%[! ]*}"}"
  printf '%s' "${s%"${s##*[! ]}"}"
}

# cmd NAME DIR [nobody] -- ARGS...: the program run from DIR (the module's
# copy in the tree), no keys to read; $work/NAME.out, .err and .rc.
cmd() {
  local name="$1" dir="$2" rc=0 runner=()
  shift 2
  [ "$1" = nobody ] && { runner=(as_nobody); shift; }
  shift  # --
  (cd "$dir" && "${runner[@]}" timeout -k 5 30 "$@" < /dev/null > "$work/$name.out" 2> "$work/$name.err") || rc=$?
  echo "$rc" > "$work/$name.rc"
}
# Every file under TOP: inode, size and modification time, and path. A
# replace gives the name a new inode, so a rewrite with the same bytes shows
# too.
files_of() { find "$1" -type f -printf '%i:%s:%T@ %p\n' | sort -k 2; }
# The files whose state differs between two files_of listings.
changed_files() { diff <(echo "$1") <(echo "$2") | sed -n 's/^[<>] [^ ]* //p' | sort -u; }
# The files the change lines of a command's output name (a dry run's name
# none).
named_files() {
  sed -nE 's/^(append|remove) ([^:]*): .*$/\2/p; s/^(replace|create|delete) (.*)$/\2/p' "$1" | sort -u
}
# The change lines the files call for, every file of the tree compared with
# a copy made before the run (BEFORE; INODES its files_of listing): a file
# new was created, one gone deleted; one that kept its inode was appended
# to, by the lines its text gained; one with a new inode was replaced, or,
# for the registry, lost the lines it no longer holds.
derived_changes() {  # derived_changes BEFORE TOP INODES
  local before="$1" top="$2" inodes="$3" rel old new inode
  while IFS= read -r rel; do
    old="$before/$rel" new="$top/$rel"
    if [ ! -e "$old" ]; then
      echo "create $top/$rel"
    elif [ ! -e "$new" ]; then
      echo "delete $top/$rel"
    else
      inode="$(sed -n "s|^\([0-9]*\):.* $top/$rel\$|\1|p" <<< "$inodes")"
      if [ "$inode" = "$(stat -c %i "$new")" ]; then
        cmp -s "$old" "$new" ||
          diff <(tr -d '\r' < "$old") <(tr -d '\r' < "$new") | sed -n "s|^> |append $top/$rel: |p"
      elif [ "${rel##*/}" = 3RDPARTY.DAT ]; then
        diff <(tr -d '\r' < "$old") <(tr -d '\r' < "$new") | sed -n "s|^< |remove $top/$rel: |p"
      else
        echo "replace $top/$rel"
      fi
    fi
  done < <({ (cd "$before" && find . -type f) && (cd "$top" && find . -type f); } | sed 's|^\./||' | sort -u)
}
# The change lines of a command's output (a dry run's would-be lines are
# not changes).
change_lines() { grep -E '^(append|remove|replace|create|delete) ' "$1"; }

# All of a tree: names, sizes, modification times, modes, and contents.
tree_state() {
  find "$1" -printf '%p %s %T@ %m\n' | sort
  find "$1" -type f -print0 | sort -z | xargs -0 md5sum
}
# The same, but for the names relative to the top and no times: what two
# runs in the same place leave.
tree_files() { (cd "$1" && find . -printf '%p %y %s %m\n' | sort && find . -type f -print0 | sort -z | xargs -0 md5sum); }

entry_lines=('QG\GLIX.EXE *' '`%T`@he `%Q`@uarn `%G`@lix')

# ==== 1. each command over each state of a tree =============================

# make_state STATE TOP: a tree of the table's (below) at TOP.
make_state() {
  make_lord_tree "$2" "$program"
  case "$1" in
    installed | unwritable) register_module "$2/L" ;;
    bundled)
      register_module "$2/L"
      add_bundle_documents "$2/L/QG"
      ;;
    no-registry) rm "$2/L/3RDPARTY.DAT" ;;
    no-lord-exe) rm "$2/L/LORD.EXE" ;;
    no-dos-name) mv "$2/L/QG" "$2/L/Q G" ;;
    no-glix-exe) rm "$2/L/QG/GLIX.EXE" ;;
    others-cfg) chown nobody:nogroup "$2/L/QG/GLIXCFG.CFG" ;;
    no-cfg) rm "$2/L/QG/GLIXCFG.CFG" ;;
  esac
}

# STATE | ARGUMENTS | EXIT, then the lines expected: "1 " on standard
# output, "2 " on standard error, in their order. <L> is LORD's directory
# in the tree; "1 <news>" stands for the news item's lines as appended.
# unwritable runs as nobody over root's tree; away runs from the tree's top
# (the module in L/QG); the others run from the module's directory.
table="$(cat <<'TABLE'
fresh | install | 0
1 append <L>/3RDPARTY.DAT: QG\GLIX.EXE *
1 append <L>/3RDPARTY.DAT: `%T`@he `%Q`@uarn `%G`@lix
1 Mount LORD's directory <L>/ (or one above it) as a DOS drive.
1 installed
fresh | install --announce | 0
1 append <L>/3RDPARTY.DAT: QG\GLIX.EXE *
1 append <L>/3RDPARTY.DAT: `%T`@he `%Q`@uarn `%G`@lix
1 <news>
1 replace <L>/bar.txt
1 Mount LORD's directory <L>/ (or one above it) as a DOS drive.
1 installed
fresh | uninstall | 0
1 not installed; nothing changed
fresh | uninstall --delete-files | 0
1 delete <L>/QG/GLIX.EXE
1 delete <L>/QG/GLIX.DOC
1 delete <L>/QG/FILE_ID.DIZ
1 delete <L>/QG/GLIXCFG.CFG
1 delete <L>/QG/glixcfg
1 not installed; the module's files deleted
fresh | status | 41
1 installed: no
1 lord: <L>/
1 registry: <L>/3RDPARTY.DAT
fresh | status --json | 41
1 {"installed": false, "lord": "<L>/", "registry": "<L>/3RDPARTY.DAT"}
fresh | uninstall --dry-run | 0
1 not installed; nothing changed
installed | install | 0
1 already installed; nothing changed
installed | install --announce | 0
1 already installed; nothing changed
installed | install --dry-run --no-announce | 0
1 already installed; nothing changed
installed | uninstall | 0
1 remove <L>/3RDPARTY.DAT: QG\GLIX.EXE *
1 remove <L>/3RDPARTY.DAT: `%T`@he `%Q`@uarn `%G`@lix
1 uninstalled
installed | uninstall --delete-files | 0
1 remove <L>/3RDPARTY.DAT: QG\GLIX.EXE *
1 remove <L>/3RDPARTY.DAT: `%T`@he `%Q`@uarn `%G`@lix
1 delete <L>/QG/GLIX.EXE
1 delete <L>/QG/GLIX.DOC
1 delete <L>/QG/FILE_ID.DIZ
1 delete <L>/QG/GLIXCFG.CFG
1 delete <L>/QG/glixcfg
1 uninstalled
bundled | uninstall --delete-files | 0
1 remove <L>/3RDPARTY.DAT: QG\GLIX.EXE *
1 remove <L>/3RDPARTY.DAT: `%T`@he `%Q`@uarn `%G`@lix
1 delete <L>/QG/GLIX.EXE
1 delete <L>/QG/GLIX.DOC
1 delete <L>/QG/FILE_ID.DIZ
1 delete <L>/QG/GLIXCFG.TXT
1 delete <L>/QG/glixcfg.1
1 delete <L>/QG/GLIXCFG.CFG
1 delete <L>/QG/glixcfg
1 uninstalled
installed | status | 0
1 installed: yes
1 lord: <L>/
1 registry: <L>/3RDPARTY.DAT
1 entry-line: 4
1 command-line: QG\GLIX.EXE *
1 display-name: `%T`@he `%Q`@uarn `%G`@lix
1 program-found: yes
installed | status --json | 0
1 {"installed": true, "lord": "<L>/", "registry": "<L>/3RDPARTY.DAT", "entry-line": 4, "command-line": "QG\\GLIX.EXE *", "display-name": "`%T`@he `%Q`@uarn `%G`@lix", "program-found": true}
no-registry | install | 43
2 glixcfg: No 3RDPARTY.DAT file found in <L>/ (remembered in GLIXCFG.CFG in <L>/QG/). LORDBOOT.EXE makes it when LORD is first played.
no-registry | install --announce | 43
2 glixcfg: No 3RDPARTY.DAT file found in <L>/ (remembered in GLIXCFG.CFG in <L>/QG/). LORDBOOT.EXE makes it when LORD is first played.
no-registry | uninstall | 43
2 glixcfg: 3RDPARTY.DAT isn't in <L>/ (remembered in GLIXCFG.CFG in <L>/QG/).
no-registry | uninstall --delete-files | 43
2 glixcfg: 3RDPARTY.DAT isn't in <L>/ (remembered in GLIXCFG.CFG in <L>/QG/).
no-registry | status | 43
1 installed: no
1 lord: <L>/
2 glixcfg: 3RDPARTY.DAT isn't in <L>/.
no-registry | status --json | 43
1 {"installed": false, "lord": "<L>/"}
2 glixcfg: 3RDPARTY.DAT isn't in <L>/.
no-lord-exe | install | 42
2 glixcfg: LORD.EXE isn't in <L>/ (remembered in GLIXCFG.CFG in <L>/QG/).
no-lord-exe | install --announce | 42
2 glixcfg: LORD.EXE isn't in <L>/ (remembered in GLIXCFG.CFG in <L>/QG/).
no-lord-exe | uninstall | 0
1 not installed; nothing changed
no-lord-exe | uninstall --delete-files | 0
1 delete <L>/QG/GLIX.EXE
1 delete <L>/QG/GLIX.DOC
1 delete <L>/QG/FILE_ID.DIZ
1 delete <L>/QG/GLIXCFG.CFG
1 delete <L>/QG/glixcfg
1 not installed; the module's files deleted
no-lord-exe | status | 42
1 installed: unknown
1 lord: <L>/
1 reason: LORD.EXE isn't in <L>/.
2 glixcfg: LORD.EXE isn't in <L>/.
no-lord-exe | status --json | 42
1 {"installed": null, "lord": "<L>/", "reason": "LORD.EXE isn't in <L>/."}
2 glixcfg: LORD.EXE isn't in <L>/.
no-dos-name | install | 44
2 glixcfg: DOS has no name for the directory <L>/Q G/, so LORD could never start The Quarn Glix from there. Nothing was changed.
no-dos-name | install --announce | 44
2 glixcfg: DOS has no name for the directory <L>/Q G/, so LORD could never start The Quarn Glix from there. Nothing was changed.
no-dos-name | uninstall | 0
1 not installed; nothing changed
no-dos-name | uninstall --delete-files | 0
1 delete <L>/Q G/GLIX.EXE
1 delete <L>/Q G/GLIX.DOC
1 delete <L>/Q G/FILE_ID.DIZ
1 delete <L>/Q G/GLIXCFG.CFG
1 delete <L>/Q G/glixcfg
1 not installed; the module's files deleted
no-dos-name | status | 41
1 installed: no
1 lord: <L>/
1 registry: <L>/3RDPARTY.DAT
no-dos-name | status --json | 41
1 {"installed": false, "lord": "<L>/", "registry": "<L>/3RDPARTY.DAT"}
no-glix-exe | install --announce | 44
2 glixcfg: The module's program GLIX.EXE is not in <L>/QG/. Nothing was changed.
unwritable | install | 45
2 glixcfg: nobody may not write in <L>/QG/ (GLIXCFG.CFG is replaced there). Nothing was changed.
unwritable | install --announce | 45
2 glixcfg: nobody may not write in <L>/QG/ (GLIXCFG.CFG is replaced there). Nothing was changed.
unwritable | uninstall | 45
2 glixcfg: nobody may not write in <L>/ (3RDPARTY.DAT is replaced there). Nothing was changed.
unwritable | uninstall --delete-files | 45
2 glixcfg: nobody may not write in <L>/ (3RDPARTY.DAT is replaced there). Nothing was changed.
unwritable | status | 0
1 installed: yes
1 lord: <L>/
1 registry: <L>/3RDPARTY.DAT
1 entry-line: 4
1 command-line: QG\GLIX.EXE *
1 display-name: `%T`@he `%Q`@uarn `%G`@lix
1 program-found: yes
unwritable | status --json | 0
1 {"installed": true, "lord": "<L>/", "registry": "<L>/3RDPARTY.DAT", "entry-line": 4, "command-line": "QG\\GLIX.EXE *", "display-name": "`%T`@he `%Q`@uarn `%G`@lix", "program-found": true}
others-cfg | install | 46
2 glixcfg: GLIXCFG.CFG in <L>/QG/ is not believed: someone other than you or root could have written it (it or its directory is theirs, or theirs to write). Give LORD's directory with --lord, or run glixcfg as the owner of that directory.
others-cfg | install --announce | 46
2 glixcfg: GLIXCFG.CFG in <L>/QG/ is not believed: someone other than you or root could have written it (it or its directory is theirs, or theirs to write). Give LORD's directory with --lord, or run glixcfg as the owner of that directory.
others-cfg | uninstall | 46
2 glixcfg: GLIXCFG.CFG in <L>/QG/ is not believed: someone other than you or root could have written it (it or its directory is theirs, or theirs to write). Give LORD's directory with --lord, or run glixcfg as the owner of that directory.
others-cfg | uninstall --delete-files | 46
2 glixcfg: GLIXCFG.CFG in <L>/QG/ is not believed: someone other than you or root could have written it (it or its directory is theirs, or theirs to write). Give LORD's directory with --lord, or run glixcfg as the owner of that directory.
others-cfg | status | 46
1 installed: unknown
1 lord: unknown
1 reason: GLIXCFG.CFG in <L>/QG/ is not believed: someone other than you or root could have written it (it or its directory is theirs, or theirs to write). Give LORD's directory with --lord, or run glixcfg as the owner of that directory.
2 glixcfg: GLIXCFG.CFG in <L>/QG/ is not believed: someone other than you or root could have written it (it or its directory is theirs, or theirs to write). Give LORD's directory with --lord, or run glixcfg as the owner of that directory.
others-cfg | status --json | 46
1 {"installed": null, "lord": null, "reason": "GLIXCFG.CFG in <L>/QG/ is not believed: someone other than you or root could have written it (it or its directory is theirs, or theirs to write). Give LORD's directory with --lord, or run glixcfg as the owner of that directory."}
2 glixcfg: GLIXCFG.CFG in <L>/QG/ is not believed: someone other than you or root could have written it (it or its directory is theirs, or theirs to write). Give LORD's directory with --lord, or run glixcfg as the owner of that directory.
others-cfg | install --lord .. | 0
1 replace <L>/QG/GLIXCFG.CFG
1 append <L>/3RDPARTY.DAT: QG\GLIX.EXE *
1 append <L>/3RDPARTY.DAT: `%T`@he `%Q`@uarn `%G`@lix
1 Mount LORD's directory <L>/ (or one above it) as a DOS drive.
1 installed
others-cfg | status --lord .. | 41
1 installed: no
1 lord: <L>/
1 registry: <L>/3RDPARTY.DAT
no-cfg | install | 0
1 create <L>/QG/GLIXCFG.CFG
1 append <L>/3RDPARTY.DAT: QG\GLIX.EXE *
1 append <L>/3RDPARTY.DAT: `%T`@he `%Q`@uarn `%G`@lix
1 Mount LORD's directory <L>/ (or one above it) as a DOS drive.
1 installed
no-cfg | status | 41
1 installed: no
1 lord: <L>/
1 registry: <L>/3RDPARTY.DAT
away | status | 41
1 installed: no
1 lord: <L>/
1 registry: <L>/3RDPARTY.DAT
away | install --lord L/ | 0
1 replace <L>/QG/GLIXCFG.CFG
1 append <L>/3RDPARTY.DAT: QG\GLIX.EXE *
1 append <L>/3RDPARTY.DAT: `%T`@he `%Q`@uarn `%G`@lix
1 Mount LORD's directory <L>/ (or one above it) as a DOS drive.
1 installed
away | status --lord L/QG | 42
1 installed: unknown
1 lord: <L>/QG/
1 reason: LORD.EXE isn't in <L>/QG/.
2 glixcfg: LORD.EXE isn't in <L>/QG/.
away | install --lord nowhere | 42
2 glixcfg: there is no directory nowhere (given with --lord).
away | uninstall --lord nowhere | 42
2 glixcfg: there is no directory nowhere (given with --lord).
away | status --lord nowhere | 42
1 installed: unknown
1 lord: unknown
1 reason: there is no directory nowhere (given with --lord).
2 glixcfg: there is no directory nowhere (given with --lord).
TABLE
)"

# Runs one case of the table: the exact lines of both streams, the exit
# code, and the files changed are the files the lines name.
run_case() {
  local state="$1" arguments="$2" code="$3" expected_out="$4" expected_err="$5" top module from runner=()
  local what="$state: $arguments"
  if [ -z "$rooted" ] && [[ "$state" == unwritable || "$state" == others-cfg ]]; then
    echo "SKIP: $what (takes root and setpriv)"
    return
  fi
  top="$work/case"
  make_state "$state" "$top"
  module="$top/L/QG"
  [ "$state" = no-dos-name ] && module="$top/L/Q G"
  from="$module"
  [ "$state" = away ] && from="$top"
  [ "$state" = unwritable ] && runner=(nobody)
  local before
  before="$(files_of "$top")"
  rm -rf "$work/case.before"
  cp -a "$top" "$work/case.before"
  # shellcheck disable=SC2086 # the arguments are words
  cmd case "$from" "${runner[@]}" -- "$module/glixcfg" $arguments
  expected_out="${expected_out//<L>/$top/L}"
  expected_err="${expected_err//<L>/$top/L}"
  check "$what: standard output" "$expected_out" "$(cat "$work/case.out")"
  check "$what: standard error" "$expected_err" "$(cat "$work/case.err")"
  check "$what: exit code" "$code" "$(cat "$work/case.rc")"
  check "$what: the files changed are the files named" "$(named_files "$work/case.out")" \
    "$(changed_files "$before" "$(files_of "$top")")"
  check "$what: the change lines are what the files show" \
    "$(derived_changes "$work/case.before" "$top" "$before" | sort)" "$(change_lines "$work/case.out" | sort)"
}

news_lines="$(sed 's/\r$//; s/^/append <L>\/LOGNOW.TXT: /' "$lord_fixtures/news_item.txt")"
state="" out="" err=""
while IFS= read -r line; do
  if [[ "$line" == *" | "* ]]; then
    [ -n "$state" ] && run_case "$state" "$arguments" "$code" "$out" "$err"
    IFS='|' read -r state arguments code <<< "$line"
    state="$(trim "$state")" arguments="$(trim "$arguments")" code="$(trim "$code")"
    out="" err=""
  elif [ "$line" = "1 <news>" ]; then
    out+="${out:+$'\n'}$news_lines"
  elif [[ "$line" == "1 "* ]]; then
    out+="${out:+$'\n'}${line#1 }"
  elif [[ "$line" == "2 "* ]]; then
    err+="${err:+$'\n'}${line#2 }"
  fi
done <<< "$table"
run_case "$state" "$arguments" "$code" "$out" "$err"

# ==== 2. the unattended install and uninstall against the menu's ============

# The menu driven by KEYS from the module's directory and the command run
# with ARGUMENTS from FROM (relative to the tree's top) leave the same files
# in the same place; TREE is the tree both start from. The third pair types
# LORD's full path (<L>) in the menu and names it relative to the working
# directory in the command.
pairs=(
  # KEYS      ARGUMENTS                         FROM  TREE
  'I\rn '     'install'                         L/QG  fresh
  'I\rY '     'install --announce'              L/QG  fresh
  'I<L>\rY '  'install --announce --lord ../L'  E     fresh
  'U nq'      'uninstall'                       L/QG  installed
  'U $'       'uninstall --delete-files'        L/QG  installed
)
top="$work/pair"
make_pair_tree() {
  make_lord_tree "$top" "$program"
  mkdir "$top/E"
  printf 'game data' > "$top/L/GLIX.DAT"
  printf 'the operator' > "$top/L/QG/NOTES.TXT"
  add_bundle_documents "$top/L/QG"
  [ "$1" = installed ] && register_module "$top/L"
  [ "$1" = no-cfg ] && rm "$top/L/QG/GLIXCFG.CFG"
  return 0
}
for ((i = 0; i < ${#pairs[@]}; i += 4)); do
  keys="${pairs[i]//<L>/$top/L}" arguments="${pairs[i + 1]}" from="${pairs[i + 2]}" tree="${pairs[i + 3]}"
  what="menu '${pairs[i]}' against $arguments"
  make_pair_tree "$tree"
  rc=0
  (cd "$top/L/QG" && printf '%b' "$keys" | timeout -k 5 60 ./glixcfg > /dev/null 2>&1) || rc=$?
  check "$what: the menu's exit code" 0 "$rc"
  menu_files="$(tree_files "$top")"
  # The deletion leaves the module's directory as the bundle found it, with
  # only what the operator put there.
  if [[ "$arguments" == *--delete-files* ]]; then
    check "$what: the module's directory after the menu" "NOTES.TXT" "$(ls -A "$top/L/QG")"
  fi
  make_pair_tree "$tree"
  # shellcheck disable=SC2086 # the arguments are words
  cmd pair "$top/$from" -- "$top/L/QG/glixcfg" $arguments
  check "$what: the command's exit code" 0 "$(cat "$work/pair.rc")"
  check "$what: the files left" "$menu_files" "$(tree_files "$top")"
  if [[ "$arguments" == *--lord* ]]; then
    check "$what: --lord remembered as a full path" "$top/L/"$'\r' "$(cat "$top/L/QG/GLIXCFG.CFG")"
  fi
done

# ==== 3. a dry run changes nothing and says what the real run does ==========

# STATE | ARGUMENTS: a dry run of ARGUMENTS over a tree with stale temporary
# files of an earlier run beside LORD's and the module's files.
for dry in "fresh|install --announce" "no-cfg|install --announce" "installed|uninstall --delete-files"; do
  IFS='|' read -r tree arguments <<< "$dry"
  what="$arguments --dry-run"
  top="$work/dry"
  make_pair_tree "$tree"
  for name in 3RDPARTY.HOL BAR1.BAK QG/GLIXCFG.TMP; do printf 'stale\r\n' > "$top/L/$name"; done
  before="$(tree_state "$top")"
  # shellcheck disable=SC2086 # the arguments are words
  cmd dry "$top/L/QG" -- ./glixcfg $arguments --dry-run
  check "$what: exit code" 0 "$(cat "$work/dry.rc")"
  check "$what: every name, size, time, mode and byte" "$before" "$(tree_state "$top")"
  # shellcheck disable=SC2086
  cmd real "$top/L/QG" -- ./glixcfg $arguments
  check "$what: the real run's exit code" 0 "$(cat "$work/real.rc")"
  check "$what: the real run's changes, would-be" "$(sed '$d; /^Mount /d; s/^/would /' "$work/real.out")" \
    "$(sed '$d; /^Mount /d' "$work/dry.out")"
  check "$what: its last line" "dry run: nothing was changed" "$(tail -n 1 "$work/dry.out")"
  check "$what: nothing on standard error" "" "$(cat "$work/dry.err")"
done

# ==== 4. commands beside a menu run, and beside each other ==================

# A menu run from a FIFO, waiting where its screen shows a text.
start_menu() {  # start_menu TOP NAME
  rm -f "$work/keys"
  mkfifo "$work/keys"
  (cd "$1/L/QG" && exec timeout -k 5 60 ./glixcfg < "$work/keys" > "$work/$2.screen" 2>&1) &
  menus+=("$!")
  exec 7<> "$work/keys"  # never waits, should the menu not start
}
keys() { printf '%b' "$1" >&7; }
await() {  # await NAME TEXT: until the menu's screen shows TEXT (no spaces)
  local deadline=$((SECONDS + 20))
  until [[ "$(output_text "$work/$1.screen")" == *"$2"* ]]; do
    ((SECONDS < deadline)) || { fail "the menu never showed $2"; return 1; }
    sleep 0.05
  done
}
end_menu() {  # end_menu: the keys end; the menu's exit code in menu_rc
  menu_rc=0
  exec 7>&-
  wait "${menus[-1]}" || menu_rc=$?
}
registry_with_entry() { cat "$work/registry.before"; printf '%s\r\n' "${entry_lines[@]}"; }

# At the directory question the menu has opened nothing of LORD's: the
# command installs, and the menu then finds the entry there.
top="$work/beside"
make_lord_tree "$top" "$program"
cp "$top/L/3RDPARTY.DAT" "$work/registry.before"
start_menu "$top" question
keys I
await question "whichdirectoryLORD.EXEisin"
cmd beside "$top/L/QG" -- ./glixcfg install
check "install at the menu's directory question: exit code" 0 "$(cat "$work/beside.rc")"
check "install at the menu's directory question: done" installed "$(tail -n 1 "$work/beside.out")"
keys '\r'
await question "alreadybeinstalled"
keys ' q'
end_menu
check "the menu after the command's install: exit code" 0 "$menu_rc"
check "the menu after the command's install: one entry" "$(registry_with_entry)" "$(cat "$top/L/3RDPARTY.DAT")"

# At the announcement question the entry stands and no file is held.
make_lord_tree "$top" "$program"
make_lord_files "$top/L" "$work"
start_menu "$top" announce
keys 'I\r'
await announce "Choice["
cmd beside "$top/L/QG" -- ./glixcfg status
check "status at the menu's announcement question: exit code" 0 "$(cat "$work/beside.rc")"
check "status at the menu's announcement question" "installed: yes" "$(head -n 1 "$work/beside.out")"
cmd beside "$top/L/QG" -- ./glixcfg install
check "install at the menu's announcement question: exit code" 0 "$(cat "$work/beside.rc")"
check "install at the menu's announcement question" "already installed; nothing changed" "$(cat "$work/beside.out")"
cmd beside "$top/L/QG" -- ./glixcfg uninstall --dry-run
check "uninstall --dry-run at the menu's announcement question: exit code" 0 "$(cat "$work/beside.rc")"
keys 'Y '
end_menu
check "the menu after the commands: exit code" 0 "$menu_rc"
check "the menu after the commands: LORD's files" "" "$(installed_files_differ "$top/L" "$work" "${entry_lines[0]}")"

# In the middle of the menu's append (the test build runs the commands as
# its write to 3RDPARTY.DAT comes): status reads without waiting and sees
# no entry yet; an install waits for the pass, then gives up with the
# runtime error, having changed nothing (GLIXCFG.CFG holds the directory
# already, and is written only once the registry is open).
top="$work/pass"
make_lord_tree "$top" "$program"
cp "$faults" "$top/L/QG/glixcfg_faults"
cp "$top/L/3RDPARTY.DAT" "$work/registry.before"
cp -a "$top" "$top.trace"
(cd "$top.trace/L/QG" && printf 'I\rn ' | GLIX_FILE_TRACE="$work/trace" timeout -k 5 60 ./glixcfg_faults > /dev/null 2>&1)
rm -rf "$top.trace"
at="$(awk '$2 == "write" && $3 ~ /3RDPARTY\.DAT$/ { print $1; exit }' "$work/trace")"
rc=0
(cd "$top/L/QG" && printf 'I\rn ' | GLIX_FILE_FAULT="$at:run" GLIX_FILE_RUN="
  ./glixcfg status > '$work/inpass.status' 2>&1; echo \$? >> '$work/inpass.status'
  ./glixcfg install > '$work/inpass.out' 2> '$work/inpass.err'; echo \$? > '$work/inpass.rc'" \
  timeout -k 5 60 ./glixcfg_faults > /dev/null 2>&1) || rc=$?
check "status in the menu's append" "installed: no
lord: $top/L/
registry: $top/L/3RDPARTY.DAT
41" "$(cat "$work/inpass.status")"
check "install in the menu's append: exit code" 33 "$(cat "$work/inpass.rc")"
check "install in the menu's append: the runtime error" \
  "glixcfg: Runtime error 33 at lock of $top/L/3RDPARTY.DAT (in use by another program).
glixcfg: Locking LORD's file failed: another run of glixcfg or another program holds its
glixcfg: lock. Let it finish, then run again." \
  "$(cat "$work/inpass.err")"
check "install in the menu's append: no change named" "" "$(named_files "$work/inpass.out")"
check "the menu around the install: exit code" 0 "$rc"
check "the menu around the install: one entry" "$(registry_with_entry)" "$(cat "$top/L/3RDPARTY.DAT")"

# Two commands at once: one does the work, the other finds it done. Rounds,
# so that the two meet at different points of their passes.
top="$work/twice"
for pair in "fresh|install --announce|0 0" "installed|uninstall|0 0"; do
  IFS='|' read -r tree arguments codes <<< "$pair"
  for round in 1 2 3 4 5 6 7 8; do
    make_lord_tree "$top" "$program"
    make_lord_files "$top/L" "$work"
    [ "$tree" = installed ] && register_module "$top/L"
    # shellcheck disable=SC2086 # the arguments are words
    cmd one "$top/L/QG" -- ./glixcfg $arguments &
    one=$!
    # shellcheck disable=SC2086
    cmd two "$top/L/QG" -- ./glixcfg $arguments &
    wait "$one" "$!"
    what="$arguments twice at once, round $round"
    check "$what: exit codes" "$codes" "$(sort -n "$work/one.rc" "$work/two.rc" | tr '\n' ' ' | sed 's/ $//')"
    if [ "$tree" = fresh ]; then
      check "$what: LORD's files" "" "$(installed_files_differ "$top/L" "$work" "${entry_lines[0]}")"
    else
      check "$what: the registry" "$(cat "$work/registry.before")" "$(cat "$top/L/3RDPARTY.DAT")"
    fi
    check "$what: GLIXCFG.CFG" "../"$'\r' "$(cat "$top/L/QG/GLIXCFG.CFG")"
    check "$what: no temporary file left" "" "$(cd "$top" && find . -name '*.TMP' -o -name '*.HOL' -o -name '*.BAK')"
  done
done

# ==== 5. what a script meets: a second run, a refusal, a half-done run ======

# A provisioning script under set -e: install twice and uninstall twice
# each answer 0, the second of each changing nothing (the news posted once).
top="$work/provision"
make_lord_tree "$top" "$program"
make_lord_files "$top/L" "$work"
rc=0
(cd "$top/L/QG" && bash -e -c './glixcfg install --announce; ./glixcfg install --announce
  cp ../3RDPARTY.DAT ../LOGNOW.TXT ../bar.txt "$0"; ./glixcfg uninstall; ./glixcfg uninstall' "$work" \
  > "$work/provision.out" 2> "$work/provision.err") || rc=$?
check "provisioning twice: exit code" 0 "$rc"
check "provisioning twice: the closing lines" "Mount LORD's directory $top/L/ (or one above it) as a DOS drive.
installed
already installed; nothing changed
uninstalled
not installed; nothing changed" "$(grep -vE '^(append|remove|replace) ' "$work/provision.out")"
check "provisioning twice: nothing on standard error" "" "$(cat "$work/provision.err")"
check "provisioning twice: installed and announced once" "" \
  "$(installed_files_differ "$work" "$work" "${entry_lines[0]}" | grep -v BAR1.BAK)"
check "provisioning twice: the registry as before" "$(cat "$work/registry.before")" "$(cat "$top/L/3RDPARTY.DAT")"

# A refused install changes nothing at all: the module moved, so that the
# entry there is not the one it would write; GLIXCFG.CFG keeps its inode.
top="$work/moved"
make_lord_tree "$top" "$program"
register_module "$top/L"
mv "$top/L/QG" "$top/L/QH"
before="$(files_of "$top")"
cmd moved "$top/L/QH" -- ./glixcfg install
check "a moved module's install: exit code" 40 "$(cat "$work/moved.rc")"
check "a moved module's install: nothing said done" "" "$(cat "$work/moved.out")"
check "a moved module's install: the refusal" "glixcfg: The Quarn Glix is already installed in $top/L/, with an entry other than this install would write (the module moved, or another copy's). Uninstall it first. Nothing was changed." "$(cat "$work/moved.err")"
check "a moved module's install: every file as it was" "$before" "$(files_of "$top")"

# Another LORD with the entry as this module would be started from there:
# already installed, and GLIXCFG.CFG now remembers it, the change said; a
# third LORD with another entry refuses, GLIXCFG.CFG untouched.
top="$work/other"
make_lord_tree "$top" "$program"
make_lord "$top/B" > /dev/null
make_lord "$top/C" > /dev/null
cmd other "$top/L/QG" -- ./glixcfg install --lord ../../B
printf '../\r\n' > "$top/L/QG/GLIXCFG.CFG"
register_module "$top/C"
cmd other "$top/L/QG" -- ./glixcfg install --lord ../../B --dry-run
check "another LORD with the entry, dry run" "would replace $top/L/QG/GLIXCFG.CFG
already installed; dry run: nothing was changed" "$(cat "$work/other.out")"
check "another LORD with the entry, dry run: GLIXCFG.CFG" "../"$'\r' "$(cat "$top/L/QG/GLIXCFG.CFG")"
cmd other "$top/L/QG" -- ./glixcfg install --lord ../../B
check "another LORD with the entry: exit code" 0 "$(cat "$work/other.rc")"
check "another LORD with the entry: what changed" "replace $top/L/QG/GLIXCFG.CFG
already installed; only GLIXCFG.CFG was changed" "$(cat "$work/other.out")"
check "another LORD with the entry: remembered" "$top/B/"$'\r' "$(cat "$top/L/QG/GLIXCFG.CFG")"
before="$(files_of "$top")"
cmd other "$top/L/QG" -- ./glixcfg install --lord ../../C
check "another LORD with another entry: exit code" 40 "$(cat "$work/other.rc")"
check "another LORD with another entry: every file as it was" "$before" "$(files_of "$top")"

# The bar's rotation refused (two names for bar.txt) after the news item
# went in: the news item's change lines are said as it lands, and the note
# under the runtime error says what is in place. The dry run in the same
# tree says the same would-be lines and claims no registration.
top="$work/half"
make_lord_tree "$top" "$program"
printf 'another bar\r\n' > "$top/L/BAR.TXT"
cp -a "$top" "$top.dry"
cmd halfdry "$top.dry/L/QG" -- ./glixcfg install --announce --dry-run
cmd half "$top/L/QG" -- ./glixcfg install --announce
check "half announced: exit code" 5 "$(cat "$work/half.rc")"
check "half announced: the news item's lines said" 6 "$(grep -c "^append $top/L/LOGNOW.TXT: " "$work/half.out")"
grep -q 'Read all about it' "$top/L/LOGNOW.TXT" || fail "half announced: the news item said is not there"
# The note comes last, wrapped within 79 columns, a line each.
check "half announced: the note" \
  "glixcfg: The Quarn Glix is registered in 3RDPARTY.DAT and its news item is in
glixcfg: LOGNOW.TXT, but the bar message was not posted." \
  "$(tail -n 2 "$work/half.err")"
check "half announced, dry run: the same lines, would-be" "$(sed "s|^|would |; s|$top/|$top.dry/|" "$work/half.out")" \
  "$(cat "$work/halfdry.out")"
check "half announced, dry run: exit code" 5 "$(cat "$work/halfdry.rc")"
if grep -q registered "$work/halfdry.err"; then fail "half announced, dry run: claims a registration"; fi

# With no entry, --delete-files deletes the module's files beside the
# program, and GLIX.DAT only in the LORD directory GLIXCFG.CFG remembers:
# one given with --lord may be another LORD's, and its GLIX.DAT is left.
for given in "" "--lord .."; do
  top="$work/gone"
  make_lord_tree "$top" "$program"
  printf 'game data' > "$top/L/GLIX.DAT"
  # shellcheck disable=SC2086 # none or two words
  cmd gone "$top/L/QG" -- ./glixcfg uninstall --delete-files $given
  what="uninstall --delete-files $given with no entry"
  check "$what: exit code" 0 "$(cat "$work/gone.rc")"
  if [ -z "$given" ]; then
    check "$what: GLIX.DAT deleted" "delete $top/L/GLIX.DAT" "$(grep GLIX.DAT "$work/gone.out")"
    check "$what: the last line" "not installed; the module's files deleted" "$(tail -n 1 "$work/gone.out")"
  else
    check "$what: GLIX.DAT left" "game data" "$(cat "$top/L/GLIX.DAT")"
    check "$what: the last line" "not installed; the module's files deleted; $top/L/GLIX.DAT left: LORD's directory is not one GLIXCFG.CFG remembers" "$(tail -n 1 "$work/gone.out")"
  fi
  check "$what: the module's files gone" "" "$(ls "$top/L/QG")"
done

# One JSON object for install and uninstall, a refusal's too.
top="$work/json"
make_lord_tree "$top" "$program"
cmd json "$top/L/QG" -- ./glixcfg install --json
check "install --json" "{\"changed\": true, \"dry-run\": false, \"changes\": [{\"action\": \"append\", \"file\": \"$top/L/3RDPARTY.DAT\", \"line\": \"QG\\\\GLIX.EXE *\"}, {\"action\": \"append\", \"file\": \"$top/L/3RDPARTY.DAT\", \"line\": \"\`%T\`@he \`%Q\`@uarn \`%G\`@lix\"}], \"announced\": null, \"result\": \"installed\", \"error\": null}" "$(cat "$work/json.out")"
rm "$top/L/bar.txt"
cmd json "$top/L/QG" -- ./glixcfg uninstall --dry-run --json
check "uninstall --dry-run --json" "{\"changed\": false, \"dry-run\": true, \"changes\": [{\"action\": \"remove\", \"file\": \"$top/L/3RDPARTY.DAT\", \"line\": \"QG\\\\GLIX.EXE *\"}, {\"action\": \"remove\", \"file\": \"$top/L/3RDPARTY.DAT\", \"line\": \"\`%T\`@he \`%Q\`@uarn \`%G\`@lix\"}], \"announced\": null, \"result\": \"dry run: nothing was changed\", \"error\": null}" "$(cat "$work/json.out")"
cmd json "$top/L/QG" -- ./glixcfg uninstall --json
cmd json "$top/L/QG" -- ./glixcfg install --announce --json
check "install --announce --json: exit code" 0 "$(cat "$work/json.rc")"
check "install --announce --json: what was announced" '"announced": {"news-item": "posted", "bar-message": "no-file"}' \
  "$(grep -o '"announced": {[^}]*}' "$work/json.out")"
check "install --announce --json: what was left out" "\"result\": \"installed; announced: the news item; not announced: the bar message (no bar.txt in $top/L/)\"" \
  "$(grep -o '"result": "[^"]*"' "$work/json.out")"
rm "$top/L/3RDPARTY.DAT"
cmd json "$top/L/QG" -- ./glixcfg install --json
check "a refused install --json: exit code" 43 "$(cat "$work/json.rc")"
check "a refused install --json" "{\"changed\": false, \"dry-run\": false, \"changes\": [], \"announced\": null, \"result\": null, \"error\": \"No 3RDPARTY.DAT file found in $top/L/ (remembered in GLIXCFG.CFG in $top/L/QG/). LORDBOOT.EXE makes it when LORD is first played.\"}" "$(cat "$work/json.out")"

# A user who may change LORD's directory but not the module's: the
# uninstall with --delete-files refuses before the entry goes, and says
# which files; its dry run says the same; without the deletion it goes on.
if [ -n "$rooted" ]; then
  top="$work/partial"
  make_lord_tree "$top" "$program"
  register_module "$top/L"
  add_bundle_documents "$top/L/QG"
  chown nobody:nogroup "$top/L" "$top/L/3RDPARTY.DAT"
  before="$(tree_state "$top")"
  for run in "--dry-run" ""; do
    # shellcheck disable=SC2086 # none or one word
    cmd partial "$top/L/QG" nobody -- ./glixcfg uninstall --delete-files $run
    what="uninstall --delete-files $run by a user who may not delete the module's files"
    check "$what: exit code" 45 "$(cat "$work/partial.rc")"
    check "$what: the refusal" "glixcfg: nobody may not delete $top/L/QG/GLIX.EXE, $top/L/QG/GLIX.DOC, $top/L/QG/FILE_ID.DIZ, $top/L/QG/GLIXCFG.TXT, $top/L/QG/glixcfg.1, $top/L/QG/glixcfg, $top/L/QG/GLIXCFG.CFG (a file goes only where its directory may be changed). Nothing was changed." "$(cat "$work/partial.err")"
    check "$what: nothing said done" "" "$(cat "$work/partial.out")"
    check "$what: every file as it was" "$before" "$(tree_state "$top")"
  done
  # The menu's Auto Deletion question names them before "$" is pressed.
  rc=0
  (cd "$top/L/QG" && printf 'U $' | as_nobody timeout -k 5 60 ./glixcfg > "$work/partial.screen" 2>&1) || rc=$?
  check "the menu's Auto Deletion by that user: exit code" 5 "$rc"
  text="$(output_text "$work/partial.screen")"
  [[ "$text" == *'nobodymaynotdeleteGLIX.exe,GLIX.doc,file_id.diz,GLIXCFG.TXT,glixcfg.1,glixcfg,GLIXCFG.cfg:thedeletionwouldstopthere.Press"$"todelete.'* ]] ||
    fail "the menu's Auto Deletion by that user: the question does not name the files"$'\n'"$text"
  make_lord_tree "$top" "$program"
  register_module "$top/L"
  chown nobody:nogroup "$top/L" "$top/L/3RDPARTY.DAT"
  cmd partial "$top/L/QG" nobody -- ./glixcfg uninstall
  check "uninstall by that user: exit code" 0 "$(cat "$work/partial.rc")"
else
  echo "SKIP: the uninstall's preflight of the deletions (takes root and setpriv)"
fi

# ==== 6. the help and the usage ===========================================

cmd help "$work" -- "$program" --help
help="$(tr '\n' ' ' < "$work/help.out" | tr -s ' ')"
check "--help: exit code" 0 "$(cat "$work/help.rc")"
for shown_text in "install [--lord DIR] [--announce | --no-announce] [--dry-run]" \
  "uninstall [--lord DIR] [--delete-files] [--dry-run]" "status [--lord DIR] [--json]" \
  "40 install: an entry of the module other than this one would write" "41 status: the module is not installed" \
  "42 LORD's directory, or LORD.EXE in it, not found" "43 no 3RDPARTY.DAT" "44 the module's directory has no DOS name" \
  "45 the user may not write" "46 GLIXCFG.CFG is not believed" "47 another program replaced 3RDPARTY.DAT" \
  "48 a directory GLIXCFG.CFG cannot hold exactly" "50 registered, but a part of the announcement" "49 the menu started without a terminal and without keys" \
  "64 the arguments are wrong" "74 standard output could not be written" "141 standard output's reader went away"; do
  [[ "$help" == *"$shown_text"* ]] || fail "--help does not show: $shown_text"
done
usage="$(sed -n '/^usage:/,/^$/p' "$work/help.out" | sed '$d')"
top="$work/usage"
make_lord_tree "$top" "$program"
before="$(tree_state "$top")"
for arguments in "install --delete-files" "status --dry-run" "frobnicate" "install --lord" "uninstall --announce" \
  "status --json --json" "install --announce --no-announce" "install status" "--lord .. install" "install --lord="; do
  # shellcheck disable=SC2086 # the arguments are words
  cmd usage "$top/L/QG" -- ./glixcfg $arguments
  check "'$arguments': exit code" 64 "$(cat "$work/usage.rc")"
  check "'$arguments': the usage on standard error" "$usage" "$(sed 1d "$work/usage.err")"
  check "'$arguments': nothing on standard output" "" "$(cat "$work/usage.out")"
done
check "wrong arguments: the tree untouched" "$before" "$(tree_state "$top")"

# ==== 5b. standard output lost, and a registry status may not read =========

# A full disk or a closed descriptor: 74, said on standard error; the run
# itself goes on, so the uninstall is made though its lines are lost.
for target in /dev/full closed; do
  [ "$target" = /dev/full ] && [ ! -w /dev/full ] && continue
  for arguments in "status" "status --json" "uninstall"; do
    top="$work/lost"
    make_lord_tree "$top" "$program"
    register_module "$top/L"
    rc=0
    if [ "$target" = closed ]; then
      # shellcheck disable=SC2086 # the arguments are words
      (cd "$top/L/QG" && ./glixcfg $arguments < /dev/null >&- 2> "$work/lost.err") || rc=$?
    else
      # shellcheck disable=SC2086
      (cd "$top/L/QG" && ./glixcfg $arguments < /dev/null > "$target" 2> "$work/lost.err") || rc=$?
    fi
    check "$arguments to $target: exit code" 74 "$rc"
    check "$arguments to $target: said" 1 "$(grep -c '^glixcfg: could not write to standard output: ' "$work/lost.err")"
  done
  check "uninstall to $target: the entry removed all the same" "" "$(grep -F 'GLIX.EXE' "$top/L/3RDPARTY.DAT")"
done
# A reader gone before the first line: 141 and nothing said, the install
# made whole all the same.
top="$work/lost"
make_lord_tree "$top" "$program"
rc=0
(cd "$top/L/QG" && perl -e 'pipe(my $r, my $w) or die; close $r; open(STDOUT, ">&", $w) or die; exec @ARGV' \
  ./glixcfg install < /dev/null 2> "$work/lost.err") || rc=$?
check "install to a reader gone: exit code" 141 "$rc"
check "install to a reader gone: quietly" "" "$(cat "$work/lost.err")"
check "install to a reader gone: registered" "$(printf '%s\r\n' "${entry_lines[@]}")" "$(tail -n 2 "$top/L/3RDPARTY.DAT")"

# A registry status may not read: still one answer on standard output, the
# unknown as null with the runtime error as the reason, and its code.
if [ -n "$rooted" ]; then
  top="$work/unread"
  make_lord_tree "$top" "$program"
  register_module "$top/L"
  chmod 600 "$top/L/3RDPARTY.DAT"
  cmd unread "$top/L/QG" nobody -- ./glixcfg status --json
  check "an unreadable registry: exit code" 5 "$(cat "$work/unread.rc")"
  check "an unreadable registry: the answer" \
    '{"installed": null, "lord": "'"$top"'/L/", "registry": "'"$top"'/L/3RDPARTY.DAT", "reason": "Runtime error 5 at open of '"$top"'/L/3RDPARTY.DAT."}' \
    "$(cat "$work/unread.out")"
  check "an unreadable registry: the report" "glixcfg: Runtime error 5 at open of $top/L/3RDPARTY.DAT." \
    "$(head -n 1 "$work/unread.err")"
  cmd unread "$top/L/QG" nobody -- ./glixcfg status
  check "an unreadable registry, plain: the answer" "installed: unknown
lord: $top/L/
registry: $top/L/3RDPARTY.DAT
reason: Runtime error 5 at open of $top/L/3RDPARTY.DAT." "$(cat "$work/unread.out")"
else
  echo "SKIP: an unreadable registry (takes root and setpriv)"
fi

# ==== 6. status's look for the entry's program, and its text ================

# COMMAND LINE | CHANGE TO THE TREE | PROGRAM FOUND: the entry's first word
# looked up from LORD's directory, letters matched as DOS matches them.
top="$work/found"
while IFS='|' read -r line change found; do
  line="$(trim "$line")" change="$(trim "$change")" found="$(trim "$found")"
  make_lord_tree "$top" "$program"
  printf '%s\r\n' "$line" "${entry_lines[1]}" >> "$top/L/3RDPARTY.DAT"
  (cd "$top/L" && eval "$change")
  cmd found "$top/L/QG" -- ./glixcfg status
  check "status of '$line' after '$change'" "program-found: $found" "$(grep '^program-found' "$work/found.out")"
  check "status of '$line' after '$change': exit code" 0 "$(cat "$work/found.rc")"
done <<'FOUND'
QG\GLIX.EXE * | true | yes
qg\glix.exe * | true | yes
QG\GLIX.EXE * | rm QG/GLIX.EXE | no
QX\GLIX.EXE * | true | no
qg\glix.exe * | mv QG/GLIX.EXE QG/Glix.Exe | yes
..\L\QG\GLIX.EXE * | true | yes
GLIX.EXE * | true | no
FOUND

# A display name of CP 437 with quotes, a tab and a backslash: UTF-8 in both
# forms, escaped in JSON.
top="$work/text"
make_lord_tree "$top" "$program"
printf '%s\r\n' "${entry_lines[0]}" 'The "Quarn"'$'\t''Glix '$'\x82'' \' >> "$top/L/3RDPARTY.DAT"
cmd text "$top/L/QG" -- ./glixcfg status
check "a display name of CP 437" 'display-name: The "Quarn"'$'\t''Glix é \' "$(grep '^display-name' "$work/text.out")"
cmd text "$top/L/QG" -- ./glixcfg status --json
check "a display name of CP 437 in JSON" '{"installed": true, "lord": "'"$top"'/L/", "registry": "'"$top"'/L/3RDPARTY.DAT", "entry-line": 4, "command-line": "QG\\GLIX.EXE *", "display-name": "The \"Quarn\"\u0009Glix é \\", "program-found": true}' \
  "$(cat "$work/text.out")"
# A tree whose path is no UTF-8: the JSON object is still text a reader takes.
top="$work/Q"$'\xff'
make_lord_tree "$top" "$program"
cmd text "$top/L/QG" -- ./glixcfg status --json
iconv -f UTF-8 -t UTF-8 "$work/text.out" > /dev/null 2>&1 || fail "status --json under a path of no UTF-8: not UTF-8"

echo "commands_test: $failures failures"
[ "$failures" = 0 ]
