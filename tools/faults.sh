#!/usr/bin/env bash
# File faults on the real program: keys piped on standard input drive (a) a
# full install with announcements and (b) an uninstall with the Auto Deletion,
# and the commands (c) `install --lord .. --announce` and (d) `uninstall` do
# the same without the screen, each in a LORD directory of its own with the
# module in a subdirectory. A clean run of each, traced (GLIX_FILE_TRACE),
# counts its file operations; then for every operation k:
#
#   1. k fails with EIO, ENOSPC, EACCES in turn, and then as a short write:
#      the program must end with "Runtime error N at KIND of PATH." naming
#      operation k, exit code N (EIO 29 or 30, ENOSPC 101, EACCES 5, a short
#      write 101), and the terminal put back (its output ends with the
#      restore sequence: the alternate screen left, the cursor shown, no mode
#      of the program's left set); a command says the report on standard
#      error and never its success ("installed", "uninstalled") on standard
#      output. A failed probe (the open that only asks
#      whether a file is there) means "not there": the program goes on and
#      ends as that makes it end.
#   2. the process is killed (SIGKILL) at k.
#
# After every run, fault or kill: each of 3RDPARTY.DAT, bar.txt and
# GLIXCFG.CFG is byte for byte its old or its new content (new: as the clean
# run left it, which for the uninstall's GLIXCFG.CFG is deleted, and for the
# command's install names the run's own LORD directory), LOGNOW.TXT's
# text (up to its Ctrl-Z, which the append cuts away with the stale bytes
# after it) is its old or its new text, and none of LORD's files is missing.
# The lock of each pass is among the operations failed and killed. The
# program must end within a time limit every time.
#
# Usage: tools/faults.sh [PROGRAM]   (default build/default/tests/glixcfg_faults:
# the program as the tests build it, arming its faults from the environment)
# FAULT_JOBS sets how many runs go at once (default 4 per processor: the
# program's waits sleep).
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
program="${1:-$top/build/default/tests/glixcfg_faults}"
program="$(cd "$(dirname "$program")" && pwd)/$(basename "$program")"
[ -x "$program" ] || { echo "faults.sh: no program at $program" >&2; exit 2; }
jobs="${FAULT_JOBS:-$((4 * $(nproc 2>/dev/null || echo 2)))}"

work="$(mktemp -d)"
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
export LANG=C.UTF-8 LC_ALL=C.UTF-8
# The restore sequence the program sends when it leaves the alternate screen.
restore=$'\e[r\e[0m\e[?25h\e[0 q\e[?7h\e[?1049l'

# ---- the trees ----------------------------------------------------------
source "$top/tests/lib/lord_files.sh"

# A LORD tree (make_lord_tree), with the module's game data and another
# module's file in LORD's directory.
make_tree() {
  make_lord_tree "$1" "$program"
  # More stale bytes than the news item has, so that a cut made after the
  # write would show some of them.
  printf '\032%s\r\n' "$(printf 'stale bytes after the end mark %.0s' $(seq 1 15))" >> "$1/L/LOGNOW.TXT"
  printf 'game data\r\n' > "$1/L/GLIX.dat"
  printf 'another module\r\n' > "$1/L/OTHER.DAT"
}

# Runs the program in tree $1 (a copy is made at $2) with keys $3, the
# fault $4 (empty for none) and the arguments of flow $5 (a command's, or
# none for the menu); leaves out, err, rc (124 on a hang) in $2.
run_program() {
  local from="$1" dir="$2" keys="$3" fault="$4" arguments=()
  read -r -a arguments <<< "$(flow_arguments "$5")"
  rm -rf "$dir"
  cp -a "$from" "$dir"
  local rc=0
  (
    cd "$dir/L/QG"
    if [ -n "$fault" ]; then export GLIX_FILE_FAULT="$fault"; fi
    if [ -n "${TRACE:-}" ]; then export GLIX_FILE_TRACE="$dir/trace"; fi
    # timeout's 124 is a hang; the seam's own kill is 137.
    printf '%s' "$keys" | timeout -k 5 30 ./glixcfg "${arguments[@]}" > "$dir/out" 2> "$dir/err"
  ) 2> /dev/null || rc=$?
  echo "$rc" > "$dir/rc"
}

# The same bytes as $2, or both missing.
same() {
  if [ -e "$1" ] || [ -e "$2" ]; then cmp -s "$1" "$2"; else return 0; fi
}

# The same text as $2: the bytes before the first Ctrl-Z, which is what LORD
# reads.
text_of() { awk 'BEGIN { RS = "\032" } NR == 1 { printf "%s", $0; exit }' "$1"; }
same_text() { cmp -s <(text_of "$1") <(text_of "$2"); }

