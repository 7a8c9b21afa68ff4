#!/usr/bin/env bash
# A registry whose lines hold terminal control sequences (a title change, a
# terminal reset, a screen clear) is listed by the uninstall in a real
# terminal: the sequences act only on the program's own screen, never on the
# terminal itself.
# Usage: hostile_registry_test.sh path/to/glixcfg
set -u

source "$(dirname "$0")/../lib/tmux_session.sh"

lord="$work/lord"
mkdir -p "$lord"
printf 'MZ' > "$lord/LORD.EXE"
# Line 1 changes the title, then rings; line 2 clears the screen in the
# program's own dialect; line 3 is a full terminal reset; then an entry name
# that sets a hyperlink. No line names the module.
printf '\e]0;HACKED\a title\r\n' > "$lord/3RDPARTY.DAT"
printf 'C:\\X\\A.EXE *\r\n' >> "$lord/3RDPARTY.DAT"
printf '\e[2Jafter clear\r\n' >> "$lord/3RDPARTY.DAT"
printf '\ec reset\r\n' >> "$lord/3RDPARTY.DAT"
printf '\e]8;;http://example.invalid/\e\\link\e]8;;\e\\\r\n' >> "$lord/3RDPARTY.DAT"
cp "$lord/3RDPARTY.DAT" "$work/registry.before"
printf '%s/\r\n' "$lord" > "$work/GLIXCFG.CFG"

open_pane 80 25 || { finish; exit; }
title_before=$(tm display -p -t e2e '#{pane_title}')
tm send-keys -t e2e "./glixcfg; echo \"exit=\$?\" > rc" Enter
wait_for screen_has "V1.0" || fail "the menu did not appear"
tm send-keys -t e2e U
wait_for screen_has "<MORE>" || fail "the uninstall did not reach its notice"$'\n'"$(screen_text)"

screen=$(screen_text)
check "title unchanged" "$title_before" "$(tm display -p -t e2e '#{pane_title}')"
check "still on the program's screen" 1 "$(tm display -p -t e2e '#{alternate_on}')"
# ESC[2J cleared the program's screen: what came before it is gone, and the
# listing goes on from the top.
[[ $screen != *"Attempting to locate"* ]] && pass || fail "ESC[2J did not clear the program's screen"$'\n'"$screen"
check "listing after the clear" "after clear" "$(row_text 1)"
# ESC c is no sequence of the program's: the escape shows as its glyph, the
# c is swallowed.
grep -qF -- "(4) ← reset" <<<"$screen" && pass || fail "ESC c not shown as a glyph"$'\n'"$screen"
grep -qF -- "YEOW!  AN ERROR!" <<<"$screen" && pass || fail "no not-installed notice"$'\n'"$screen"

tm send-keys -t e2e x
wait_for screen_has "V1.0" || fail "not back at the menu"
tm send-keys -t e2e q
wait_for test -s "$work/rc" || fail "the program did not end"
check "exit code" "exit=0" "$(cat "$work/rc")"
check "title unchanged at the end" "$title_before" "$(tm display -p -t e2e '#{pane_title}')"
cmp -s "$work/registry.before" "$lord/3RDPARTY.DAT" && pass || fail "the registry was changed"
check_sane "after the hostile registry"

finish
