# Sourced by the whole-program install tests of both systems: LORD's files
# before an install, and what an install with announcements makes of them.

crlf() { sed 's/$/\r/'; }

# make_lord_files LORD SAVED: LORD.EXE, a registry with a comment and another
# module's entry, a news file and an 18-line bar in LORD, as LORD writes them;
# copies of the three text files in SAVED.
make_lord_files() {
  local lord="$1" saved="$2"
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
  cp "$lord/3RDPARTY.DAT" "$saved/registry.before"
  cp "$lord/bar.txt" "$saved/bar.before"
  cp "$lord/LOGNOW.TXT" "$saved/news.before"
}

# installed_files_differ LORD SAVED COMMAND-LINE: names each of LORD's files
# that is not byte for byte what the install with announcements must leave
# (the entry appended, the news item after the old news, the bar rotated),
# and a BAR1.BAK left behind; prints nothing when all is as it must be.
installed_files_differ() {
  local lord="$1" saved="$2" line="$3"
  { cat "$saved/registry.before"; printf '%s\r\n' "$line" '`%T`@he `%Q`@uarn `%G`@lix'; } > "$saved/registry.expected"
  {
    cat "$saved/news.before"
    crlf <<'TEXT'
  `0Read all about it, Read all about it!
  `2New Lands await you in `%T`@he `%Q`@uarn `%G`@lix `2IGM

  `2According to rumours, `0Other Places`2 is the most
    likely place to find it.
                                `2-`0=`2-`0=`2-`0=`2-
TEXT
  } > "$saved/news.expected"
  {
    tail -n 16 "$saved/bar.before"
    crlf <<'TEXT'
  `%Stranger:
  `0Have you recieved `%T`@he `%Q`@uarn `%G`@lix`% yet?
TEXT
  } > "$saved/bar.expected"
  cmp -s "$lord/3RDPARTY.DAT" "$saved/registry.expected" || echo "3RDPARTY.DAT"
  cmp -s "$lord/LOGNOW.TXT" "$saved/news.expected" || echo "LOGNOW.TXT"
  cmp -s "$lord/bar.txt" "$saved/bar.expected" || echo "bar.txt"
  [ ! -e "$lord/BAR1.BAK" ] || echo "BAR1.BAK left behind"
}