# Checks LORD's files in run $1 against the old tree $2 and the new one $3;
# prints what is damaged, nothing when all is well.
damage() {
  local run="$1/L" old="$2/L" new="$3/L" name
  for name in 3RDPARTY.DAT bar.txt; do
    same "$run/$name" "$old/$name" || same "$run/$name" "$new/$name" || echo "$name is neither old nor new"
  done
  # The command's install remembers LORD's directory as its full path: the
  # run's own tree's.
  name=QG/GLIXCFG.CFG
  same "$run/$name" "$old/$name" || same "$run/$name" "$new/$name" ||
    { [ -e "$run/$name" ] && [ -e "$new/$name" ] && cmp -s "$run/$name" <(sed "s|$3/|$1/|g" "$new/$name"); } ||
    echo "$name is neither old nor new"
  if [ -e "$run/LOGNOW.TXT" ]; then
    same_text "$run/LOGNOW.TXT" "$old/LOGNOW.TXT" || same_text "$run/LOGNOW.TXT" "$new/LOGNOW.TXT" ||
      echo "LOGNOW.TXT's text is neither old nor new"
  fi
  for name in LORD.EXE 3RDPARTY.DAT LOGNOW.TXT bar.txt OTHER.DAT; do
    [ -e "$run/$name" ] || echo "$name is missing"
  done
}


# ---- the flows ------------------------------------------------------------
# Install: "I", Enter takes the remembered directory, "Y" announces, a key
# for "<MORE>". Uninstall: "U", a key for "<MORE>", "$" for the deletion.
install_keys='I'$'\r''Y '
uninstall_keys='U $'
# The keys and the arguments of each flow: the menu's take keys, the
# commands arguments (read from no terminal).
flow_keys() {
  case "$1" in
    install) echo "$install_keys" ;;
    uninstall) echo "$uninstall_keys" ;;
  esac
}
flow_arguments() {
  case "$1" in
    install-command) echo "install --lord .. --announce" ;;
    uninstall-command) echo "uninstall" ;;
  esac
}
flows="install uninstall install-command uninstall-command"

# clean_run FLOW OLD: the flow traced on a copy of the tree OLD, left at
# $work/FLOW.new, with OLD copied to $work/FLOW.old.
clean_run() {
  local flow="$1"
  if [ "$2" != "$work/$flow.old" ]; then
    rm -rf "$work/$flow.old"
    cp -a "$2" "$work/$flow.old"
    rm -f "$work/$flow.old/"{trace,out,err,rc}
  fi
  TRACE=1 run_program "$work/$flow.old" "$work/$flow.new" "$(flow_keys "$flow")" "" "$flow"
  [ "$(cat "$work/$flow.new/rc")" = 0 ] ||
    { echo "faults.sh: the clean $flow failed" >&2; cat "$work/$flow.new/err" >&2; exit 1; }
}

make_tree "$work/install.old"
clean_run install "$work/install.old"
clean_run uninstall "$work/install.new"
clean_run install-command "$work/install.old"
# The menu's install remembers LORD's directory as "../", so a copy of its
# tree stays a tree of its own.
clean_run uninstall-command "$work/install.new"
for flow in install install-command; do
  cmp -s "$work/$flow.new/L/3RDPARTY.DAT" "$work/uninstall.old/L/3RDPARTY.DAT" ||
    { echo "faults.sh: the clean $flow did not register the module" >&2; exit 1; }
done
for flow in uninstall uninstall-command; do
  ! grep -q 'GLIX.EXE' "$work/$flow.new/L/3RDPARTY.DAT" ||
    { echo "faults.sh: the clean $flow did not uninstall" >&2; exit 1; }
done

