# Runs of the program at once (sourced, with $work set): together TOP
# PROGRAM COMMAND... runs each COMMAND (a quoted line of arguments) after
# PROGRAM (a shell word or two: ./glixcfg, or wine and GLIXCFG.EXE) in
# TOP/L/QG, all started from one gate (a FIFO), so no timing is waited for;
# run N's output in $work/run.N.out, .err and .rc.
together() {
  local top="$1" program="$2" n=0 line
  shift 2
  rm -f "$work"/run.* "$work/gate"
  mkfifo "$work/gate"
  # Held open here, so that no run's open of the gate waits for a writer.
  exec 9<> "$work/gate"
  for line in "$@"; do
    n=$((n + 1))
    (
      read -r _ <&9
      exec 9>&-
      cd "$top/L/QG" && eval "timeout -k 5 90 $program $line" < /dev/null > "$work/run.$n.out" 2> "$work/run.$n.err"
      echo $? > "$work/run.$n.rc"
    ) &
  done
  # Every run waits at the gate until it opens for all of them at once.
  printf 'go\n%.0s' $(seq "$n") >&9
  wait
  exec 9>&-
}
