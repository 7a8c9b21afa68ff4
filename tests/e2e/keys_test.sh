#!/usr/bin/env bash
# Keys and the terminal as a shell user meets them, in tmux: key sequences
# sent raw in the directory field and at "<MORE>" are one key press each,
# with a LORD directory whose name is not ASCII; endless piped input costs
# no memory; a job-control stop gives the shell its terminal back and the
# continuation redraws; Ctrl-Z typed is a key; a SIGINT ends the program
# while its output is stuck.
# Usage: keys_test.sh path/to/glixcfg
set -u

source "$(dirname "$0")/../lib/tmux_session.sh"
source "$(dirname "$0")/../lib/lord_files.sh"

# run_cmd NAME COMMAND: types the command with its exit code shown after it
# as "NAME exit=N".
run_cmd() {
  tm send-keys -t e2e "clear; $2; echo \"$1 exit=\$?\"" Enter
}
exit_shown() { screen_text | grep -q "^$1 exit="; }
await_exit() {  # await_exit NAME EXPECTED-CODE
  if ! wait_for exit_shown "$1"; then
    fail "$1: the program did not end"$'\n'"$(screen_text)"
    return 1
  fi
  check "$1: exit code" "$2" "$(screen_text | sed -n "s/^$1 exit=//p")"
}
expect_screen() {  # expect_screen WHAT TEXT
  if wait_for screen_has "$2"; then pass; else fail "$1: the screen never showed: $2"$'\n'"$(screen_text)"; fi
}
raw() { tm send-keys -t e2e -H "$@"; }

open_pane 80 25 || { finish; exit; }

# ---- A LORD directory named outside ASCII, keys sent raw ------------------------
lord="$work/jürgen/lord"
module="$lord/QG"
mkdir -p "$module"
make_lord_files "$lord" "$work"
cp "$work/glixcfg" "$module/glixcfg"
printf 'GLIX.EXE\r\n' > "$module/GLIX.EXE"

run_cmd install "cd '$module' && ./glixcfg; cd '$work'"
expect_screen "own directory shown in its letters" "Current Directory is $module/."
tm send-keys -t e2e I
expect_screen "install" "Please specify which directory LORD.EXE is in."
tm send-keys -t e2e -l "$lord/"
# Alt-D, the linux console's keypad 5, rxvt's Ctrl-Home, F13, an unknown
# sequence: none gives back the proposed directory or types a character.
raw 1b 64
raw 1b 5b 47
raw 1b 5b 37 5e
raw 1b 5b 32 35 7e
raw 1b 5b 39 39 7e
tm send-keys -t e2e Enter
expect_screen "typed directory found" "That path is....VERIFIED!"
expect_screen "the announcement is asked for" "Choice [Y] :"
tm send-keys -t e2e n
expect_screen "installed" "Successfully installed The Quarn Glix."
tm send-keys -t e2e Space
await_exit install 0
# The file holds the directory as typed, in code page 437 (ü is byte 129).
printf '%s/\r\n' "${lord//ü/$'\x81'}" > "$work/cfg.expected"
if cmp -s "$module/GLIXCFG.CFG" "$work/cfg.expected"; then pass; else fail "GLIXCFG.CFG: $(od -c "$module/GLIXCFG.CFG" | head -3)"; fi
if grep -qF 'QG\GLIX.EXE *' "$lord/3RDPARTY.DAT"; then pass; else fail "3RDPARTY.DAT: no entry appended"; fi
check "no announcement" "" "$(cmp "$lord/LOGNOW.TXT" "$work/news.before")"

# A second install is refused; Alt-Shift-Q at its "<MORE>" ends the pause
# and leaves no "Q" to quit the program with.
run_cmd refused "cd '$module' && ./glixcfg; cd '$work'"
expect_screen "menu again" "Current Directory is $module/."
tm send-keys -t e2e I
expect_screen "field again" "Please specify which directory LORD.EXE is in."
tm send-keys -t e2e Enter
expect_screen "refused" "appears to already be installed"
expect_screen "refusal pause" "<MORE>"
raw 1b 51
expect_screen "back at the menu" "(Q)uit To Dos"
sleep 0.3
if exit_shown refused; then fail "Alt-Shift-Q at <MORE> quit the program"; else pass; fi
check "still on the program's screen" 1 "$(tm display -p -t e2e '#{alternate_on}')"

