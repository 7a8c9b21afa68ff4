#!/usr/bin/env bash
# Cross-builds the programs for Linux on ARM, the Raspberry Pi's systems, and
# runs their unit tests under qemu-user, started by name (no binfmt needed),
# installing the cross compilers and qemu when missing:
#   aarch64  64-bit Raspberry Pi OS, under qemu-aarch64
#   arm      32-bit (armel, ARMv5TE), under qemu-arm on the Pi 1's ARM1176
#
#   tools/test_arm.sh            both
#   tools/test_arm.sh aarch64    one of them (or arm)
set -euo pipefail
cd "$(dirname "$0")/.."

presets=("$@")
((${#presets[@]})) || presets=(aarch64 arm)
# libgtest-dev brings GoogleTest's source, built here for each target.
source tools/packages.sh
packages=(cmake ninja-build qemu-user libgtest-dev)
for preset in "${presets[@]}"; do
  case "$preset" in
    aarch64) packages+=(g++-aarch64-linux-gnu) ;;
    arm) packages+=(g++-arm-linux-gnueabi) ;;
    *)
      echo "usage: tools/test_arm.sh [aarch64 | arm]..." >&2
      exit 2
      ;;
  esac
done
install_missing "${packages[@]}"

export LANG=C.UTF-8
for preset in "${presets[@]}"; do
  echo "== $preset"
  cmake --preset "$preset"
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done
