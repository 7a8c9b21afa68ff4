#!/usr/bin/env bash
# One install with announcements and one uninstall with the Auto Deletion, by
# keys in a real terminal (tmux, 80 x 25), with the module in a subdirectory
# of LORD's directory. Checks the screen at the main points, the files byte
# for byte and the exit codes.
# Usage: install_test.sh path/to/glixcfg
set -euo pipefail

source "$(dirname "$0")/../lib/tmux_session.sh"
source "$(dirname "$0")/../lib/lord_files.sh"

# ---- the tree: LORD, the module inside it, a directory to start from ----
lord="$work/lord"
module="$lord/QG"
elsewhere="$work/elsewhere"
mkdir -p "$module" "$elsewhere"

make_lord_files "$lord" "$work"
printf 'game data' > "$lord/GLIX.DAT"
printf "LORD's" > "$lord/3rdparty.txt"

make_module "$module" "$program"
printf 'the operator' > "$module/NOTES.TXT"
for name in GLIX.exe file_id.diz 3rdparty.txt GLIXCFG.cfg; do printf 'decoy' > "$elsewhere/$name"; done


run_in_pane "$elsewhere" "'$module/glixcfg'"

# ---- install ----
await_screen "Current Directory is $module/."
send I
await_screen "Please specify which directory LORD.EXE is in."
# The first key typed replaces the proposed directory; no final "/".
send -l "$lord"
send Enter
await_screen "Choice [Y] :"
await_screen "That path is....VERIFIED!"
await_screen "(1) Area A"
await_screen 'Appending Line 1: QG\GLIX.EXE *'
await_screen "Appending Line 2: The Quarn Glix"
send y
await_screen "Successfully installed The Quarn Glix. (Yes, it's that easy!)"
await_screen "<MORE>"
send Space
code="$(await_exit_code)"
[ "$code" = 0 ] || die "install ended with exit code $code"
if screen_has "Successfully installed"; then die "the screen was not restored"; fi

{ printf '%s/\r\n' "$lord"; } > "$work/cfg.expected"
cmp "$module/GLIXCFG.CFG" "$work/cfg.expected" || die "GLIXCFG.CFG"
differ="$(installed_files_differ "$lord" "$work" 'QG\GLIX.EXE *')"
[ -z "$differ" ] || die "after the install: $differ"

# ---- uninstall, with the Auto Deletion ----
run_in_pane "$elsewhere" "'$module/glixcfg'"
await_screen "Current Directory is $module/."
send U
await_screen "BINGO!  Found what to delete..."
await_screen "The Quarn Glix is successfully un-installed."
await_screen "<MORE>"
send Space
await_screen "Would you also like to use the Auto Deletion option?"
await_screen 'Press "$" to delete.  Any other key to abort this option:'
send -l '$'
code="$(await_exit_code)"
[ "$code" = 0 ] || die "uninstall ended with exit code $code"
await_screen "ALL DONE.  Goodbye.  <sniff>"
# The module's files by their names; LORD's directory before GLIX.dat, as
# the operator typed or remembered it.
await_screen "Deleting \"glixcfg\"....Ok!"
await_screen "Deleting \"$lord/GLIX.dat\"....Ok!"

cmp "$lord/3RDPARTY.DAT" "$work/registry.before" || die "3RDPARTY.DAT after the uninstall"
for name in GLIX.EXE GLIX.DOC FILE_ID.DIZ glixcfg GLIXCFG.CFG; do
  [ ! -e "$module/$name" ] || die "$module/$name was not deleted"
done
[ ! -e "$lord/GLIX.DAT" ] || die "GLIX.DAT was not deleted"
[ "$(cat "$module/NOTES.TXT")" = "the operator" ] || die "NOTES.TXT"
[ "$(cat "$lord/3rdparty.txt")" = "LORD's" ] || die "LORD's 3rdparty.txt"
[ -e "$lord/LORD.EXE" ] || die "LORD.EXE"
for name in GLIX.exe file_id.diz 3rdparty.txt GLIXCFG.cfg; do
  [ "$(cat "$elsewhere/$name")" = decoy ] || die "$elsewhere/$name"
done
echo "install and uninstall: ok"
