#!/usr/bin/env bash
# Another program puts a new file at a name of LORD's while the install
# writes to it (the test build's GLIX_FILE_FAULT=N:run runs GLIX_FILE_RUN
# just before the Nth file operation): a new LOGNOW.TXT renamed in at the
# news item's write, bar.txt's link pointed elsewhere at the bar's rename,
# a new 3RDPARTY.DAT at the entry's write. The menu and the command must say
# what did not reach LORD, never "installed" as if all was done, and leave
# the new file as the other program made it.
# Usage: lost_announcement_test.sh path/to/glixcfg path/to/glixcfg_faults
set -u

program="$(cd "$(dirname "$2")" && pwd)/$(basename "$2")"
export LANG=C.UTF-8 LC_ALL=C.UTF-8
work="$(mktemp -d)"
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
source "$(dirname "$0")/../lib/lord_files.sh"
news_item="$(cat "$lord_fixtures/news_item.txt")"
bar_message="$(cat "$lord_fixtures/bar_message.txt")"

source "$(dirname "$0")/../lib/checks.sh"

# No key for the last "<MORE>": the input ends there (exit 254), so the
# screen it waits at is the one shown last.
install_keys='I'$'\r''Y'

# run TOP NAME KEYS [FAULT COMMAND] -- ARGS...: the program run from
# TOP/L/QG with the keys on standard input and, when given, COMMAND run as
# operation FAULT comes; $work/NAME.out, .err and .rc. With NAME "trace" the
# run is traced to $work/trace instead, on a copy of the tree.
run() {
  local top="$1" name="$2" keys="$3" fault="${4:-}" action="${5:-}" rc=0 env=()
  shift 5
  shift  # --
  if [ "$name" = trace ]; then
    rm -rf "$top.trace" "$work/trace"
    cp -a "$top" "$top.trace"
    env=(GLIX_FILE_TRACE="$work/trace")
    top="$top.trace"
  elif [ -n "$fault" ]; then
    env=(GLIX_FILE_FAULT="$fault:run" GLIX_FILE_RUN="$action")
  else
    fail "$name: no operation to act at"
    return
  fi
  (cd "$top/L/QG" && printf '%s' "$keys" |
    env "${env[@]}" timeout -k 5 60 ./glixcfg "$@" > "$work/$name.out" 2> "$work/$name.err") || rc=$?
  echo "$rc" > "$work/$name.rc"
  if [ "$name" = trace ]; then
    sed -i "s|$top|${top%.trace}|g" "$work/trace"
    rm -rf "$top"
  fi
}
# op KIND PATTERN: the number of the first traced operation of that kind
# whose path matches the pattern.
op() { awk -v kind="$1" -v pattern="$2" '$2 == kind && $3 ~ pattern { print $1; exit }' "$work/trace"; }

# ---- LOGNOW.TXT replaced at the news item's write ------------------------------
# The daily maintenance's move: the old file kept as LOGNOW.OLD, a new one
# renamed in.
new_day() { echo "cd '$1/L' && ln LOGNOW.TXT LOGNOW.OLD && printf 'A new day.\r\n' > NEW.TXT && mv NEW.TXT LOGNOW.TXT"; }
# The files after the run: the new news untouched, the old one with the
# item, the rest of the install done.
news_lost_files() {  # news_lost_files TOP WHAT
  local lord="$1/L" what="$2"
  check "$what: the new LOGNOW.TXT" "A new day."$'\r' "$(cat "$lord/LOGNOW.TXT")"
  check "$what: the old LOGNOW.TXT" "  \`2Old news."$'\r'$'\n'"$news_item" "$(cat "$lord/LOGNOW.OLD")"
  grep -q 'GLIX.EXE' "$lord/3RDPARTY.DAT" || fail "$what: the entry is not there"
  check "$what: the bar's last lines" "$bar_message" "$(tail -n 2 "$lord/bar.txt")"
}

top="$work/news.menu"
make_lord_tree "$top" "$program"
run "$top" trace "$install_keys" "" "" --
at="$(op write '/LOGNOW\.TXT$')"
run "$top" newsmenu "$install_keys" "$at" "$(new_day "$top")" --
check "LOGNOW.TXT replaced at the menu's news write: exit" 254 "$(cat "$work/newsmenu.rc")"
text="$(output_text "$work/newsmenu.out")"
[[ "$text" == *"AnotherprogramputanewLOGNOW.TXTinplacewhilethenewsitemwasbeingwritten:itwentintothefilethatwastherebefore,whichLORDnolongerreads.Thenewonewasleftasitwas.Installed,butthenewsitemdidnotreachLORD."* ]] ||
  fail "LOGNOW.TXT replaced at the menu's news write: the screen does not say so"$'\n'"$text"
