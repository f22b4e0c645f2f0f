#!/usr/bin/env bash
# Drives the real program on its own X server under a real window manager:
# finds its window, checks the title and where the frame sits, clicks and
# types with X input, and reads the result of each step from the window's
# accessibility tree (AT-SPI), as a screen reader would. Then it starts the
# program three more times to close it in each of the other ways.
#
# It runs on the X server and window manager that tests/support/xsession.py
# starts for it (DISPLAY). Every start of the program gets a session bus of
# its own with the accessibility bus on it (xsession.py bus), in a process
# session of its own, so that all it brings up can be found and ended; that
# start fails if any bus or accessibility process outlives the program.
#
# Each step waits, with a timeout, for the change it expects. A check that
# something did not change first makes a visible change after the input in
# question and waits for it: X delivers input in order, so by then the
# program has handled that input too.
#
# usage: xsession.py run -- session.sh PATH_TO_CAESAR
# Screenshots of a failed run are copied to $X11_SESSION_KEEP when it is set.
set -u -o pipefail

app=${1:?usage: session.sh PATH_TO_CAESAR}
[ -x "$app" ] || { echo "FAIL: $app is not an executable"; exit 1; }
here=$(cd "$(dirname "$0")" && pwd)
readonly reader=$here/atspi_read.py
readonly xsession=$here/../../support/xsession.py
[ -n "${DISPLAY:-}" ] || { echo "FAIL: no DISPLAY (run it under tests/support/xsession.py run)"; exit 1; }

for tool in xdotool wmctrl xwininfo xprop import convert compare setsid dbus-daemon dbus-send; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (bash tools/setup.sh installs it)"; exit 1; }
done
# Debian's python3, where python3-pyatspi lives, whatever python3 PATH finds.
/usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0"); import pyatspi' 2>/dev/null ||
  { echo "FAIL: /usr/bin/python3 cannot import pyatspi (Debian: python3-pyatspi; bash tools/setup.sh installs it)"; exit 1; }

# What the window must look like, from its form.
readonly TITLE='CÄSAR-Chiffrierung'
readonly FRAME_X=327 FRAME_Y=172 FRAME_W=465 FRAME_H=403

# The controls in the accessibility tree. A display box is named by the
# caption beside it, so the input and output boxes change names with the
# direction.
readonly EDIT1='Eingabeseite/text:Plaintext' EDIT1_D='Eingabeseite/text:Ciphertext'
readonly EDIT2='Eingabeseite/text:Key' EDIT4='Eingabeseite/text:A verschoben um:'
readonly EDIT3='Ausgabeseite/text:Ciphertext' EDIT3_D='Ausgabeseite/text:Plaintext'
readonly LABEL1='Eingabeseite/label:Plaintext' LABEL1_D='Eingabeseite/label:Ciphertext'
readonly LABEL2='Ausgabeseite/label:Ciphertext' LABEL2_D='Ausgabeseite/label:Plaintext'
readonly UPDOWN1='spin button:Plaintext' UPDOWN1_D='spin button:Ciphertext' UPDOWN2='spin button:Key'
readonly OK='push button:OK' ENCRYPT='radio button:Encrypt' DECRYPT='radio button:Decrypt'

# Where the pixels themselves are the point: OK's look, greyed or not, in
# client coordinates.
readonly OK_REGION=145x25+248+224
# Click points in client coordinates: the middle of each arrow half.
readonly UP1="136 70" DOWN1="136 83" UP2="136 126"
readonly OK_BUTTON="320 236" CLOSE_BUTTON="320 300" DECRYPT_BUTTON="80 288"

