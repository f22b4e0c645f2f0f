#!/usr/bin/env bash
# Drives the real program on its own X server under a real window manager:
# finds its window, checks the title and where the frame sits, clicks and
# types with X input, and judges each step by what is on the screen. Then it
# starts the program three more times to close it in each of the other ways.
#
# usage: session.sh PATH_TO_CAESAR
# Screenshots of a failed run are copied to $X11_SESSION_KEEP when it is set.
set -u -o pipefail

app=${1:?usage: session.sh PATH_TO_CAESAR}
[ -x "$app" ] || { echo "FAIL: $app is not an executable"; exit 1; }

for tool in Xvfb openbox xdotool wmctrl xwininfo xprop import convert compare; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (bash tools/setup.sh installs it)"; exit 1; }
done

# What the window must look like, from its form.
readonly TITLE='CÄSAR-Chiffrierung'
readonly FRAME_X=327 FRAME_Y=172 FRAME_W=465 FRAME_H=403

# Control regions in client coordinates. The letter boxes are cut to their
# inside: an up-down overlaps the right edge of its box, and its hover and
# pressed looks must not count as a change of the letter.
declare -A REGION=(
  [Edit1]=21x22+106+66
  [Edit2]=21x22+106+121
  [Edit4]=21x22+202+121
  [Edit3]=21x22+346+121
  [OK]=145x25+248+224
  [Label1]=40x13+48+72
)
# Click points in client coordinates: the middle of each arrow half.
readonly UP1="136 70" DOWN1="136 83" UP2="136 126"
readonly OK_BUTTON="320 236" CLOSE_BUTTON="320 300" DECRYPT="80 288"

