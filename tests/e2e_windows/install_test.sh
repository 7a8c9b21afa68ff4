#!/usr/bin/env bash
# GLIXCFG.EXE under wine: one install with announcements, the module in a
# subdirectory of LORD's directory, the directory typed with Home and End
# used on the way; LORD's files checked byte for byte afterwards.
source "$(dirname "$0")/wine_tmux.sh"
wt_setup "$@"

crlf() { sed 's/$/\r/'; }

lord=$WT_TMP/LORD
module=$lord/QG
mkdir -p "$module"
printf 'MZ' > "$lord/LORD.EXE"
crlf > "$lord/3RDPARTY.DAT" <<'TEXT'
; modules of Other Places
C:\X\A.EXE *
`%Area A
TEXT
crlf > "$lord/LOGNOW.TXT" <<'TEXT'
  `2Old news.
TEXT
for n in $(seq 1 18); do echo "  bar line $n"; done | crlf > "$lord/bar.txt"
cp "$lord/3RDPARTY.DAT" "$WT_TMP/registry.before"
cp "$lord/bar.txt" "$WT_TMP/bar.before"
cp "$lord/LOGNOW.TXT" "$WT_TMP/news.before"
cp "$WT_EXE" "$module/GLIXCFG.EXE"

wt_start "$module"
wt_wait_for 9 "Current Directory is"
wt_keys I
wt_wait_screen "Please specify which directory LORD.EXE is in."
[ "$(wt_cursor_shown)" == 1 ] || wt_fail "no cursor in the directory field"

# LORD's directory as wine shows it, typed without its drive letter first;
# Home goes back to put the letter in, End forward to add the separator.
typed=$(wt_windows_path "$lord")
wt_keys -l "${typed:1}"
wt_home
wt_keys -l "${typed:0:1}"
wt_end
wt_keys -l '\'
wt_keys Enter
# Names ignore case: the directory is kept upper-cased, as DOS would.
upper=${typed^^}
wt_wait_screen "That path is....VERIFIED!"
wt_wait_screen "(1) Area A"
wt_wait_screen "Opening $upper\\3RDPARTY.DAT..."
wt_wait_screen 'Appending Line 1: QG\GLIX.EXE *'
wt_wait_screen "Appending Line 2: The Quarn Glix"
wt_wait_screen "Choice [Y] :"
wt_keys y
wt_wait_screen "Successfully installed The Quarn Glix. (Yes, it's that easy!)"
wt_wait_screen "<MORE>"
wt_keys Space
code=$(wt_exit_code)
[ "$code" == 0 ] || wt_fail "the install ended with exit code $code"
wt_expect_row 1 "loading.."

printf '%s\\\r\n' "$upper" > "$WT_TMP/cfg.expected"
cmp "$module/GLIXCFG.CFG" "$WT_TMP/cfg.expected" || wt_fail "GLIXCFG.CFG: $(cat -A "$module/GLIXCFG.CFG")"
{ cat "$WT_TMP/registry.before"; printf '%s\r\n' 'QG\GLIX.EXE *' '`%T`@he `%Q`@uarn `%G`@lix'; } > "$WT_TMP/registry.expected"
cmp "$lord/3RDPARTY.DAT" "$WT_TMP/registry.expected" || wt_fail "3RDPARTY.DAT"
{
  cat "$WT_TMP/news.before"
  crlf <<'TEXT'
  `0Read all about it, Read all about it!
  `2New Lands await you in `%T`@he `%Q`@uarn `%G`@lix `2IGM

  `2According to rumours, `0Other Places`2 is the most
    likely place to find it.
                                `2-`0=`2-`0=`2-`0=`2-
TEXT
} > "$WT_TMP/news.expected"
cmp "$lord/LOGNOW.TXT" "$WT_TMP/news.expected" || wt_fail "LOGNOW.TXT"
{
  tail -n 16 "$WT_TMP/bar.before"
  crlf <<'TEXT'
  `%Stranger:
  `0Have you recieved `%T`@he `%Q`@uarn `%G`@lix`% yet?
TEXT
} > "$WT_TMP/bar.expected"
cmp "$lord/bar.txt" "$WT_TMP/bar.expected" || wt_fail "bar.txt"
[ ! -e "$lord/BAR1.BAK" ] || wt_fail "BAR1.BAK left behind"
[ "$(ls "$lord")" == "$(printf '%s\n' 3RDPARTY.DAT LOGNOW.TXT LORD.EXE QG bar.txt)" ] || wt_fail "LORD's directory: $(ls "$lord")"
echo "install under wine: passed"