work=$(mktemp -d "${TMPDIR:-/tmp}/caesar-x11.XXXXXX")
[ -n "${X11_SESSION_KEEP:-}" ] && rm -f "$X11_SESSION_KEEP"/*.png  # from an earlier run
group='' prog_pid='' dir=''
groups=()
passed=0 failed=0 session='' shots=0

# members GROUP: the live processes of a process session this script made.
members() { ps -eo pid=,sid=,stat= | awk -v s="$1" '$2 == s && $3 !~ /^Z/ {print $1}'; }

# end_group GROUP: ends whatever is left of one start: the program first, so
# that xsession.py takes its buses down in order, then the whole group.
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
  if [ "$failed" -ne 0 ] && [ -n "${X11_SESSION_KEEP:-}" ]; then
    mkdir -p "$X11_SESSION_KEEP" && cp "$work"/[0-9]*.png "$X11_SESSION_KEEP"/ 2>/dev/null &&
      echo "screenshots kept in $X11_SESSION_KEEP"
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

# A screenshot of the whole screen, kept should the run fail.
shoot() {
  shots=$((shots + 1))
  last_shot="$work/$(printf %02d "$shots")-$1.png"
  import -window root "$last_shot" 2>/dev/null
}

pass() { passed=$((passed + 1)); echo "ok:   [$session] $*"; }
fail() {
  failed=$((failed + 1)); echo "FAIL: [$session] $*"
  [ -n "${DISPLAY:-}" ] && shoot "failed-$session"
}
check() { # check MESSAGE COMMAND...
  local message=$1; shift
  if "$@"; then pass "$message"; else fail "$message"; fi
}

session=setup
echo "X server on $DISPLAY"

# --- helpers ----------------------------------------------------------------

state_of() { sed 's/^.*) //' "/proc/$1/stat" 2>/dev/null | cut -d' ' -f1; }
running() { local s; [ -n "$1" ] && s=$(state_of "$1") && [ -n "$s" ] && [ "$s" != Z ]; }

# Whether the program is still there to be driven; says so once if not.
still_running() {
  running "$prog_pid" && return 0
  if [ -z "$ended" ]; then
    ended=1
    fail "the program ended while it was being driven"
    show_stderr
  fi
  return 1
}

# tree COMMAND ...: atspi_read.py on the accessibility bus of this start.
tree() {
  DBUS_SESSION_BUS_ADDRESS=$(<"$dir/bus") AT_SPI_BUS_ADDRESS=$(<"$dir/a11y") \
    /usr/bin/python3 "$reader" --pid "$prog_pid" "$@"
}

# expect MESSAGE PATH FIELD VALUE ...: waits (10 s at most) until the window
# shows all of it.
expect() {
  local message=$1 out; shift
  if out=$(tree wait "$@" 2>&1); then pass "$message"; else fail "$message: $out"; still_running; fi
}
# holds MESSAGE PATH FIELD VALUE ...: the window shows all of it now.
holds() {
  local message=$1 out; shift
  if out=$(tree is "$@" 2>&1); then pass "$message"; else fail "$message: $out"; still_running; fi
}

# A click at client coordinates. Two clicks on one spot closer together than
# the double-click interval (Qt's 400 ms) would make a double click, so a
# click comes at least 450 ms after the one before.
last_click=0
click() { # "X Y"
  local now gap x=${1% *} y=${1#* }
  now=${EPOCHREALTIME/./}
  gap=$(((last_click + 450000 - now) / 1000))
  [ "$gap" -gt 0 ] && sleep "$(printf '0.%03d' "$gap")"
  xdotool mousemove $((cx + x)) $((cy + y)) click 1
  last_click=${EPOCHREALTIME/./}
}

key() { xdotool key "$1"; }

# ok_look: OK's pixels now, with the pointer away so that no hover look
# counts, into $work/ok-now.png.
ok_look() {
  local size=${OK_REGION%%+*} off=${OK_REGION#*+}
  xdotool mousemove 2 2
  import -window root "$work/screen.png" 2>/dev/null &&
    convert "$work/screen.png" -crop "${size}+$((cx + ${off%+*}))+$((cy + ${off#*+}))" +repage "$work/ok-now.png"
}
# ok_differs REFERENCE: how many pixels of OK differ from the reference;
# nothing when they could not be compared.
ok_differs() {
  local out rc
  out=$(compare -metric AE "$1" "$work/ok-now.png" null: 2>&1); rc=$?
  [ "$rc" -le 1 ] && echo "$out"
}

# expect_ok_look MESSAGE same|different REFERENCE: waits (10 s at most) until
# OK looks as the reference does, or not.
expect_ok_look() {
  local message=$1 want=$2 ref=$3 n=''
  for _ in $(seq 50); do
    ok_look && n=$(ok_differs "$ref")
    if [ "$want" = same ] && [ "$n" = 0 ]; then pass "$message"; return; fi
    if [ "$want" = different ] && [ -n "$n" ] && [ "$n" != 0 ] 2>/dev/null; then pass "$message ($n pixels differ)"; return; fi
    sleep 0.2
  done
  shoot "$session-ok"
  fail "$message (after 10 s ${n:-no} pixels of OK differ from its look at start)"
}

# start_app: runs the program under a session bus of its own with the
# accessibility bus on it, finds its window and checks where it is; sets
# group, prog_pid, win, cx, cy.
start_app() {
  dir=$work/$session
  mkdir -p "$dir"
  : >"$dir/out"; : >"$dir/err"; : >"$dir/pid"
  # The accessibility bus comes up before the program, which then finds it
  # at start as it would in a desktop session (its launcher also puts the
  # address on the X root window, fresh for each start). The reader is
  # handed the address itself; Qt 6.4 is not: given AT_SPI_BUS_ADDRESS it
  # connects but never registers with the registry.
  setsid /usr/bin/python3 "$xsession" bus --a11y --info "$dir" --log "$dir/bus.log" -- \
    env QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$app" >"$dir/out" 2>"$dir/err" &
  group=$!
  groups+=("$group")
  prog_pid='' ended='' win=''
  for _ in $(seq 150); do  # the sanitizer build starts slowly
    [ -z "$prog_pid" ] && [ -s "$dir/pid" ] && prog_pid=$(<"$dir/pid")
    win=$(xdotool search --onlyvisible --class '^caesar$' 2>/dev/null | head -n1)
    [ -n "$win" ] && xprop -id "$win" _NET_FRAME_EXTENTS 2>/dev/null | grep '=' >/dev/null && break
    kill -0 "$group" 2>/dev/null || break
    sleep 0.2
  done
  [ -z "$prog_pid" ] && [ -s "$dir/pid" ] && prog_pid=$(<"$dir/pid")
  if [ -z "$win" ]; then
    fail "no visible window of class caesar appeared"
    end_group "$group"
    show_stderr
    return 1
  fi

  local name; name=$(xdotool getwindowname "$win")
  check "title is '$TITLE' (got '$name')" [ "$name" = "$TITLE" ]
  local class; class=$(xprop -id "$win" WM_CLASS)
  check "WM_CLASS is caesar (got ${class#*= })" [ "${class#*= }" = '"caesar", "caesar"' ]

  # The frame is the ancestor of the client window just below the root.
  local frame=$win parent root
  root=$(xwininfo -root | sed -n 's/^xwininfo: Window id: \(0x[0-9a-f]*\).*/\1/p')
  for _ in 1 2 3 4 5; do
    parent=$(xwininfo -id "$frame" -tree | sed -n 's/^ *Parent window id: \(0x[0-9a-f]*\).*/\1/p')
    [ "$parent" = "$root" ] && break
    frame=$parent
  done
  # The program fits its frame to the designed size once the window
  # manager has said what its decorations take: wait (10 s at most) for
  # the frame to be where and as large as designed, then check it.
  local fx fy fw fh
  for _ in $(seq 50); do
    read -r fx fy fw fh < <(geometry "$frame")
    [ "$fx,$fy,$fw,$fh" = "$FRAME_X,$FRAME_Y,$FRAME_W,$FRAME_H" ] && break
    sleep 0.2
  done
  check "frame at $FRAME_X,$FRAME_Y (got $fx,$fy)" [ "$fx,$fy" = "$FRAME_X,$FRAME_Y" ]
  check "frame size ${FRAME_W}x$FRAME_H (got ${fw}x$fh)" [ "${fw}x$fh" = "${FRAME_W}x$FRAME_H" ]

  # What openbox says its decorations take must account for the difference
  # between the frame and the client.
  local l r t b w h
  read -r cx cy w h < <(geometry "$win")
  IFS=', ' read -r l r t b < <(xprop -id "$win" _NET_FRAME_EXTENTS | sed 's/.*= //')
  check "client inside the frame as _NET_FRAME_EXTENTS $l,$r,$t,$b says" \
    [ "$((fx + l)),$((fy + t)),$((fw - l - r)),$((fh - t - b))" = "$cx,$cy,$w,$h" ]

  check "the new window is active" [ "$(xdotool getactivewindow 2>/dev/null)" = "$win" ]
  [ -s "$dir/a11y" ] || { fail "the program runs without an accessibility bus"; show_bus_log; return 1; }
  # Also the sign that the program is ready for input.
  expect "the window is on the accessibility bus, OK armed" "$OK" enabled yes
}

