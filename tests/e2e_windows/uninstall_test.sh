#!/usr/bin/env bash
# GLIXCFG.EXE under wine: an uninstall with the Auto Deletion, which deletes
# the running program's own file too. Windows refuses that by name; NTFS
# lets the program move its data to a side stream and delete the file then.
# Wine has no streams and keeps a running image undeletable, so there the
# deletion stops with its real error, and nothing may be lost or left
# behind on the way: the program whole, no stray name in its directory.
source "$(dirname "$0")/wine_tmux.sh"
wt_setup "$@"

lord=$WT_TMP/LORD
module=$lord/QG
mkdir -p "$module"
printf 'MZ' > "$lord/LORD.EXE"
printf '%s\r\n' '; modules of Other Places' 'QG\GLIX.EXE *' '`%T`@he `%Q`@uarn `%G`@lix' > "$lord/3RDPARTY.DAT"
printf 'data' > "$lord/GLIX.DAT"
for name in GLIX.EXE GLIX.DOC FILE_ID.DIZ 3RDPARTY.TXT; do printf 'x' > "$module/$name"; done
printf '%s\\\r\n' "$(wt_windows_path "$lord")" > "$module/GLIXCFG.CFG"
cp "$WT_EXE" "$module/GLIXCFG.EXE"

# Waits (up to 30 s) until the screen, its rows run together, shows TEXT:
# the report goes on past the row's end.
wait_joined() {
  for _ in $(seq 300); do
    wt_screen | tr -d '\n' | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  wt_fail "the screen never showed '$1'"
}

wt_start "$module"
wt_wait_for 9 "Current Directory is"
wt_keys U
wt_wait_screen "The Quarn Glix is successfully un-installed."
wt_wait_screen "<MORE>"
wt_keys Space
wt_wait_screen 'Press "$" to delete.  Any other key to abort this option:'
wt_keys -l '$'
code=$(wt_exit_code)

printf '%s\r\n' '; modules of Other Places' > "$WT_TMP/registry.expected"
cmp "$lord/3RDPARTY.DAT" "$WT_TMP/registry.expected" || wt_fail "3RDPARTY.DAT: $(cat -A "$lord/3RDPARTY.DAT")"
self=$(wt_windows_path "$module")\\GLIXCFG.EXE
wt_wait_screen "Deleting \"$(wt_windows_path "$module")\\3rdparty.txt\"....Ok!"
case $code in
  0)
    wt_wait_screen "Deleting \"$(wt_windows_path "$lord")\\GLIX.dat\"....Ok!"
    wt_wait_screen "ALL DONE.  Goodbye.  <sniff>"
    [ -z "$(ls -A "$module")" ] || wt_fail "left in the module's directory: $(ls -A "$module")"
    [ ! -e "$lord/GLIX.DAT" ] || wt_fail "GLIX.DAT was not deleted"
    echo "uninstall under wine: passed, the running program deleted itself"
    ;;
  5)
    wait_joined "....Runtime error 5 at delete of $self."
    cmp "$module/GLIXCFG.EXE" "$WT_EXE" || wt_fail "GLIXCFG.EXE was damaged"
    [ "$(ls -A "$module")" == "$(printf '%s\n' GLIXCFG.CFG GLIXCFG.EXE)" ] ||
      wt_fail "the module's directory: $(ls -A "$module")"
    [ "$(cat "$lord/GLIX.DAT")" == data ] || wt_fail "GLIX.DAT"
    echo "uninstall under wine: passed, the running image stayed undeletable and whole"
    ;;
  *) wt_fail "the uninstall ended with exit code $code" ;;
esac
