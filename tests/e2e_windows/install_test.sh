#!/usr/bin/env bash
# GLIXCFG.EXE under wine: one install with announcements, the module in a
# subdirectory of LORD's directory, the directory typed with Home, End and
# Alt-D on the way; LORD's files checked byte for byte afterwards.
set -euo pipefail
source "$(dirname "$0")/../lib/tmux_session.sh"
source "$(dirname "$0")/../lib/lord_files.sh"

lord=$work/LORD
module=$lord/QG
make_lord_files "$lord" "$work"

start_under_wine "$module"
await_row 9 "Current Directory is"
send I
await_screen "Please specify which directory LORD.EXE is in."
[ "$(cursor_shown)" == 1 ] || die "no cursor in the directory field"

# LORD's directory as wine shows it, typed without its drive letter first;
# Home goes back to put the letter in, End forward to add the separator.
typed=$(windows_path "$lord")
send -l "${typed:1}"
send_home
send -l "${typed:0:1}"
send_end
send -l '\'
# Alt-D as a terminal sends it: in the console, Alt held with D, which the
# field ignores (an Esc would give back the proposed directory).
send -H 1b 64
send Enter
# Names ignore case: the directory is kept upper-cased, as DOS would.
upper=${typed^^}
await_screen "That path is....VERIFIED!"
await_screen "(1) Area A"
await_screen "Opening $upper\\3RDPARTY.DAT..."
await_screen 'Appending Line 1: QG\GLIX.EXE *'
await_screen "Appending Line 2: The Quarn Glix"
await_screen "Choice [Y] :"
send y
await_screen "Successfully installed The Quarn Glix. (Yes, it's that easy!)"
await_screen "<MORE>"
send Space
code=$(await_exit_code)
[ "$code" == 0 ] || die "the install ended with exit code $code"
expect_row 1 "loading.."

printf '%s\\\r\n' "$upper" > "$work/cfg.expected"
cmp "$module/GLIXCFG.CFG" "$work/cfg.expected" || die "GLIXCFG.CFG: $(cat -A "$module/GLIXCFG.CFG")"
differ="$(installed_files_differ "$lord" "$work" 'QG\GLIX.EXE *')"
[ -z "$differ" ] || die "after the install: $differ"
[ "$(ls "$lord")" == "$(printf '%s\n' 3RDPARTY.DAT LOGNOW.TXT LORD.EXE QG bar.txt)" ] || die "LORD's directory: $(ls "$lord")"
echo "install under wine: passed"
