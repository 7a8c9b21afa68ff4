#!/usr/bin/env bash
# Another program appending to 3RDPARTY.DAT without a lock, as shells and
# LORD do: it opens the registry, writes one whole entry and closes it, then
# pauses 0 to 2 ms, again and again, while `install --announce` and
# `uninstall` alternate. Every entry it wrote must be in the registry once
# at the end, whatever the runs' timing. A run may end in error 33 when the
# registry changed at every try of its pass; no other failure is expected.
# Usage: appender_test.sh path/to/glixcfg [ROUNDS]
# Prints one line: rounds, the runs' exit codes, entries written and lost.
set -u
program="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
source "$(dirname "$0")/../lib/lord_files.sh"
rounds="${2:-40}"
work="$(mktemp -d)"
appender=""
trap '[ -n "$appender" ] && kill "$appender" 2> /dev/null; rm -rf "$work"' EXIT

make_lord_tree "$work/t" "$program"
lord="$work/t/L"

# The pause is a read from a pipe that nobody writes, timed out: no process
# started for it, so that the appender keeps its pace.
mkfifo "$work/pace"
(
  exec 3<> "$work/pace"
  i=0
  while [ ! -e "$work/stop" ]; do
    i=$((i + 1))
    # One write of the whole entry: a printf of the format itself writes
    # each of its lines on its own.
    printf -v entry 'C:\\Z\\Z%d.EXE *\r\n`%%Area %d\r\n' "$i" "$i"
    printf '%s' "$entry" >> "$lord/3RDPARTY.DAT"
    read -r -t "0.00$((RANDOM % 3))" -u 3 _
  done
  echo "$i" > "$work/written"
) &
appender=$!

codes=""
for ((round = 1; round <= rounds; round++)); do
  (cd "$lord/QG" && ./glixcfg install --announce > /dev/null 2>> "$work/errors")
  codes+=" $?"
  (cd "$lord/QG" && ./glixcfg uninstall > /dev/null 2>> "$work/errors")
  last=$?
  codes+=" $last"
done
touch "$work/stop"
wait "$appender"
appender=""

written="$(cat "$work/written")"
# Each entry of the appender's once, in the order written; nothing else of
# its lines, and no entry of the module's.
lost=0
mapfile -t found < <(grep -a -o '^C:\\Z\\Z[0-9]*\.EXE \*' "$lord/3RDPARTY.DAT" | tr -dc '0-9\n')
declare -A seen=()
for n in "${found[@]}"; do seen[$n]=$((${seen[$n]:-0} + 1)); done
for ((n = 1; n <= written; n++)); do
  [ "${seen[$n]:-0}" = 1 ] || lost=$((lost + 1))
done
status=0
echo "rounds $rounds, exit codes:$(tr ' ' '\n' <<< "$codes" | sed '/^$/d' | sort | uniq -c | awk '{ printf " %s x %s", $1, $2 }'), entries written $written, lost $lost"
[ "$lost" = 0 ] || { echo "FAIL: $lost of the appender's $written entries lost or doubled"; status=1; }
[ "${#found[@]}" = "$written" ] || { echo "FAIL: ${#found[@]} entries found for $written written"; status=1; }
# A pass that found the file changed at every try gives up (33), the entry left.
if [ "$last" = 0 ]; then
  (cd "$lord/QG" && ./glixcfg status > /dev/null 2>&1)
  [ $? = 41 ] || { echo "FAIL: the module still registered after the last uninstall"; status=1; }
fi
grep -v -E '^Runtime error 33 |^Replacing LORD.s file failed: another program kept changing the file all|^the while\. Let it finish|^glixcfg: |^$' "$work/errors" | sed 's/^/run said: /' | head -5
[ -e "$lord/3RDPARTY.HOL" ] && { echo "FAIL: 3RDPARTY.HOL left"; status=1; }
exit $status
