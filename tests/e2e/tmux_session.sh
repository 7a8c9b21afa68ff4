# Shared by the whole-program tests: a private tmux server with one pane
# running a plain shell in a temporary directory that holds a copy of the
# program, checks that count passes and failures, and the terminal's state
# after the program. Sourced, with the program's path as $1.

program=${1:?usage: $0 path/to/glixcfg}
if ! command -v tmux >/dev/null 2>&1; then
  echo "SKIP: tmux is not installed; the terminal test did not run"
  exit 0
fi

export LANG=C.UTF-8 LC_ALL=C.UTF-8
work=$(cd -P "$(mktemp -d)" && pwd -P)
socket=""
sockets=()
size=""
tm() { tmux -u -L "$socket" -f /dev/null "$@"; }
cleanup() {
  for socket in "${sockets[@]}"; do tm kill-server >/dev/null 2>&1; done
  rm -rf "$work"
}
trap cleanup EXIT

# The program runs from a copy, in a directory of its own.
cp "$program" "$work/glixcfg" || exit 1
chmod +x "$work/glixcfg"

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

screen_text() { tm capture-pane -p -t e2e; }
row_text() { screen_text | sed -n "${1}p"; }

# Waits up to thirty seconds (a loaded machine is slow) for a command to succeed.
wait_for() {
  local tries=0
  until "$@"; do
    tries=$((tries + 1))
    if ((tries > 300)); then return 1; fi
    sleep 0.1
  done
}
screen_has() { screen_text | grep -qF -- "$1"; }

# open_pane COLUMNS ROWS: a fresh tmux server with one pane of that size, its
# shell in the work directory. Keys go to the program at once (no escape
# delay), in UTF-8.
open_pane() {
  size="$1x$2"
  socket="glixcfg-e2e-$$-$size"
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