work=$(mktemp -d "${TMPDIR:-/tmp}/caesar-x11.XXXXXX")
[ -n "${X11_SESSION_KEEP:-}" ] && rm -f "$X11_SESSION_KEEP"/*.png  # from an earlier run
xvfb_pid='' wm_pid='' app_pid=''
passed=0 failed=0 session=''

stop() {
  local pid=$1
  [ -n "$pid" ] || return 0
  kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  return 0
}

cleanup() {
  stop "$app_pid"
  stop "$wm_pid"
  stop "$xvfb_pid"
  if [ "$failed" -ne 0 ] && [ -n "${X11_SESSION_KEEP:-}" ]; then
    mkdir -p "$X11_SESSION_KEEP" && cp "$work"/[0-9]*.png "$X11_SESSION_KEEP"/ 2>/dev/null &&
      echo "screenshots kept in $X11_SESSION_KEEP"
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

pass() { passed=$((passed + 1)); echo "ok:   [$session] $*"; }
fail() { failed=$((failed + 1)); echo "FAIL: [$session] $*"; }
check() { # check MESSAGE COMMAND...
  local message=$1; shift
  if "$@"; then pass "$message"; else fail "$message"; fi
}

# --- X server and window manager -------------------------------------------

session=setup
# A display number of its own, away from the low ones other servers take;
# the server must answer once it says it is ready, or another number is
# tried. -noreset: by default the server resets when its last client leaves,
# and refuses the next one for a moment.
start_x() {
  local n=$1
  : >"$work/display"
  Xvfb ":$n" -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ -s "$work/display" ] && xprop -display ":$n" -root >/dev/null 2>&1; then
    return 0
  fi
  stop "$xvfb_pid"; xvfb_pid=''
  return 1
}
started=''
for _ in 1 2 3 4 5; do
  n=$((100 + RANDOM % 900))
  [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
  start_x "$n" && { started=$n; break; }
done
[ -n "$started" ] || { fail "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=:$started
echo "X server on $DISPLAY"

# An empty private config so that openbox runs with Debian's defaults
# (click to focus, new windows focused, Alt+F4 closes).
mkdir -p "$work/config" "$work/cache"
XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm_pid=$!
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
  { fail "openbox did not start"; cat "$work/openbox.log"
    kill -0 "$xvfb_pid" 2>/dev/null || echo "(Xvfb has ended)"; cat "$work/xvfb.log"; exit 1; }

# --- helpers ----------------------------------------------------------------

shots=0
# shoot NAME: a screenshot of the whole screen once it has stopped changing
# (Qt repaints after the event that changed a control, not during it).
shoot() {
  local name=$1 prev="$work/settle-a.png" next="$work/settle-b.png"
  if [ -z "$ended" ] && ! running "$app_pid"; then
    ended=1
    fail "the program ended while it was being driven (the checks after this judge an empty screen)"
    show_stderr
  fi
  xdotool mousemove 2 2  # no hover look on any control
  sleep 0.2
  import -window root "$prev"
  for _ in $(seq 20); do
    sleep 0.15
    import -window root "$next"
    compare -metric AE "$prev" "$next" null: 2>/dev/null && break
    mv "$next" "$prev"
  done
  [ -e "$next" ] || next=$prev  # never settled: judge by the last one
  shots=$((shots + 1))
  last_shot="$work/$(printf %02d "$shots")-$name.png"
  mv "$next" "$last_shot"
}

# crop SHOT REGION OUT: cut a control region (client coordinates) from a shot.
crop() {
  local size=${REGION[$2]%%+*} off=${REGION[$2]#*+}
  local x=$((cx + ${off%+*})) y=$((cy + ${off#*+}))
  convert "$1" -crop "${size}+${x}+${y}" +repage "$3"
}

# pixels SHOT_A REGION_A SHOT_B REGION_B: how many pixels differ; empty on error.
pixels() {
  crop "$1" "$2" "$work/a.png" && crop "$3" "$4" "$work/b.png" || return 0
  local out rc
  out=$(compare -metric AE "$work/a.png" "$work/b.png" null: 2>&1); rc=$?
  [ "$rc" -le 1 ] && echo "$out"
}

expect_same() { # MESSAGE SHOT_A REGION_A SHOT_B REGION_B
  local n; n=$(pixels "$2" "$3" "$4" "$5")
  if [ "$n" = 0 ]; then pass "$1"; else fail "$1 ($3 vs $5: ${n:-compare failed} pixels differ)"; fi
}

expect_different() { # MESSAGE SHOT_A REGION_A SHOT_B REGION_B
  local n; n=$(pixels "$2" "$3" "$4" "$5")
  if [ -n "$n" ] && [ "$n" != 0 ]; then pass "$1 ($n pixels differ)"; else fail "$1 ($3 vs $5: ${n:-compare failed} pixels differ, expected a change)"; fi
}

click() { # X Y in client coordinates
  xdotool mousemove $((cx + $1)) $((cy + $2)) click 1
  sleep 0.45  # past the double-click interval, so two clicks stay two clicks
}

key() { xdotool key "$1"; sleep 0.2; }

state_of() { sed 's/^.*) //' "/proc/$1/stat" 2>/dev/null | cut -d' ' -f1; }
running() { local s; s=$(state_of "$1"); [ -n "$s" ] && [ "$s" != Z ]; }

# start_app: runs the program and finds its window; sets win, cx, cy.
start_app() {
  : >"$work/$session.out"; : >"$work/$session.err"
  "$app" >"$work/$session.out" 2>"$work/$session.err" &
  app_pid=$! ended=''
  win=''
  for _ in $(seq 150); do  # the sanitizer build starts slowly
    win=$(xdotool search --onlyvisible --class '^caesar$' 2>/dev/null | head -n1)
    [ -n "$win" ] && xprop -id "$win" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '=' && break
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.2
  done
  if [ -z "$win" ]; then
    fail "no visible window of class caesar appeared"
    stop "$app_pid"; app_pid=''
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
  local fx fy fw fh
  read -r fx fy fw fh < <(geometry "$frame")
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
}

geometry() { # WINDOW -> absolute x y, width height
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF} END {print x, y, w, h}'
}

show_stderr() {
  if [ -s "$work/$session.err" ]; then
    echo "----- stderr of the program ($session) -----"
    cat "$work/$session.err"
    echo "----- end of stderr -----"
  fi
}

# expect_exit HOW: the program ends within a few seconds, with exit code 0,
# having written nothing.
expect_exit() {
  local how=$1 rc
  for _ in $(seq 100); do
    running "$app_pid" || break
    sleep 0.1
  done
  if running "$app_pid"; then
    fail "$how: the program still runs 10 s later"
    stop "$app_pid"; app_pid=''
    show_stderr
    return
  fi
  wait "$app_pid"; rc=$?; app_pid=''
  check "$how: the program ended with exit code 0 (got $rc)" [ "$rc" -eq 0 ]
  check "$how: the window is gone" [ -z "$(xdotool search --class '^caesar$' 2>/dev/null)" ]

  if grep -qE 'ERROR: AddressSanitizer|LeakSanitizer|runtime error:' "$work/$session.err"; then
    fail "a sanitizer reported an error"
  else
    check "nothing written to stderr" [ ! -s "$work/$session.err" ]
  fi
  check "nothing written to stdout" [ ! -s "$work/$session.out" ]
  [ -s "$work/$session.err" ] && [ -z "$ended" ] && show_stderr
  [ -s "$work/$session.out" ] && { echo "----- stdout -----"; cat "$work/$session.out"; }
  return 0
}

# --- session 1: the controls, then the Close button -------------------------

session=controls
if start_app; then
  shoot start; start=$last_shot
  # The boxes draw letters alike, so one box's look can name another's letter.
  expect_different "at start Edit1 (A) and Edit2 (C) show different letters" "$start" Edit1 "$start" Edit2
  expect_same "at start Edit3 shows the letter of Edit2 (C)" "$start" Edit3 "$start" Edit2

  click $UP1; shoot up
  expect_different "up arrow of UpDown1 changes Edit1" "$start" Edit1 "$last_shot" Edit1
  expect_same "up arrow of UpDown1 changes nothing in Edit3 before OK" "$start" Edit3 "$last_shot" Edit3

  click $DOWN1; shoot down
  expect_same "down arrow of UpDown1 brings Edit1 back to A" "$start" Edit1 "$last_shot" Edit1

  click $UP1; click $UP1; shoot up-up
  expect_same "two up clicks step Edit1 from A to C, the letter of Edit2" "$last_shot" Edit1 "$start" Edit2
  click $DOWN1  # back to B

  key Return; shoot enter; enter=$last_shot
  expect_different "Enter presses OK: Edit3 shows a new letter" "$start" Edit3 "$enter" Edit3
  expect_different "after OK the OK button is greyed" "$start" OK "$enter" OK

  click $UP2; shoot key-d; key_d=$last_shot
  expect_same "OK put D (B shifted by 2) in Edit3: it looks like Edit2 showing D" "$enter" Edit3 "$key_d" Edit2
  expect_different "up arrow of UpDown2 changes the shift in Edit4" "$start" Edit4 "$key_d" Edit4

  key Return; shoot enter-again
  expect_same "Enter while OK is greyed computes nothing" "$enter" Edit3 "$last_shot" Edit3
  expect_same "OK stays greyed until Retry" "$enter" OK "$last_shot" OK

  key alt+w; shoot retry
  expect_same "Alt+W (Retry) enables OK again: it looks as at start" "$start" OK "$last_shot" OK
  expect_same "Retry leaves Edit3 alone" "$enter" Edit3 "$last_shot" Edit3

  click $OK_BUTTON; shoot click-ok; click_ok=$last_shot
  expect_different "a click on OK computes a new letter (B shifted by 3)" "$enter" Edit3 "$click_ok" Edit3
  expect_different "after a click on OK the OK button is greyed" "$start" OK "$click_ok" OK

  click $UP2; shoot key-e
  expect_same "that letter is E: it looks like Edit2 showing E" "$click_ok" Edit3 "$last_shot" Edit2

  click $DECRYPT; shoot decrypt
  expect_different "Decrypt renames the input side (Label1)" "$start" Label1 "$last_shot" Label1
  click $UP1; click $UP1; click $UP1  # B to E
  key alt+w; click $OK_BUTTON; shoot decrypt-ok
  expect_same "Decrypt turns E with key E (shift 4) back into A, the look of Edit1 at start" \
    "$last_shot" Edit3 "$start" Edit1

  click $CLOSE_BUTTON
  expect_exit "Close button"
fi

# --- sessions 2 to 4: the other ways to close ------------------------------

session=alt-c
if start_app; then
  shoot start
  key alt+c
  expect_exit "Alt+C"
fi

session=wm-close
if start_app; then
  shoot start
  wmctrl -i -c "$(printf '0x%x' "$win")"  # _NET_CLOSE_WINDOW to openbox
  expect_exit "close request from the window manager"
fi

session=alt-f4
if start_app; then
  shoot start
  key alt+F4  # openbox's binding
  expect_exit "Alt+F4"
fi

session=summary
echo "x11 session: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
