#!/usr/bin/env bash
# A registry of more than a gigabyte, nearly all of it a hole (one line of
# zeros, as a planted or damaged file may hold): status finds the module's
# entry after it, and the uninstall takes the entry out, keeps every other
# byte, and leaves the hole a hole.
# Usage: large_registry_test.sh path/to/glixcfg path/to/glixcfg_faults
set -u

program="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
export LANG=C.UTF-8 LC_ALL=C.UTF-8
work="$(cd -P "$(mktemp -d)" && pwd -P)"
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
source "$(dirname "$0")/../lib/lord_files.sh"

source "$(dirname "$0")/../lib/checks.sh"
# The blocks a file takes on the disk, in KiB.
on_disk() { du -k "$1" | cut -f1; }

make_lord_tree "$work/t" "$program"
registry="$work/t/L/3RDPARTY.DAT"
# The registry of make_lord, a line of 1 GiB of zeros with a name after it,
# then the module's entry; the expected result lacks the entry alone.
truncate -s +1G "$registry"
printf '\r\n`%%Zero\r\n' >> "$registry"
cp --sparse=always "$registry" "$work/expected"
register_module "$work/t/L"
if [ "$(on_disk "$registry")" -gt 1024 ]; then
  echo "large_registry_test: skipped, no sparse files on this file system"
  exit 0
fi

rc=0
(cd "$work/t/L/QG" && ./glixcfg status > "$work/status.out" 2>&1) || rc=$?
check "status: exit" 0 "$rc"
grep -qx 'installed: yes' "$work/status.out" || fail "status: the entry after the hole not found"$'\n'"$(cat "$work/status.out")"

rc=0
(cd "$work/t/L/QG" && ./glixcfg uninstall > "$work/uninstall.out" 2>&1) || rc=$?
check "uninstall: exit" 0 "$rc"
cmp -s "$registry" "$work/expected" || fail "uninstall: the registry is not the old one without the entry"
[ "$(on_disk "$registry")" -le 1024 ] || fail "uninstall: the hole was written out ($(on_disk "$registry") KiB)"
[ ! -e "$work/t/L/3RDPARTY.HOL" ] || fail "uninstall: 3RDPARTY.HOL left"

echo "large_registry_test: $failures failures"
[ "$failures" = 0 ]
