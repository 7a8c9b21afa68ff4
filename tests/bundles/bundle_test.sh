#!/usr/bin/env bash
# The release bundles as an operator gets them: each unpacked into a fresh
# directory inside a sample LORD tree, and the module installed from there
# (a Linux program with piped keys, natively or, built for ARM, under
# qemu-user; the Windows one under 32-bit wine in tmux); LORD's files checked
# byte for byte afterwards. A Linux module is then uninstalled with the Auto
# Deletion, which must leave its directory clean of the bundle's files.
# Usage: bundle_test.sh LINUX-BUNDLE... WINDOWS-BUNDLE
#   e.g. dist/glixcfg-V-linux-x86_64.tar.gz dist/glixcfg-V-linux-aarch64.tar.gz
#        dist/glixcfg-V-linux-arm.tar.gz dist/glixcfg-V-windows.zip
set -euo pipefail
linux_bundles=()
for bundle in "${@:1:$#-1}"; do linux_bundles+=("$(realpath "$bundle")"); done
windows_bundle=$(realpath "${!#}")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../lib/lord_files.sh"

tmp=$(cd -P "$(mktemp -d)" && pwd -P)
cleanup_bundles() { rm -rf "$tmp"; }
trap cleanup_bundles EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# The version the bundle's name gives, as the program must tell it.
version_of() { basename "$1" | sed -E 's/^glixcfg-([0-9]+\.[0-9]+\.[0-9]+)-.*$/\1/'; }

# linux_machine BUNDLE: for the machine the bundle's name gives, how its
# program is run here (runner), what file(1) must call it (file_says) and
# the machine its --help must name (built_for). The 32-bit ARM one runs on
# the Pi 1's processor, which has fewer instructions than any later one.
linux_machine() {
  case "$(basename "$1")" in
    *-linux-x86_64.tar.gz)
      runner=()
      file_says="ELF 64-bit LSB executable, x86-64,"
      built_for="Linux on x86_64"
      ;;
    *-linux-aarch64.tar.gz)
      runner=(qemu-aarch64)
      file_says="ELF 64-bit LSB executable, ARM aarch64,"
      built_for="Linux on 64-bit ARM (aarch64)"
      ;;
    *-linux-arm.tar.gz)
      runner=(qemu-arm -cpu arm1176)
      file_says="ELF 32-bit LSB executable, ARM, EABI5 "
      built_for="Linux on 32-bit ARM (ARMv5TE and later)"
      ;;
    *) fail "no machine known for the bundle $(basename "$1")" ;;
  esac
}

# ---- Linux: the static program, its manual page and guide, piped keys
# test_linux_bundle BUNDLE: in a LORD tree of its own under $tmp/MACHINE.
test_linux_bundle() {
  local bundle="$1" name work lord program help code differ
  name=$(basename "$bundle" .tar.gz)
  work=$tmp/${name##*-linux-}
  linux_machine "$bundle"
  lord=$work/LORD
  mkdir -p "$lord/QG"
  make_lord_files "$lord" "$work"
  (cd "$lord/QG" && tar xzf "$bundle")
  [ "$(ls "$lord/QG")" == "$(printf '%s\n' GLIXCFG.TXT glixcfg glixcfg.1)" ] || fail "$name holds: $(ls "$lord/QG")"
  # The module's own program, beside which the bundle is unpacked.
  printf 'GLIX.EXE\r\n' > "$lord/QG/GLIX.EXE"
  program=$lord/QG/glixcfg
  [[ "$(file -b "$program")" == "$file_says"*", statically linked"* ]] ||
    fail "$name: glixcfg is not a static program of its machine: $(file -b "$program")"
  ! grep -q $'\r' "$lord/QG/GLIXCFG.TXT" || fail "$name: the guide has CR LF line ends"
  cmp -s "$lord/QG/GLIXCFG.TXT" "$tmp/GLIXCFG.TXT" || fail "$name: the guide differs from the first Linux bundle's"
  [ "$("${runner[@]}" "$program" --version)" == "glixcfg $(version_of "$bundle")" ] ||
    fail "$name: the program says it is $("${runner[@]}" "$program" --version)"
  help=$("${runner[@]}" "$program" --help)
  grep -qx "Built for $built_for\." <<< "$help" || fail "$name: --help does not name $built_for: $(tail -n 1 <<< "$help")"
  code=0
  (cd "$lord/QG" && printf 'I%s\ry ' "$lord/" | timeout -k 5 60 "${runner[@]}" ./glixcfg > "$work/screen" 2>&1) || code=$?
  [ "$code" == 0 ] || fail "$name: the install ended with exit code $code"
  differ=$(installed_files_differ "$lord" "$work" 'QG\GLIX.EXE *')
  [ -z "$differ" ] || fail "$name: after the install: $differ"
  printf '%s/\r\n' "$lord" | cmp -s - "$lord/QG/GLIXCFG.CFG" || fail "$name: GLIXCFG.CFG: $(cat -A "$lord/QG/GLIXCFG.CFG")"
  # The uninstall with the Auto Deletion takes everything the bundle and
  # the program put there, and leaves what the operator did.
  printf 'the operator' > "$lord/QG/NOTES.TXT"
  code=0
  (cd "$lord/QG" && printf 'U $' | timeout -k 5 60 "${runner[@]}" ./glixcfg > "$work/screen" 2>&1) || code=$?
  [ "$code" == 0 ] || fail "$name: the uninstall ended with exit code $code"
  [ "$(ls -A "$lord/QG")" == NOTES.TXT ] || fail "$name: the Auto Deletion left: $(ls -A "$lord/QG")"
  cmp -s "$lord/3RDPARTY.DAT" "$work/registry.before" || fail "$name: the uninstall left 3RDPARTY.DAT: $(cat -A "$lord/3RDPARTY.DAT")"
  echo "$name: passed"
}

# The guide says the same in every Linux bundle: the first one's is the one
# the others and the Windows one are compared with.
tar xzf "${linux_bundles[0]}" -C "$tmp" GLIXCFG.TXT
for bundle in "${linux_bundles[@]}"; do test_linux_bundle "$bundle"; done

# ---- Windows: the 32-bit program and its DOS-style guide, under wine
lord=$tmp/windows/LORD
mkdir -p "$lord/QG"
make_lord_files "$lord" "$tmp/windows"
(cd "$lord/QG" && unzip -q "$windows_bundle")
[ "$(ls "$lord/QG")" == "$(printf '%s\n' GLIXCFG.EXE GLIXCFG.TXT)" ] || fail "the Windows bundle holds: $(ls "$lord/QG")"
printf 'GLIX.EXE\r\n' > "$lord/QG/GLIX.EXE"
file -b "$lord/QG/GLIXCFG.EXE" | grep -q "^PE32 executable (console) Intel 80386" ||
  fail "GLIXCFG.EXE is not a 32-bit console program: $(file -b "$lord/QG/GLIXCFG.EXE")"
[ "$(grep -c $'\r$' "$lord/QG/GLIXCFG.TXT")" == "$(wc -l < "$lord/QG/GLIXCFG.TXT")" ] ||
  fail "the Windows guide has lines without CR LF"
cmp -s <(tr -d '\r' < "$lord/QG/GLIXCFG.TXT") "$tmp/GLIXCFG.TXT" ||
  fail "the Windows guide says other things than the Linux ones"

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

source "$here/../lib/tmux_session.sh" "$lord/QG/GLIXCFG.EXE" "$wine"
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
