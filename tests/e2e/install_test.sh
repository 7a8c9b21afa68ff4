#!/usr/bin/env bash
# One install with announcements and one uninstall with the Auto Deletion, by
# keys in a real terminal (tmux, 80 x 25), with the module in a subdirectory
# of LORD's directory. Checks the screen at the main points, the files byte
# for byte and the exit codes.
# Usage: install_test.sh path/to/glixcfg
set -euo pipefail

program="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
export LANG=C.UTF-8 LC_ALL=C.UTF-8
tmp="$(mktemp -d)"
socket="glix_e2e_$$"
tm() { tmux -u -L "$socket" -f /dev/null "$@"; }
cleanup() {
  tm kill-server >/dev/null 2>&1 || true
  rm -rf "$tmp"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  echo "---- screen ----" >&2
  tm capture-pane -p -t e2e >&2 || true
  exit 1
}

# Waits until the screen shows the text (fixed string).
wait_for() {
  local text="$1" tries=0
  until tm capture-pane -p -t e2e | grep -qF -- "$text"; do
    tries=$((tries + 1))
    ((tries < 600)) || fail "the screen never showed: $text"
    sleep 0.05
  done
}

# Waits for the program to end and gives its exit code.
wait_exit() {
  local file="$1" tries=0
  until [ -s "$file" ]; do
    tries=$((tries + 1))
    ((tries < 600)) || fail "the program did not end"
    sleep 0.05
  done
  cat "$file"
}

source "$(dirname "$0")/lord_files.sh"

# ---- the tree: LORD, the module inside it, a directory to start from ----
lord="$tmp/lord"
module="$lord/QG"
elsewhere="$tmp/elsewhere"
mkdir -p "$module" "$elsewhere"

make_lord_files "$lord" "$tmp"
printf 'game data' > "$lord/GLIX.DAT"
printf "LORD's" > "$lord/3rdparty.txt"

make_module "$module" "$program"
printf 'the operator' > "$module/NOTES.TXT"
for name in GLIX.exe file_id.diz 3rdparty.txt GLIXCFG.cfg; do printf 'decoy' > "$elsewhere/$name"; done


run_in_pane() {  # command line for the pane: start the program, keep its exit code
  echo "cd '$elsewhere' && '$module/glixcfg'; echo \$? > '$tmp/$1'"
}

tm start-server \; set-option -g remain-on-exit on \; set-option -s escape-time 0 \
  \; new-session -d -s e2e -x 80 -y 25 "$(run_in_pane rc.install)"

# ---- install ----
wait_for "Current Directory is $module/."
tm send-keys -t e2e I
wait_for "Please specify which directory LORD.EXE is in."
# The first key typed replaces the proposed directory; no final "/".
tm send-keys -t e2e -l "$lord"
tm send-keys -t e2e Enter
wait_for "Choice [Y] :"
wait_for "That path is....VERIFIED!"
wait_for "(1) Area A"
wait_for 'Appending Line 1: QG\GLIX.EXE *'
wait_for "Appending Line 2: The Quarn Glix"
tm send-keys -t e2e y
wait_for "Successfully installed The Quarn Glix. (Yes, it's that easy!)"
wait_for "<MORE>"
tm send-keys -t e2e Space
code="$(wait_exit "$tmp/rc.install")"
[ "$code" = 0 ] || fail "install ended with exit code $code"
if tm capture-pane -p -t e2e | grep -qF "Successfully installed"; then fail "the screen was not restored"; fi

{ printf '%s/\r\n' "$lord"; } > "$tmp/cfg.expected"
cmp "$module/GLIXCFG.CFG" "$tmp/cfg.expected" || fail "GLIXCFG.CFG"
differ="$(installed_files_differ "$lord" "$tmp" 'QG\GLIX.EXE *')"
[ -z "$differ" ] || fail "after the install: $differ"

# ---- uninstall, with the Auto Deletion ----
tm respawn-pane -k -t e2e "$(run_in_pane rc.uninstall)"
wait_for "Current Directory is $module/."
tm send-keys -t e2e U
wait_for "BINGO!  Found what to delete..."
wait_for "The Quarn Glix is successfully un-installed."
wait_for "<MORE>"
tm send-keys -t e2e Space
wait_for "Would you also like to use the Auto Deletion option?"
wait_for 'Press "$" to delete.  Any other key to abort this option:'
tm send-keys -t e2e -l '$'
code="$(wait_exit "$tmp/rc.uninstall")"
[ "$code" = 0 ] || fail "uninstall ended with exit code $code"
wait_for "ALL DONE.  Goodbye.  <sniff>"
wait_for "Deleting \"$module/glixcfg\"....Ok!"
wait_for "Deleting \"$lord/GLIX.dat\"....Ok!"

cmp "$lord/3RDPARTY.DAT" "$tmp/registry.before" || fail "3RDPARTY.DAT after the uninstall"
for name in GLIX.EXE GLIX.DOC FILE_ID.DIZ glixcfg GLIXCFG.CFG; do
  [ ! -e "$module/$name" ] || fail "$module/$name was not deleted"
done
[ ! -e "$lord/GLIX.DAT" ] || fail "GLIX.DAT was not deleted"
[ "$(cat "$module/NOTES.TXT")" = "the operator" ] || fail "NOTES.TXT"
[ "$(cat "$lord/3rdparty.txt")" = "LORD's" ] || fail "LORD's 3rdparty.txt"
[ -e "$lord/LORD.EXE" ] || fail "LORD.EXE"
for name in GLIX.exe file_id.diz 3rdparty.txt GLIXCFG.cfg; do
  [ "$(cat "$elsewhere/$name")" = decoy ] || fail "$elsewhere/$name"
done
echo "install and uninstall: ok"
