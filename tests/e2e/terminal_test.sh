#!/usr/bin/env bash
# The terminal attachment of the built program, in tmux: the bytes it sends,
# keys piped in, input that ends, signals (SIGINT, SIGTERM, SIGHUP, a crash)
# and resizing; after every one of them the terminal must be sane again.
# Usage: terminal_test.sh path/to/glixcfg
set -u

source "$(dirname "$0")/../lib/tmux_session.sh"

ESC=$'\e'

# run_cmd NAME COMMAND: types the command with its exit code shown after it
# as "NAME exit=N".
run_cmd() {
  tm send-keys -t e2e "clear; $2; echo \"$1 exit=\$?\"" Enter
}
exit_shown() { screen_text | grep -q "^$1 exit="; }
exit_of() { screen_text | sed -n "s/^$1 exit=//p"; }
await_exit() {  # await_exit NAME EXPECTED-CODE
  if ! wait_for exit_shown "$1"; then
    fail "$1: the program did not end"$'\n'"$(screen_text)"
    return 1
  fi
  check "$1: exit code" "$2" "$(exit_of "$1")"
}

open_pane 80 25 || { finish; exit; }
tm send-keys -t e2e "ulimit -c 0" Enter

# ---- The byte stream of a whole run ----------------------------------------
# Output to a file, keys from the terminal: the stream must be the inline
# "loading.." line, the alternate screen, the menu once, and the fixed restore.
run_cmd stream "./glixcfg > stream.bin"
stream_has_menu() { grep -qF "V1.0" "$work/stream.bin" 2>/dev/null; }
if wait_for stream_has_menu; then
  tm send-keys -t e2e q
  if await_exit stream 0; then
    stream=$(LC_ALL=C cat "$work/stream.bin"; echo x)
    stream=${stream%x}
    start="loading.."$'\r\n'"${ESC}[?1049h${ESC}[?7l"
    check "stream: loading.. inline, then the alternate screen" "$(printf '%q' "$start")" \
      "$(printf '%q' "${stream:0:${#start}}")"
    restore="${ESC}[r${ESC}[0m${ESC}[?25h${ESC}[0 q${ESC}[?7h${ESC}[?1049l"
    check "stream: ends in the restore sequence" "$(printf '%q' "$restore")" "$(printf '%q' "${stream: -${#restore}}")"
    check "stream: the menu is sent once" 1 "$(grep -o "Current Directory" "$work/stream.bin" | wc -l)"
    check "stream: every escape starts a control sequence" 0 "$(LC_ALL=C grep -c "${ESC}[^[]" "$work/stream.bin")"
  fi
else
  fail "stream: the menu was never written"
fi
check_sane stream

# ---- Keys piped in ----------------------------------------------------------
run_cmd piped "printf '\\033[B\\033[B\\r' | ./glixcfg"
await_exit piped 0
check "piped: loading.. left on the screen" "loading.." "$(screen_text | grep -x "loading..")"
check_sane piped

# Esc (a redraw), then the input ends: the program says so and stops.
run_cmd ended "printf '\\033' | ./glixcfg"
if await_exit ended 254; then
  if screen_has "input ended" && screen_has "(Q)uit To Dos"; then
    pass
  else
    fail "ended: no message below the last screen"$'\n'"$(screen_text)"
  fi
fi
check_sane ended

# ---- Signals ----------------------------------------------------------------
for case in "INT 255" "TERM 143" "HUP 129" "SEGV 139"; do
  read -r sig code <<<"$case"
  rm -f "$work/pid"
  run_cmd "$sig" "sh -c 'echo \$\$ > pid; exec ./glixcfg'"
  if ! wait_for screen_has "V1.0"; then
    fail "$sig: the menu did not appear"
    continue
  fi
  kill -s "$sig" "$(cat "$work/pid")"
  await_exit "$sig" "$code"
  if [[ $sig == INT ]]; then
    if screen_has "^C"; then pass; else fail "INT: no ^C shown"$'\n'"$(screen_text)"; fi
  fi
  check_sane "$sig"
done

# ---- Resizing -----------------------------------------------------------------
run_cmd resize "./glixcfg"
if wait_for screen_has "V1.0"; then
  tm resize-window -t e2e -x 70 -y 12
  if wait_for screen_has "Current Directory"; then pass; else fail "resize: menu not redrawn at 70x12"$'\n'"$(screen_text)"; fi
  check "resize: title at 70x12" "              -=-=-=-=The Quarn Glix V1.0=-=-=-=-" "$(row_text 3)"
  tm resize-window -t e2e -x 100 -y 30
  wait_for screen_has "Current Directory"
  check "resize: grid at the top left of 100x30" "  (Q)uit To Dos" "$(row_text 7)"
  check "resize: nothing below the grid" "" "$(screen_text | sed -n '26,30p' | tr -d '\n ')"
  tm send-keys -t e2e q
  await_exit resize 0
else
  fail "resize: the menu did not appear"
fi
check_sane resize

finish
