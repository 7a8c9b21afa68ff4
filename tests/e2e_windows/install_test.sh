#!/usr/bin/env bash
# GLIXCFG.EXE under wine: one install with announcements, the module in a
# subdirectory of LORD's directory, the directory typed with Home and End
# used on the way; LORD's files checked byte for byte afterwards.
source "$(dirname "$0")/wine_tmux.sh"
wt_setup "$@"

source "$(dirname "$0")/../e2e/lord_files.sh"

lord=$WT_TMP/LORD
module=$lord/QG
mkdir -p "$module"
make_lord_files "$lord" "$WT_TMP"
make_module "$module" "$WT_EXE" GLIXCFG.EXE

wt_start "$module"
wt_wait_for 9 "Current Directory is"
wt_keys I
wt_wait_screen "Please specify which directory LORD.EXE is in."
[ "$(wt_cursor_shown)" == 1 ] || wt_fail "no cursor in the directory field"

# LORD's directory as wine shows it, typed without its drive letter first;
# Home goes back to put the letter in, End forward to add the separator.
typed=$(wt_windows_path "$lord")
wt_keys -l "${typed:1}"
wt_home
wt_keys -l "${typed:0:1}"
wt_end
wt_keys -l '\'
wt_keys Enter
# Names ignore case: the directory is kept upper-cased, as DOS would.
upper=${typed^^}
wt_wait_screen "That path is....VERIFIED!"
wt_wait_screen "(1) Area A"
wt_wait_screen "Opening $upper\\3RDPARTY.DAT..."
wt_wait_screen 'Appending Line 1: QG\GLIX.EXE *'
wt_wait_screen "Appending Line 2: The Quarn Glix"
wt_wait_screen "Choice [Y] :"
wt_keys y
wt_wait_screen "Successfully installed The Quarn Glix. (Yes, it's that easy!)"
wt_wait_screen "<MORE>"
wt_keys Space
code=$(wt_exit_code)
[ "$code" == 0 ] || wt_fail "the install ended with exit code $code"
wt_expect_row 1 "loading.."

printf '%s\\\r\n' "$upper" > "$WT_TMP/cfg.expected"
cmp "$module/GLIXCFG.CFG" "$WT_TMP/cfg.expected" || wt_fail "GLIXCFG.CFG: $(cat -A "$module/GLIXCFG.CFG")"
differ="$(installed_files_differ "$lord" "$WT_TMP" 'QG\GLIX.EXE *')"
[ -z "$differ" ] || wt_fail "after the install: $differ"
[ "$(ls "$lord")" == "$(printf '%s\n' 3RDPARTY.DAT LOGNOW.TXT LORD.EXE QG bar.txt)" ] || wt_fail "LORD's directory: $(ls "$lord")"
echo "install under wine: passed"
