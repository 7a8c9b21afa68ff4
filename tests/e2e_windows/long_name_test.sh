#!/usr/bin/env bash
# GLIXCFG.EXE under wine with the module in a long-named subdirectory of
# LORD's directory: the line registered names it by its short alias, which
# DOS can use, not by the long name, which it cannot.
source "$(dirname "$0")/wine_tmux.sh"
wt_setup "$@"

lord=$WT_TMP/LORD
module="$lord/Quarn Glix"
mkdir -p "$module"
printf 'MZ' > "$lord/LORD.EXE"
printf '; modules of Other Places\r\n' > "$lord/3RDPARTY.DAT"
cp "$WT_EXE" "$module/GLIXCFG.EXE"
printf 'MZ' > "$module/GLIX.EXE"

wt_start "$module"
wt_wait_for 9 "Current Directory is"
wt_keys I
wt_wait_screen "Please specify which directory LORD.EXE is in."
wt_keys -l "$(wt_windows_path "$lord")\\"
wt_keys Enter
wt_wait_screen "Choice [Y] :"
wt_keys n
wt_wait_screen "Successfully installed The Quarn Glix. (Yes, it's that easy!)"
wt_keys Space
code=$(wt_exit_code)
[ "$code" == 0 ] || wt_fail "the install ended with exit code $code"

line=$(sed -n '2p' "$lord/3RDPARTY.DAT" | tr -d '\r')
# One step of at most eight characters, a dot and three more, none of the
# characters DOS forbids.
part='[^].\"/:|<>+=;,*? \[]'
dos_line="^$part{1,8}(\.$part{1,3})?\\\\GLIX\.EXE \\*\$"
[[ $line =~ $dos_line ]] || wt_fail "the registered line is no DOS line: $line"
# The alias names the module's directory: from LORD's directory, where LORD
# looks, the program word is found through it.
found=$(cd "$lord" && "$WT_WINE" cmd /c "if exist ${line%% *} echo found" 2>/dev/null | tr -d '\r')
[ "$found" == found ] || wt_fail "${line%% *} is not found from LORD's directory: $found"
echo "install from a long-named directory under wine: passed ($line)"
