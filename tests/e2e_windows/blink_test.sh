#!/usr/bin/env bash
# GLIXCFG.EXE under wine: a registry name in blinking red ("`b") blinks
# while the program waits for a key, though the Windows console has no
# blink of its own; Ctrl-C at that prompt ends the program with 255, the
# answer not taken.
source "$(dirname "$0")/wine_tmux.sh"
wt_setup "$@"

crlf() { sed 's/$/\r/'; }
lord=$WT_TMP/LORD
module=$lord/QG
mkdir -p "$module"
printf 'MZ' > "$lord/LORD.EXE"
crlf > "$lord/3RDPARTY.DAT" <<'TEXT'
C:\X\A.EXE *
`bBlinking Area
TEXT
cp "$lord/3RDPARTY.DAT" "$WT_TMP/registry.before"
cp "$WT_EXE" "$module/GLIXCFG.EXE"

wt_start "$module"
wt_wait_for 9 "Current Directory is"
wt_keys I
wt_wait_screen "Please specify which directory LORD.EXE is in."
wt_keys -l "$(wt_windows_path "$lord")"
wt_keys Enter
wt_wait_screen "Choice [Y] :"

# Over about two seconds the name must be seen both shown, in red (31), and
# hidden, its cells blank.
shown=0 hidden=0
for _ in $(seq 40); do
  if wt_colour_screen | grep -qF $'\e[31mBlinking Area'; then
    shown=1
  elif wt_screen | grep -q '^  (1) *$'; then
    hidden=1
  fi
  ((shown && hidden)) && break
  sleep 0.05
done
((shown)) || wt_fail "the blinking name never showed in red"
((hidden)) || wt_fail "the blinking name never went dark"

wt_keys C-c
code=$(wt_exit_code)
[ "$code" == 255 ] || wt_fail "exit code $code after Ctrl-C at the prompt"
wt_wait_screen "Choice [Y] : ^C"
# The entry was in before the question; nothing was announced.
{ cat "$WT_TMP/registry.before"; printf '%s\r\n' 'QG\GLIX.EXE *' '`%T`@he `%Q`@uarn `%G`@lix'; } > "$WT_TMP/registry.expected"
cmp "$lord/3RDPARTY.DAT" "$WT_TMP/registry.expected" || wt_fail "3RDPARTY.DAT"
[ ! -e "$lord/LOGNOW.TXT" ] || wt_fail "LOGNOW.TXT was made"
echo "blink and Ctrl-C at a prompt under wine: passed"
