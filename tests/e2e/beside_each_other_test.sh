#!/usr/bin/env bash
# Runs of the program beside each other: eight installs at once on a tree
# without GLIXCFG.CFG, and installs, uninstalls and status at once, round
# after round. Every run ends with its own right answer and none with a
# runtime error: exactly one install appends the entry, the others find it
# there and answer 0, changing nothing; GLIXCFG.CFG is made by one, and
# the others find it holding their text already; the registry holds the entry as the change lines say. The runs
# start together from one gate (a FIFO), so no timing is waited for.
# Usage: beside_each_other_test.sh path/to/glixcfg path/to/glixcfg_faults
set -u

program="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
export LANG=C.UTF-8 LC_ALL=C.UTF-8
work="$(cd -P "$(mktemp -d)" && pwd -P)"
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
source "$(dirname "$0")/../lib/lord_files.sh"
source "$(dirname "$0")/../lib/together.sh"

source "$(dirname "$0")/../lib/checks.sh"

entry='QG\GLIX.EXE *'
rounds=12

# The lines of every run's output matching a pattern, counted.
count() { cat "$work"/run.*.out | grep -cxF -- "$1"; }
runtime_errors() { (cd "$work" && grep -H 'Runtime error' run.*.out run.*.err); }
entries() { grep -cF -- "$entry" "$1/L/3RDPARTY.DAT"; }
codes() { cat "$work"/run.*.rc | sort | uniq -c | awk '{ printf "%s:%s ", $2, $1 }'; }

# ---- eight installs at once, GLIXCFG.CFG not there yet ----------------------
top="$work/eight"
for round in $(seq "$rounds"); do
  make_lord_tree "$top" "$program"
  rm "$top/L/QG/GLIXCFG.CFG"
  runs=()
  for n in $(seq 8); do runs+=("install --lord .. --no-announce"); done
  together "$top" ./glixcfg "${runs[@]}"
  what="eight installs, round $round"
  check "$what: runtime errors" "" "$(runtime_errors)"
  check "$what: appends of the entry" 1 "$(count "append $top/L/3RDPARTY.DAT: $entry")"
  check "$what: GLIXCFG.CFG made" 1 "$(count "create $top/L/QG/GLIXCFG.CFG")"
  check "$what: GLIXCFG.CFG replaced" 0 "$(count "replace $top/L/QG/GLIXCFG.CFG")"
  check "$what: exit codes" "0:8 " "$(codes)"
  check "$what: entries in the registry" 1 "$(entries "$top")"
  check "$what: GLIXCFG.CFG" "$top/L/"$'\r' "$(cat "$top/L/QG/GLIXCFG.CFG")"
  check "$what: what is left in the module's directory" "FILE_ID.DIZ GLIX.DOC GLIX.EXE GLIXCFG.CFG glixcfg" \
    "$(ls "$top/L/QG" | tr '\n' ' ' | sed 's/ $//')"
  ((failures == 0)) || break
done

# ---- installs, uninstalls and status at once --------------------------------
# Whatever order the runs took turns in, the registry holds the entry as
# often as it did before plus the appends less the removals, and each run
# answered as that order left the registry: each append made and each
# removal made is said by its run.
top="$work/mix"
for round in $(seq "$rounds"); do
  make_lord_tree "$top" "$program"
  cp "$top/L/LOGNOW.TXT" "$work/news.before"
  before=0
  if ((round % 2 == 0)); then
    register_module "$top/L"
    before=1
  fi
  together "$top" ./glixcfg "install --lord .. --announce" "uninstall --lord .." "status" "install --lord .. --no-announce" \
    "uninstall" "status --json" "install --lord .. --announce" "uninstall --lord .."
  what="installs, uninstalls and status, round $round"
  check "$what: runtime errors" "" "$(runtime_errors)"
  appended=$(count "append $top/L/3RDPARTY.DAT: $entry")
  removed=$(count "remove $top/L/3RDPARTY.DAT: $entry")
  check "$what: entries in the registry" "$((before + appended - removed))" "$(entries "$top")"
  check "$what: installed and uninstalled by turns" yes \
    "$( ((appended - removed == 0 || appended - removed == 1 - 2 * before)) && echo yes)"
  for n in $(seq 8); do
    case "$(cat "$work/run.$n.rc")" in
      0 | 40 | 41) ;;
      *) fail "$what: run $n ended with $(cat "$work/run.$n.rc")" ;;
    esac
  done
  announced=$(grep -lxF -- "append $top/L/3RDPARTY.DAT: $entry" "$work/run.1.out" "$work/run.7.out" | wc -l)
  check "$what: one news item for each install with --announce that appended" \
    "$(cat "$work/news.before"; for _ in $(seq "$announced"); do cat "$lord_fixtures/news_item.txt"; done)" \
    "$(cat "$top/L/LOGNOW.TXT")"
  ((failures == 0)) || break
done

if ((failures > 0)); then
  echo "beside each other: $failures failures"
  exit 1
fi
echo "beside each other: ok"
