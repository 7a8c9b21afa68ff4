# Helpers for the whole-program runs of GLIXCFG.EXE under wine in tmux
# (sourced by the *_test.sh scripts; the wine prefix and its running
# wineserver come from CTest's fixture).
# Usage in a test: wt_setup "$@"; wt_start DIR; wt_wait_for ROW TEXT; ...

set -euo pipefail

wt_setup() {
  WT_EXE=$1
  WT_WINE=$2
  WT_TMP=$(mktemp -d)
  WT_SOCKET=$WT_TMP/tmux.sock
  trap wt_cleanup EXIT
}

wt_cleanup() {
  tmux -S "$WT_SOCKET" kill-server 2>/dev/null || true
  rm -rf "$WT_TMP"
}

wt_fail() {
  echo "FAIL: $*" >&2
  echo "--- screen:" >&2
  wt_screen >&2 || true
  exit 1
}

# The Windows form of a path here, as wine shows it (drive Z: is /).
wt_windows_path() { printf 'Z:%s' "${1//\//\\}"; }

# Starts the program in DIR, which must hold GLIXCFG.EXE, in an 80 x 25 pane;
# its exit code goes to $WT_TMP/rc, and the pane then stays as the program
# left it until the cleanup. Escape is passed on at once, so Esc and the keys
# after it never merge into Alt combinations.
wt_start() {
  local dir=$1
  rm -f "$WT_TMP/rc"
  tmux -S "$WT_SOCKET" -f /dev/null new-session -d -x 80 -y 25 \
    "cd '$dir' && '$WT_WINE' GLIXCFG.EXE; echo \$? > '$WT_TMP/rc'; exec sleep 600"
  tmux -S "$WT_SOCKET" set-option -s escape-time 0
}

wt_screen() { tmux -S "$WT_SOCKET" capture-pane -p; }
# The screen with its colours as SGR sequences.
wt_colour_screen() { tmux -S "$WT_SOCKET" capture-pane -p -e; }
wt_row() { wt_screen | sed -n "${1}p"; }
wt_colour_row() { wt_colour_screen | sed -n "${1}p"; }

# Waits (up to 30 s: wine starts slowly) until row ROW contains TEXT.
wt_wait_for() {
  local row=$1 text=$2
  for _ in $(seq 300); do
    [[ "$(wt_row "$row")" == *"$text"* ]] && return 0
    sleep 0.1
  done
  wt_fail "row $row never showed '$text'"
}

# Waits (up to 30 s) until the screen shows TEXT anywhere.
wt_wait_screen() {
  local text=$1
  for _ in $(seq 300); do
    wt_screen | grep -qF -- "$text" && return 0
    sleep 0.1
  done
  wt_fail "the screen never showed '$text'"
}

# Waits until the program has ended and prints its exit code.
wt_exit_code() {
  for _ in $(seq 300); do
    if [ -s "$WT_TMP/rc" ]; then
      cat "$WT_TMP/rc"
      return 0
    fi
    sleep 0.1
  done
  wt_fail "the program did not end"
}

# 1 when the terminal shows its cursor, 0 when it is hidden.
wt_cursor_shown() { tmux -S "$WT_SOCKET" display-message -p '#{cursor_flag}'; }

wt_keys() { tmux -S "$WT_SOCKET" send-keys "$@"; }
# Home and End as the console under wine knows them (tmux's own forms,
# ESC[1~ and ESC[4~, reach the program as nothing).
wt_home() { tmux -S "$WT_SOCKET" send-keys -H 1b 5b 48; }
wt_end() { tmux -S "$WT_SOCKET" send-keys -H 1b 5b 46; }

wt_expect_row() {
  local row=$1 want=$2 got
  got=$(wt_row "$row")
  [ "$got" == "$want" ] || wt_fail "row $row is '$got', expected '$want'"
}

# Expects row ROW, with its colours, to contain WANT (SGR sequences written
# as \e[..m).
wt_expect_colours() {
  local row=$1 want got
  want=$(printf '%b' "$2")
  got=$(wt_colour_row "$row")
  [[ "$got" == *"$want"* ]] || wt_fail "row $row in colour is $(printf '%q' "$got"), expected $(printf '%q' "$want")"
}
