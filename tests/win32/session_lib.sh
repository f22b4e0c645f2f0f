# What the Wine session scripts share, sourced by each after it has read its
# arguments: the program's title, Wine, a check that the script runs inside
# a session of its own (tests/support/xsession.py run --wine-from), a
# scratch folder removed at exit, and fail/ok/wait_for.
#
# usage: . session_lib.sh NAME   (NAME names the scratch folder)
readonly TITLE="CÄSAR-Chiffrierung"
readonly WINE=${CAESAR_WINE64:-/usr/lib/wine/wine64}
[ -n "${DISPLAY:-}" ] && [ -n "${WINEPREFIX:-}" ] ||
  { echo "FAIL: no DISPLAY or WINEPREFIX (run it under tests/support/xsession.py run --wine-from)"; exit 1; }

tmp=$(mktemp -d "${TMPDIR:-/tmp}/caesar-$1.XXXXXX")
failed=0
trap 'rm -rf "$tmp"' EXIT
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
