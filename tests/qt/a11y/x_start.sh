# Sourced by the accessibility tests: a private Xvfb under openbox, and the
# program started on it the way session.sh starts it (its own session bus
# with the accessibility bus on it, in a process session of its own), with
# the helpers to read it through AT-SPI and to end it all. Nothing started
# here outlives the test: the EXIT trap ends every process session it made,
# and `finish` fails the test if a bus or accessibility process is left.
#
# The test sets `app` (the program) before sourcing; it may set `screen`
# (WIDTHxHEIGHT, default 1024x768).
set -u -o pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
readonly reader=$here/../x11/atspi_read.py
[ -x "$app" ] || { echo "FAIL: $app is not an executable"; exit 1; }
for tool in Xvfb openbox xdotool wmctrl xwininfo xprop import convert setsid dbus-run-session dbus-send; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (bash tools/setup.sh installs it)"; exit 1; }
done
/usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0"); import pyatspi' 2>/dev/null ||
  { echo "FAIL: /usr/bin/python3 cannot import pyatspi (Debian: python3-pyatspi)"; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/caesar-a11y.XXXXXX")
xvfb_pid='' wm_pid='' group='' prog_pid='' dir='' win='' cx='' cy=''
groups=()
passed=0 failed=0 starts=0
readonly mark="caesar-a11y-$$-$RANDOM"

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
stop() { [ -n "$1" ] && kill "$1" 2>/dev/null && wait "$1" 2>/dev/null; return 0; }
cleanup() {
  local g
  for g in "${groups[@]}"; do end_group "$g"; done
  stop "$wm_pid"; stop "$xvfb_pid"
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

# start_x: Xvfb of size $screen on a free display, then openbox.
start_x() {
  local n _
  for _ in 1 2 3 4 5; do
    n=$((100 + RANDOM % 900))
    { [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; } && continue
    Xvfb ":$n" -noreset -screen 0 "${screen:-1024x768}x24" -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do
      xprop -display ":$n" -root >/dev/null 2>&1 && break
      kill -0 "$xvfb_pid" 2>/dev/null || break
      sleep 0.1
    done
    xprop -display ":$n" -root >/dev/null 2>&1 && break
    stop "$xvfb_pid"; xvfb_pid=''
  done
  [ -n "$xvfb_pid" ] || { fail "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
  export DISPLAY=:$n
  mkdir -p "$work/config"
  XDG_CONFIG_HOME=$work/config openbox --sm-disable >"$work/openbox.log" 2>&1 &
  wm_pid=$!
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.1
  done
  fail "openbox did not start"; cat "$work/openbox.log"; exit 1
}

# start_app [VAR=VALUE ...]: the program with these extra environment
# variables; waits for its window and its accessibility tree. Sets win, cx,
# cy (the client's place on the screen) and prog_pid.
start_app() {
  starts=$((starts + 1))
  dir=$work/start-$starts
  mkdir -p "$dir" && mkdir -m 700 "$dir/runtime"
  : >"$dir/pid"
  # The accessibility bus comes up before the program, as in a desktop
  # session; Qt 6.4 is not handed its address (it would not register).
  # shellcheck disable=SC2016  # the inner shell expands its own variables
  setsid env "CAESAR_A11Y_MARK=$mark" "XDG_RUNTIME_DIR=$dir/runtime" "$@" dbus-run-session -- sh -c '
      dir=$1 app=$2
      a11y=$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress) ||
        { echo "the accessibility bus did not start" >&2; exit 125; }
      printf "%s\n" "$DBUS_SESSION_BUS_ADDRESS" >"$dir/bus"
      printf "%s\n" $a11y >"$dir/a11y"
      printf "%s\n" $$ >"$dir/pid"
      QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 exec "$app" >"$dir/out" 2>"$dir/err"' \
    sh "$dir" "$app" >"$dir/bus.log" 2>&1 &
  group=$!
  groups+=("$group")
  prog_pid='' win=''
  for _ in $(seq 150); do
    [ -z "$prog_pid" ] && [ -s "$dir/pid" ] && prog_pid=$(<"$dir/pid")
    win=$(xdotool search --onlyvisible --class '^caesar$' 2>/dev/null | head -n1)
    [ -n "$win" ] && xprop -id "$win" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '=' && break
    kill -0 "$group" 2>/dev/null || break
    sleep 0.2
  done
  [ -z "$prog_pid" ] && [ -s "$dir/pid" ] && prog_pid=$(<"$dir/pid")
  if [ -z "$win" ]; then
    fail "no window of class caesar appeared"; cat "$dir/err" "$dir/bus.log" 2>/dev/null
    return 1
  fi
  local _w _h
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
  wait "$group"; rc=$?
  check "the program ended with exit code 0 (got $rc)" [ "$rc" -eq 0 ]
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

# finish: no bus or accessibility process of this test is left; the verdict.
finish() {
  local left='' pid _
  for g in "${groups[@]}"; do end_group "$g"; done
  for _ in $(seq 50); do
    left=$(for pid in $(pgrep -f 'dbus-daemon|dbus-run-session|at-spi' 2>/dev/null); do
      tr '\0' '\n' 2>/dev/null <"/proc/$pid/environ" | grep -qx "CAESAR_A11Y_MARK=$mark" && echo "$pid"
    done)
    [ -z "$left" ] && break
    sleep 0.1
  done
  check "no bus or accessibility process of this test is left${left:+ (left: $left)}" [ -z "$left" ]
  echo "$(basename "$0"): $passed passed, $failed failed"
  [ "$failed" -eq 0 ]
}
