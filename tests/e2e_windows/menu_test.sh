#!/usr/bin/env bash
# GLIXCFG.EXE under wine: the main menu's texts and colours, the check mark
# moved by the arrow keys, Esc, and Quit giving back the screen.
set -euo pipefail
source "$(dirname "$0")/../lib/tmux_session.sh"

module=$work/QG
start_under_wine "$module"

await_row 9 "Current Directory is"
expect_row 3 "              -=-=-=-=The Quarn Glix V1.0=-=-=-=-"
expect_row 4 ""
expect_row 5 "√ (I)nstall The Quarn Glix to LORD's I G M Section"
expect_row 6 "  (U)ninstall The Quarn Glix from LORD's I G M Section"
expect_row 7 "  (Q)uit To Dos"
expect_row 9 "  Current Directory is $(windows_path "$module")\\."

# Green 2, light green 10, white 15, light blue 9.
expect_colours 3 '\e[32m-=-=-=-=\e[97mT\e[94mhe \e[97mQ\e[94muarn \e[97mG\e[94mlix\e[97m V1.0\e[32m=-=-=-=-'
expect_colours 5 ' (\e[92mI\e[32m)nstall \e[97mT\e[94mhe \e[97mQ\e[94muarn \e[97mG\e[94mlix\e[32m to LORD'"'"'s I G M Section'
expect_colours 7 '  (\e[92mQ\e[32m)uit To Dos'
expect_colours 9 '\e[92mCurrent Directory is \e[97mZ:'
# The menu is driven by the check mark: no cursor.
[ "$(cursor_shown)" == 0 ] || die "the cursor shows at the menu"

# The arrow keys move the mark and wrap; Esc draws the menu again with the
# mark where it was.
send Down
await_row 6 "√ (U)ninstall"
send Up Up
await_row 7 "√ (Q)uit"
send Escape
sleep 0.3
send Down
await_row 5 "√ (I)nstall"
expect_row 7 "  (Q)uit To Dos"

# Quit: the screen saved at the start comes back, and the end is orderly.
send q
code=$(await_exit_code)
[ "$code" == 0 ] || die "exit code $code after Quit"
expect_row 1 "loading.."
echo "menu under wine: passed"
