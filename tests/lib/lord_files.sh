# LORD trees for the whole-program runs, sourced by the shell tests of both
# systems and by tools/faults.sh, tools/bench.sh and tools/demo.sh: LORD's
# files as LORD writes them (CR LF line ends), the module's directory, and
# what an install with announcements must make of LORD's files.

lord_fixtures="$(cd "$(dirname "${BASH_SOURCE[0]}")/../fixtures" && pwd)"

crlf() { sed 's/$/\r/'; }

# The text of a run's output file: escape sequences (their intermediate
# bytes are 0x20 to 0x2F), line ends and spaces taken out, so that a message
# wrapped at column 80 reads whole.
output_text() { sed 's/\x1b\[[0-9;?]*[ -/]*[@-~]//g' "$1" | tr -d '\r\n '; }

# make_lord LORD: LORD.EXE, a registry with a comment and another module's
# entry, a news file and an 18-line bar in the directory LORD (made if need
# be).
make_lord() {
  local lord="$1" n
  mkdir -p "$lord"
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
}

# make_module MODULE PROGRAM [NAME]: the module's directory: a copy of
# PROGRAM (named NAME, by default glixcfg) and the module's own files.
make_module() {
  local module="$1" program="$2" name="${3:-glixcfg}" file
  mkdir -p "$module"
  cp "$program" "$module/$name"
  chmod +x "$module/$name"
  for file in GLIX.EXE GLIX.DOC FILE_ID.DIZ; do printf '%s\r\n' "$file" > "$module/$file"; done
}

# add_bundle_documents MODULE: the operator's guide and the manual page, as
# a Linux bundle puts them beside the program.
add_bundle_documents() {
  printf 'The guide\n' > "$1/GLIXCFG.TXT"
  printf '.TH GLIXCFG 1\n' > "$1/glixcfg.1"
}

# make_lord_tree TOP PROGRAM: a fresh tree: LORD in TOP/L (make_lord), the
# module in TOP/L/QG (make_module) with a GLIXCFG.CFG that points at LORD as
# "../", so that a copy of the tree is a tree of its own.
make_lord_tree() {
  rm -rf "$1"
  make_lord "$1/L"
  make_module "$1/L/QG" "$2"
  printf '../\r\n' > "$1/L/QG/GLIXCFG.CFG"
}

# register_module LORD: the module's entry appended to LORD's registry, as an
# install with the module in LORD/QG leaves it.
register_module() {
  printf '%s\r\n' 'QG\GLIX.EXE *' '`%T`@he `%Q`@uarn `%G`@lix' >> "$1/3RDPARTY.DAT"
}

# make_lord_files LORD SAVED: make_lord, and copies of the three text files
# in SAVED.
make_lord_files() {
  local lord="$1" saved="$2"
  make_lord "$lord"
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
  cat "$saved/news.before" "$lord_fixtures/news_item.txt" > "$saved/news.expected"
  { tail -n 16 "$saved/bar.before"; cat "$lord_fixtures/bar_message.txt"; } > "$saved/bar.expected"
  cmp -s "$lord/3RDPARTY.DAT" "$saved/registry.expected" || echo "3RDPARTY.DAT"
  cmp -s "$lord/LOGNOW.TXT" "$saved/news.expected" || echo "LOGNOW.TXT"
  cmp -s "$lord/bar.txt" "$saved/bar.expected" || echo "bar.txt"
  [ ! -e "$lord/BAR1.BAK" ] || echo "BAR1.BAK left behind"
}
