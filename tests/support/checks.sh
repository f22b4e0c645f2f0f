# shellcheck shell=bash
# The verdict of a shell test, as checks.py gives the Python tests theirs:
# each check printed as it is made ("ok:   ..." or "FAIL: ...") and counted.
# Source it, then end with `verdict NAME`.
passed=0 failed=0
pass() { passed=$((passed + 1)); echo "ok:   $*"; }
fail() { failed=$((failed + 1)); echo "FAIL: $*"; }
# verdict NAME: the summary line; succeeds when every check passed and there
# was one.
verdict() {
  echo "$1: $passed passed, $failed failed"
  [ "$failed" -eq 0 ] && [ "$passed" -gt 0 ]
}
