#!/usr/bin/env bash
# GLIXCFG.EXE under wine, run by root, with LORD's directory under a
# directory of nobody's (wine shows another user's files as owned by
# ANONYMOUS LOGON): the way is judged step by step, so root's LORD there is
# refused at its step, with words on who owns what, and nothing changes;
# under a directory of root's the same tree is installed.
# Usage: hostile_way_test.sh path/to/GLIXCFG.EXE path/to/wine
set -uo pipefail
program="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
wine="${2:?wine is the second argument}"
if [ "$(id -u)" != 0 ]; then
  echo "SKIP: a directory of nobody's takes root to make"
  exit 0
fi
work="$(cd -P "$(mktemp -d)" && pwd -P)"
chmod 755 "$work"
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

for owner in nobody root; do
  top="$work/$owner"
  mkdir -p "$top/M/L/QG"
  printf 'MZ' > "$top/M/L/LORD.EXE"
  printf '; modules of Other Places\r\n' > "$top/M/L/3RDPARTY.DAT"
  printf 'MZ' > "$top/M/L/QG/GLIX.EXE"
  cp "$program" "$top/M/L/QG/GLIXCFG.EXE"
  chown "$owner" "$top/M"
  lord="$(windows_path "$top/M/L")"
  rc=0
  (cd "$top/M/L/QG" && WINEDEBUG=-all timeout -k 5 60 "$wine" GLIXCFG.EXE install --lord "$lord" --no-announce \
    < /dev/null > "$work/out" 2>&1) || rc=$?
  out="$(tr -d '\r' < "$work/out")"
  # The words under the report wrap at spaces, each line after the program's name.
  words="$(sed 's/^glixcfg: //' <<< "$out" | tr '\n' ' ')"
  if [ "$owner" = nobody ]; then
    [ "$rc" = 5 ] || fail "nobody's directory on the way: exit $rc"
    [[ "$out" == *"Runtime error 5 at open of $lord\\."* ]] || fail "nobody's directory on the way: the step not named"$'\n'"$out"
    [[ "$words" == *"$(windows_path "$top/M")\\ belongs to ANONYMOUS LOGON and leads to $lord\\, which belongs to"* ]] ||
      fail "nobody's directory on the way: no words on who owns what"$'\n'"$out"
    ! grep -q GLIX.EXE "$top/M/L/3RDPARTY.DAT" || fail "nobody's directory on the way: installed"
    [ ! -e "$top/M/L/QG/GLIXCFG.CFG" ] || fail "nobody's directory on the way: GLIXCFG.CFG written"
  else
    [ "$rc" = 0 ] || fail "root's directory on the way: exit $rc"
    grep -q GLIX.EXE "$top/M/L/3RDPARTY.DAT" || fail "root's directory on the way: not installed"$'\n'"$out"
  fi
done

# A link to root's LORD in a directory of nobody's: wine shows the host's
# link as the directory it leads to, root's, but the directory holding it
# is nobody's, which may lead only to what is nobody's. The same link in
# root's own directory is followed.
top="$work/linked"
mkdir -p "$top/L/QG" "$top/N"
printf 'MZ' > "$top/L/LORD.EXE"
printf '; modules of Other Places\r\n' > "$top/L/3RDPARTY.DAT"
printf 'MZ' > "$top/L/QG/GLIX.EXE"
cp "$program" "$top/L/QG/GLIXCFG.EXE"
ln -s ../L "$top/N/lord"
ln -s L "$top/lord"
chown -h nobody "$top/N" "$top/N/lord"
for way in 'N\lord' lord; do
  lord="$(windows_path "$top")\\$way"
  rc=0
  (cd "$top/L/QG" && WINEDEBUG=-all timeout -k 5 60 "$wine" GLIXCFG.EXE install --lord "$lord" --no-announce \
    < /dev/null > "$work/out" 2>&1) || rc=$?
  out="$(tr -d '\r' < "$work/out")"
  if [ "$way" = lord ]; then
    [ "$rc" = 0 ] || fail "root's link to LORD: exit $rc"$'\n'"$out"
    grep -q GLIX.EXE "$top/L/3RDPARTY.DAT" || fail "root's link to LORD: not installed"
    continue
  fi
  [ "$rc" = 5 ] || fail "nobody's directory's link to LORD: exit $rc"
  [[ "$out" == *"Runtime error 5 at open of $lord"* ]] || fail "nobody's directory's link: the link not named"$'\n'"$out"
  words="$(sed 's/^glixcfg: //' <<< "$out" | tr '\n' ' ')"
  [[ "$words" == *"$(windows_path "$top/N")\\ belongs to ANONYMOUS LOGON and leads to $lord\\, which belongs to"* ]] ||
    fail "nobody's directory's link: no words on who owns what"$'\n'"$out"
  ! grep -q GLIX.EXE "$top/L/3RDPARTY.DAT" || fail "nobody's directory's link to LORD: installed"
  [ ! -e "$top/L/QG/GLIXCFG.CFG" ] || fail "nobody's directory's link to LORD: GLIXCFG.CFG written"
done

echo "hostile_way_test: $failures failures"
[ "$failures" = 0 ]
