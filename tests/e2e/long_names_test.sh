#!/usr/bin/env bash
# The notices that name the running user and the directories, in a real
# 80 x 25 terminal (tmux), for a user of a 32-character name over a LORD
# whose path fills the directory field: each is on the screen whole, and no
# row is written to its last column. Root runs the program as that user,
# through a user database of the test's own; elsewhere the test is skipped.
# Usage: long_names_test.sh path/to/glixcfg
set -u

source "$(dirname "$0")/../lib/tmux_session.sh"
source "$(dirname "$0")/../lib/lord_files.sh"

if [ "$(id -u)" != 0 ] || ! command -v setpriv > /dev/null || ! unshare -m true 2> /dev/null; then
  echo "SKIP: a user of a long name takes root, setpriv and a mount namespace"
  exit 0
fi
chmod 755 "$work"

user=operator-of-the-legend-red-board  # 32 characters, the longest name useradd allows
uid=4711
{ cat /etc/passwd && echo "$user:x:$uid:65534::/nonexistent:/bin/sh"; } > "$work/passwd"
as_user="unshare -m sh -c 'mount --bind \"\$0\" /etc/passwd && exec setpriv --reuid=$uid --regid=65534 --clear-groups ./glixcfg' '$work/passwd'"

# LORD's directory as long as the directory field holds: 60 characters with
# its final "/". The module beside it, where the menu's "Current Directory
# is" line (the program's own since DOS) fits its row.
lord="$work/lord-of-the-realm"
while ((${#lord} < 59)); do lord+=x; done
module="$work/QG"

# shows_whole WHAT TEXT: TEXT is on the screen, wherever its lines broke,
# and no row reaches the 80th column.
shows_whole() {
  local screen row
  screen=$(screen_text)
  [[ "${screen//[[:space:]]/}" == *"${2//[[:space:]]/}"* ]] || fail "$1: the screen lacks '$2'"$'\n'"$screen"
  while IFS= read -r row; do
    ((${#row} < 80)) || fail "$1: a row written to the edge: $row"
  done <<< "$screen"
  pass
}

# A fresh tree of root's, LORD's files writable for all, the module's
# directory the user's unless told.
fresh_tree() {
  rm -rf "$lord" "$module"
  make_lord "$lord"
  make_module "$module" "$program"
  chmod 777 "$lord"
  chmod 666 "$lord"/*.*
  chown -R "$uid" "$module"
}

# ---- the registry the user may not write ----
fresh_tree
chmod 644 "$lord/3RDPARTY.DAT"
printf '%s/\r\n' "$lord" > "$module/GLIXCFG.CFG"
chown root "$module/GLIXCFG.CFG"
run_in_pane "$module" "$as_user"
await_screen "Current Directory is"
send I
await_screen "Directory :"
send Enter
await_screen "<MORE>"
shows_whole "the registry refused" "HOLD IT!  $user may not write 3RDPARTY.DAT in $lord/.  Nothing of LORD's was changed."

# ---- the module's directory the user may not write ----
fresh_tree
chown -R root "$module"
run_in_pane "$module" "$as_user"
await_screen "Current Directory is"
send I
await_screen "Directory :"
send -l "$lord"
send Enter
await_screen "<MORE>"
shows_whole "the module's directory refused" \
  "HOLD IT!  $user may not write in $module/ (GLIXCFG.CFG is replaced there).  Nothing was changed."

# ---- the module's files the user may not delete ----
fresh_tree
register_module "$lord"
printf '%s/\r\n' "$lord" > "$module/GLIXCFG.CFG"
chown -R root "$module"
run_in_pane "$module" "$as_user"
await_screen "Current Directory is"
send U
await_screen "<MORE>"
send Space
await_screen 'Press "$" to delete.'
shows_whole "the files not to be deleted" \
  "$user may not delete GLIX.exe, GLIX.doc, file_id.diz, glixcfg, GLIXCFG.cfg: the deletion would stop there."
send x
await_screen "Current Directory is"
send q
[ "$(await_exit_code)" = 0 ] || fail "the menu's Quit after the uninstall did not end with 0"
[ -e "$module/GLIX.EXE" ] || fail "a file was deleted though the deletion was refused"

finish
