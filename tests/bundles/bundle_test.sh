#!/usr/bin/env bash
# The release bundles as an operator gets them: each unpacked into a fresh
# directory inside a sample LORD tree, and the module installed from there
# (the Linux program natively with piped keys, the Windows one under 32-bit
# wine in tmux); LORD's files checked byte for byte afterwards.
# Usage: bundle_test.sh dist/glixcfg-V-linux-x86_64.tar.gz dist/glixcfg-V-windows.zip
set -euo pipefail
linux_bundle=$(realpath "$1")
windows_bundle=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../e2e/lord_files.sh"

tmp=$(cd -P "$(mktemp -d)" && pwd -P)
cleanup_bundles() { rm -rf "$tmp"; }
trap cleanup_bundles EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# The version the bundle's name gives, as the program must tell it.
version_of() { basename "$1" | sed -E 's/^glixcfg-([0-9]+\.[0-9]+\.[0-9]+)-.*$/\1/'; }

# ---- Linux: the static program, its manual page and guide, piped keys
lord=$tmp/linux/LORD
mkdir -p "$lord/QG"
make_lord_files "$lord" "$tmp/linux"
(cd "$lord/QG" && tar xzf "$linux_bundle")
[ "$(ls "$lord/QG")" == "$(printf '%s\n' GLIXCFG.TXT glixcfg glixcfg.1)" ] || fail "the Linux bundle holds: $(ls "$lord/QG")"
file -b "$lord/QG/glixcfg" | grep -q "statically linked" || fail "glixcfg is not statically linked: $(file -b "$lord/QG/glixcfg")"
! grep -q $'\r' "$lord/QG/GLIXCFG.TXT" || fail "the Linux guide has CR LF line ends"
[ "$("$lord/QG/glixcfg" --version)" == "glixcfg $(version_of "$linux_bundle")" ] ||
  fail "the Linux program says it is $("$lord/QG/glixcfg" --version)"
code=0
(cd "$lord/QG" && printf 'I%s\ry ' "$lord/" | timeout -k 5 60 ./glixcfg > "$tmp/linux/screen" 2>&1) || code=$?
[ "$code" == 0 ] || fail "the Linux install ended with exit code $code"
differ=$(installed_files_differ "$lord" "$tmp/linux" 'QG\GLIX.EXE *')
[ -z "$differ" ] || fail "after the Linux install: $differ"
printf '%s/\r\n' "$lord" | cmp -s - "$lord/QG/GLIXCFG.CFG" || fail "GLIXCFG.CFG: $(cat -A "$lord/QG/GLIXCFG.CFG")"
echo "Linux bundle: passed"

# ---- Windows: the 32-bit program and its DOS-style guide, under wine
lord=$tmp/windows/LORD
mkdir -p "$lord/QG"
make_lord_files "$lord" "$tmp/windows"
(cd "$lord/QG" && unzip -q "$windows_bundle")
[ "$(ls "$lord/QG")" == "$(printf '%s\n' GLIXCFG.EXE GLIXCFG.TXT)" ] || fail "the Windows bundle holds: $(ls "$lord/QG")"
file -b "$lord/QG/GLIXCFG.EXE" | grep -q "^PE32 executable (console) Intel 80386" ||
  fail "GLIXCFG.EXE is not a 32-bit console program: $(file -b "$lord/QG/GLIXCFG.EXE")"
[ "$(grep -c $'\r$' "$lord/QG/GLIXCFG.TXT")" == "$(wc -l < "$lord/QG/GLIXCFG.TXT")" ] ||
  fail "the Windows guide has lines without CR LF"
cmp -s <(tr -d '\r' < "$lord/QG/GLIXCFG.TXT") <(cd "$tmp/linux/LORD/QG" && cat GLIXCFG.TXT) ||
  fail "the two guides say different things"

# A 32-bit wine prefix of the test's own, with one wineserver for its runs.
export WINEPREFIX=$tmp/wineprefix WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml= LANG=C.UTF-8
wine=/usr/lib/wine/wine
mkdir -p "$WINEPREFIX"
/usr/lib/wine/wineserver32 -p
cleanup_bundles() {
  /usr/lib/wine/wineserver32 -k 2>/dev/null || true
  rm -rf "$tmp"
}
"$wine" wineboot --init > /dev/null 2>&1 < /dev/null
[ "$("$wine" "$lord/QG/GLIXCFG.EXE" --version 2>/dev/null | tr -d '\r')" == "glixcfg $(version_of "$windows_bundle")" ] ||
  fail "the Windows program does not tell its version"

source "$here/../e2e/tmux_session.sh" "$lord/QG/GLIXCFG.EXE" "$wine"
cleanup_all() {
  cleanup
  cleanup_bundles
}
trap cleanup_all EXIT
# The unpacked program itself, run where it was unpacked.
run_in_pane "$lord/QG" "'$wine' GLIXCFG.EXE"
await_row 9 "Current Directory is"
send I
await_screen "Please specify which directory LORD.EXE is in."
send -l "$(windows_path "$lord")\\"
send Enter
await_screen 'Appending Line 1: QG\GLIX.EXE *'
await_screen "Choice [Y] :"
send y
await_screen "<MORE>"
send Space
code=$(await_exit_code)
[ "$code" == 0 ] || die "the Windows install ended with exit code $code"
differ=$(installed_files_differ "$lord" "$tmp/windows" 'QG\GLIX.EXE *')
[ -z "$differ" ] || die "after the Windows install: $differ"
echo "Windows bundle: passed"
