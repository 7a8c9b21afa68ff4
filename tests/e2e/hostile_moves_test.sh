#!/usr/bin/env bash
# The program run by root over LORD trees that belong to nobody, with the
# hostile user acting while it runs: a directory swapped for a link, a file
# replaced or appended to, at a chosen file operation of the program (the
# test build's GLIX_FILE_FAULT=N:run runs GLIX_FILE_RUN just before the Nth
# operation, so no race is left to timing). Also hard links to root's files,
# a FIFO, names that do not survive the code page, a planted GLIXCFG.CFG, a
# forged argument 0, and runs short of memory, handles or path length.
# Nothing outside LORD's and the module's directories may change, and no
# run may report a failure as success.
# Usage: hostile_moves_test.sh path/to/glixcfg path/to/glixcfg_faults
set -u

source "$(dirname "$0")/../lib/hostile.sh" "$2"

# A tree of its own at $1: LORD of nobody's in $1/L (the module in $1/L/QG),
# and V, a directory of root's with files of its own, beside it.
make_case() {
  local name
  rm -rf "$1"
  mkdir -p "$1"
  make_nobodys_lord "$1/L"
  mkdir "$1/V"
  for name in LOGNOW.TXT bar.txt 3RDPARTY.DAT GLIX.EXE FILE_ID.DIZ 3rdparty.txt GLIXCFG.CFG glixcfg; do
    printf 'root'"'"'s %s\r\n' "$name" > "$1/V/$name"
  done
  chmod 755 "$1/V"
}
# A fingerprint of V: names, owners, modes and contents.
v_state() { (cd "$1/V" && ls -la --time-style=+ | awk '{ print $1, $3, $4, $5, $NF }' && md5sum ./*); }

# trace TOP KEYS: a clean run of a copy of the tree (made at TOP.trace)
# traced; prints nothing. op KIND PATTERN: the number of the first traced
# operation of that kind whose path matches the pattern (grep -E).
trace() {
  rm -rf "$1.trace"
  cp -a "$1" "$1.trace"
  (cd "$1.trace/L/QG" && printf '%s' "$2" | GLIX_FILE_TRACE="$work/trace" timeout -k 5 60 ./glixcfg > /dev/null 2>&1)
  sed -i "s|$1.trace|$1|g" "$work/trace"
  rm -rf "$1.trace"
}
op() { awk -v kind="$1" -v pattern="$2" '$2 == kind && $3 ~ pattern { print $1; exit }' "$work/trace"; }
# act TOP KEYS NAME N COMMAND: runs from TOP/L/QG with COMMAND run as the
# Nth operation comes; output and exit code as run leaves them.
act() {
  local rc=0
  [ -n "$4" ] || { fail "$3: no operation to act at"; return; }
  (cd "$1/L/QG" && printf '%s' "$2" |
    GLIX_FILE_FAULT="$4:run" GLIX_FILE_RUN="$5" timeout -k 5 60 ./glixcfg > "$work/$3.out" 2> "$work/$3.err") || rc=$?
  echo "$rc" > "$work/$3.rc"
}
# The commands' report lines each start with the program's name.
says() { [[ "$(sed 's/^glixcfg: //' "$work/$1.out" | output_text /dev/stdin)" == *"$2"* ]]; }

install_keys='I'$'\r''Y '
# GLIXCFG.CFG is nobody's, so the uninstall asks, and Enter takes the text.
uninstall_keys='U'$'\r'' $'
uninstall_keep_keys='U'$'\r'' nq'

# ---- 1. a trusted link's target directory swapped while it is listed --------
top="$work/one"
make_case "$top"
mkdir -p "$top/A/N"
register_module "$top/L"
mv "$top/L/3RDPARTY.DAT" "$top/A/N/ld.so.preload"
printf 'attacker line\r\n' >> "$top/A/N/ld.so.preload"
chown -R nobody:nogroup "$top/A"
as_nobody ln -s ../A/N/ld.so.preload "$top/L/3RDPARTY.DAT"
v_before="$(v_state "$top")"
trace "$top" "$uninstall_keep_keys"
act "$top" "$uninstall_keep_keys" one "$(op list 'A/N/$')" \
  "mv '$top/A/N' '$top/A/N.real' && ln -s '$top/V' '$top/A/N'"
check "target swapped at its listing: V" "$v_before" "$(v_state "$top")"
[ ! -e "$top/V/ld.so.preload" ] || fail "target swapped at its listing: root made V/ld.so.preload"
! grep -q GLIX.EXE "$top/A/N.real/ld.so.preload" || fail "target swapped at its listing: the entry stayed"
check "target swapped at its listing: exit" 0 "$(cat "$work/one.rc")"

# ---- 2. LORD's directory swapped for a link to root's --------------------------
top="$work/two"
make_case "$top"
v_before="$(v_state "$top")"
trace "$top" "$install_keys"
act "$top" "$install_keys" two "$(op open '/LOGNOW\.TXT$')" "mv '$top/L' '$top/L.real' && ln -s V '$top/L'"
check "LORD swapped at the announcement: V" "$v_before" "$(v_state "$top")"
grep -q 'likely place' "$top/L.real/LOGNOW.TXT" && grep -q 'Stranger' "$top/L.real/bar.txt" ||
  fail "LORD swapped at the announcement: the announcement did not go to the LORD opened"

top="$work/two.read"
make_case "$top"
register_module "$top/L"
cp "$top/L/3RDPARTY.DAT" "$top/V/3RDPARTY.DAT"
v_before="$(v_state "$top")"
trace "$top" "$uninstall_keep_keys"
act "$top" "$uninstall_keep_keys" tworead "$(op read '/3RDPARTY\.DAT$')" "mv '$top/L' '$top/L.real' && ln -s V '$top/L'"
check "LORD swapped at the uninstall's read: V" "$v_before" "$(v_state "$top")"
! grep -q GLIX.EXE "$top/L.real/3RDPARTY.DAT" || fail "LORD swapped at the uninstall's read: the entry stayed"

# ---- 3. the module's directory swapped, or reached through nobody's link -----
top="$work/three"
make_case "$top"
register_module "$top/L"
v_before="$(v_state "$top")"
trace "$top" "$uninstall_keys"
act "$top" "$uninstall_keys" three "$(op open '/QG/GLIX\.EXE$')" \
  "mv '$top/L/QG' '$top/L/QG.real' && ln -s ../V '$top/L/QG'"
check "module swapped at the Auto Deletion: V" "$v_before" "$(v_state "$top")"
[ ! -e "$top/L/QG.real/GLIX.EXE" ] || fail "module swapped at the Auto Deletion: its own files stayed"

top="$work/three.menu"
make_case "$top"
rm "$top/V/GLIXCFG.CFG"
v_before="$(v_state "$top")"
trace "$top" "$install_keys"
act "$top" "$install_keys" threemenu "$(op open '/QG/GLIXCFG\.CFG$')" \
  "mv '$top/L/QG' '$top/L/QGX' && ln -s ../V '$top/L/QG'"
check "module swapped at the install's start: V" "$v_before" "$(v_state "$top")"
check "module swapped at the install's start: exit" 0 "$(cat "$work/threemenu.rc")"
grep -q 'QGX\\GLIX.EXE' "$top/L/3RDPARTY.DAT" && [ -e "$top/L/QGX/GLIXCFG.CFG" ] ||
  fail "module swapped at the install's start: not installed as the directory opened"

top="$work/three.link"
make_case "$top"
rm -rf "$top/L/QG"
printf '../L/\r\n' > "$top/V/GLIXCFG.CFG"
cp "$program" "$top/V/glixcfg"
chmod 755 "$top/V/glixcfg"
as_nobody ln -s ../V "$top/L/QX"
v_before="$(v_state "$top")"
rc=0
(cd "$top/L" && printf '%s' 'U $' | timeout -k 5 60 ./QX/glixcfg > "$work/threelink.out" 2> /dev/null) || rc=$?
check "started through nobody's link to root's directory: exit" 5 "$rc"
# Named from the working directory as the shell named it.
says threelink "Runtimeerror5atopenof$top/L/QX/." || fail "started through nobody's link: no report"
check "started through nobody's link: V" "$v_before" "$(v_state "$top")"

# ---- 4. hard links to root's files -----------------------------------------------
for name in 3RDPARTY.DAT LOGNOW.TXT bar.txt; do
  top="$work/four.$name"
  make_case "$top"
  printf 'root only\r\n' > "$top/V/secret"
  chmod 600 "$top/V/secret"
  # Its group's number is the directory owner's user number: owners and
  # groups are not mistaken for each other.
  chown "root:$(id -u nobody)" "$top/V/secret"
  rm "$top/L/$name"
  ln "$top/V/secret" "$top/L/$name"
  v_before="$(v_state "$top")"
  run "$top/L" "$install_keys" four
  check "hard link at $name: exit" 5 "$(cat "$work/four.rc")"
  says four "Runtimeerror5atopenof../$name." || fail "hard link at $name: no report"
  check "hard link at $name: V" "$v_before" "$(v_state "$top")"
  # What of the announcement went in before the refusal, as the files show.
  case "$name" in
    LOGNOW.TXT) note="registeredin3RDPARTY.DAT,butnotannounced" ;;
    bar.txt) note="registeredin3RDPARTY.DATanditsnewsitemisinLOGNOW.TXT,butthebarmessagewasnotposted" ;;
    *) note="" ;;
  esac
  [ -z "$note" ] || says four "$note" || fail "hard link at $name: the report does not say what was done"
  [ "$name" != bar.txt ] || grep -q 'Read all about it' "$top/L/LOGNOW.TXT" ||
    fail "hard link at $name: the news item the report tells of is not there"
done
# A LORD directory of root's made of hard-linked copies stays usable.
top="$work/four.copies"
make_case "$top"
chown -R root:root "$top/L"
cp -al "$top/L" "$top/L.copy"
run "$top/L" 'I'$'\r''Y ' fourcopies
check "root's hard-linked copies: exit" 0 "$(cat "$work/fourcopies.rc")"

# ---- 5. a FIFO is never opened ----------------------------------------------------
top="$work/five"
make_case "$top"
mkfifo "$top/V/fifo"
rm "$top/L/LOGNOW.TXT"
ln -s "$top/V/fifo" "$top/L/LOGNOW.TXT"  # root's own link: trusted, but to no file
# A writer waits for a reader; it stays waiting unless the FIFO is opened.
(exec 3> "$top/V/fifo") 2> /dev/null &
writer=$!
helpers+=("$writer")
run "$top/L" "$install_keys" five
check "FIFO: exit" 5 "$(cat "$work/five.rc")"
kill -0 "$writer" 2> /dev/null || fail "FIFO: it was opened"
kill "$writer" 2> /dev/null

# ---- 6. names that do not survive the code page ------------------------------------
top="$work/six"
make_case "$top"
register_module "$top/L"
mv "$top/L/QG" "$top/L/Γéñ"
sed -i 's/QG\\GLIX/??/' "$top/L/3RDPARTY.DAT"
printf '%s\r\n' 'Γéñ\GLIX.EXE *' '`%T`@he `%Q`@uarn `%G`@lix' >> "$top/L/3RDPARTY.DAT"
as_nobody ln -s "$top/V" "$top/L/₤"
(cd "$top/L/Γéñ" && printf 'q' | timeout -k 5 60 ./glixcfg > "$work/sixmenu.out" 2> /dev/null)
says sixmenu "CurrentDirectoryis$top/L/Γéñ/." || fail "a UTF-8 name: not shown as it is"
v_before="$(v_state "$top")"
rc=0
(cd "$top/L/Γéñ" && printf '%s' "$uninstall_keys" | timeout -k 5 60 ./glixcfg > "$work/six.out" 2> /dev/null) || rc=$?
check "a UTF-8 name: exit" 0 "$rc"
check "a UTF-8 name: V" "$v_before" "$(v_state "$top")"
[ ! -e "$top/L/Γéñ/GLIX.EXE" ] || fail "a UTF-8 name: its own files stayed"

top="$work/six.bytes"
make_case "$top"
mv "$top/L/QG" "$top/L/Q"$'\xff'
registry_before="$(cat "$top/L/3RDPARTY.DAT")"
rc=0
(cd "$top/L/Q"$'\xff' && printf '%s' 'I'$'\r' | timeout -k 5 60 ./glixcfg > "$work/sixbytes.out" 2> /dev/null) ||
  rc=$?
check "a name of invalid UTF-8: exit (at the notice)" 254 "$rc"
says sixbytes "NOTSOFAST" || fail "a name of invalid UTF-8: not refused as no DOS name"
check "a name of invalid UTF-8: registry" "$registry_before" "$(cat "$top/L/3RDPARTY.DAT")"

# ---- 7. a planted GLIXCFG.CFG, a forged argument 0 -------------------------------------
top="$work/seven"
make_case "$top"
mkdir "$top/R"
make_lord "$top/R"
register_module "$top/R"
printf 'players\r\n' > "$top/R/GLIX.DAT"
cp "$program" "$top/R/glixcfg"
printf '%s/R/\r\n' "$top" > "$top/L/QG/GLIXCFG.CFG"
chown nobody:nogroup "$top/L/QG/GLIXCFG.CFG"
r_before="$(cd "$top/R" && cat 3RDPARTY.DAT GLIX.DAT)"
run "$top/L" 'U' seven
check "planted GLIXCFG.CFG: exit (it asks)" 254 "$(cat "$work/seven.rc")"
says seven "Pleasespecifywhichdirectory3RDPARTY.DATisin." || fail "planted GLIXCFG.CFG: no question"
check "planted GLIXCFG.CFG: the other LORD" "$r_before" "$(cd "$top/R" && cat 3RDPARTY.DAT GLIX.DAT)"
rc=0
(cd "$top/L/QG" && printf 'q' | (exec -a "$top/R/glixcfg" ./glixcfg) > "$work/sevenargv.out" 2> /dev/null) || rc=$?
check "forged argument 0: exit" 0 "$rc"
says sevenargv "CurrentDirectoryis$top/L/QG/." || fail "forged argument 0: the module's directory moved"

# ---- 8. other writers --------------------------------------------------------------------
top="$work/eight"
make_case "$top"
register_module "$top/L"
trace "$top" "$uninstall_keep_keys"
act "$top" "$uninstall_keep_keys" eight "$(op create '/3RDPARTY\.HOL$')" \
  "printf 'C:\\\\Y\\\\B.EXE *\\r\\n\`%%Area B\\r\\n' >> '$top/L/3RDPARTY.DAT'"
grep -q 'Area B' "$top/L/3RDPARTY.DAT" || fail "a line appended during the uninstall's pass was lost"
! grep -q GLIX.EXE "$top/L/3RDPARTY.DAT" || fail "appended during the pass: the entry stayed"

top="$work/eight.late"
make_case "$top"
register_module "$top/L"
as_nobody ln "$top/L/3RDPARTY.DAT" "$top/L/HELD.DAT"  # another program's handle of the old file
trace "$top" "$uninstall_keep_keys"
rename_at="$(op rename '/3RDPARTY\.HOL$')"
late_at="$(awk -v after="$rename_at" '$1 > after && $2 == "size" { print $1; exit }' "$work/trace")"
act "$top" 'U'$'\r' eightlate "$late_at" "printf 'late line\\r\\n' >> '$top/L/HELD.DAT'"
grep -q 'late line' "$top/L/3RDPARTY.DAT" || fail "a line appended in the moment of the rename was lost"
says eightlate "werekept" || fail "the late line was not reported"

top="$work/eight.install"
make_case "$top"
news_before="$(cat "$top/L/LOGNOW.TXT")"
trace "$top" "$install_keys"
act "$top" 'I'$'\r' eightinstall "$(op write '/3RDPARTY\.DAT$')" \
  "cp '$top/L/3RDPARTY.DAT' '$top/L/new' && mv '$top/L/new' '$top/L/3RDPARTY.DAT'"
! says eightinstall "Successfullyinstalled" || fail "registry replaced during the append: reported as installed"
says eightinstall "notregistered" || fail "registry replaced during the append: no notice"
! grep -q GLIX.EXE "$top/L/3RDPARTY.DAT" || fail "registry replaced during the append: entry in the new file"
check "registry replaced during the append: news" "$news_before" "$(cat "$top/L/LOGNOW.TXT")"

# ---- 9. short of memory, handles, path length; a lock refused -------------------------------
# A registry larger than the memory allowed: the install reads it whole, the
# uninstall holds it and its new content; neither may abort.
top="$work/nine"
make_case "$top"
head -c 90000000 /dev/zero | tr '\0' 'x' | fold -w 60 | sed 's/$/\r/' > "$top/L/3RDPARTY.DAT"
register_module "$top/L"
registry_sum="$(md5sum < "$top/L/3RDPARTY.DAT")"
for flow in install:60000:'I'$'\r' uninstall:150000:'U'$'\r'; do
  IFS=: read -r name limit keys <<< "$flow"
  rc=0
  (cd "$top/L/QG" && ulimit -v "$limit" && printf '%s' "$keys" | timeout -k 5 60 ./glixcfg > "$work/nine.out" 2> /dev/null) ||
    rc=$?
  case "$rc" in
    8) says nine "Runtimeerror8at" || fail "$name short of memory: no report"
       check "$name short of memory: registry" "$registry_sum" "$(md5sum < "$top/L/3RDPARTY.DAT")" ;;
    254) ;;  # it went through, to a key wait
    *) fail "$name short of memory: exit $rc" ;;
  esac
done

top="$work/nine.files"
make_case "$top"
rc=0
# Only the three standard streams open, whatever the test's runner passed on.
(cd "$top/L/QG" && printf '%s' "$uninstall_keys" | timeout -k 5 60 bash -c \
  'for fd in /proc/$$/fd/*; do n=${fd##*/}; [ "$n" -gt 2 ] && eval "exec $n>&-"; done; ulimit -n 5; exec ./glixcfg' \
  > "$work/ninefiles.out" 2> /dev/null) || rc=$?
check "short of handles: exit" 4 "$rc"
! says ninefiles "isn'tinthere" || fail "short of handles: answered as a missing registry"

top="$work/nine.deep"
rm -rf "$top"
mkdir -p "$top"
deep="$top"
(cd "$top" && for i in $(seq 1 45); do
  d="$(printf 'd%099d' "$i")"
  mkdir "$d" && cd "$d"
done
make_lord L
make_module L/QG "$program"
printf '../\r\n' > L/QG/GLIXCFG.CFG
register_module L
cd L/QG
rc=0
printf '%s' 'U $' | timeout -k 5 60 ./glixcfg > "$work/ninedeep.out" 2> /dev/null || rc=$?
echo "$rc" > "$work/ninedeep.rc"
[ ! -e glixcfg ] || echo gone > "$work/ninedeep.left")
check "deeper than the system's path length: exit" 0 "$(cat "$work/ninedeep.rc")"
[ ! -e "$work/ninedeep.left" ] || fail "deeper than the system's path length: the program stayed"
says ninedeep "ALLDONE" || fail "deeper than the system's path length: no goodbye"
rm -rf "$deep"

top="$work/nine.lock"
make_case "$top"
trace "$top" "$install_keys"
rc=0
(cd "$top/L/QG" && printf '%s' "$install_keys" |
  GLIX_FILE_FAULT="$(op lock '/LOGNOW\.TXT$'):5" timeout -k 5 60 ./glixcfg > "$work/ninelock.out" 2> /dev/null) || rc=$?
check "lock refused at LOGNOW.TXT: exit" 29 "$rc"
says ninelock "registeredin3RDPARTY.DAT,butnotannounced" || fail "lock refused at LOGNOW.TXT: the report does not say"
grep -q GLIX.EXE "$top/L/3RDPARTY.DAT" || fail "lock refused at LOGNOW.TXT: the entry is not there"

# ---- a link of the running user's own is followed when that user is not root -------------------
top="$work/own"
make_case "$top"
mkdir "$top/T"
printf '  bar line\r\n%.0s' $(seq 1 18) > "$top/T/bar"
chmod 666 "$top/T/bar"
chown nobody:nogroup "$top/T"
rm "$top/L/bar.txt"
as_nobody ln -s ../T/bar "$top/L/bar.txt"
rc=0
(cd "$top/L/QG" && printf '%s' "$install_keys" | as_nobody timeout -k 5 60 ./glixcfg > "$work/own.out" 2> /dev/null) || rc=$?
check "nobody's own link, run by nobody: exit" 0 "$rc"
grep -q Stranger "$top/T/bar" || fail "nobody's own link, run by nobody: the bar was not rotated through it"

# ---- 10. GLIXCFG.CFG another user could have written; the directory kept in it -----------
# These run the commands, which the fault program does not take: the module
# gets the program itself.
commands_program="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
# A fingerprint of a whole tree: names, owners, modes and contents.
tree_state() { (cd "$1" && find . -printf '%p %u %m\n' | LC_ALL=C sort && find . -type f -exec md5sum {} + | LC_ALL=C sort); }
# run_command NAME DIR ARGUMENTS...: the commands run from DIR by root; output,
# errors and exit code in $work/NAME.out, NAME.err and NAME.rc.
run_command() {
  local name="$1" dir="$2" rc=0
  shift 2
  (cd "$dir" && timeout -k 5 60 ./glixcfg "$@" > "$work/$name.out" 2> "$work/$name.err") || rc=$?
  echo "$rc" > "$work/$name.rc"
}

# A root-owned LOGNOW.TXT of mode 0666 in nobody's LORD, written by nobody
# with the directory of a board only root may enter, and renamed into
# nobody's module directory as GLIXCFG.CFG: still root's, and not believed.
top="$work/ten"
make_case "$top"
mkdir -m 700 "$top/R"
make_lord "$top/R"
register_module "$top/R"
printf 'players\r\n' > "$top/R/GLIX.DAT"
chown root:root "$top/L/LOGNOW.TXT"
chmod 666 "$top/L/LOGNOW.TXT"
as_nobody sh -c "printf '%s/R/\\r\\n' '$top' > '$top/L/LOGNOW.TXT' && mv '$top/L/LOGNOW.TXT' '$top/L/QG/GLIXCFG.CFG'"
check "planted 0666 GLIXCFG.CFG: its owner and mode" "root 666" "$(stat -c '%U %a' "$top/L/QG/GLIXCFG.CFG")"
cp "$commands_program" "$top/L/QG/glixcfg"
before="$(tree_state "$top")"
run_command tendelete "$top/L/QG" uninstall --delete-files
check "planted 0666 GLIXCFG.CFG, uninstall --delete-files: exit" 46 "$(cat "$work/tendelete.rc")"
grep -q "LORD's directory with --lord, or run glixcfg as the owner" "$work/tendelete.err" || fail "planted 0666 GLIXCFG.CFG: no advice"
check "planted 0666 GLIXCFG.CFG, uninstall --delete-files: the trees" "$before" "$(tree_state "$top")"
run "$top/L" 'U' tenmenu
check "planted 0666 GLIXCFG.CFG, the menu's uninstall: exit (it asks)" 254 "$(cat "$work/tenmenu.rc")"
says tenmenu "Pleasespecifywhichdirectory3RDPARTY.DATisin." || fail "planted 0666 GLIXCFG.CFG: no question"
says tenmenu "Directory:$top/R/" || fail "planted 0666 GLIXCFG.CFG: its text not proposed"
check "planted 0666 GLIXCFG.CFG, the menu's uninstall: the trees" "$before" "$(tree_state "$top")"

# GLIXCFG.CFG of root's (0644) in root's module directory is still believed.
top="$work/ten.own"
make_case "$top"
chown -R root:root "$top/L"
register_module "$top/L"
cp "$commands_program" "$top/L/QG/glixcfg"
run_command tenown "$top/L/QG" status
check "root's own GLIXCFG.CFG: exit" 0 "$(cat "$work/tenown.rc")"
grep -qx "lord: $top/L/" "$work/tenown.out" || fail "root's own GLIXCFG.CFG: not the LORD it names"

# A --lord directory GLIXCFG.CFG cannot keep as the next run must open it:
# a name that is no UTF-8, a path too long for the field in full and from
# the module's directory. Refused before anything changes.
for lord_name in "l"$'\xf6'"rd" "$(printf 'd%.0s' $(seq 1 70))/LORD"; do
  top="$work/ten.lord"
  make_case "$top"
  lord="$top/$lord_name"
  make_lord "$lord"
  cp "$commands_program" "$top/L/QG/glixcfg"
  before="$(tree_state "$top")"
  run_command tenlord "$top/L/QG" install --lord "$lord" --no-announce
  check "--lord ${lord_name:0:8}: exit" 48 "$(cat "$work/tenlord.rc")"
  grep -q "GLIXCFG.CFG cannot remember LORD's directory" "$work/tenlord.err" || fail "--lord ${lord_name:0:8}: no words"
  check "--lord ${lord_name:0:8}: the trees" "$before" "$(tree_state "$top")"
done

# A long LORD directory with the module inside it is kept as the way from
# the module's directory, and the next run opens that very directory.
top="$work/ten.near"
rm -rf "$top"
long="$top/$(printf 'd%.0s' $(seq 1 70))/LORD"
make_lord "$long"
make_module "$long/QG" "$commands_program"
run_command tennear "$long/QG" install --lord "$long" --no-announce
check "a long LORD around the module: exit" 0 "$(cat "$work/tennear.rc")"
check "a long LORD around the module: GLIXCFG.CFG" "../" "$(tr -d '\r' < "$long/QG/GLIXCFG.CFG")"
run_command tennearnext "$long/QG" status
check "a long LORD around the module, the next run: exit" 0 "$(cat "$work/tennearnext.rc")"
grep -qx "lord: $long/" "$work/tennearnext.out" || fail "a long LORD around the module: the next run's LORD"

# ---- 11. a chain of links with another user's link in its middle ---------------------------
# command TOP NAME ARGS...: the command ARGS run by root from TOP/L/QG, by
# the program itself put there (the test build takes no commands); what it
# says (both streams) in $work/NAME.out, its exit code in $work/NAME.rc.
commands_program="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
command_run() {
  local top="$1" name="$2" rc=0
  shift 2
  cp "$commands_program" "$top/L/QG/glixcfg"
  (cd "$top/L/QG" && timeout -k 5 60 ./glixcfg "$@" < /dev/null > "$work/$name.out" 2>&1) || rc=$?
  echo "$rc" > "$work/$name.rc"
}
# LORD's directory is root's; its 3RDPARTY.DAT is root's link to S/3RDPARTY.DAT
# in nobody's S, which nobody turned into a link to root's link T/reg, which
# leads to V/secret, a file only root may read.
for flow in install uninstall; do
  top="$work/ten.$flow"
  make_case "$top"
  chown root:root "$top/L"
  [ "$flow" = install ] || register_module "$top/L"
  cp "$top/L/3RDPARTY.DAT" "$top/V/secret"
  chmod 600 "$top/V/secret"
  mkdir "$top/S" "$top/T"
  mv "$top/L/3RDPARTY.DAT" "$top/S/3RDPARTY.DAT"
  chown -R nobody:nogroup "$top/S"
  ln -s ../S/3RDPARTY.DAT "$top/L/3RDPARTY.DAT"
  ln -s ../V/secret "$top/T/reg"
  as_nobody rm "$top/S/3RDPARTY.DAT"
  as_nobody ln -s ../T/reg "$top/S/3RDPARTY.DAT"
  v_before="$(v_state "$top")"
  command_run "$top" ten "$flow" --lord "$top/L" $([ "$flow" = uninstall ] || echo --no-announce)
  check "nobody's link in the middle of a chain, $flow: exit" 5 "$(cat "$work/ten.rc")"
  check "nobody's link in the middle of a chain, $flow: V" "$v_before" "$(v_state "$top")"
  [ ! -e "$top/T/3RDPARTY.HOL" ] && [ ! -e "$top/V/3RDPARTY.HOL" ] ||
    fail "nobody's link in the middle of a chain, $flow: a temporary file outside"
  says ten "Runtimeerror5atopenof$top/L/../S/3RDPARTY.DAT." ||
    fail "nobody's link in the middle of a chain, $flow: the step is not named"$'\n'"$(cat "$work/ten.out")"
  says ten "isalinkofnobody'stowhatbelongstoroot" ||
    fail "nobody's link in the middle of a chain, $flow: no words on who owns what"
done

# ---- 12. a directory of nobody's at a middle step of LORD's path ---------------------------
# Root's LORD under nobody's M: nobody could put anything at M/lord, so the
# way is refused there; nobody's own LORD under it is nobody's to give.
for owner in root nobody; do
  top="$work/eleven.$owner"
  rm -rf "$top"
  mkdir -p "$top/M"
  make_lord "$top/M/L"
  make_module "$top/M/L/QG" "$program"
  chown nobody:nogroup "$top/M"
  chown -R "$owner" "$top/M/L"
  command_run "$top/M" eleven install --lord "$top/M/L" --no-announce
  if [ "$owner" = root ]; then
    check "nobody's directory on the way to root's LORD: exit" 5 "$(cat "$work/eleven.rc")"
    says eleven "Runtimeerror5atopenof$top/M/L/." || fail "nobody's directory on the way: the step is not named"
    says eleven "$top/M/belongstonobodyandleadsto$top/M/L/,whichbelongstoroot" ||
      fail "nobody's directory on the way: no words on who owns what"$'\n'"$(cat "$work/eleven.out")"
    ! grep -q GLIX.EXE "$top/M/L/3RDPARTY.DAT" || fail "nobody's directory on the way: installed"
  else
    check "nobody's LORD under nobody's directory: exit" 0 "$(cat "$work/eleven.rc")"
    grep -q GLIX.EXE "$top/M/L/3RDPARTY.DAT" || fail "nobody's LORD under nobody's directory: not installed"
  fi
done

# ---- 13. a FIFO swapped in as the news file is opened -----------------------------------
# Moved in at the very operation that takes the news file: judged by the
# handle that only names it, and never opened (its writer, waiting since
# before the run, stays waiting).
top="$work/twelve"
make_case "$top"
mkfifo "$work/twelve.fifo"
(exec 3> "$work/twelve.fifo") 2> /dev/null &
writer=$!
helpers+=("$writer")
trace "$top" "$install_keys"
act "$top" "$install_keys" twelve "$(op open '/LOGNOW\.TXT$')" "mv '$work/twelve.fifo' '$top/L/LOGNOW.TXT'"
check "FIFO at the news file's open: exit" 5 "$(cat "$work/twelve.rc")"
says twelve "Runtimeerror5atopenof../LOGNOW.TXT." || fail "FIFO at the news file's open: no report"
kill -0 "$writer" 2> /dev/null || fail "FIFO at the news file's open: it was opened"
kill "$writer" 2> /dev/null

# ---- 14. a stale temporary file behind nobody's link, in a sticky directory -----
# LORD's 3RDPARTY.DAT is nobody's link to nobody's registry in S, a sticky
# directory of root's that everyone may write (as /tmp). A 3rdparty.hol
# there is the program's own to clear only when no other user could have
# left it: root's is; another user's or nobody's is not, and the uninstall
# stops before anything is changed.
for owner in 4242 nobody root; do
  top="$work/ten.$owner"
  make_case "$top"
  register_module "$top/L"
  mkdir "$top/S"
  chmod 1777 "$top/S"
  mv "$top/L/3RDPARTY.DAT" "$top/S/3RDPARTY.DAT"
  chown nobody:nogroup "$top/S/3RDPARTY.DAT"
  as_nobody ln -s ../S/3RDPARTY.DAT "$top/L/3RDPARTY.DAT"
  printf '%s\r\n' "$owner's own" > "$top/S/3rdparty.hol"
  chown "$owner" "$top/S/3rdparty.hol"
  chmod 600 "$top/S/3rdparty.hol"
  hol_before="$(stat -c '%u %a' "$top/S/3rdparty.hol") $(md5sum < "$top/S/3rdparty.hol")"
  registry_before="$(md5sum < "$top/S/3RDPARTY.DAT")"
  run "$top/L" "$uninstall_keep_keys" ten
  what="a stale 3rdparty.hol of $owner's in a sticky directory behind nobody's link"
  if [ "$owner" = root ]; then
    check "$what: exit" 0 "$(cat "$work/ten.rc")"
    [ ! -e "$top/S/3rdparty.hol" ] || fail "$what: not cleared away"
    ! grep -q GLIX.EXE "$top/S/3RDPARTY.DAT" || fail "$what: the entry stayed"
  else
    check "$what: exit" 5 "$(cat "$work/ten.rc")"
    says ten "Runtimeerror5atcreateof" && says ten "afileofanotheruser's" || fail "$what: no report"
    check "$what: the file stays" "$hol_before" "$(stat -c '%u %a' "$top/S/3rdparty.hol") $(md5sum < "$top/S/3rdparty.hol")"
    check "$what: the registry stays" "$registry_before" "$(md5sum < "$top/S/3RDPARTY.DAT")"
    check "$what: nothing else made there" "3RDPARTY.DAT 3rdparty.hol" "$(ls "$top/S" | tr '\n' ' ' | sed 's/ $//')"
  fi
  [ -L "$top/L/3RDPARTY.DAT" ] || fail "$what: the link went"
done

echo "hostile_moves_test: $failures failures"
[ "$failures" = 0 ]
