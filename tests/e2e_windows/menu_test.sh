#!/usr/bin/env bash
# GLIXCFG.EXE under wine: the main menu's texts and colours, the check mark
# moved by the arrow keys, Esc, and Quit giving back the screen.
source "$(dirname "$0")/wine_tmux.sh"
wt_setup "$@"

module=$WT_TMP/QG
mkdir -p "$module"
cp "$WT_EXE" "$module/GLIXCFG.EXE"
wt_start "$module"

wt_wait_for 9 "Current Directory is"
wt_expect_row 3 "              -=-=-=-=The Quarn Glix V1.0=-=-=-=-"
wt_expect_row 4 ""
wt_expect_row 5 "√ (I)nstall The Quarn Glix to LORD's I G M Section"
wt_expect_row 6 "  (U)ninstall The Quarn Glix from LORD's I G M Section"
wt_expect_row 7 "  (Q)uit To Dos"
wt_expect_row 9 "  Current Directory is $(wt_windows_path "$module")\\."

# Green 2, light green 10, white 15, light blue 9.
wt_expect_colours 3 '\e[32m-=-=-=-=\e[97mT\e[94mhe \e[97mQ\e[94muarn \e[97mG\e[94mlix\e[97m V1.0\e[32m=-=-=-=-'
wt_expect_colours 5 ' (\e[92mI\e[32m)nstall \e[97mT\e[94mhe \e[97mQ\e[94muarn \e[97mG\e[94mlix\e[32m to LORD'"'"'s I G M Section'
wt_expect_colours 7 '  (\e[92mQ\e[32m)uit To Dos'
wt_expect_colours 9 '\e[92mCurrent Directory is \e[97mZ:'
# The menu is driven by the check mark: no cursor.
[ "$(wt_cursor_shown)" == 0 ] || wt_fail "the cursor shows at the menu"

# The arrow keys move the mark and wrap; Esc draws the menu again with the
# mark where it was.
wt_keys Down
wt_wait_for 6 "√ (U)ninstall"
wt_keys Up Up
wt_wait_for 7 "√ (Q)uit"
wt_keys Escape
sleep 0.3
wt_keys Down
wt_wait_for 5 "√ (I)nstall"
wt_expect_row 7 "  (Q)uit To Dos"

# Quit: the screen saved at the start comes back, and the end is orderly.
wt_keys q
code=$(wt_exit_code)
[ "$code" == 0 ] || wt_fail "exit code $code after Quit"
wt_expect_row 1 "loading.."
echo "menu under wine: passed"
