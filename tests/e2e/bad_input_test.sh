#!/usr/bin/env bash
# Bad input to the whole program: LORD's registry, bar and news files and the
# program's GLIXCFG.CFG of random bytes, with a line of a megabyte, or
# unreadable; keys that end early (every prefix of an install and of an
# uninstall, standard input empty or closed); the terminal resized to 40 x 10
# and back during an install. The program must never crash or hang: it ends
# normally, or when the keys run out (254, saying so), or with a
# "Runtime error N at PLACE." report and exit code N; none of LORD's files
# goes missing; the terminal is put back. Without a single key it draws
# nothing and names the commands instead (49).
# Usage: bad_input_test.sh path/to/glixcfg path/to/glixcfg_faults
set -u

source "$(dirname "$0")/../lib/tmux_session.sh"
source "$(dirname "$0")/../lib/lord_files.sh"

restore=$'\e[r\e[0m\e[?25h\e[0 q\e[?7h\e[?1049l'
# Bytes 0 to 255 at random, the same ones every run.
random_bytes() { LC_ALL=C awk -v n="$1" -v seed="$2" 'BEGIN { srand(seed); for (i = 0; i < n; i++) printf "%c", int(rand() * 256) }'; }
megabyte_line() { head -c 1048576 /dev/zero | tr '\0' "$1"; }

# run_piped DIR KEYS [REDIRECT]: the program in DIR/L/QG with KEYS on
# standard input (or "closed": standard input closed); out, err, rc in DIR.
run_piped() {
  local dir="$1" keys="$2" rc=0
  (
    cd "$dir/L/QG" || exit 99
    if [ "$keys" = closed ]; then
      timeout -k 5 30 ./glixcfg > "$dir/out" 2> "$dir/err" <&-
    else
      printf '%s' "$keys" | timeout -k 5 30 ./glixcfg > "$dir/out" 2> "$dir/err"
    fi
  ) 2> /dev/null || rc=$?
  echo "$rc" > "$dir/rc"
}

# judge WHAT DIR: the end was orderly, LORD's files are all there and the
# terminal was put back.
judge() {
  local what="$1" dir="$2" rc
  rc="$(cat "$dir/rc")"
  case "$rc" in
    124) fail "$what: no end within 30 seconds" ;;
    0) pass ;;
    49)
      if [ -s "$dir/out" ]; then fail "$what: 49 after drawing"; fi
      local command
      for command in install uninstall status; do
        grep -q "glixcfg.*$command" "$dir/err" || fail "$what: 49 without naming $command"
      done
      return ;;
    254)
      if grep -q "input ended while a key was awaited" "$dir/err"; then pass; else fail "$what: 254 without saying why"; fi ;;
    *)
      if ((rc < 128)) && [[ "$(output_text "$dir/out")" == *"Runtimeerror${rc}at"* ]]; then
        pass
      else
        fail "$what: exit $rc without a report: $(tail -c 400 "$dir/err")"
      fi ;;
  esac
  local name
  for name in LORD.EXE 3RDPARTY.DAT LOGNOW.TXT bar.txt; do
    [ -e "$dir/L/$name" ] || fail "$what: $name is missing"
  done
  if [[ "$(LC_ALL=C cat "$dir/out"; echo x)" == *"$restore"* ]]; then pass; else fail "$what: the terminal was not put back"; fi
}

# ---- LORD's files and GLIXCFG.CFG, bad ------------------------------------
# Install: the remembered directory, announce, a key for "<MORE>"; Q in case
# the menu comes back. Uninstall: a key for each "<MORE>", "$" for the
# deletion, Q likewise.
install_keys='I'$'\r''Y Q'
uninstall_keys='U  $Q'
seed=437
for file in 3RDPARTY.DAT bar.txt LOGNOW.TXT QG/GLIXCFG.CFG; do
  for bad in random megabyte unreadable; do
    for flow in install uninstall; do
      what="$flow with $file $bad"
      dir="$work/bad"
      make_lord_tree "$dir" "$work/glixcfg"
      # For the uninstall, the module registered first.
      [ "$flow" = uninstall ] && register_module "$dir/L"
      target="$dir/L/$file"
      case "$bad" in
        random) seed=$((seed + 1)); random_bytes 8192 "$seed" > "$target" ;;
        megabyte)
          # One line of a megabyte amid the file's own lines, one naming GLIX.EXE.
          { cat "$target"; megabyte_line A; printf '\r\n'; megabyte_line ' '; printf 'GLIX.EXE *\r\n'; } > "$target.new"
          mv "$target.new" "$target" ;;
        unreadable)
          # A directory where the file should be (also for root), or a file
          # nobody may read.
          if [ "$(id -u)" = 0 ]; then rm -f "$target"; mkdir "$target"; else chmod 000 "$target"; fi ;;
      esac
      [ "$flow" = install ] && keys="$install_keys" || keys="$uninstall_keys"
      run_piped "$dir" "$keys"
      judge "$what" "$dir"
      [ "$bad" = unreadable ] && [ "$(id -u)" != 0 ] && chmod 644 "$target"
    done
  done
