#!/usr/bin/env bash
# GLIXCFG.EXE under wine: Ctrl-C at the menu writes "^C" and a line end and
# ends the program with exit code 255, the screen left showing.
source "$(dirname "$0")/wine_tmux.sh"
wt_setup "$@"

module=$WT_TMP/QG
mkdir -p "$module"
cp "$WT_EXE" "$module/GLIXCFG.EXE"
wt_start "$module"

wt_wait_for 9 "Current Directory is"
wt_keys C-c
code=$(wt_exit_code)
[ "$code" == 255 ] || wt_fail "exit code $code after Ctrl-C"
# The mark stands in column 1 of row 5, the break report right after it.
wt_expect_row 5 "√^CI)nstall The Quarn Glix to LORD's I G M Section"
wt_expect_row 3 "              -=-=-=-=The Quarn Glix V1.0=-=-=-=-"
echo "Ctrl-C under wine: passed"
