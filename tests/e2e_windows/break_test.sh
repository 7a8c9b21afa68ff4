#!/usr/bin/env bash
# GLIXCFG.EXE under wine: Ctrl-C at the menu writes "^C" and a line end and
# ends the program with exit code 255, the screen left showing.
set -euo pipefail
source "$(dirname "$0")/../lib/tmux_session.sh"

module=$work/QG
start_under_wine "$module"

await_row 9 "Current Directory is"
send C-c
code=$(await_exit_code)
[ "$code" == 255 ] || die "exit code $code after Ctrl-C"
# The mark stands in column 1 of row 5, the break report right after it.
expect_row 5 "√^CI)nstall The Quarn Glix to LORD's I G M Section"
expect_row 3 "              -=-=-=-=The Quarn Glix V1.0=-=-=-=-"
echo "Ctrl-C under wine: passed"