geometry() { # WINDOW -> absolute x y, width height
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF} END {print x, y, w, h}'
}

show_stderr() {
  if [ -s "$dir/err" ]; then
    echo "----- stderr of the program ($session) -----"
    cat "$dir/err"
    echo "----- end of stderr -----"
  fi
}
show_bus_log() {
  echo "----- output of the session bus ($session) -----"
  cat "$dir/bus.log"
  echo "----- end -----"
}

# expect_exit HOW: the program ends within a few seconds, with exit code 0,
# having written nothing, and its buses end with it.
expect_exit() {
  local how=$1 rc left
  for _ in $(seq 100); do
    running "$group" || break
    sleep 0.1
  done
  if running "$group"; then
    fail "$how: the program still runs 10 s later"
    end_group "$group"
    show_stderr
    return
  fi
  # xsession.py ends with the program's exit code, or 125 when a bus or
  # accessibility process outlived the program.
  wait "$group"; rc=$?
  check "$how: the program ended with exit code 0 (got $rc)" [ "$rc" -eq 0 ]
  [ "$rc" -eq 125 ] && show_bus_log
  check "$how: the window is gone" [ -z "$(xdotool search --class '^caesar$' 2>/dev/null)" ]

  if grep -qE 'ERROR: AddressSanitizer|LeakSanitizer|runtime error:' "$dir/err"; then
    fail "a sanitizer reported an error"
  else
    check "nothing written to stderr" [ ! -s "$dir/err" ]
  fi
  check "nothing written to stdout" [ ! -s "$dir/out" ]
  [ -s "$dir/err" ] && [ -z "$ended" ] && show_stderr
  [ -s "$dir/out" ] && { echo "----- stdout -----"; cat "$dir/out"; }

  for _ in $(seq 100); do
    left=$(members "$group")
    [ -z "$left" ] && break
    sleep 0.1
  done
  check "$how: the session bus and the accessibility processes ended with the program${left:+ (left: $(ps -o comm= -p "${left//$'\n'/,}" | tr '\n' ' '))}" \
    [ -z "$left" ]
  end_group "$group"
  return 0
}

# --- session 1: the controls, then the Close button -------------------------

session=controls
if start_app; then
  expect "start values: A, C, 2, C, Plaintext and Ciphertext, Encrypt, OK the default" \
    "$EDIT1" text A "$EDIT2" text C "$EDIT4" text 2 "$EDIT3" text C \
    "$LABEL1" name Plaintext "$LABEL2" name Ciphertext "$ENCRYPT" checked yes "$DECRYPT" checked no \
    "$UPDOWN1" value 65 "$UPDOWN2" value 67 "$OK" default yes
  for box in "$EDIT1" "$EDIT2" "$EDIT4" "$EDIT3"; do
    holds "the display box '$box' is greyed and takes no focus" "$box" enabled no "$box" focusable no
  done
  # The reference look of an armed OK, once it is drawn: an undrawn region
  # is one colour, a drawn button many.
  for _ in $(seq 50); do
    ok_look && [ "$(convert "$work/ok-now.png" -format %k info:)" -ge 8 ] && break
    sleep 0.2
  done
  cp "$work/ok-now.png" "$work/ok-armed.png"
  shoot start

  click "$UP1"
  expect "up arrow of UpDown1 steps Edit1 to B" "$EDIT1" text B "$UPDOWN1" value 66
  holds "the step changes nothing in Edit3 before OK" "$EDIT3" text C

  click "$DOWN1"
  expect "down arrow of UpDown1 brings Edit1 back to A" "$EDIT1" text A "$UPDOWN1" value 65
  click "$DOWN1"
  click "$UP1"
  expect "a step down at A changes nothing: the next step up shows B" "$EDIT1" text B "$UPDOWN1" value 66
  holds "and the key stays C" "$EDIT2" text C "$UPDOWN2" value 67

  key Return
  expect "Enter presses OK: B with key C (shift 2) gives D, OK disarmed" "$EDIT3" text D "$OK" enabled no
  expect_ok_look "after OK the OK button is greyed" different "$work/ok-armed.png"

  click "$UP2"
  expect "up arrow of UpDown2 steps the key to D and the shift to 3" "$EDIT2" text D "$EDIT4" text 3 "$UPDOWN2" value 68
  holds "stepping the key leaves Edit3 at D" "$EDIT3" text D

  key Return
  click "$UP1"
  expect "(after Enter) up arrow of UpDown1 steps Edit1 to C" "$EDIT1" text C
  holds "Enter while OK is greyed computes nothing" "$EDIT3" text D "$OK" enabled no

  click "$OK_BUTTON"
  click "$DOWN1"
  expect "(after the click on OK) down arrow of UpDown1 steps Edit1 back to B" "$EDIT1" text B
  holds "a click on the greyed OK computes nothing" "$EDIT3" text D "$OK" enabled no

  key alt+w
  expect "Alt+W (Retry) arms OK again" "$OK" enabled yes
  holds "Retry leaves Edit3 alone" "$EDIT3" text D
  expect_ok_look "an armed OK looks as at start again" same "$work/ok-armed.png"

  click "$OK_BUTTON"
  expect "a click on OK: B with key D (shift 3) gives E, OK disarmed" "$EDIT3" text E "$OK" enabled no

  click "$DECRYPT_BUTTON"
  expect "Decrypt swaps the captions, and the names of the boxes with them" \
    "$DECRYPT" checked yes "$ENCRYPT" checked no "$LABEL1_D" name Ciphertext "$LABEL2_D" name Plaintext \
    "$EDIT1_D" text B "$EDIT3_D" text E
  holds "Decrypt leaves the key, the shift and OK alone" "$EDIT2" text D "$EDIT4" text 3 "$OK" enabled no
  click "$UP1"; click "$UP1"; click "$UP1"
  expect "three steps up take Edit1 from B to E" "$EDIT1_D" text E "$UPDOWN1_D" value 69
  click "$UP2"
  expect "a step up of the key gives E, shift 4" "$EDIT2" text E "$EDIT4" text 4
  key alt+w
  expect "Alt+W arms OK" "$OK" enabled yes
  click "$OK_BUTTON"
  expect "Decrypt turns E with key E (shift 4) back into A" "$EDIT3_D" text A "$OK" enabled no

  key Escape
  click "$DOWN1"
  expect "(after Esc) down arrow of UpDown1 steps Edit1 to D" "$EDIT1_D" text D
  holds "Esc changes nothing" "$EDIT3_D" text A "$OK" enabled no "$DECRYPT" checked yes
  check "Esc leaves the program running" running "$prog_pid"

  shoot before-close
  click "$CLOSE_BUTTON"
  expect_exit "Close button"
fi

# --- sessions 2 to 4: the other ways to close ------------------------------

session=alt-c
if start_app; then
  key Return
  expect "Enter presses OK (so that Alt+C comes with OK disarmed)" "$EDIT3" text C "$OK" enabled no
  key alt+c
  expect_exit "Alt+C"
fi

session=wm-close
if start_app; then
  wmctrl -i -c "$(printf '0x%x' "$win")"  # _NET_CLOSE_WINDOW to openbox
  expect_exit "close request from the window manager"
fi

session=alt-f4
if start_app; then
  key alt+F4  # openbox's binding
  expect_exit "Alt+F4"
fi

# --- nothing left behind ----------------------------------------------------

session=summary
for g in "${groups[@]}"; do end_group "$g"; done
echo "x11 session: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
