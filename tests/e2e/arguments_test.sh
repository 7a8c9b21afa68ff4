#!/usr/bin/env bash
# --help, --version and wrong arguments: plain text on the right stream, the
# exit codes, and a terminal left exactly as it was (no raw mode, no
# alternate screen, nothing waiting for keys).
# Usage: arguments_test.sh path/to/glixcfg
source "$(dirname "$0")/../lib/tmux_session.sh"

# run ARGS...: the program's standard output, error and exit code in files.
run() {
  "$work/glixcfg" "$@" > "$work/out" 2> "$work/err" < /dev/null
  echo $? > "$work/rc"
}

run --help
check "--help: exit code" 0 "$(cat "$work/rc")"
check "--help: opens with the usage line" "usage: glixcfg [--help | --version]" "$(head -n 1 "$work/out")"
check "--help: names --version" 1 "$(grep -c -- '^  --version' "$work/out")"
check "--help: nothing on standard error" "" "$(cat "$work/err")"
check "--help: plain text" "" "$(LC_ALL=C grep -n '[^ -~]' "$work/out")"
# The native build's machine is the one it runs on.
check "--help: names the machine" "Built for Linux on $(uname -m)." "$(tail -n 1 "$work/out")"

run --version
check "--version: exit code" 0 "$(cat "$work/rc")"
check "--version: the version alone" 1 "$(grep -cxE 'glixcfg [0-9]+\.[0-9]+\.[0-9]+' "$work/out")"
check "--version: one line" 1 "$(wc -l < "$work/out")"
check "--version: nothing on standard error" "" "$(cat "$work/err")"

for args in "-h" "--bogus" "--help --version" "install --delete-files" "status --dry-run" "frobnicate" ""; do
  # shellcheck disable=SC2086 # the words are the arguments; "" is one empty one
  if [ -z "$args" ]; then run ""; else run $args; fi
  check "'$args': exit code" 2 "$(cat "$work/rc")"
  check "'$args': the usage lines on standard error" "usage: glixcfg [--help | --version]" "$(head -n 1 "$work/err")"
  check "'$args': a usage line for each command" 3 "$(grep -cE '^       glixcfg (install|uninstall|status) ' "$work/err")"
  check "'$args': nothing on standard output" "" "$(cat "$work/out")"
done

# Standard output that cannot be written: no exit code 0.
if [ -w /dev/full ]; then
  "$work/glixcfg" --help > /dev/full 2> /dev/null
  check "--help to a full disk: exit code" 1 "$?"
fi

# In a real terminal: the answers come and the shell is back at once, with
# the terminal's settings untouched.
open_pane 80 25
for args in --help --version -x; do
  tm send-keys -t e2e "clear; stty -g > before; ./glixcfg $args; echo rc=\$? > rc; stty -g > after" Enter
  wait_for test -s "$work/after" || fail "$args: the shell never came back"
  check "$args in a terminal: settings untouched" "$(cat "$work/before")" "$(cat "$work/after")"
  check_sane "$args"
  rm -f "$work/before" "$work/after" "$work/rc"
done
run --version
tm send-keys -t e2e "clear; ./glixcfg --version" Enter
wait_for screen_has "$(cat "$work/out")" || fail "--version: not shown in the terminal"

finish
