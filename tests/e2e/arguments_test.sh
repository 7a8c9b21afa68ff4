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

# -h and a command's --help are the help.
for args in "-h" "install --help" "status --lord L -h"; do
  # shellcheck disable=SC2086 # the words are the arguments
  run $args
  check "'$args': exit code" 0 "$(cat "$work/rc")"
  check "'$args': the help" "usage: glixcfg [--help | --version]" "$(head -n 1 "$work/out")"
  check "'$args': nothing on standard error" "" "$(cat "$work/err")"
done

# Wrong arguments: 64, the argument at fault named on the first line, then
# the usage.
while IFS='|' read -r args named; do
  # shellcheck disable=SC2086 # the words are the arguments; "" is one empty one
  if [ -z "$args" ]; then run ""; else run $args; fi
  check "'$args': exit code" 64 "$(cat "$work/rc")"
  check "'$args': the argument at fault" "glixcfg: $named" "$(head -n 1 "$work/err")"
  check "'$args': the usage lines on standard error" "usage: glixcfg [--help | --version]" "$(sed -n 2p "$work/err")"
  check "'$args': a usage line for each command" 3 "$(grep -cE '^       glixcfg (install|uninstall|status) ' "$work/err")"
  check "'$args': nothing on standard output" "" "$(cat "$work/out")"
done << 'CASES'
--bogus|unknown option '--bogus'
--help --version|'--help' takes no argument, and '--version' follows it
install --delete-files|'--delete-files' is no option of install
status --dry-run|'--dry-run' is no option of status
frobnicate|unknown command 'frobnicate'
status --lord|'--lord' needs LORD's directory after it
status --lord= --json|'--lord=' names no directory
status --lord=a --lord b|'--lord' given twice
install --announce --no-announce|'--no-announce' given with '--announce'
uninstall status|one command at a time: 'status' follows uninstall
|an empty argument
CASES
# A control character in the argument reaches the terminal as text.
run install $'--x\e[2J'
check "an escape in the argument: quoted" "glixcfg: unknown option '--x\033[2J'" "$(head -n 1 "$work/err")"

# Standard output that cannot be written: 74, said on standard error; a
# reader gone before the first write: 141, quietly.
for args in --help --version; do
  if [ -w /dev/full ]; then
    "$work/glixcfg" $args > /dev/full 2> "$work/err"
    check "$args to a full disk: exit code" 74 "$?"
    check "$args to a full disk: said" 1 "$(grep -c '^glixcfg: could not write to standard output: ' "$work/err")"
  fi
  "$work/glixcfg" $args >&- 2> "$work/err"
  check "$args to a closed descriptor: exit code" 74 "$?"
  perl -e 'pipe(my $r, my $w) or die; close $r; open(STDOUT, ">&", $w) or die; exec @ARGV' \
    "$work/glixcfg" $args 2> "$work/err"
  check "$args to a reader gone: exit code" 141 "$?"
  check "$args to a reader gone: quietly" "" "$(cat "$work/err")"
done

# The menu without a terminal and without keys: nothing drawn, the commands
# named, 49.
run
check "no terminal, no keys: exit code" 49 "$(cat "$work/rc")"
check "no terminal, no keys: nothing drawn" "" "$(cat "$work/out")"
check "no terminal, no keys: the commands named" \
  "glixcfg: no keys and no terminal; try glixcfg install, uninstall or status." "$(cat "$work/err")"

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
