#!/usr/bin/env bash
# On an X server without a window manager nobody draws a frame and Qt
# reports none: the window keeps its designed client area (465 x 403 less
# the designed frame: 457 x 373) at the designed place, and a real click on
# "Schließen" ends the program with exit code 0 and nothing on standard
# error.
#
# usage: xsession.py run --no-wm -- no_window_manager.sh PATH_TO_CAESAR
set -u -o pipefail
app=${1:?usage: no_window_manager.sh PATH_TO_CAESAR}
[ -x "$app" ] || { echo "FAIL: $app is not an executable"; exit 1; }
xsession=$(dirname "$0")/../../support/xsession.py
readonly xsession
[ -n "${DISPLAY:-}" ] || { echo "FAIL: no DISPLAY (run it under tests/support/xsession.py run --no-wm)"; exit 1; }
for tool in xdotool xwininfo setsid; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (bash tools/setup.sh installs it)"; exit 1; }
done
readonly CLIENT="457x373" PLACE="327,172" CLOSE_BUTTON="320 300"

work=$(mktemp -d "${TMPDIR:-/tmp}/caesar-nowm.XXXXXX")
group=''
cleanup() {
  if [ -n "$group" ] && kill -0 "$group" 2>/dev/null; then
    kill -TERM -- "-$group" 2>/dev/null
    for _ in $(seq 50); do kill -0 "$group" 2>/dev/null || break; sleep 0.1; done
    kill -KILL -- "-$group" 2>/dev/null
  fi
  rm -rf "$work"
}
trap cleanup EXIT
passed=0 failed=0
check() { local m=$1; shift; if "$@"; then passed=$((passed + 1)); echo "ok:   $m"; else failed=$((failed + 1)); echo "FAIL: $m"; fi; }
geometry() { # WINDOW -> x,y WxH
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF} END {print x "," y, w "x" h}'
}

# On a session bus of its own, in a process session of its own.
setsid /usr/bin/python3 "$xsession" bus --log "$work/bus.log" -- "$app" >"$work/out" 2>"$work/err" </dev/null &
group=$!
win=''
for _ in $(seq 100); do
  win=$(xdotool search --onlyvisible --class '^caesar$' 2>/dev/null | head -n1)
  [ -n "$win" ] && break
  kill -0 "$group" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$win" ]; then
  echo "FAIL: no window of class caesar appeared"; cat "$work/err"
  exit 1
fi
# Settled: the same place and size twice in a row.
last='' now=''
for _ in $(seq 50); do
  now=$(geometry "$win")
  [ "$now" = "$last" ] && break
  last=$now
  sleep 0.2
done
read -r place size <<<"$now"
check "the client area is the designed one, $CLIENT (got $size)" [ "$size" = "$CLIENT" ]
check "at the designed place, $PLACE (got $place)" [ "$place" = "$PLACE" ]

# shellcheck disable=SC2086  # the point is two words
xdotool mousemove --window "$win" $CLOSE_BUTTON click 1
for _ in $(seq 100); do kill -0 "$group" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$group" 2>/dev/null; then
  check "a click on Schließen ends the program within 10 s" false
else
  wait "$group"; rc=$?
  group=''
  check "a click on Schließen ends the program with exit code 0 (got $rc)" [ "$rc" -eq 0 ]
  check "nothing on standard error" [ ! -s "$work/err" ]
  [ -s "$work/err" ] && head -n 40 "$work/err"
fi
echo "no_window_manager.sh: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