# One fault point: flow, k, action. Prints one result line:
#   flow k action verdict [detail]
# verdict: ok, absorbed (see below), kill, or BAD.
one_point() {
  local flow="$1" k="$2" action="$3" keys
  keys="$(flow_keys "$flow")"
  local dir="$work/run.$flow.$k.$action"
  local fault="$k:$action" expect=""
  case "$action" in
    eio) fault="$k:5"; expect="29 30" ;;      # EIO is errno 5
    enospc) fault="$k:28"; expect="101" ;;
    eacces) fault="$k:13"; expect="5" ;;
    short) fault="$k:short"; expect="101" ;;
    kill) fault="$k:kill" ;;
  esac
  run_program "$work/$flow.old" "$dir" "$keys" "$fault" "$flow"
  local rc problems verdict="ok" detail=""
  rc="$(cat "$dir/rc")"
  problems="$(damage "$dir" "$work/$flow.old" "$work/$flow.new")"
  local line kind path label text
  line="$(sed -n "${k}p" "$work/$flow.new/trace")"
  kind="$(echo "$line" | cut -d' ' -f2)"
  path="$(echo "$line" | cut -d' ' -f3-)"
  path="${path//$work\/$flow.new/$dir}"
  # How the report names the operation: the directory's flush is a "sync",
  # the look at what is in the temporary file's place part of its "create",
  # and giving the old file's permissions is a "chmod" of the new file
  # beside it (only the directory is compared).
  local report
  case "$kind" in
    syncdir) label=sync ;;
    opendir) label=open ;;
    stat) label=create ;;
    *) label="$kind" ;;
  esac
  report="Runtime error $rc at $label of $path."
  [ "$kind" = chmod ] && report="Runtime error $rc at chmod of ${path%/*}/"
  text="$(output_text "$dir/out")"
  # A command's report is on standard error.
  [ -z "$(flow_arguments "$flow")" ] || text="$(output_text "$dir/err")"
  if [ "$rc" = 124 ]; then
    verdict="BAD"; detail="no end within 30 seconds"
  elif [ -n "$problems" ]; then
    verdict="BAD"; detail="damaged: ${problems//$'\n'/; }"
  elif [ "$action" = kill ]; then
    [ "$rc" = 137 ] && verdict="kill" || { verdict="BAD"; detail="not killed (exit $rc)"; }
  elif [[ " $expect " == *" $rc "* ]] &&
       [[ "$text" == *"$(echo "$report" | tr -d ' ')"* ]]; then
    verdict="ok"
  elif grep -qx "$k" "$work/$flow.probes" || [ "$kind" = list ] || [ "$kind" = stat ] || [ "$kind" = opendir ] ||
       { [ "$kind" = open ] && [ "$action" = eacces ]; }; then
    # Failures the file layer answers by design rather than reports: a probe
    # that cannot open a file finds it missing, a directory that cannot be
    # listed has its names taken as given, a target whose kind cannot be
    # told keeps the new file's own permissions, a LORD directory that
    # cannot be opened at the directory question is not there, a refusal at
    # a file's open is looked at again once (another run may have renamed a
    # new file in between the open's look and the open). The run
    # must still end well: normally, or with a report whose number is its
    # exit code, or (a command) with its refusal: one of its own exit codes
    # and its words, as a directory or file not there makes it answer.
    if [ "$rc" = 0 ] || [ "$rc" = 254 ] || [[ "$text" == *"Runtimeerror${rc}at"* ]] ||
       { [ -n "$(flow_arguments "$flow")" ] && [[ " 40 41 42 43 44 45 46 47 " == *" $rc "* ]] &&
         grep -q '^glixcfg: ' "$dir/err"; }; then
      verdict="absorbed"; detail="exit $rc"
    else
      verdict="BAD"; detail="exit $rc without a report"
    fi
  else
    verdict="BAD"; detail="exit $rc, expected ${expect// / or } and the report naming $label of $path"
  fi
  # A command that did not end well never says it did.
  if [ -n "$(flow_arguments "$flow")" ]; then
    if [ "$rc" != 0 ] && grep -qx 'installed\|uninstalled' "$dir/out"; then
      verdict="BAD"; detail="exit $rc reported as success; $detail"
    fi
  # Every end but the kill puts the terminal back: the restore sequence
  # comes after the last switch to the alternate screen.
  elif [ "$action" != kill ] && [ "$rc" != 124 ]; then
    local out
    out="$(cat "$dir/out")"
    if [[ "$out" != *"$restore"* ]] || [[ "$out" == *"$restore"*$'\e[?1049h'* ]]; then
      verdict="BAD"; detail="the terminal was not put back; $detail"
    fi
  fi
  echo "$flow $k $action $verdict $kind $path ${detail}"
  rm -rf "$dir"
}
export -f one_point run_program damage same same_text text_of output_text flow_keys flow_arguments
export work program restore install_keys uninstall_keys

# The probes among the operations: an open (after the listing of its
# directory) that nothing reads from, and its close.
find_probes() {
  awk '{ kind[NR] = $2; path[NR] = $3 }
       END { for (i = 2; i <= NR; i++) {
               if (kind[i] != "open") continue
               if ((kind[i + 1] == "read" || kind[i + 1] == "size") && path[i + 1] == path[i]) continue
               if (kind[i - 1] == "list") print i - 1
               print i
               if (kind[i + 1] == "close" && path[i + 1] == path[i]) print i + 1
             } }' "$1"
}
for flow in $flows; do find_probes "$work/$flow.new/trace" > "$work/$flow.probes"; done

points="$work/points"
: > "$points"
for flow in $flows; do
  count="$(wc -l < "$work/$flow.new/trace")"
  echo "$flow: $count file operations"
  for k in $(seq 1 "$count"); do
    actions="eio enospc eacces kill"
    # A short write is a fault of writes alone.
    [ "$(sed -n "${k}p" "$work/$flow.new/trace" | cut -d' ' -f2)" = write ] && actions="$actions short"
    for action in $actions; do echo "$flow $k $action" >> "$points"; done
  done
done

results="$work/results"
xargs -P "$jobs" -L 1 bash -c 'one_point "$@"' _ < "$points" > "$results"
sort -k1,1 -k2,2n "$results" -o "$results"

tried="$(wc -l < "$results")"
reported="$(grep -c ' ok ' "$results" || true)"
bad="$(grep -c ' BAD ' "$results" || true)"
damaged="$(grep -c ' BAD .*damaged' "$results" || true)"
absorbed="$(grep -c ' absorbed ' "$results" || true)"
kills="$(grep -c ' kill ' "$results" || true)"
grep ' BAD ' "$results" || true
echo "faults.sh: $tried fault points tried: $reported failures reported naming the operation, $absorbed answered" \
  "by design (probes, listings), $kills kills; $damaged left a file damaged, $bad failed a check"
[ "$bad" = 0 ]
