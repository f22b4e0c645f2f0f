# shellcheck shell=bash
# What the Wine session scripts share, sourced by each after it has read its
# arguments: the program's title, Wine, a check that the script runs inside
# a session of its own (tests/support/xsession.py run --wine-from), a
# scratch folder removed at exit, fail/ok/wait_for, and a start of the
# program that is closed again (opens_and_closes).
#
# usage: . session_lib.sh NAME   (NAME names the scratch folder)
readonly TITLE="CÄSAR-Chiffrierung"
readonly WINE=${CAESAR_WINE64:-/usr/lib/wine/wine64}
{ [ -n "${DISPLAY:-}" ] && [ -n "${WINEPREFIX:-}" ]; } ||
  { echo "FAIL: no DISPLAY or WINEPREFIX (run it under tests/support/xsession.py run --wine-from)"; exit 1; }

tmp=$(mktemp -d "${TMPDIR:-/tmp}/caesar-$1.XXXXXX")
failed=0
trap 'rm -rf "$tmp"' EXIT
# shellcheck disable=SC2034  # failed is read by the script that sources this
fail() { echo "FAIL: $*"; failed=1; }
ok() { echo "ok:   $*"; }

# wait_for SECONDS COMMAND...: polls COMMAND until it succeeds.
wait_for() {
  local deadline=$((SECONDS + $1))
  shift
  until "$@" >/dev/null 2>&1; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.1
  done
}
window_id() { xdotool search --onlyvisible --name "^$TITLE\$" 2>/dev/null | head -1; }
managed() { wmctrl -l | grep -F "$TITLE" >/dev/null; }

# opens_and_closes WINDOW_PROBE_EXE DIR PROGRAM: PROGRAM started in DIR, as
# a double click or a shortcut starts it; its window opens with its
# controls, and the window manager's close request ends it, exit code 0.
opens_and_closes() {
  local probe_exe=$1 dir=$2 program=$3 code
  rm -f "$tmp/exit"
  ( cd "$dir" && "$WINE" "$program" >"$tmp/out" 2>&1; echo $? >"$tmp/exit" ) &
  if ! wait_for 60 sh -c "xdotool search --onlyvisible --name '^$TITLE\$' 2>/dev/null | grep -q ."; then
    fail "no window titled $TITLE appeared"
    return
  fi
  ok "the program opened its window"
  if "$WINE" "$probe_exe" "$TITLE" 2>/dev/null | tr -d '\r' | grep -F 'A verschoben um:' >/dev/null; then
    ok "its controls are there"; else fail "the probe found no caption 'A verschoben um:'"; fi
  # A close request before the window manager lists the window goes nowhere.
  wait_for 30 managed || fail "the window manager never took the window"
  wmctrl -c "$TITLE"
  if wait_for 30 test -s "$tmp/exit"; then
    code=$(cat "$tmp/exit")
    if [ "$code" = 0 ]; then ok "closed by the window manager, exit code 0"; else fail "exit code $code"; fi
  else
    fail "the program did not end on the close request"
  fi
}
