#!/usr/bin/env bash
# Brings the build up to date and starts the program in a demo tree made
# fresh here: a sample LORD directory (demo/LORD) with the module's directory
# inside it (demo/LORD/QG), so install and uninstall can be tried without a
# real LORD installation and without touching anything outside demo/.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
cd "$top"

# Always built: after an edit the demo runs the program as it now is (a
# build with nothing to do costs next to nothing).
[ -f build/default/CMakeCache.txt ] || cmake --preset default >/dev/null
cmake --build --preset default --target glixcfg glix_guide

source tests/lib/lord_files.sh
rm -rf demo
lord="$top/demo/LORD"
module="$lord/QG"
make_lord "$lord"
make_module "$module" build/default/glixcfg
# Pointing at the sample LORD directory, so the install proposes it.
printf '%s/\r\n' "$lord" > "$module/GLIXCFG.CFG"

echo "Demo tree made in demo/: LORD in demo/LORD, the module in demo/LORD/QG."
cd "$module"
exec ./glixcfg
