#!/usr/bin/env bash
# Builds the release bundles with CPack, installing what the build needs when
# it is missing:
#   dist/glixcfg-VERSION-linux-x86_64.tar.gz   glixcfg (statically linked),
#                                              glixcfg.1, GLIXCFG.TXT
#   dist/glixcfg-VERSION-linux-aarch64.tar.gz  the same for 64-bit ARM
#                                              (64-bit Raspberry Pi OS)
#   dist/glixcfg-VERSION-linux-arm.tar.gz      the same for 32-bit ARM
#                                              (armel, ARMv5TE: every
#                                              32-bit Raspberry Pi OS)
#   dist/glixcfg-VERSION-windows.zip           GLIXCFG.EXE (32-bit),
#                                              GLIXCFG.TXT (CR LF line ends)
# Each unpacks into the directory it is unpacked in: the module's, beside
# GLIX.EXE. VERSION is the CMake project's version.
set -euo pipefail
cd "$(dirname "$0")/.."

source tools/packages.sh
install_missing cmake ninja-build g++ g++-mingw-w64-i686-posix g++-aarch64-linux-gnu g++-arm-linux-gnueabi

# Bundles of earlier builds go: dist/ holds this build's.
mkdir -p dist
rm -f dist/glixcfg-*.tar.gz dist/glixcfg-*.zip
for preset in release release-aarch64 release-arm release-windows; do
  cmake --preset "$preset" > /dev/null
  cmake --build --preset "$preset"
  rm -rf "build/$preset/packages"
  cpack --config "build/$preset/CPackConfig.cmake" -B "build/$preset/packages" > /dev/null
  for bundle in "build/$preset/packages"/glixcfg-*.{tar.gz,zip}; do
    [ -e "$bundle" ] || continue
    mv "$bundle" dist/
    echo "dist/$(basename "$bundle")"
  done
done
