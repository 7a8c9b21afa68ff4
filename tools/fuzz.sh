#!/usr/bin/env bash
# Builds the libFuzzer targets (clang) and runs each of them for a short,
# bounded time on its seed corpus. Exits non-zero when a target finds a crash,
# a sanitizer report or a broken invariant; the input that did it is kept
# under build/fuzz/artifacts/.
#
#   tools/fuzz.sh            every target, FUZZ_SECONDS (default 15) each
#   tools/fuzz.sh writer     only writer_fuzz
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${FUZZ_SECONDS:-15}"

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

targets=()
if (($#)); then
  for name in "$@"; do targets+=("build/fuzz/fuzz/${name}_fuzz"); done
else
  for exe in build/fuzz/fuzz/*_fuzz; do [ -x "$exe" ] && targets+=("$exe"); done
fi
if ((${#targets[@]} == 0)); then
  echo "fuzz.sh: no fuzz targets built" >&2
  exit 1
fi

# Targets that work on files keep them in the temporary directory; a file
# system in memory spares the disk their many small writes and flushes.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi

artifacts="$PWD/build/fuzz/artifacts"
mkdir -p "$artifacts"
# Sanitizer findings stop the run instead of scrolling past.
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1"

for exe in "${targets[@]}"; do
  name="$(basename "$exe" _fuzz)"
  seeds="$PWD/fuzz/corpus/$name"
  # New inputs go to a scratch directory; the committed corpus stays as it is.
  # Each target runs as a copy in a directory of its own: the whole-program
  # target's automatic deletion removes the module's files beside the
  # program, the program itself included.
  scratch="$(mktemp -d)"
  trap 'rm -rf "$scratch"' EXIT
  mkdir "$scratch/corpus" "$scratch/run"
  cp "$exe" "$scratch/run/"
  echo "== $name: ${seconds}s"
  corpora=("$scratch/corpus")
  [ -d "$seeds" ] && corpora+=("$seeds")
  "$scratch/run/$(basename "$exe")" -max_total_time="$seconds" -max_len=4096 -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$artifacts/${name}-" "${corpora[@]}"
  rm -rf "$scratch"
  trap - EXIT
done
echo "fuzz.sh: all targets ran clean"
