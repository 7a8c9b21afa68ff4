#!/usr/bin/env bash
# GLIXCFG.EXE under wine: an uninstall with the Auto Deletion, which deletes
# the running program's own file too. Windows refuses that by name; NTFS
# lets the program move its data to a side stream and delete the file then.
# Wine has no streams and keeps a running image undeletable, so there the
# deletion stops with its real error, and nothing may be lost or left
# behind on the way: the program whole, no stray name in its directory.
set -euo pipefail
source "$(dirname "$0")/../lib/tmux_session.sh"

lord=$work/LORD
module=$lord/QG
mkdir -p "$module"
printf 'MZ' > "$lord/LORD.EXE"
printf '%s\r\n' '; modules of Other Places' 'QG\GLIX.EXE *' '`%T`@he `%Q`@uarn `%G`@lix' > "$lord/3RDPARTY.DAT"
printf 'data' > "$lord/GLIX.DAT"
# The module's files, and the guide as the Windows bundle puts it beside the
# program.
for name in GLIX.EXE GLIX.DOC FILE_ID.DIZ 3RDPARTY.TXT GLIXCFG.TXT; do printf 'x' > "$module/$name"; done
printf '%s\\\r\n' "$(windows_path "$lord")" > "$module/GLIXCFG.CFG"

# Waits (up to 30 s) until the screen, its rows run together, shows TEXT:
# the report goes on past the row's end.
wait_joined() {
  for _ in $(seq 300); do
    screen_text | tr -d '\n' | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  die "the screen never showed '$1'"
}

start_under_wine "$module"
await_row 9 "Current Directory is"
send U
await_screen "The Quarn Glix is successfully un-installed."
await_screen "<MORE>"
send Space
await_screen 'Press "$" to delete.  Any other key to abort this option:'
send -l '$'
code=$(await_exit_code)

printf '%s\r\n' '; modules of Other Places' > "$work/registry.expected"
cmp "$lord/3RDPARTY.DAT" "$work/registry.expected" || die "3RDPARTY.DAT: $(cat -A "$lord/3RDPARTY.DAT")"
self=$(windows_path "$module")\\GLIXCFG.EXE
# The module's files by their names; LORD's directory before GLIX.dat, as
# GLIXCFG.CFG remembered it.
await_screen 'Deleting "3rdparty.txt"....Ok!'
# The guide and the manual page before the program, the manual page shown
# though no Windows bundle holds it.
await_screen 'Deleting "GLIXCFG.TXT"....Ok!'
await_screen 'Deleting "glixcfg.1"....Ok!'
case $code in
  0)
    await_screen "Deleting \"$(windows_path "$lord")\\GLIX.dat\"....Ok!"
    await_screen "ALL DONE.  Goodbye.  <sniff>"
    [ -z "$(ls -A "$module")" ] || die "left in the module's directory: $(ls -A "$module")"
    [ ! -e "$lord/GLIX.DAT" ] || die "GLIX.DAT was not deleted"
    echo "uninstall under wine: passed, the running program deleted itself"
    ;;
  5)
    wait_joined "Deleting \"GLIXCFG.exe\"....Runtime error 5 at delete of $self."
    cmp "$module/GLIXCFG.EXE" "$program" || die "GLIXCFG.EXE was damaged"
    [ "$(ls -A "$module")" == "$(printf '%s\n' GLIXCFG.CFG GLIXCFG.EXE)" ] ||
      die "the module's directory: $(ls -A "$module")"
    [ "$(cat "$lord/GLIX.DAT")" == data ] || die "GLIX.DAT"
    echo "uninstall under wine: passed, the running image stayed undeletable and whole"
    ;;
  *) die "the uninstall ended with exit code $code" ;;
esac
