#!/usr/bin/env bash
# Where the program looks for LORD and what may stop an install, as an
# operator meets it: LORD's directory taken from the module's directory
# wherever the program starts ("~" being the home directory of the user
# database), two LORDs each uninstalled from the other's module, no file of
# LORD's open or locked while a key is awaited (a second run gets through
# meanwhile), a module without GLIX.EXE, steps refused whole for want of a
# permission, every runtime error told in words, and the directory field's
# proposal and refusals. Keys come piped (from a FIFO where the program must
# be caught waiting); files are compared byte for byte.
# Usage: operator_test.sh path/to/glixcfg path/to/glixcfg_faults
set -u

absolute() { echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; }
program=$(absolute "${1:?usage: $0 path/to/glixcfg path/to/glixcfg_faults}")
faults=$(absolute "${2:?usage: $0 path/to/glixcfg path/to/glixcfg_faults}")
source "$(dirname "$0")/../lib/lord_files.sh"

export LANG=C.UTF-8 LC_ALL=C.UTF-8
work=$(cd -P "$(mktemp -d)" && pwd -P)
chmod 755 "$work"
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT

# Root runs the cases of nobody's and those that need a user database of
# their own; elsewhere they are left out.
rooted=false
if [ "$(id -u)" = 0 ] && command -v setpriv > /dev/null && unshare -m true 2> /dev/null; then rooted=true; fi
as_nobody=(setpriv --reuid=nobody --regid=nogroup --clear-groups)

fail() { printf 'FAIL: %s\n' "$*" | tee -a "$work/failures"; }
check() {  # check DESCRIPTION EXPECTED ACTUAL
  [[ "$2" == "$3" ]] || fail "$1"$'\n'"  expected: $2"$'\n'"  actual:   $3"
}

# run NAME DIR KEYS COMMAND...: COMMAND run in DIR with KEYS as its input;
# its output in $work/NAME.out, its exit code in $work/NAME.rc.
run() {
  local name="$1" dir="$2" keys="$3" rc=0
  shift 3
  (cd "$dir" && printf '%s' "$keys" | timeout -k 5 60 "$@" > "$work/$name.out" 2> "$work/$name.err") || rc=$?
  echo "$rc" > "$work/$name.rc"
}
rc() { cat "$work/$1.rc"; }
# Text without its control sequences.
plain() { sed 's#\x1b\[[0-9;?]*[ -/]*[@-~]##g' "$@"; }
# The last screen of a run (what follows its last switch back from the
# alternate screen), without sequences.
last_screen() {
  awk 'BEGIN { RS = "\033\\[\\?1049l" } { s = $0 } END { printf "%s", s }' "$work/$1.out" | plain | tr -d '\r'
}
# shows WHAT NAME TEXT...: each TEXT is on the last screen of run NAME,
# blanks and line ends aside, so that a line wrapped anywhere counts.
shows() {
  local what="$1" name="$2" text screen
  shift 2
  screen=$(last_screen "$name")
  for text in "$@"; do
    [[ "${screen//[[:space:]]/}" == *"${text//[[:space:]]/}"* ]] ||
      fail "$what: the screen lacks '$text'"$'\n'"--- screen:"$'\n'"$screen"
  done
}
# A fingerprint of a tree: every name's type, mode, owner and link target,
# every file's bytes.
tree_state() {
  (cd "$1" && find . -printf '%p %y %m %u:%g %l\n' | LC_ALL=C sort && find . -type f -exec md5sum {} + | LC_ALL=C sort -k2)
}
same_tree() {  # same_tree WHAT EXPECTED ACTUAL
  local differ
  differ=$(diff <(tree_state "$2") <(tree_state "$3")) || fail "$1: the files differ from what they must be"$'\n'"$differ"
}
# installed_as LORD LINE: LORD's files as an install with announcements
# leaves them, LINE being the entry's command line.
installed_as() {
  printf '%s\r\n' "$2" '`%T`@he `%Q`@uarn `%G`@lix' >> "$1/3RDPARTY.DAT"
  cat "$lord_fixtures/news_item.txt" >> "$1/LOGNOW.TXT"
  { tail -n 16 "$1/bar.txt" && cat "$lord_fixtures/bar_message.txt"; } > "$1/bar.new"
  mv "$1/bar.new" "$1/bar.txt"
}
# A table's rows: comments left out, the blanks around each "|" taken out.
rows() { sed -e '/^#/d' -e '/^$/d' -e 's/ *| */|/g' -e 's/ *$//'; }
wait_for() {  # up to thirty seconds
  local tries=0
  until "$@"; do
    tries=$((tries + 1))
    ((tries <= 300)) || return 1
    sleep 0.1
  done
}

