# The counting checks of the shell tests that run the program without a
# terminal (sourced): fail says what went wrong and counts it; check
# compares a value with the one expected, each line of a value of several
# lined up under the first. The test ends by its count, $failures.
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
check() {  # check DESCRIPTION EXPECTED ACTUAL
  [[ "$2" == "$3" ]] || fail "$1"$'\n'"  expected: ${2//$'\n'/$'\n'            }"$'\n'"  actual:   ${3//$'\n'/$'\n'            }"
}
