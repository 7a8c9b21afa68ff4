#!/usr/bin/env bash
# Builds the benchmarks (the bench preset, a release build) and runs every one
# of them; arguments go to each benchmark program, such as
# --benchmark_filter=REGEX or --benchmark_format=json.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset bench >/dev/null
cmake --build --preset bench

status=0
for program in build/bench/bench/bench_*; do
  [ -x "$program" ] || continue
  echo "== ${program##*/}"
  "$program" "$@" || status=1
done
exit $status