[[ "$text" != *"Successfullyinstalled"* ]] || fail "LOGNOW.TXT replaced at the menu's news write: said to be a success"
news_lost_files "$top" "LOGNOW.TXT replaced at the menu's news write"

top="$work/news.command"
make_lord_tree "$top" "$program"
run "$top" trace "" "" "" -- install --announce
at="$(op write '/LOGNOW\.TXT$')"
run "$top" newscommand "" "$at" "$(new_day "$top")" -- install --announce
check "LOGNOW.TXT replaced at the command's news write: exit" 50 "$(cat "$work/newscommand.rc")"
check "LOGNOW.TXT replaced at the command's news write: standard error" "" "$(cat "$work/newscommand.err")"
# The change lines say only what is in the files at their names, and the
# closing line what was left out.
check "LOGNOW.TXT replaced at the command's news write: the changes said" \
  "append $top/L/3RDPARTY.DAT: QG\\GLIX.EXE *
append $top/L/3RDPARTY.DAT: \`%T\`@he \`%Q\`@uarn \`%G\`@lix
replace $top/L/bar.txt
Mount LORD's directory $top/L/ (or one above it) as a DOS drive.
installed; announced: the bar message; not announced: the news item (another program put a new LOGNOW.TXT in place while the news item was being written: it went into the file that was there before, which LORD no longer reads)" \
  "$(cat "$work/newscommand.out")"
news_lost_files "$top" "LOGNOW.TXT replaced at the command's news write"

# ---- bar.txt's link pointed at another file at the bar's rename -----------------
# The rotation replaces the file the link led to when it was locked; the
# name then leads to another one, which LORD reads without the message.
top="$work/bar"
make_lord_tree "$top" "$program"
mkdir "$top/T"
mv "$top/L/bar.txt" "$top/T/bar.one"
printf '  the other bar\r\n' > "$top/T/bar.two"
ln -s ../T/bar.one "$top/L/bar.txt"
for way in menu command; do
  arguments=() keys="$install_keys" rc=254
  [ "$way" = command ] && { arguments=(install --announce); keys=""; rc=50; }
  rm -rf "$top.$way"
  cp -a "$top" "$top.$way"
  run "$top.$way" trace "$keys" "" "" -- "${arguments[@]}"
  at="$(op rename '/BAR1\.BAK$')"
  run "$top.$way" "bar$way" "$keys" "$at" "ln -sfn ../T/bar.two '$top.$way/L/bar.txt'" -- "${arguments[@]}"
  what="bar.txt pointed elsewhere at the $way's rotation"
  check "$what: exit" "$rc" "$(cat "$work/bar$way.rc")"
  text="$(output_text "$work/bar$way.out")$(output_text "$work/bar$way.err")"
  [[ "$text" == *[Aa]"notherprogramputanewbar.txtinplacewhilethebarmessagewasbeingwritten"* ]] ||
    fail "$what: not said"$'\n'"$text"
  [[ "$text" != *"Successfullyinstalled"* && "$text" != *"replace$top.$way/L/bar.txt"* ]] ||
    fail "$what: said to be posted"$'\n'"$text"
  check "$what: the other file" "  the other bar"$'\r' "$(cat "$top.$way/T/bar.two")"
  check "$what: the file rotated" "$bar_message" "$(tail -n 2 "$top.$way/T/bar.one")"
  grep -q 'likely place' "$top.$way/L/LOGNOW.TXT" || fail "$what: the news item is not there"
done

# ---- a new 3RDPARTY.DAT at the entry's write --------------------------------------
top="$work/entry"
make_lord_tree "$top" "$program"
run "$top" trace "" "" "" -- install --announce
at="$(op write '/3RDPARTY\.DAT$')"
run "$top" entry "" "$at" \
  "cd '$top/L' && printf '; rebuilt\r\n' > NEW.DAT && mv NEW.DAT 3RDPARTY.DAT" -- install --announce
check "3RDPARTY.DAT replaced at the entry's write: exit" 47 "$(cat "$work/entry.rc")"
check "3RDPARTY.DAT replaced at the entry's write: said" "" "$(cat "$work/entry.out")"
check "3RDPARTY.DAT replaced at the entry's write: the new registry" "; rebuilt"$'\r' "$(cat "$top/L/3RDPARTY.DAT")"
check "3RDPARTY.DAT replaced at the entry's write: nothing announced" "  \`2Old news."$'\r' "$(cat "$top/L/LOGNOW.TXT")"

echo "lost_announcement_test: $failures failures"
[ "$failures" = 0 ]
