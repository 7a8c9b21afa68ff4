# Shared by the whole-program tests of both systems (sourced, with the
# program's path as $1): a private tmux server in a temporary directory that
# holds a copy of the program, checks that count passes and failures, and
# the terminal's state after the program.
#
# Two ways to meet the program: open_pane COLUMNS ROWS gives a plain shell to
# type commands into; run_in_pane DIR COMMAND runs one command in an 80 x 25
# pane and keeps its exit code. Checks either count (check, fail; finish at
# the end) or end the test at once (die and the await_/expect_ helpers).

program=${1:?usage: $0 path/to/program}
if ! command -v tmux >/dev/null 2>&1; then
  echo "SKIP: tmux is not installed; the terminal test did not run"
  exit 0
fi

export LANG=C.UTF-8 LC_ALL=C.UTF-8
work=$(cd -P "$(mktemp -d)" && pwd -P)
socket=""
sockets=()
size=""
tm() { tmux -u -S "$socket" -f /dev/null "$@"; }
cleanup() {
  for socket in "${sockets[@]}"; do tm kill-server >/dev/null 2>&1; done
  rm -rf "$work"
}
trap cleanup EXIT

# The program runs from a copy, in a directory of its own.
cp "$program" "$work/" || exit 1
chmod +x "$work/${program##*/}"

failures=0
passes=0
fail() {
  echo "FAIL [$size]: $*"
  failures=$((failures + 1))
}
pass() { passes=$((passes + 1)); }
check() {  # check DESCRIPTION EXPECTED ACTUAL
  if [[ "$2" == "$3" ]]; then
    pass
  else
    fail "$1"$'\n'"  expected: $2"$'\n'"  actual:   $3"
  fi
}
finish() {
  echo "$passes passed, $failures failed"
  ((failures == 0))
}
# die WHAT: a failure that ends the test, with the screen as it was (on
# standard error, so that it shows from within $(...) too).
die() {
  {
    fail "$*"$'\n'"--- screen:"$'\n'"$(screen_text 2>/dev/null)"
    finish
  } >&2
  exit 1
}

screen_text() { tm capture-pane -p -t e2e; }
# The screen with its colours as SGR sequences.
colour_text() { tm capture-pane -p -e -t e2e; }
row_text() { screen_text | sed -n "${1}p"; }
cursor_shown() { tm display -p -t e2e '#{cursor_flag}'; }  # 1 or 0
send() { tm send-keys -t e2e "$@"; }

# Waits up to thirty seconds (a loaded machine, or wine, is slow) for a
# command to succeed.
wait_for() {
  local tries=0
  until "$@"; do
    tries=$((tries + 1))
    if ((tries > 300)); then return 1; fi
    sleep 0.1
  done
}
screen_has() { screen_text | grep -qF -- "$1"; }
row_has() { [[ "$(row_text "$1")" == *"$2"* ]]; }  # row_has ROW TEXT

await_screen() { wait_for screen_has "$1" || die "the screen never showed '$1'"; }
await_row() { wait_for row_has "$1" "$2" || die "row $1 never showed '$2'"; }
expect_row() {  # expect_row ROW TEXT: the whole row
  local got
  got=$(row_text "$1")
  [[ "$got" == "$2" ]] || die "row $1 is '$got', expected '$2'"
}
# expect_colours ROW WANT: the row with its colours contains WANT (SGR
# sequences written as \e[..m).
expect_colours() {
  local want got
  want=$(printf '%b' "$2")
  got=$(colour_text | sed -n "${1}p")
  [[ "$got" == *"$want"* ]] || die "row $1 in colour is $(printf '%q' "$got"), expected $(printf '%q' "$want")"
}

# open_pane COLUMNS ROWS: a fresh tmux server with one pane of that size, its
# shell in the work directory. Keys go to the program at once (no escape
# delay), in UTF-8.
open_pane() {
  size="$1x$2"
  socket="$work/tmux.$size"
  sockets+=("$socket")
  tm new-session -d -s e2e -x "$1" -y "$2" "env PS1='$ ' bash --norc --noprofile" || {
    fail "tmux would not start"
    return 1
  }
  tm set -s escape-time 0
  tm set -g status off
  tm resize-window -t e2e -x "$1" -y "$2" 2>/dev/null
  wait_for screen_has '$' || fail "no shell prompt"
  tm send-keys -t e2e "cd '$work'" Enter
  check "pane size" "$size" "$(tm display -p -t e2e '#{pane_width}x#{pane_height}')"
}

# run_in_pane DIR COMMAND: runs COMMAND (a shell command line) in DIR in an
# 80 x 25 pane, the one pane of its server, started afresh if it ran before.
# Its exit code goes to $work/rc; the pane then stays as the program left it.
# Escape is passed on at once, so Esc and the keys after it never merge into
# Alt combinations.
run_in_pane() {
  local line="cd '$1' && $2; echo \$? > '$work/rc'; exec sleep 600"
  rm -f "$work/rc"
  if [ -z "$socket" ]; then
    size="80x25"
    socket="$work/tmux.run"
    sockets+=("$socket")
    tm new-session -d -s e2e -x 80 -y 25 "$line" || die "tmux would not start"
    tm set -s escape-time 0
    tm set -g status off
  else
    tm respawn-pane -k -t e2e "$line"
  fi
}

# Waits until the program of run_in_pane has ended and prints its exit code.
await_exit_code() {
  wait_for test -s "$work/rc" || die "the program did not end"
  cat "$work/rc"
}

# The terminal after the program: cooked mode, a visible cursor, the normal
# screen.
check_sane() {  # check_sane WHAT
  local stty_file="$work/stty.$1.$size"
  tm send-keys -t e2e "stty -a > '$stty_file'" Enter
  if ! wait_for test -s "$stty_file"; then
    fail "$1: stty -a gave nothing"
    return
  fi
  local flag
  for flag in icanon echo isig icrnl opost; do
    if grep -qw -- "-$flag" "$stty_file" || ! grep -qw -- "$flag" "$stty_file"; then
      fail "$1: terminal left without $flag (raw mode not undone)"
    else
      pass
    fi
  done
  check "$1: cursor shown" 1 "$(tm display -p -t e2e '#{cursor_flag}')"
  check "$1: back on the normal screen" 0 "$(tm display -p -t e2e '#{alternate_on}')"
}

# ---- Under wine --------------------------------------------------------------
# The Windows tests give wine's path after the program's.
wine=${2:-}
# start_under_wine DIR: a copy of the program put in DIR as GLIXCFG.EXE,
# beside a GLIX.EXE, and run there by wine (run_in_pane).
start_under_wine() {
  mkdir -p "$1"
  cp "$program" "$1/GLIXCFG.EXE"
  # The module's own program, as in every module directory.
  [ -e "$1/GLIX.EXE" ] || printf 'GLIX.EXE\r\n' > "$1/GLIX.EXE"
  run_in_pane "$1" "'${wine:?wine is the second argument}' GLIXCFG.EXE"
}
# The Windows form of a path here, as wine shows it (drive Z: is /).
windows_path() { printf 'Z:%s' "${1//\//\\}"; }
# Home and End as the console under wine knows them (tmux's own forms,
# ESC[1~ and ESC[4~, reach the program as nothing).
send_home() { tm send-keys -t e2e -H 1b 5b 48; }
send_end() { tm send-keys -t e2e -H 1b 5b 46; }
