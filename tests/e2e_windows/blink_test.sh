#!/usr/bin/env bash
# GLIXCFG.EXE under wine: a registry name in blinking red ("`b") blinks
# while the program waits for a key, though the Windows console has no
# blink of its own; Ctrl-C at that prompt ends the program with 255, the
# answer not taken.
set -euo pipefail
source "$(dirname "$0")/../lib/tmux_session.sh"

crlf() { sed 's/$/\r/'; }
lord=$work/LORD
module=$lord/QG
mkdir -p "$module"
printf 'MZ' > "$lord/LORD.EXE"
crlf > "$lord/3RDPARTY.DAT" <<'TEXT'
C:\X\A.EXE *
`bBlinking Area
TEXT
cp "$lord/3RDPARTY.DAT" "$work/registry.before"

start_under_wine "$module"
await_row 9 "Current Directory is"
send I
await_screen "Please specify which directory LORD.EXE is in."
send -l "$(windows_path "$lord")"
send Enter
await_screen "Choice [Y] :"

# Over about two seconds the name must be seen both shown, in red (31), and
# hidden, its cells blank.
shown=0 hidden=0
for _ in $(seq 40); do
  if colour_text | grep -qF $'\e[31mBlinking Area'; then
    shown=1
  elif screen_text | grep -q '^  (1) *$'; then
    hidden=1
  fi
  ((shown && hidden)) && break
  sleep 0.05
done
((shown)) || die "the blinking name never showed in red"
((hidden)) || die "the blinking name never went dark"

send C-c
code=$(await_exit_code)
[ "$code" == 255 ] || die "exit code $code after Ctrl-C at the prompt"
await_screen "Choice [Y] : ^C"
# The entry was in before the question; nothing was announced.
{ cat "$work/registry.before"; printf '%s\r\n' 'QG\GLIX.EXE *' '`%T`@he `%Q`@uarn `%G`@lix'; } > "$work/registry.expected"
cmp "$lord/3RDPARTY.DAT" "$work/registry.expected" || die "3RDPARTY.DAT"
[ ! -e "$lord/LOGNOW.TXT" ] || die "LOGNOW.TXT was made"
echo "blink and Ctrl-C at a prompt under wine: passed"