done

# ---- Keys that end early ----------------------------------------------------
for flow in install uninstall; do
  [ "$flow" = install ] && keys='I'$'\r''Y ' || keys='U $'
  for ((n = 0; n <= ${#keys}; n++)); do
    dir="$work/early"
    make_lord_tree "$dir" "$work/glixcfg"
    [ "$flow" = uninstall ] && register_module "$dir/L"
    run_piped "$dir" "${keys:0:n}"
    judge "$flow with $n of its keys" "$dir"
    if ((n == 0)); then
      check "$flow with no keys: exit code" 49 "$(cat "$dir/rc")"
    elif ((n < ${#keys})); then
      check "$flow with $n of its keys: exit code" 254 "$(cat "$dir/rc")"
    fi
  done
done
dir="$work/early"
make_lord_tree "$dir" "$work/glixcfg"
run_piped "$dir" closed
judge "standard input closed" "$dir"
check "standard input closed: exit code" 49 "$(cat "$dir/rc")"

# ---- Resized to 40 x 10 and back, during an install -------------------------
exit_shown() { screen_text | grep -q "^resize exit="; }
open_pane 80 25 || { finish; exit; }
dir="$work/resize"
make_lord_tree "$dir" "$work/glixcfg"
tm send-keys -t e2e "clear; cd '$dir/L/QG' && ./glixcfg; echo \"resize exit=\$?\"" Enter
if wait_for screen_has "V1.0"; then
  tm resize-window -t e2e -x 40 -y 10
  sleep 0.3
  tm send-keys -t e2e i
  sleep 0.3
  tm resize-window -t e2e -x 80 -y 25
  if wait_for screen_has "Directory :"; then pass; else fail "resize: the directory question not shown at 80x25"$'\n'"$(screen_text)"; fi
  check "resize: the title again on row 3" "              -=-=-=-=The Quarn Glix V1.0=-=-=-=-" "$(row_text 3)"
  # During the waits of the checks as well.
  tm send-keys -t e2e Enter
  tm resize-window -t e2e -x 40 -y 10
  sleep 0.5
  tm resize-window -t e2e -x 80 -y 25
  if wait_for screen_has "May I announce"; then pass; else fail "resize: the install did not go on"$'\n'"$(screen_text)"; fi
  tm send-keys -t e2e y
  wait_for screen_has "Successfully installed" || fail "resize: no success"$'\n'"$(screen_text)"
  tm send-keys -t e2e Space
  if wait_for exit_shown; then
    check "resize: exit code" 0 "$(screen_text | sed -n 's/^resize exit=//p')"
  else
    fail "resize: the program did not end"$'\n'"$(screen_text)"
  fi
  check "resize: the module registered" 1 "$(grep -c 'GLIX.EXE' "$dir/L/3RDPARTY.DAT")"
else
  fail "resize: the menu did not appear"
fi
tm send-keys -t e2e "cd '$work'" Enter
check_sane resize

# ---- A failing write in a real terminal ---------------------------------------
# The append to the registry fails (the fault seam: the first write of the
# run fails with EIO, GLIXCFG.CFG holding the directory already): the report stays on the screen, the exit code is its
# number, and the terminal is sane again.
dir="$work/fatal"
make_lord_tree "$dir" "$work/glixcfg"
cp "${2:?the fault-arming test build of the program is the second argument}" "$dir/L/QG/glixcfg"
tm send-keys -t e2e "clear; cd '$dir/L/QG' && GLIX_FILE_FAULT=write:1:5 ./glixcfg; echo \"fatal exit=\$?\"; cd '$work'" Enter
fatal_shown() { screen_text | grep -q "^fatal exit="; }
if wait_for screen_has "V1.0"; then
  tm send-keys -t e2e i
  wait_for screen_has "Directory :" && tm send-keys -t e2e Enter
  if wait_for fatal_shown; then
    check "fatal: exit code" 29 "$(screen_text | sed -n 's/^fatal exit=//p')"
    if screen_text | tr -d '\n' | grep -qF "Runtime error 29 at write of ../3RDPARTY.DAT."; then pass; else fail "fatal: no report"$'\n'"$(screen_text)"; fi
  else
    fail "fatal: the program did not end"$'\n'"$(screen_text)"
  fi
  check "fatal: the registry as it was" 0 "$(grep -c 'GLIX.EXE' "$dir/L/3RDPARTY.DAT")"
else
  fail "fatal: the menu did not appear"
fi
check_sane fatal

finish