# ---- Ctrl-Z typed is a key; a job-control stop gives the shell its terminal -------
tm send-keys -t e2e C-z
sleep 0.3
check "Ctrl-Z typed does not stop the program" 1 "$(tm display -p -t e2e '#{alternate_on}')"
tm send-keys -t e2e q
await_exit refused 0
check_sane refused

tm send-keys -t e2e "clear; stty -a > stty.before" Enter
wait_for test -s "$work/stty.before"
rm -f "$work/pid"
run_cmd stopped "sh -c 'echo \$\$ > pid; exec ./glixcfg'"
expect_screen "menu before the stop" "(Q)uit To Dos"
kill -TSTP "$(cat "$work/pid")"
expect_screen "the shell sees the stop" "Stopped"
tm send-keys -t e2e "stty -a > stty.stopped" Enter
if wait_for test -s "$work/stty.stopped"; then
  check "stopped: the terminal's modes as before" "" "$(diff "$work/stty.before" "$work/stty.stopped")"
fi
check "stopped: back on the normal screen" 0 "$(tm display -p -t e2e '#{alternate_on}')"
check "stopped: cursor shown" 1 "$(tm display -p -t e2e '#{cursor_flag}')"
# The stop ended the command line; its exit code comes after fg.
tm send-keys -t e2e "clear; fg; echo \"stopped exit=\$?\"" Enter
expect_screen "continued: the menu redrawn" "(Q)uit To Dos"
check "continued: on the program's screen" 1 "$(tm display -p -t e2e '#{alternate_on}')"
check "continued: the title in place" "              -=-=-=-=The Quarn Glix V1.0=-=-=-=-" "$(row_text 3)"
# A second stop is caught as the first was: the handler is set again.
kill -TSTP "$(cat "$work/pid")"
expect_screen "the shell sees the second stop" "Stopped"
check "stopped again: back on the normal screen" 0 "$(tm display -p -t e2e '#{alternate_on}')"
tm send-keys -t e2e "clear; fg; echo \"stopped exit=\$?\"" Enter
expect_screen "continued again: the menu redrawn" "(Q)uit To Dos"
tm send-keys -t e2e q
await_exit stopped 0
check_sane stopped

# ---- SIGINT while the output is stuck ----------------------------------------------
# The screen goes into a pipe that is never read; redraws for new sizes fill
# it until writing blocks. A SIGINT then ends the program at once.
mkfifo "$work/stuck"
rm -f "$work/pid"
tm send-keys -t e2e "clear; sleep 600 < stuck & sh -c 'echo \$\$ > pid; exec ./glixcfg > stuck'; echo \"stuck exit=\$?\"; kill %1" Enter
wait_for test -s "$work/pid"
for n in $(seq 1 300); do
  tm resize-window -t e2e -x $((80 + n % 2)) -y 25
  sleep 0.01
done
tm resize-window -t e2e -x 80 -y 25
sleep 0.5
kill -INT "$(cat "$work/pid")"
await_exit stuck 255
check_sane stuck

# ---- Endless piped input: memory stays flat ----------------------------------------
rm -f "$work/pid"
run_cmd endless "yes '' | sh -c 'echo \$\$ > pid; exec ./glixcfg'"
wait_for test -s "$work/pid"
rss() { sed -n 's/^VmRSS:[^0-9]*\([0-9]*\).*/\1/p' "/proc/$(cat "$work/pid")/status"; }
sleep 1
first=$(rss)
sleep 3
last=$(rss)
if [[ -n $first && -n $last ]] && ((last - first < 1024)); then
  pass
else
  fail "endless input: memory grew from ${first:-?} kB to ${last:-?} kB"
fi
kill -TERM "$(cat "$work/pid")"
await_exit endless 143
check_sane endless

finish
