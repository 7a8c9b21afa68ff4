#!/usr/bin/env bash
# Brings the build up to date and starts the program in a demo tree made
# fresh here: a sample LORD directory (demo/LORD) with the module's directory
# inside it (demo/LORD/QG), so install and uninstall can be tried without a real LORD
# installation and without touching anything outside demo/.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
cd "$top"

# Always built: after an edit the demo runs the program as it now is (a
# build with nothing to do costs next to nothing).
[ -f build/default/CMakeCache.txt ] || cmake --preset default >/dev/null
cmake --build --preset default --target glixcfg

rm -rf demo
lord="$top/demo/LORD"
module="$lord/QG"
mkdir -p "$module"

# LORD's files, with CR LF line ends as LORD writes them.
crlf() { sed 's/$/\r/'; }
printf 'not really LORD\r\n' > "$lord/LORD.EXE"
crlf > "$lord/3RDPARTY.DAT" <<'TEXT'
; Other Places registry: each entry is the line LORD runs, then its name.
C:\DOORS\SAMPLE\SAMPLE.EXE *
`0The `%Sample `0Garden
TEXT
crlf > "$lord/LOGNOW.TXT" <<'TEXT'
  `2The daily happenings start here.

TEXT
crlf > "$lord/bar.txt" <<'TEXT'
  `%Seth Able:
  `0Welcome to the bar, stranger.
  `%Violet:
  `0Care for a drink?
  `%Barak:
  `0I've seen a dragon, I tell you!
  `%Seth Able:
  `0Sure you have, Barak.
  `%Violet:
  `0The forest is quiet today.
  `%Barak:
  `0Too quiet.
  `%Seth Able:
  `0Another round?
  `%Violet:
  `0Not for me.
  `%Barak:
  `0I'll take hers!
TEXT

# The module's own files.
cp build/default/glixcfg "$module/glixcfg"
printf 'placeholder\r\n' > "$module/GLIX.EXE"
printf 'The Quarn Glix\r\n' > "$module/GLIX.DOC"
printf 'The Quarn Glix, an IGM for LORD\r\n' > "$module/FILE_ID.DIZ"
printf '%s/\r\n' "$lord" > "$module/GLIXCFG.CFG"

echo "Demo tree made in demo/: LORD in demo/LORD, the module in demo/LORD/QG."
cd "$module"
exec ./glixcfg
