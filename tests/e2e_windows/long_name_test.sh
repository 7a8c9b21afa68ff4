#!/usr/bin/env bash
# GLIXCFG.EXE under wine with the module in a long-named subdirectory of
# LORD's directory: the line registered names it by its short alias, which
# DOS can use, not by the long name, which it cannot.
set -euo pipefail
source "$(dirname "$0")/../lib/tmux_session.sh"

lord=$work/LORD
module="$lord/Quarn Glix"
mkdir -p "$module"
printf 'MZ' > "$lord/LORD.EXE"
printf '; modules of Other Places\r\n' > "$lord/3RDPARTY.DAT"
printf 'MZ' > "$module/GLIX.EXE"

start_under_wine "$module"
await_row 9 "Current Directory is"
send I
await_screen "Please specify which directory LORD.EXE is in."
send -l "$(windows_path "$lord")\\"
send Enter
await_screen "Choice [Y] :"
send n
await_screen "Successfully installed The Quarn Glix. (Yes, it's that easy!)"
send Space
code=$(await_exit_code)
[ "$code" == 0 ] || die "the install ended with exit code $code"

line=$(sed -n '2p' "$lord/3RDPARTY.DAT" | tr -d '\r')
# One step of at most eight characters, a dot and three more, none of the
# characters DOS forbids.
part='[^].\"/:|<>+=;,*? \[]'
dos_line="^$part{1,8}(\.$part{1,3})?\\\\GLIX\.EXE \\*\$"
[[ $line =~ $dos_line ]] || die "the registered line is no DOS line: $line"
# The alias names the module's directory: from LORD's directory, where LORD
# looks, the program word is found through it.
found=$(cd "$lord" && "$wine" cmd /c "if exist ${line%% *} echo found" 2>/dev/null | tr -d '\r')
[ "$found" == found ] || die "${line%% *} is not found from LORD's directory: $found"
echo "install from a long-named directory under wine: passed ($line)"