# Each part is a function; they all run side by side, as the program's
# pauses take most of their time. Each has a directory and run names of
# its own.

# ---- LORD's directory is the module's directory's, wherever the program starts
# One tree for every case: the LORD each case must find, and decoys where a
# text taken from the working directory, from a link's own directory or
# from $HOME would lead. Root's home in the user database is home.
make_rel_tree() {
  local lord
  rm -rf "$1"
  for lord in L M home home/lords/H 'L/QG/~x' elsewhere elsewhere/deep 'elsewhere/deep/~x' s decoy decoy/lords/H; do
    make_lord "$1/$lord"
  done
  make_module "$1/L/QG" "$program"
  make_module "$1/M" "$program"
  ln -s ../L/QG "$1/s/m"
}
relative_directories() {
  local top="$work/rel" runner=() from started typed lord cfg entry what
  if $rooted; then
    awk -F: -v OFS=: -v home="$top/home" '$3 == 0 { $6 = home } 1' /etc/passwd > "$work/passwd"
    runner=(env HOME="$top/decoy" unshare -m sh -c 'mount --bind "$0" /etc/passwd && exec "$@"' "$work/passwd")
  fi
  while IFS='|' read -r from started typed lord cfg entry; do
    what="'$typed' typed, started as $started from $from"
    if [[ $typed == "~" || $typed == "~/"* ]] && ! $rooted; then
      echo "SKIP: $what (takes root, for a user database of its own)"
      continue
    fi
    make_rel_tree "$top"
    rm -rf "$top.expected"
    cp -a "$top" "$top.expected"
    installed_as "$top.expected/$lord" "$entry"
    cfg=${cfg/#HOME\//$top/home/}
    printf '%s\r\n' "${cfg/#TOP\//$top/}" > "$top.expected/$from/$(dirname "$started")/GLIXCFG.CFG"
    # The first key typed replaces the proposal; x and Backspace leave nothing.
    run rel "$top/$from" "I${typed:-x$'\b'}"$'\rY ' "${runner[@]}" "$started"
    check "$what: exit" 0 "$(rc rel)"
    same_tree "$what" "$top.expected" "$top"
  done < <(rows <<'TABLE'
# "..", as typed, is the parent of the path the program was started through
# (s for ./m/glixcfg, m a link to L/QG); GLIXCFG.CFG keeps a text the next
# run opens from the module's directory as the system resolves it.
# from           | started as         | typed     | LORD found   | GLIXCFG.CFG then | the entry
elsewhere/deep   | ../../L/QG/glixcfg | ..        | L            | ../              | QG\GLIX.EXE *
elsewhere/deep   | ../../M/glixcfg    |           | M            |                  | GLIX.EXE *
s                | ./m/glixcfg        | ..        | s            | TOP/s/           | m\GLIX.EXE *
elsewhere/deep   | ../../L/QG/glixcfg | ~         | home         | HOME/            | ..\L\QG\GLIX.EXE *
elsewhere/deep   | ../../L/QG/glixcfg | ~/        | home         | HOME/            | ..\L\QG\GLIX.EXE *
elsewhere/deep   | ../../L/QG/glixcfg | ~/lords/H | home/lords/H | HOME/lords/H/    | ..\..\..\L\QG\GLIX.EXE *
elsewhere/deep   | ../../L/QG/glixcfg | ~x        | L/QG/~x      | ~x/              | ..\GLIX.EXE *
TABLE
  )
}

# Two boards, each with the module in QG, installed by typing ".." in a run
# started from the other board's module; then one uninstalled, with the
# Auto Deletion, from the other's module: the other stays as it was.
two_boards() {
  local top="$work/boards" way here there board what
  for way in 'A B' 'B A'; do
    read -r here there <<< "$way"
    rm -rf "$top"
    for board in A B; do
      mkdir -p "$top/saved$board"
      make_lord_files "$top/lord$board" "$top/saved$board"
      make_module "$top/lord$board/QG" "$program"
      printf 'game data' > "$top/lord$board/GLIX.DAT"
    done
    run boardA "$top/lordB/QG" $'I..\rY ' ../../lordA/QG/glixcfg
    run boardB "$top/lordA/QG" $'I..\rY ' ../../lordB/QG/glixcfg
    for board in A B; do
      what="lord$board installed from the other's module"
      check "$what: exit" 0 "$(rc "board$board")"
      check "$what" "" "$(installed_files_differ "$top/lord$board" "$top/saved$board" 'QG\GLIX.EXE *')"
      check "$what: GLIXCFG.CFG" '../' "$(tr -d '\r' < "$top/lord$board/QG/GLIXCFG.CFG")"
    done
    rm -rf "$top/expected"
    cp -a "$top/lord$there" "$top/expected"
    rm "$top/expected/QG/"* "$top/expected/GLIX.DAT"
    cp "$top/saved$there/registry.before" "$top/expected/3RDPARTY.DAT"
    cp -a "$top/lord$here" "$top/untouched"
    run uninstall "$top/lord$here/QG" 'U $' "../../lord$there/QG/glixcfg"
    what="lord$there uninstalled from lord$here's module"
    check "$what: exit" 0 "$(rc uninstall)"
    same_tree "$what" "$top/expected" "$top/lord$there"
    same_tree "$what: lord$here" "$top/untouched" "$top/lord$here"
    rm -rf "$top/untouched"
  done
}

# ---- no file of LORD's is held while a key is awaited ------------------------
# The program's keys come from a FIFO, fed a few at a time. Where it waits,
# no file of the tree may be open (directories may) or locked, and a second
# run over the same LORD must get through: an install with announcements, or
# an uninstall and an install where the module is registered.
start_fed() {  # start_fed DIR: the program of DIR, its keys from a FIFO
  rm -f "$work/fed.keys"
  mkfifo "$work/fed.keys"
  (cd "$1" && exec ./glixcfg < "$work/fed.keys" > "$work/fed.out" 2> "$work/fed.err") &
  fed_pid=$!
  exec {feed}> "$work/fed.keys"
}
feed() { printf '%b' "$1" >&"$feed"; }
end_fed() {  # the keys run out; the exit code in fed_rc
  fed_rc=0
  exec {feed}>&-
  wait "$fed_pid" || fed_rc=$?
}
# The program asleep, its output so far (without sequences, line ends and
# blanks) ending in the pattern.
waiting_at() {
  [[ "$(plain "$work/fed.out" | tr -d '\r\n ')" =~ $1$ ]] &&
    [ "$(awk '{ print $3 }' "/proc/$fed_pid/stat" 2> /dev/null)" = S ]
}
# The files of the tree that a lock in /proc/locks names.
locked_files() {
  local locks file ids major minor inode
  locks=$(awk '{ for (i = 1; i <= NF; i++) if ($i ~ /^[0-9a-f]+:[0-9a-f]+:[0-9]+$/) print $i }' /proc/locks)
  while IFS= read -r -d '' file; do
    ids=$(stat -c '%Hd %Ld %i' "$file")
    read -r major minor inode <<< "$ids"
    grep -qx "$(printf '%02x:%02x:%s' "$major" "$minor" "$inode")" <<< "$locks" && echo "$file"
  done < <(find "$1" -type f -print0)
}
second_run() {  # second_run WHAT TREE
  local lord="$2/L" keys=$'I\rY ' want=0
  if [ ! -e "$lord/3RDPARTY.DAT" ]; then
    keys=$'I\r' want=254
  elif grep -q 'GLIX\.EXE' "$lord/3RDPARTY.DAT"; then
    keys=$'U nI\rY '
  fi
  run second "$lord/QG" "$keys" ./glixcfg
  [ "$(rc second)" = "$want" ] ||
    fail "$1: a second run meanwhile ended with $(rc second):"$'\n'"$(last_screen second | grep -A 1 'Runtime error')"
}
at_wait() {  # at_wait WHAT PATTERN TREE
  local fd target locked
  if ! wait_for waiting_at "$2"; then
    fail "$1: the program never waited there"$'\n'"$(tail -c 600 "$work/fed.out" | plain)"
    return
  fi
  for fd in "/proc/$fed_pid/fd/"*; do
    target=$(readlink "$fd") || continue
    [[ $target != "$3"/* || -d $target ]] || fail "$1: $target is open"
  done
  locked=$(locked_files "$3")
  [ -z "$locked" ] || fail "$1: locked: $locked"
  second_run "$1" "$3"
}
nothing_held() {
  local top="$work/waits" lock row module last i
  # The look at the locks sees a lock where there is one.
  make_lord_tree "$top" "$program"
  exec {lock}< "$top/L/3RDPARTY.DAT"
  flock -x "$lock"
  [ -n "$(locked_files "$top")" ] || fail "a lock in /proc/locks was not found"
  exec {lock}<&-

  # Each row: the module's directory and LORD before; then the keys and the
  # wait they lead to (what it is, the pattern the output ends with), as
  # many times as the run waits; then the last keys and the exit code.
  while IFS='|' read -r -a row; do
    module=${row[0]}
    make_lord_tree "$top" "$program"
    case "${row[1]}" in
      registered) register_module "$top/L" ;;
      'no registry') rm "$top/L/3RDPARTY.DAT" ;;
    esac
    if [ "$module" != QG ]; then
      make_module "$top/L/$module" "$program"
      printf '../\r\n' > "$top/L/$module/GLIXCFG.CFG"
    fi
    [ "$module" != QX ] || rm "$top/L/QX/GLIX.EXE"
    start_fed "$top/L/$module"
    last=$((${#row[@]} - 2))
    for ((i = 2; i < last; i += 3)); do
      feed "${row[i]}"
      at_wait "${row[i + 1]} (module in $module, LORD ${row[1]})" "${row[i + 2]}" "$top"
    done
    feed "${row[last]}"
    end_fed
    check "the run waiting at ${row[3]}...: exit" "${row[last + 1]}" "$fed_rc"
  done < <(rows <<'TABLE'
# module | LORD        | keys | the wait                       | its pattern                      | ...
QG       | new         | I\r  | the announcement question      | Choice\[Y\]:                     | Y    | the install's success <MORE> | ofcourse!.*<MORE>            | \x20 | 0
QG       | registered  | I\r  | WOAH THERE!                    | WOAHTHERE!.*<MORE>               |      | 254
Q G      | new         | I\r  | NOT SO FAST! (no DOS name)     | DOShasnoname.*<MORE>             |      | 254
QX       | new         | I\r  | NOT SO FAST! (no GLIX.EXE)     | GLIX.EXEisnotin.*<MORE>          |      | 254
QG       | no registry | I\r  | ERROR MAN!                     | ERRORMAN!.*<MORE>                |      | 254
QG       | new         | U    | YEOW!                          | YEOW!.*<MORE>                    |      | 254
QG       | registered  | U    | the uninstall's success <MORE> | successfullyun-installed.*<MORE> | \x20 | the Auto Deletion question | abortthisoption: | n | 254
TABLE
  )
}

# ---- a module without GLIX.EXE is not registered --------------------------------
# Only glixcfg copied into the module's directory: refused, naming it, and
# nothing of LORD's changed. The module's program in another letter case is
# the module's program.
without_glix_exe() {
  local top="$work/noexe" name keys code what file
  while IFS='|' read -r name keys code; do
    rm -rf "$top"
    mkdir -p "$top/saved" "$top/L/QX"
    make_lord_files "$top/L" "$top/saved"
    cp "$program" "$top/L/QX/glixcfg"
    printf '../\r\n' > "$top/L/QX/GLIXCFG.CFG"
    [ -z "$name" ] || printf 'MZ' > "$top/L/QX/$name"
    what="module with ${name:-no GLIX.EXE}"
    run noexe "$top/L/QX" "$(printf '%b' "$keys")" ./glixcfg
    check "$what: exit" "$code" "$(rc noexe)"
    if [ "$code" = 0 ]; then
      check "$what: installed" "" "$(installed_files_differ "$top/L" "$top/saved" 'QX\GLIX.EXE *')"
    else
      shows "$what" noexe "NOT SO FAST!" "The module's program GLIX.EXE is not in $top/L/QX/"
      for file in registry:3RDPARTY.DAT news:LOGNOW.TXT bar:bar.txt; do
        cmp -s "$top/saved/${file%%:*}.before" "$top/L/${file#*:}" || fail "$what: ${file#*:} changed"
      done
    fi
  done < <(rows <<'TABLE'
# in the module's directory | keys     | exit
                            | I\r      | 254
glix.exe                    | I\rY\x20 | 0
TABLE
  )
}

# ---- nothing half done for want of a permission ----------------------------------
# nobody runs the program over a LORD tree of root's with some of it
# writable for nobody; the keys end at the notice's <MORE>. Every file is
# its old self, or the registry has the entry where the notice says so.
for_want_of_permission() {
  local top="$work/perm" name lordmode regmode newsmode barmode module before keys what consequence after
  if ! $rooted; then
    echo "SKIP: the permission cases (take root and setpriv)"
    return
  fi
  while IFS='|' read -r name lordmode regmode newsmode barmode module before keys what consequence after; do
    make_lord_tree "$top" "$program"
    [ "$before" = no ] || register_module "$top/L"
    chmod "$lordmode" "$top/L"
    chmod "$regmode" "$top/L/3RDPARTY.DAT"
    chmod "$newsmode" "$top/L/LOGNOW.TXT"
    chmod "$barmode" "$top/L/bar.txt"
    case "$module" in
      "nobody's") chown -R nobody:nogroup "$top/L/QG" ;;
      "root's, no GLIXCFG.CFG") rm "$top/L/QG/GLIXCFG.CFG" ;;
    esac
    rm -rf "$top.expected"
    cp -a "$top" "$top.expected"
    [ "$before" = yes ] || [ "$after" = no ] || register_module "$top.expected/L"
    run perm "$top/L/QG" "$(printf '%b' "$keys")" "${as_nobody[@]}" ./glixcfg
    check "$name: exit" 254 "$(rc perm)"
    shows "$name" perm "HOLD IT!" "nobody may not write ${what/MODULE/$top/L/QG/}." "$consequence"
    same_tree "$name" "$top.expected" "$top"
  done < <(rows <<'TABLE'
# case                       | LORD | 3RDPARTY.DAT | LOGNOW.TXT | bar.txt | the module's           | registered | keys | nobody may not write                    | so                                                     | registered then
registry read-only           | 777  | 644          | 666        | 666     | nobody's               | no         | I\r  | 3RDPARTY.DAT in ../                     | Nothing of LORD's was changed.                         | no
LORD's directory read-only   | 755  | 666          | 666        | 666     | nobody's               | no         | I\rY | BAR1.BAK in ../                         | The Quarn Glix is installed, but it was not announced. | yes
and the uninstall there      | 755  | 666          | 666        | 666     | nobody's               | yes        | U    | in ../ (3RDPARTY.DAT is replaced there) | Nothing of LORD's was changed.                         | yes
news read-only               | 777  | 666          | 644        | 666     | nobody's               | no         | I\rY | LOGNOW.TXT in ../                       | The Quarn Glix is installed, but it was not announced. | yes
module's directory read-only | 777  | 666          | 666        | 666     | root's, no GLIXCFG.CFG | no         | I\r  | in MODULE (GLIXCFG.CFG is replaced there) | Nothing was changed.                                   | no
and GLIXCFG.CFG root's       | 777  | 666          | 666        | 666     | root's                 | no         | I\r  | in MODULE (GLIXCFG.CFG is replaced there) | Nothing was changed.                                   | no
TABLE
  )
}

# ---- every runtime error is told in words that fit its cause ------------------
# Each row is an uninstall from the menu (its Auto Deletion taken), a cause
# made real in the tree or through the test build's fault seam; the lines
# under the report say what failed, of what, the likely cause and what to
# do, each within 79 characters. Where root runs the test the runs are
# nobody's, so that the user named is the one running, except in the rows
# that are root's own (run only where root runs the test).
runtime_errors() {
  local top="$work/faults" user by=() fault number words under long
  user=$(id -un)
  if $rooted; then
    user=nobody
    by=("${as_nobody[@]}")
  fi
  while IFS='|' read -r fault number words; do
    if [[ $fault == root:* || $fault == foreign ]] && ! $rooted; then continue; fi
    make_lord_tree "$top" "$faults"
    register_module "$top/L"
    [[ $fault == root:* || $fault == foreign ]] || ! $rooted || chown -R nobody:nogroup "$top"
    case "$fault" in
      held)  # another program holds the registry's lock
        run fault "$top/L/QG" 'U $' flock -o -x ../3RDPARTY.DAT "${by[@]}" ./glixcfg ;;
      twins)  # a second registry whose name differs only in case
        cp "$top/L/3RDPARTY.DAT" "$top/L/3rdparty.dat"
        run fault "$top/L/QG" 'U $' "${by[@]}" ./glixcfg ;;
      foreign)  # root's registry reached through a link of nobody's
        mv "$top/L/3RDPARTY.DAT" "$top/L/REAL.DAT"
        ln -s REAL.DAT "$top/L/3RDPARTY.DAT"
        chown -h nobody:nogroup "$top/L/3RDPARTY.DAT"
        run fault "$top/L/QG" 'U $' ./glixcfg ;;
      root:*)
        run fault "$top/L/QG" 'U $' env GLIX_FILE_FAULT="${fault#root:}" ./glixcfg ;;
      *)
        run fault "$top/L/QG" 'U $' env GLIX_FILE_FAULT="$fault" "${by[@]}" ./glixcfg ;;
    esac
    words=${words//USER/$user}
    check "$fault: exit" "$number" "$(rc fault)"
    # The lines after the report's, up to an empty one or the note.
    under=$(last_screen fault | awk -v n="$number" '
        index($0, "Runtime error " n " at ") > 0 { report = 1 }
        report && /\.$/ { report = 0; under = 1; next }
        under && (/^ *$/ || /^The Quarn Glix is registered/ || / is a link of /) { exit }
        under { sub(/ +$/, ""); print }')
    check "$fault: the words under the report" "$words" "$(tr '\n' ' ' <<< "$under" | sed 's/ $//')"
    long=$(awk 'length($0) > 79' <<< "$under")
    [ -z "$long" ] || fail "$fault: a line past the 79th column: $long"
  done < <(rows <<'TABLE'
# fault         | N   | the words under "Runtime error N at ..."
read:1:13       | 5   | Reading the module's own file was refused: USER may not read it. Run glixcfg as the owner of those files, or give USER that permission.
rename:1:13     | 5   | Renaming LORD's file was refused: USER may not rename files in its directory. Run glixcfg as the owner of those files, or give USER that permission.
delete:1:13     | 5   | Deleting the module's own file was refused: USER may not delete files in its directory, or it is a program still running. Run glixcfg as the owner of those files, or give USER that permission.
delete:2:26     | 5   | Deleting the module's own file was refused: another program holds it (the system keeps a running program's file). End that program, then run glixcfg again.
rename:1:30     | 5   | Renaming LORD's file was refused: its file system is mounted read-only. Mount it for writing, then run glixcfg again.
twins           | 5   | Opening LORD's file was refused: two names there differ only in case, and glixcfg cannot tell which one LORD uses. Remove or rename one of them, then run glixcfg again.
root:read:1:13  | 5   | Reading the module's own file was refused even to root: an attribute (immutable or append-only), a security module or a network file system's mapping keeps it. Lift that, then run glixcfg again.
foreign         | 5   | Opening LORD's file was refused: a directory or link on the way is someone else's to change (see below), so glixcfg does not go through it. Move LORD's files where only you and root can change the way, or run glixcfg as that owner.
create:1:2      | 2   | Creating LORD's file failed: the file is not there. Check LORD's directory and the module's files.
create:1:20     | 3   | Creating LORD's file failed: the directory is not there, or its path is too long. Check the path above.
create:1:24     | 4   | Creating LORD's file failed: too many files are open. Close other programs, or raise the limit.
create:1:12     | 8   | Not enough memory: close other programs and run glixcfg again.
write:1:5       | 29  | Writing LORD's file failed: the disk failed. Check it, then run glixcfg again.
read:1:5        | 30  | Reading the module's own file failed: the disk failed. Check it, then run glixcfg again.
held            | 33  | Locking LORD's file failed: another run of glixcfg or another program holds its lock. Let it finish, then run again.
create:1:17*99  | 80  | Creating LORD's file failed: another program made a file of that name meanwhile. Let it finish, then run again.
write:1:28      | 101 | Writing LORD's file failed: the disk is full. Make room on it, then run glixcfg again.
write:1:short   | 101 | Writing LORD's file failed: the disk is full. Make room on it, then run glixcfg again.
rename:1:18     | 17  | Renaming LORD's file failed: the system refused it. Check the disk and the directory above, then run again.
write:1:71      | 31  | Writing LORD's file failed: the system refused it. Check the disk and the directory above, then run again.
TABLE
  )
}

# ---- the directory field's proposal, and its text after a refusal ------------
# Without GLIXCFG.CFG the field proposes the module's parent, LORD.EXE there
# or not (never a DOS drive on this system). A refused text comes back with
# one separator at its end, never a second.
directory_field() {
  local top="$work/field" lordexe typed shown keys what
  while IFS='|' read -r lordexe typed shown; do
    make_lord_tree "$top" "$program"
    rm "$top/L/QG/GLIXCFG.CFG"
    [ "$lordexe" = yes ] || rm "$top/L/LORD.EXE"
    keys=I
    [ -z "$typed" ] || keys="I$typed"$'\r'
    what="the field after '$typed' (LORD.EXE beside the module: $lordexe)"
    run field "$top/L/QG" "$keys" ./glixcfg
    check "$what: exit" 254 "$(rc field)"
    [ -z "$typed" ] || shows "$what" field "That path is....BAD!" "Er, sorry.  LORD.EXE isn't in there.  Try again please."
    check "$what" "Directory :$shown" "$(last_screen field | grep -o 'Directory :.*' | tail -n 1 | sed 's/ *$//')"
  done < <(rows <<'TABLE'
# LORD.EXE in the parent | typed     | the field then shows
yes                      |           | ../
no                       |           | ../
no                       | C:\LORD\  | C:\LORD\
no                       | /nowhere/ | /nowhere/
no                       | /nowhere  | /nowhere/
TABLE
  )
}

# ---- The module linked into LORD's directory: ".." the way the operator came
# LORD in L, the module in store/qg and L/QG a link to it; store is a LORD
# too, so that the run that takes the physical parent shows it. Each run
# starts as "cd L/QG && ./glixcfg", the shell's PWD naming L/QG, or another
# directory in its place: a PWD that is not the working directory counts for
# nothing. The commands say which parent ".." was, before all else, where
# it is not the physical one.
linked_module() {
  local top="$work/linked" pwd args code lord entry cfg said keys runner what at
  local started="(the way glixcfg was started through)" shell="(the working directory as the shell names it)"
  while IFS='|' read -r pwd args code lord entry cfg said; do
    rm -rf "$top"
    make_lord "$top/L"
    make_lord "$top/store"
    make_module "$top/store/qg" "$program"
    ln -s ../store/qg "$top/L/QG"
    rm -rf "$top.expected"
    cp -a "$top" "$top.expected"
    keys=
    if [ "$args" = menu ]; then  # the proposal taken, the install announced
      keys=$'I\rY '
      args=
      installed_as "$top.expected/$lord" "$entry"
    elif [ -n "$entry" ]; then
      printf '%s\r\n' "$entry" '`%T`@he `%Q`@uarn `%G`@lix' >> "$top.expected/$lord/3RDPARTY.DAT"
    fi
    [ -z "$cfg" ] || printf '%s\r\n' "${cfg/#TOP\//$top/}" > "$top.expected/store/qg/GLIXCFG.CFG"
    runner=(./glixcfg)
    [ "$pwd" = shell ] || runner=(env PWD="$top/$pwd" ./glixcfg)
    what="${runner[*]} ${args:-(the menu)} (PWD: $pwd)"
    # shellcheck disable=SC2086 # the command's words
    run linked "$top/L/QG" "$keys" "${runner[@]}" $args
    check "$what: exit" "$code" "$(rc linked)"
    same_tree "$what" "$top.expected" "$top"
    [ -n "$args" ] || continue
    case "$said" in
      started)
        check "$what: the line" \
          ".. goes up $top/L/QG/ $started to $top/L/, not to $top/store/ as from the module's directory itself." \
          "$(head -n 1 "$work/linked.out")" ;;
      shell)
        check "$what: the line" \
          ".. goes up $top/L/QG/ $shell to $top/L/, not to $top/store/ as from the working directory itself." \
          "$(head -n 1 "$work/linked.out")" ;;
      *) ! grep -q '^\.\. ' "$work/linked.out" || fail "$what: a line of the parent, where it was the physical one" ;;
    esac
  done < <(rows <<'TABLE'
# the shell's PWD, or | run               | exit | LORD  | the entry     | GLIXCFG.CFG then | the line names
shell                 | menu              | 0    | L     | QG\GLIX.EXE * | TOP/L/           |
L                     | menu              | 0    | store | qg\GLIX.EXE * | ../              |
shell                 | install           | 0    | L     | QG\GLIX.EXE * | TOP/L/           | started
shell                 | install --lord .. | 0    | L     | QG\GLIX.EXE * | TOP/L/           | shell
shell                 | status --lord ..  | 41   | L     |               |                  | shell
L                     | install           | 0    | store | qg\GLIX.EXE * | ../              |
L                     | install --lord .. | 0    | store | qg\GLIX.EXE * | TOP/store/       |
L                     | status --lord ..  | 41   | store |               |                  |
TABLE
  )
  # The link changed while the program runs, as the way up is checked: the
  # physical parent, and the line says the shell's name led elsewhere.
  cp "$faults" "$top/store/qg/glixcfg_faults"
  (cd "$top/L/QG" && GLIX_FILE_TRACE="$work/linked.trace" ./glixcfg_faults status --lord .. > /dev/null 2>&1)
  at=$(awk '$2 == "opendir" && $3 ~ /\/L\/$/ { up = 1 } up && $2 == "stat" && $3 ~ /\/L\/QG\/$/ { print $1; exit }' \
    "$work/linked.trace")
  run linked "$top/L/QG" "" env GLIX_FILE_FAULT="$at:run" GLIX_FILE_RUN="ln -sfn ../L '$top/L/QG'" \
    ./glixcfg_faults status --lord ..
  what="the link changed as the way up is checked"
  check "$what: exit" 41 "$(rc linked)"
  check "$what" ".. goes up from the working directory itself to $top/store/: $top/L/QG/ $shell no longer leads to it.
installed: no
lord: $top/store/" "$(head -n 3 "$work/linked.out")"
}

for part in relative_directories two_boards nothing_held without_glix_exe for_want_of_permission runtime_errors directory_field linked_module; do
  "$part" &
done
wait
if [ -s "$work/failures" ]; then
  echo "operator test: $(grep -c '^FAIL:' "$work/failures") failures"
  exit 1
fi
echo "operator test: ok"
