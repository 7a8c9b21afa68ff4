#!/usr/bin/env bash
# Every measurement of the program, on the real clock, in a release build:
#
#   1. the benchmarks, bench/*.cpp (Google Benchmark), each a program of its
#      own: the writer's throughput, the registry passes against grep, what a
#      wait costs the processor, the peak memory of whole runs over large
#      registries;
#   2. the whole program: a scripted install (wall time against the waits it
#      is meant to take, processor time against wall time), the bytes it
#      sends to the terminal against a full-screen redraw at every flush,
#      and start-up to the drawn menu and peak memory beside `dialog --menu`
#      in the same 80 x 25 tmux terminal.
#
# A summary goes to standard output and to build/bench/summary.md.
#
#   tools/bench.sh                  everything
#   tools/bench.sh --benchmarks     the benchmark programs only; further
#                                   arguments go to each of them, such as
#                                   --benchmark_filter=REGEX
#   tools/bench.sh --program        the whole-program measurements only
set -euo pipefail
cd "$(dirname "$0")/.."
top="$PWD"
export LANG=C.UTF-8 LC_ALL=C.UTF-8

what=all
case "${1:-}" in
  --benchmarks) what=benchmarks; shift ;;
  --program) what=program; shift ;;
esac

# What the measurements use, installed when missing (Debian).
source "$top/tools/packages.sh"
install_missing cmake ninja-build g++ libbenchmark-dev
[ "$what" = benchmarks ] || install_missing tmux dialog strace time

cmake --preset bench >/dev/null
cmake --build --preset bench
program="$top/build/bench/glixcfg"
summary="$top/build/bench/summary.md"
: > "$summary"
say() { echo "$*" | tee -a "$summary"; }

work="$(mktemp -d)"
socket="glix-bench-$$"
tm() { tmux -u -L "$socket" -f /dev/null "$@"; }
trap 'tm kill-server >/dev/null 2>&1 || true; [ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT

# ---- 1. The benchmark programs ---------------------------------------------
status=0
if [ "$what" != program ]; then
  for bench in build/bench/bench/bench_*; do
    [ -x "$bench" ] || continue
    name="${bench##*/}"
    echo "== $name"
    "$bench" --benchmark_out="$work/$name.csv" --benchmark_out_format=csv "$@" || status=1
  done

  if [ -s "$work/bench_writer.csv" ]; then
    say ""
    say "| writer into the grid | MB/s |"
    say "|---|---|"
    grep -E '^"Write' "$work/bench_writer.csv" | tr -d '"' |
      awk -F, '{ printf "| %s | %.1f |\n", $1, $6 / 1e6 }' | tee -a "$summary"
  fi

  if [ -s "$work/bench_registry.csv" ]; then
    say ""
    say "| registry pass | lines | time | time per line | growth from 10 times fewer lines |"
    say "|---|---|---|---|---|"
    # name,iterations,real_time,cpu_time,time_unit,bytes_per_second,items_per_second,...
    grep -E '^"(Scan|Filter|GrepV)/.*_median"' "$work/bench_registry.csv" | tr -d '"' |
      awk -F, '{ split($1, part, "/"); pass = part[1]; lines = part[2]
                 ms = $3; if ($5 == "us") ms /= 1000; if ($5 == "ns") ms /= 1e6; if ($5 == "s") ms *= 1000
                 growth = (pass == last) ? sprintf("x %.1f", ms / lastMs) : "-"
                 printf "| %s | %d | %.2f ms | %.0f ns | %s |\n", pass == "GrepV" ? "grep -v GLIX.EXE" : pass, lines, ms, 1e9 / $7, growth
                 last = pass; lastMs = ms }' | tee -a "$summary"
  fi

  if [ -s "$work/bench_memory.csv" ]; then
    say ""
    say "| whole run over the registry | registry | wall time | peak memory (RSS) | below 16 MB |"
    say "|---|---|---|---|---|"
    # The counters are the last columns: peak_KiB, registry_MiB.
    grep -E '^"PeakMemory' "$work/bench_memory.csv" | tr -d '"' |
      awk -F, 'BEGIN { split("install status uninstall", command, " "); split("1 MB,40 MB,1 GiB sparse", size, ",") }
               { split($1, part, "/"); kib = $(NF - 1)
                 printf "| %s | %s | %.0f ms | %d KiB | %s |\n", command[part[3] + 1], size[part[2] + 1], $3, kib,
                        ($9 == "true" || kib == "") ? "failed: " $10 : (kib < 16384 ? "yes" : "NO") }' | tee -a "$summary"
    grep -q -E '\| (NO|failed.*) \|$' "$summary" && status=1
  fi
