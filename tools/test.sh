#!/usr/bin/env bash
# Installs what the build and the tests need when it is missing, checks the
# code's layout (tools/format.sh), builds, and runs the whole test suite:
# the unit and end-to-end tests, the same unit suite again under
# AddressSanitizer and UndefinedBehaviorSanitizer, a short
# bounded run of every fuzz target, the file-fault runs of the real
# program, an appender beside alternating installs and uninstalls, the
# 32-bit Windows build's tests under wine (tools/test_windows.sh), the ARM
# Linux builds' unit tests under qemu-user (tools/test_arm.sh), and
# the release bundles, each unpacked and installed from
# (tools/test_bundles.sh).
#
#   tools/test.sh          all of it
#   tools/test.sh quick    the layout and the default build's tests only
set -euo pipefail
cd "$(dirname "$0")/.."

source tools/packages.sh
install_missing cmake ninja-build g++ libgtest-dev libgmock-dev libbenchmark-dev tmux clang libclang-rt-14-dev dosbox nasm

export LANG=C.UTF-8
echo "== the layout of the code (.clang-format, with clang-format-14)"
tools/format.sh

# Every build here (the presets read it) fails on a compiler warning.
export GLIX_WERROR=ON
jobs="$(nproc 2>/dev/null || echo 2)"

cmake --preset default
cmake --build --preset default -j "$jobs"
ctest --preset default -j "$jobs"
[ "${1:-}" = quick ] && exit 0

echo "== unit tests under AddressSanitizer and UndefinedBehaviorSanitizer"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export ASAN_OPTIONS="detect_leaks=1"
cmake --preset sanitize
cmake --build --preset sanitize -j "$jobs"
# The whole-program runs in tmux are the default build's; here the units.
ctest --preset sanitize -j "$jobs" --label-exclude e2e

echo "== the benchmarks build (tools/bench.sh runs them)"
cmake --preset bench
cmake --build --preset bench -j "$jobs"

echo "== file faults and kills at every file operation of an install and an uninstall"
tools/faults.sh build/default/tests/glixcfg_faults
# Again with the sanitizers' program: the error paths, free of memory faults.
tools/faults.sh build/sanitize/tests/glixcfg_faults

echo "== another program appending to the registry without a lock while installs and uninstalls alternate"
tests/stress/appender_test.sh build/default/glixcfg 60

echo "== fuzz targets, a short bounded run each"
FUZZ_SECONDS="${FUZZ_SECONDS:-6}" tools/fuzz.sh

echo "== the 32-bit Windows build (GLIXCFG.EXE, mingw-w64 i686), its tests under wine"
tools/test_windows.sh

echo "== the ARM Linux builds (aarch64, 32-bit armel), their unit tests under qemu-user"
tools/test_arm.sh

echo "== the release bundles, each unpacked into a LORD tree and installed from"
tools/test_bundles.sh
