#!/usr/bin/env bash
# GLIXCFG.EXE under wine, eight runs at once: installs on a tree without
# GLIXCFG.CFG, then installs, uninstalls and status together, round after
# round. No run ends with a runtime error (wine's 5 and 32 at a rename over
# a file another run holds are waited out); exactly one install appends the
# entry and the others find it there; the registry never holds it twice.
# The runs start together from one gate (a FIFO).
set -uo pipefail
source "$(dirname "$0")/../lib/tmux_session.sh"
source "$(dirname "$0")/../lib/lord_files.sh"
source "$(dirname "$0")/../lib/together.sh"

rounds=4

# Lines of every run's standard output matching an extended pattern, counted.
count() { cat "$work"/run.*.out | tr -d '\r' | grep -cE -- "$1"; }
runtime_errors() { (cd "$work" && grep -aH 'Runtime error' run.*.out run.*.err | tr -d '\r'); }
entries() { grep -c 'QG\\GLIX\.EXE \*' "$1/L/3RDPARTY.DAT"; }
codes() { cat "$work"/run.*.rc | sort -n | uniq -c | awk '{ printf "%s:%s ", $2, $1 }'; }
tree() {  # tree TOP: LORD in TOP/L, the module (GLIXCFG.EXE) in TOP/L/QG
  rm -rf "$1"
  make_lord "$1/L"
  make_module "$1/L/QG" "$program" GLIXCFG.EXE
}
append_line='^append .*3RDPARTY\.DAT: QG\\GLIX\.EXE \*$'

top="$work/eight"
for round in $(seq "$rounds"); do
  tree "$top"
  runs=()
  for n in $(seq 8); do runs+=("install --lord .. --no-announce"); done
  together "$top" "'$wine' GLIXCFG.EXE" "${runs[@]}"
  what="eight installs under wine, round $round"
  check "$what: runtime errors" "" "$(runtime_errors)"
  check "$what: appends of the entry" 1 "$(count "$append_line")"
  check "$what: GLIXCFG.CFG made" 1 "$(count '^create .*GLIXCFG\.CFG$')"
  check "$what: GLIXCFG.CFG replaced" 0 "$(count '^replace .*GLIXCFG\.CFG$')"
  check "$what: exit codes" "0:8 " "$(codes)"
  check "$what: entries in the registry" 1 "$(entries "$top")"
  check "$what: the module's directory" "FILE_ID.DIZ GLIX.DOC GLIX.EXE GLIXCFG.CFG GLIXCFG.EXE" \
    "$(ls "$top/L/QG" | tr '\n' ' ' | sed 's/ $//')"
done

top="$work/mix"
for round in $(seq "$rounds"); do
  tree "$top"
  printf '..\\\r\n' > "$top/L/QG/GLIXCFG.CFG"
  before=0
  if ((round % 2 == 0)); then
    register_module "$top/L"
    before=1
  fi
  together "$top" "'$wine' GLIXCFG.EXE" "install --lord .. --announce" "uninstall" "status" "install --lord .. --no-announce" \
    "uninstall --lord .." "status --json" "install --lord .. --announce" "uninstall"
  what="installs, uninstalls and status under wine, round $round"
  check "$what: runtime errors" "" "$(runtime_errors)"
  # A run waiting for the lock in the moment before another's rename (which
  # must let go of the file first here) may still read the old file: the
  # counts of the change lines are not checked, the registry's entries are.
  check "$what: entries in the registry" yes "$( (($(entries "$top") <= 1)) && echo yes)"
  check "$what: exit codes" "" "$(cat "$work"/run.*.rc | grep -vxE '0|40|41')"
done

finish