fi
[ "$what" = benchmarks ] && exit $status

# ---- 2. The whole program ---------------------------------------------------
source "$top/tests/lib/lord_files.sh"
install_keys='I'$'\r''Y '
# The waits an install is meant to take, in hundredths, from the program's
# own table, InstallWaits (src/app/waits.h), its names' values read from the
# headers that define them. A wait of n lasts at least n + 1 hundredths.
read -r -a waits < <(awk '
  /constexpr std::int32_t [A-Za-z]+ = [0-9]+;/ { value[$3] = $5 + 0 }
  /InstallWaits\[\] = \{/ { table = 1 }
  table { text = text $0 }
  table && /\};/ { table = 0 }
  END {
    sub(/.*\{/, "", text); sub(/\}.*/, "", text)
    n = split(text, names, /[ ,]+/)
    for (i = 1; i <= n; i++) if (names[i] != "") printf "%s ", (names[i] in value) ? value[names[i]] : "?" names[i]
    print ""
  }' "$top/src/input/pause.h" "$top/src/app/waits.h")
for n in "${waits[@]}"; do
  [[ "$n" =~ ^[0-9]+$ ]] || { echo "bench.sh: the install's waits could not be read ($n)" >&2; exit 1; }
done
((${#waits[@]} > 0)) || { echo "bench.sh: the install's waits could not be read" >&2; exit 1; }
prescribed=0
least=0
for n in "${waits[@]}"; do prescribed=$((prescribed + n)); least=$((least + n + 1)); done

# A scripted install, keys piped in, five times; the shell's own timing
# (wall, user and system time to the millisecond).
runs=5
: > "$work/times"
for ((i = 0; i < runs; i++)); do
  make_lord_tree "$work/install" "$program"
  (cd "$work/install/L/QG" && TIMEFORMAT='%3R %3U %3S' &&
    { time (printf '%s' "$install_keys" | ./glixcfg > "$work/out" 2> /dev/null); } 2>> "$work/times")
done
read -r wall user sys < <(sort -n "$work/times" | awk -v n="$runs" 'NR == int((n + 1) / 2)')
say ""
say "| scripted install (median of $runs) | measured |"
say "|---|---|"
say "| wall time | $wall s (waits prescribed: $(awk -v p="$prescribed" 'BEGIN { printf "%.2f", p / 100 }') s, at least $(awk -v p="$least" 'BEGIN { printf "%.2f", p / 100 }') s) |"
say "| processor time (user + system) | $(awk -v u="$user" -v s="$sys" -v w="$wall" 'BEGIN { printf "%.3f s, %.1f%% of the wall time", u + s, 100 * (u + s) / w }') |"

# The bytes of that session, write by write (strace): what the renderer sent,
# against a full-screen redraw at every flush that sent anything. The
# full-screen unit is the menu drawn from nothing on the alternate screen
# (it leaves blank cells out, so the comparison is in the redraw's favour).
make_lord_tree "$work/install" "$program"
(cd "$work/install/L/QG" && printf '%s' "$install_keys" |
  strace -qq -f -e trace=write -e signal=none -s 0 -o "$work/writes" ./glixcfg > "$work/out" 2> /dev/null)
read -r flushes sent full < <(awk '/^[0-9]+ +write\(1,/ || /^write\(1,/ {
    n = $NF + 0; count++; total += n; if (entered && !full) full = n; if (n == 13 && !entered) entered = 1 }
  END { print count, total, full }' "$work/writes")
say "| bytes sent to the terminal | $sent in $flushes writes |"
say "| a full-screen redraw at each of those flushes | $((flushes * full)) ($full bytes a screen; $(awk -v s="$sent" -v f="$((flushes * full))" 'BEGIN { printf "%.1f", f / s }') times as many) |"

# Start-up to the drawn menu and peak memory, the program and dialog in the
# same 80 x 25 tmux terminal: the time from typing the command to the menu on
# the screen, the median of several starts.
tm new-session -d -s bench -x 80 -y 25 "env PS1='$ ' bash --norc --noprofile"
tm set -s escape-time 0
tm set -g status off
tm resize-window -t bench -x 80 -y 25 2>/dev/null || true
sleep 0.3
now_ms() { date +%s%3N; }
shows() { tm capture-pane -p -t bench | grep -qF -- "$1"; }
# start_time COMMAND SHOWN QUIT-KEYS: milliseconds from the command's Enter to
# the text SHOWN on the screen; then the keys that end it.
start_time() {
  tm send-keys -t bench "clear" Enter
  sleep 0.2
  tm send-keys -t bench -l "$1"
  local start
  start=$(now_ms)
  tm send-keys -t bench Enter
  local tries=0
  until shows "$2"; do
    tries=$((tries + 1))
    ((tries < 2000)) || { echo "bench.sh: $2 never showed" >&2; return 1; }
  done
  echo $(($(now_ms) - start))
  sleep 0.2
  tm send-keys -t bench $3
  sleep 0.3
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
make_lord_tree "$work/menu" "$program"
cd "$work/menu/L/QG"
tm send-keys -t bench "cd '$PWD'" Enter
dialog_cmd="dialog --menu 'The Quarn Glix' 12 50 3 I Install U Uninstall Q Quit"
starts=9
for ((i = 0; i < starts; i++)); do start_time "./glixcfg" "Current Directory" q; done | median > "$work/own_start"
for ((i = 0; i < starts; i++)); do start_time "$dialog_cmd" "Uninstall" Enter; done | median > "$work/dialog_start"
start_time "/usr/bin/time -f %M -o '$work/own_rss' ./glixcfg" "Current Directory" q > /dev/null
start_time "/usr/bin/time -f %M -o '$work/dialog_rss' $dialog_cmd" "Uninstall" Enter > /dev/null
cd "$top"
say ""
say "| 80 x 25 tmux terminal (median of $starts starts) | start-up to the drawn menu | peak memory (RSS) |"
say "|---|---|---|"
say "| glixcfg | $(cat "$work/own_start") ms | $(tail -n 1 "$work/own_rss") KiB |"
say "| dialog --menu, three items | $(cat "$work/dialog_start") ms | $(tail -n 1 "$work/dialog_rss") KiB |"

# Peak memory of the registry passes over a large registry (2 million short
# lines, 24 MB): the install's scan and append, the uninstall's filter and
# replace, whole runs with piped keys.
make_lord_tree "$work/large" "$program"
awk 'BEGIN { for (i = 0; i < 1000000; i++) printf "C:\\D\\%06d.EXE\r\n`%%M%06d\r\n", i, i }' \
  > "$work/large/L/3RDPARTY.DAT"
registry_mb="$(du -m "$work/large/L/3RDPARTY.DAT" | cut -f1)"
(cd "$work/large/L/QG" && printf 'I\rn ' | /usr/bin/time -f %M -o "$work/install_rss" ./glixcfg > /dev/null 2>&1) || true
(cd "$work/large/L/QG" && printf 'U n' | /usr/bin/time -f %M -o "$work/uninstall_rss" ./glixcfg > /dev/null 2>&1) || true
say ""
say "| registry passes over a $registry_mb MB registry of 2,000,002 lines | peak memory (RSS) |"
say "|---|---|"
say "| install (scan and append) | $(tail -n 1 "$work/install_rss") KiB |"
say "| uninstall (filter and replace) | $(tail -n 1 "$work/uninstall_rss") KiB |"

# The commands for scripts against a bare start of the same program: each
# run timed alone (a fresh tree made before it for the install), the median.
ns_now() { date +%s%N; }
time_runs() {  # time_runs SETUP COMMAND: median microseconds of 31 runs
  local i start
  for ((i = 0; i < 31; i++)); do
    eval "$1"
    start=$(ns_now)
    eval "$2" > /dev/null 2>&1 || true
    echo $((($(ns_now) - start) / 1000))
  done | median
}
make_lord_tree "$work/cmd.template" "$program"
fresh_tree() { rm -rf "$work/cmd"; cp -a "$work/cmd.template" "$work/cmd"; }
fresh_tree
bare_us="$(time_runs : "'$work/cmd/L/QG/glixcfg' --version")"
status_us="$(time_runs : "'$work/cmd/L/QG/glixcfg' status")"
install_us="$(time_runs fresh_tree "'$work/cmd/L/QG/glixcfg' install --announce")"
say ""
say "| command (median of 31 runs) | wall time | against a bare start |"
say "|---|---|---|"
say "| \`glixcfg --version\` (a bare start) | $bare_us µs | 1 |"
say "| \`glixcfg status\` | $status_us µs | $(awk -v a="$status_us" -v b="$bare_us" 'BEGIN { printf "%.2f", a / b }') |"
say "| \`glixcfg install --announce\` | $install_us µs | $(awk -v a="$install_us" -v b="$bare_us" 'BEGIN { printf "%.2f", a / b }') |"
echo "bench.sh: summary in build/bench/summary.md"
exit $status
