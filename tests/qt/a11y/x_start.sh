# shellcheck shell=bash
# Sourced by the accessibility tests, which run on the X server and window
# manager that tests/support/xsession.py starts for them (DISPLAY): the
# program started the way session.sh starts it (a session bus of its own with
# the accessibility bus on it, from xsession.py bus, in a process session of
# its own), with the helpers to read it through AT-SPI and to end it all.
# Nothing started here outlives the test: the EXIT trap ends every process
# session it made, and each start fails if a bus or accessibility process
# outlives the program.
#
# The test sets `app` (the program) before sourcing.
set -u -o pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
readonly reader=$here/../x11/atspi_read.py
readonly xsession=$here/../../support/xsession.py
# shellcheck disable=SC2154  # the test sets app
[ -x "$app" ] || { echo "FAIL: $app is not an executable"; exit 1; }
[ -n "${DISPLAY:-}" ] || { echo "FAIL: no DISPLAY (run it under tests/support/xsession.py run)"; exit 1; }
for tool in xdotool wmctrl xwininfo xprop import convert setsid dbus-daemon dbus-send; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (bash tools/setup.sh installs it)"; exit 1; }
done
/usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0"); import pyatspi' 2>/dev/null ||
  { echo "FAIL: /usr/bin/python3 cannot import pyatspi (Debian: python3-pyatspi)"; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/caesar-a11y.XXXXXX")
group='' prog_pid='' dir='' win='' cx='' cy=''
groups=()
passed=0 failed=0 starts=0

pass() { passed=$((passed + 1)); echo "ok:   $*"; }
fail() {
  failed=$((failed + 1)); echo "FAIL: $*"
  if [ -n "${A11Y_KEEP:-}" ] && [ -n "${DISPLAY:-}" ]; then
    mkdir -p "$A11Y_KEEP" && import -window root "$A11Y_KEEP/failed-$failed.png" 2>/dev/null
  fi
}
check() { local message=$1; shift; if "$@"; then pass "$message"; else fail "$message"; fi; }

members() { ps -eo pid=,sid=,stat= | awk -v s="$1" '$2 == s && $3 !~ /^Z/ {print $1}'; }
end_group() {
  local g=$1 _
  [ -n "$g" ] || return 0
  if [ -n "$(members "$g")" ]; then
    [ -n "$prog_pid" ] && kill "$prog_pid" 2>/dev/null
    for _ in $(seq 50); do [ -z "$(members "$g")" ] && break; sleep 0.1; done
    kill -TERM -- "-$g" 2>/dev/null
    for _ in $(seq 50); do [ -z "$(members "$g")" ] && break; sleep 0.1; done
    kill -KILL -- "-$g" 2>/dev/null
  fi
  wait "$g" 2>/dev/null
  return 0
}
cleanup() {
  local g
  for g in "${groups[@]}"; do end_group "$g"; done
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

# start_app [VAR=VALUE ...]: the program with these extra environment
# variables; waits for its window and its accessibility tree. Sets win, cx,
# cy (the client's place on the screen) and prog_pid.
start_app() {
  starts=$((starts + 1))
  dir=$work/start-$starts
  mkdir -p "$dir"
  : >"$dir/pid"
  # The accessibility bus comes up before the program, as in a desktop
  # session; Qt 6.4 is not handed its address (it would not register).
  setsid env "$@" /usr/bin/python3 "$xsession" bus --a11y --info "$dir" --log "$dir/bus.log" -- \
    env QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$app" >"$dir/out" 2>"$dir/err" &
  group=$!
  groups+=("$group")
  prog_pid='' win=''
  for _ in $(seq 150); do
    [ -z "$prog_pid" ] && [ -s "$dir/pid" ] && prog_pid=$(<"$dir/pid")
    win=$(xdotool search --onlyvisible --class '^caesar$' 2>/dev/null | head -n1)
    [ -n "$win" ] && xprop -id "$win" _NET_FRAME_EXTENTS 2>/dev/null | grep '=' >/dev/null && break
    kill -0 "$group" 2>/dev/null || break
    sleep 0.2
  done
  [ -z "$prog_pid" ] && [ -s "$dir/pid" ] && prog_pid=$(<"$dir/pid")
  if [ -z "$win" ]; then
    fail "no window of class caesar appeared"; cat "$dir/err" "$dir/bus.log" 2>/dev/null
    return 1
  fi
  local _w _h
  # shellcheck disable=SC2034  # cx and cy are the tests'
  read -r cx cy _w _h < <(geometry "$win")
  expect "the window is on the accessibility bus" 'push button:OK' enabled yes
}

geometry() { # WINDOW -> absolute x y, width height
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF} END {print x, y, w, h}'
}
# frame_of WINDOW: the window manager's frame, the ancestor just below the root.
frame_of() {
  local frame=$1 parent root
  root=$(xwininfo -root | sed -n 's/^xwininfo: Window id: \(0x[0-9a-f]*\).*/\1/p')
  for _ in 1 2 3 4 5; do
    parent=$(xwininfo -id "$frame" -tree | sed -n 's/^ *Parent window id: \(0x[0-9a-f]*\).*/\1/p')
    [ "$parent" = "$root" ] && break
    frame=$parent
  done
  echo "$frame"
}

# tree COMMAND ...: atspi_read.py on the accessibility bus of this start.
tree() {
  DBUS_SESSION_BUS_ADDRESS=$(<"$dir/bus") AT_SPI_BUS_ADDRESS=$(<"$dir/a11y") \
    /usr/bin/python3 "$reader" --pid "$prog_pid" "$@"
}
expect() { # MESSAGE PATH FIELD VALUE ...: waits (10 s at most) for all of it
  local message=$1 out; shift
  if out=$(tree wait "$@" 2>&1); then pass "$message"; else fail "$message: $out"; fi
}
# act MESSAGE do|set PATH ARG: an action or a value, as assistive technology.
act() {
  local message=$1 out; shift
  if out=$(tree "$@" 2>&1); then pass "$message"; else fail "$message: $out"; fi
}

# stop_app: asks the window manager to close the window; the program must
# end with exit code 0, quietly, its buses with it.
stop_app() {
  local rc _ left
  wmctrl -i -c "$(printf '0x%x' "$win")"  # _NET_CLOSE_WINDOW to openbox
  for _ in $(seq 100); do kill -0 "$group" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$group" 2>/dev/null; then fail "the program still runs 10 s after the close request"; end_group "$group"; return; fi
  # xsession.py's 125: a bus or accessibility process outlived the program.
  wait "$group"; rc=$?
  check "the program ended with exit code 0 (got $rc)" [ "$rc" -eq 0 ]
  [ "$rc" -eq 125 ] && cat "$dir/bus.log"
  if grep -qE 'ERROR: AddressSanitizer|LeakSanitizer|runtime error:' "$dir/err"; then
    fail "a sanitizer reported an error"; cat "$dir/err"
  else
    check "nothing written to stderr" [ ! -s "$dir/err" ]
    [ -s "$dir/err" ] && cat "$dir/err"
  fi
  for _ in $(seq 100); do left=$(members "$group"); [ -z "$left" ] && break; sleep 0.1; done
  check "the session bus ended with the program" [ -z "$left" ]
  end_group "$group"
}

# finish: the verdict.
finish() {
  for g in "${groups[@]}"; do end_group "$g"; done
  echo "$(basename "$0"): $passed passed, $failed failed"
  [ "$failed" -eq 0 ]
}
