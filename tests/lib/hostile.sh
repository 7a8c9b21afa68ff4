# What the shell tests of a hostile LORD directory share: the program is run
# by root over a LORD tree that belongs to nobody, as a hostile user of that
# directory would set it up. Sourced with the program's path as $1; skips
# the test where root or setpriv is lacking.
set -u

program="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
if [ "$(id -u)" != 0 ] || ! command -v setpriv > /dev/null; then
  echo "SKIP: the attacks on a directory of nobody's take root and setpriv"
  exit 0
fi
export LANG=C.UTF-8 LC_ALL=C.UTF-8
work="$(mktemp -d)"
chmod 755 "$work"
helpers=()
cleanup() {
  for pid in "${helpers[@]}"; do kill "$pid" 2> /dev/null; done
  [ -n "${KEEP:-}" ] || rm -rf "$work"
}
trap cleanup EXIT

source "$(dirname "${BASH_SOURCE[0]}")/checks.sh"
as_nobody() { setpriv --reuid=nobody --regid=nogroup --clear-groups "$@"; }
source "$(dirname "${BASH_SOURCE[0]}")/lord_files.sh"

# A LORD directory of nobody's at $1, with the module in $1/QG; everything
# in it nobody's, as the hostile user left it.
make_nobodys_lord() {
  make_lord "$1"
  make_module "$1/QG" "$program"
  printf '../\r\n' > "$1/QG/GLIXCFG.CFG"
  chown -R nobody:nogroup "$1"
}

# run LORD KEYS NAME: runs the program from LORD/QG as root; its output in
# $work/NAME.out, its exit code in $work/NAME.rc.
run() {
  local rc=0
  (cd "$1/QG" && printf '%s' "$2" | timeout -k 5 60 ./glixcfg > "$work/$3.out" 2> /dev/null) || rc=$?
  echo "$rc" > "$work/$3.rc"
}
