#!/usr/bin/env bash
# Builds the release bundles (tools/release.sh) and tests them as an operator
# would use them: each unpacked into a module directory inside a sample LORD
# tree and the module installed from there, the ARM ones under qemu-user, the
# Windows one under 32-bit wine.
set -euo pipefail
cd "$(dirname "$0")/.."

source tools/packages.sh
install_missing tar unzip file tmux wine32:i386 qemu-user

tools/release.sh
# x86-64 first: its guide is the one the others are compared with.
linux=(dist/glixcfg-*-linux-{x86_64,aarch64,arm}.tar.gz)
windows=(dist/glixcfg-*-windows.zip)
bash tests/bundles/bundle_test.sh "${linux[@]}" "${windows[0]}"
# The guide every bundle holds has each part a screen refers to.
bash tests/bundles/guide_test.sh <(tar xzOf "${linux[0]}" GLIXCFG.TXT) <(unzip -p "${windows[0]}" GLIXCFG.TXT)
