#!/usr/bin/env bash
# The operator's guide as the bundles ship it: a part headed with every name
# a screen refers to (`See "Where to put it" in GLIXCFG.TXT`), no path of
# the source tree (the guide is for operators, who have none of it), and
# lines that fit an 80-column screen.
# Usage: guide_test.sh GUIDE...   (the built GLIXCFG.TXT, LF or CR LF)
set -euo pipefail
[ $# -gt 0 ] || { echo "usage: guide_test.sh GUIDE..." >&2; exit 2; }
src=$(cd "$(dirname "$0")/../../src" && pwd)
failed=0
fail() {
  echo "FAIL: $*" >&2
  failed=1
}

# The screens' references, one "FILE: NAME" a line. A file's string
# literals are read in order and joined, so that a reference split over two
# screen lines reads as one; colour codes (a backtick and the character
# after it) go. Every "see ... GLIXCFG.TXT" must be a reference of the form
# read here, so that one written otherwise is not skipped unnoticed.
extract=$(cat << 'PERL'
chomp(my $file = $_);
$file =~ s{^\./}{};
open(my $in, "<", $file) or die "$file: $!";
my $code = do { local $/; <$in> };
my @texts;
# Comments, raw strings, strings, character literals, anything else.
while ($code =~ m{\G(?://[^\n]*|/\*.*?\*/|R"\((.*?)\)"|"((?:[^"\\\n]|\\.)*)"|'(?:[^'\\\n]|\\.)*'|.)}gs) {
  push @texts, $1 if defined $1;
  if (defined $2) {
    (my $text = $2) =~ s{\\(.)}{$1 eq "n" ? " " : $1}ge;
    push @texts, $text;
  }
}
my $screen = join(" ", @texts);
$screen =~ s{`.}{}gs;
$screen =~ s{\s+}{ }g;
my @named = $screen =~ m{"([^"]+)" in GLIXCFG\.TXT}g;
my @mentioned = $screen =~ m{\bsee\b[^.]{0,60}?GLIXCFG\.TXT}gi;
die "src/$file refers to GLIXCFG.TXT otherwise than as \"NAME\" in GLIXCFG.TXT: @mentioned\n"
  if @mentioned != @named;
print "src/$file: $_\n" for @named;
PERL
)
references=$(cd "$src" && find . \( -name '*.cpp' -o -name '*.h' \) -print | sort | perl -ne "$extract" | sort -u) ||
  exit 1
if [ -z "$references" ]; then
  echo "FAIL: no screen refers to a part of GLIXCFG.TXT: the references are not read as written" >&2
  exit 1
fi

for guide in "$@"; do
  text=$(tr -d '\r' < "$guide")
  # A part's heading: its name, underlined with "-" (or "=") to its length.
  headings=$(awk 'NR > 1 && length(previous) > 0 && $0 ~ /^(-+|=+)$/ && length($0) == length(previous) { print previous }
                  { previous = $0 }' <<< "$text")
  while IFS= read -r reference; do
    name=${reference#*: }
    grep -qxF -- "$name" <<< "$headings" ||
      fail "$guide has no part headed \"$name\", which ${reference%%: *} refers to"
  done <<< "$references"

  paths=$(grep -nE '(^|[^[:alnum:]_.])(tests|tools|build|docs|src|cmake|fuzz|bench)/|CMake|\.(md|sh|cpp|cmake)\b' <<< "$text" || true)
  [ -z "$paths" ] || fail "$guide names paths of the source tree:"$'\n'"$paths"

  wide=$(awk 'length($0) > 79 || /\t/ { print NR ": " $0 }' <<< "$text")
  [ -z "$wide" ] || fail "$guide has lines wider than 79 columns, or tabs:"$'\n'"$wide"
done

[ "$failed" == 0 ] || exit 1
echo "guide: passed"
