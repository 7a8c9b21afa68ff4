#!/usr/bin/env bash
# The built program in a real terminal (tmux), as an operator meets it: the
# main menu's texts and colours, the check mark moving and wrapping, Quit and
# Ctrl-C with their exit codes, and the terminal left sane after each.
# Usage: menu_test.sh path/to/glixcfg
set -u

source "$(dirname "$0")/../lib/tmux_session.sh"

mark_on() {  # the check mark stands in column 1 of this row and of no other option row
  local r
  for r in 5 6 7; do
    local line first
    line=$(row_text "$r")
    first=${line:0:1}
    if [[ $r == "$1" ]]; then [[ $first == "√" ]] || return 1; else [[ $first != "√" ]] || return 1; fi
  done
}

# ---- Colours: capture-pane -e read back into PC colours -----------------
# Each row comes out as its text with "<fg/bg>" (PC colour numbers, "d" for
# the terminal's default) wherever the colours change, and at the start.
pc_of_ansi=(0 4 2 6 1 5 3 7)
colour_rows() {
  local fg=d bg=d line
  while IFS= read -r line; do
    local out="" last="" i=0 n=${#line}
    while ((i < n)); do
      local ch=${line:i:1}
      if [[ $ch == $'\e' ]]; then
        local rest=${line:i}
        local seq=${rest%%m*}
        i=$((i + ${#seq} + 1))
        local params=${seq#$'\e['} p
        IFS=';' read -ra parts <<<"${params:-0}"
        for p in "${parts[@]}"; do
          if ((p == 0)); then fg=d bg=d
          elif ((p >= 30 && p <= 37)); then fg=${pc_of_ansi[p - 30]}
          elif ((p >= 90 && p <= 97)); then fg=$((pc_of_ansi[p - 90] + 8))
          elif ((p >= 40 && p <= 47)); then bg=${pc_of_ansi[p - 40]}
          elif ((p == 39)); then fg=d
          elif ((p == 49)); then bg=d
          fi
        done
        continue
      fi
      local key="<$fg/$bg>"
      if [[ $key != "$last" ]]; then out+=$key; last=$key; fi
      out+=$ch
      i=$((i + 1))
    done
    echo "$out"
  done
}
colour_row() { tm capture-pane -p -e -t e2e | colour_rows | sed -n "${1}p"; }

start_program() {  # start_program RUN-NAME; the exit code lands in $work/rc.NAME
  tm send-keys -t e2e "clear; printf 'prior line one\\nprior line two\\n'" Enter
  wait_for screen_has "prior line two" || fail "shell did not answer"
  tm send-keys -t e2e "run rc.$1.$size" Enter
  wait_for screen_has "V1.0" || fail "$1: the menu did not appear"$'\n'"$(screen_text)"
}

finished() { test -s "$work/rc.$1.$size"; }

run_in() {  # run_in ROWS
  open_pane 80 "$1" || return
  # A short command line, so that it never wraps.
  tm send-keys -t e2e "run() { ./glixcfg; echo \"exit=\$?\"; echo done > \"\$1\"; }" Enter

  # ---- The menu, then Quit ----
  start_program quit
  local dir="$work/"
  check "title row" "              -=-=-=-=The Quarn Glix V1.0=-=-=-=-" "$(row_text 3)"
  check "install row" "√ (I)nstall The Quarn Glix to LORD's I G M Section" "$(row_text 5)"
  check "uninstall row" "  (U)ninstall The Quarn Glix from LORD's I G M Section" "$(row_text 6)"
  check "quit row" "  (Q)uit To Dos" "$(row_text 7)"
  check "directory row" "  Current Directory is $dir." "$(row_text 9)"
  check "row 4 blank" "" "$(row_text 4)"
  check "row 8 blank" "" "$(row_text 8)"

  check "title colours" \
    "<7/0>              <2/0>-=-=-=-=<15/0>T<9/0>he <15/0>Q<9/0>uarn <15/0>G<9/0>lix<15/0> V1.0<2/0>=-=-=-=-" \
    "$(colour_row 3)"
  check "install colours" \
    "<10/0>√<2/0> (<10/0>I<2/0>)nstall <15/0>T<9/0>he <15/0>Q<9/0>uarn <15/0>G<9/0>lix<2/0> to LORD's I G M Section" \
    "$(colour_row 5)"
  check "uninstall colours" \
    "<2/0>  (<10/0>U<2/0>)ninstall <15/0>T<9/0>he <15/0>Q<9/0>uarn <15/0>G<9/0>lix<2/0> from LORD's I G M Section" \
    "$(colour_row 6)"
  check "quit colours" "<2/0>  (<10/0>Q<2/0>)uit To Dos" "$(colour_row 7)"
  check "directory colours" "<2/0>  <10/0>Current Directory is <15/0>$dir<10/0>." "$(colour_row 9)"

  # The check mark: down, down (wrap to the top), up (wrap to the bottom).
  local key row
  for step in "Down 6" "Down 7" "Down 5" "Up 7" "Up 6" "Down 7"; do
    read -r key row <<<"$step"
    tm send-keys -t e2e "$key"
    if wait_for mark_on "$row"; then pass; else fail "after $key the mark is not on row $row"$'\n'"$(screen_text)"; fi
  done
  check "option texts stay" "  (I)nstall The Quarn Glix to LORD's I G M Section" "$(row_text 5)"

  # Enter takes the marked option: Quit.
  tm send-keys -t e2e Enter
  if ! wait_for finished quit; then
    fail "Quit did not end the program"$'\n'"$(screen_text)"
    return
  fi
  local after
  after=$(screen_text)
  if grep -qx "exit=0" <<<"$after"; then pass; else fail "Quit: exit code not 0"$'\n'"$after"; fi
  # The screen from before, then "loading..", then the cursor below it.
  check "Quit: prior content, loading.., the shell below" \
    "prior line two|$ run rc.quit.$size|loading..|exit=0" \
    "$(grep -A3 -x "prior line two" <<<"$after" | paste -sd'|')"
  check_sane Quit

  # ---- Ctrl-C at the menu ----
  start_program break
  tm send-keys -t e2e C-c
  if ! wait_for finished break; then
    fail "Ctrl-C did not end the program"$'\n'"$(screen_text)"
    return
  fi
  after=$(screen_text)
  if grep -qx "exit=255" <<<"$after"; then pass; else fail "Ctrl-C: exit code not 255"$'\n'"$after"; fi
  if grep -qF "^C" <<<"$after"; then pass; else fail "Ctrl-C: no ^C shown"$'\n'"$after"; fi
  # The last screen stays readable above the shell's next lines.
  if grep -qF "  (U)ninstall The Quarn Glix from LORD's I G M Section" <<<"$after" &&
    grep -B1 -x "exit=255" <<<"$after" | grep -qF "Current Directory is"; then
    pass
  else
    fail "Ctrl-C: the last screen is not left showing"$'\n'"$after"
  fi
  check_sane Ctrl-C
}

run_in 25
run_in 24

finish
