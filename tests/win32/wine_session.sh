#!/usr/bin/env bash
# The real 64-bit program under Wine, on an X server of its own (Xvfb) with
# a window manager (openbox), driven by real X input (xdotool): its title,
# its frame's place and size read from inside Wine, what a screen reader
# reads of its boxes and arrow pairs through oleacc from another process,
# the arrows, Enter, OK, Alt+W, and plain letters that press nothing (a "c"
# on OK and on Wiederholen, a "w" with OK greyed); then four starts ended by
# the Close button, Alt+C, the window manager's close request and Alt+F4,
# each with exit code 0; and the show states of "start /max" and
# "start /min". Every step waits for a condition with a timeout.
#
# usage: xsession.py run --wine-from PREFIX -- wine_session.sh CAESAR_EXE WINDOW_PROBE_EXE
#   (tests/support/xsession.py: the X server, openbox and a Wine prefix of
#   this test's own)
set -u -o pipefail
exe=${1:?usage: wine_session.sh CAESAR_EXE WINDOW_PROBE_EXE}
probe=${2:?}
# shellcheck source=tests/win32/session_lib.sh
. "$(dirname "$0")/session_lib.sh" wine-session
probe() { "$WINE" "$probe" "$TITLE" 2>/dev/null | tr -d '\r'; }
# shows LINE: the probe's report holds LINE (a control's class, place,
# enabled flag and text, or the frame's line).
shows() { probe | grep -xF "$1" >/dev/null; }
# reads LINE: what an MSAA client (a screen reader, through oleacc) reads of
# the controls holds LINE ("CLASS LEFT TOP ROLE NAME = VALUE").
accessible() { "$WINE" "$probe" --accessible "$TITLE" 2>/dev/null | tr -d '\r'; }
reads() { accessible | grep -xF "$1" >/dev/null; }
has_window() { [ -n "$(window_id)" ]; }
# The window as Windows sees it: there, even when minimised (unmapped in X).
# shellcheck disable=SC2317  # called through wait_for
has_win32_window() { probe | sed -n 1p | grep ' ' >/dev/null; }

# start [START_OPTION]: starts the program (through "start /wait" with an
# option), waits for its window; the exit code lands in $tmp/exit.
start_program() {
  rm -f "$tmp/exit"
  if [ $# -gt 0 ]; then
    ( "$WINE" start /wait "$1" /unix "$exe" >"$tmp/out" 2>&1; echo $? >"$tmp/exit" ) &
  else
    ( "$WINE" "$exe" >"$tmp/out" 2>&1; echo $? >"$tmp/exit" ) &
  fi
  program=$!
  wait_for 30 has_win32_window || { fail "no window appeared ($*)"; return 1; }
  [ "${1:-}" = /min ] || wait_for 30 has_window || { fail "the window was never mapped ($*)"; return 1; }
  # Mapped is not yet managed: a close request or a key for the window
  # before the window manager lists it goes nowhere (seen on a busy machine).
  wait_for 30 managed || { fail "the window manager never took the window ($*)"; return 1; }
}
# ended HOW: the program has ended, with exit code 0 and no output.
ended() {
  if ! wait_for 20 test -s "$tmp/exit"; then
    fail "$1: the program did not end"
    kill "$program" 2>/dev/null
    return
  fi
  local code
  code=$(cat "$tmp/exit")
  # Wine's X11 driver may report an X error of its own when the window
  # manager destroys a maximised frame first (Xlib's report: a first line and
  # indented detail lines). That is Wine's, not the program's: left out.
  awk '/^X Error of failed request/ {x = 1; next} x && /^  / {next} {x = 0; print}' "$tmp/out" >"$tmp/out.program"
  if [ "$code" = 0 ] && [ ! -s "$tmp/out.program" ]; then ok "$1 ends the program with exit code 0"; else
    fail "$1: exit code $code, output: $(head -c 300 "$tmp/out.program")"
  fi
}
# click X Y: a real click at the window's client point X, Y.
click() {
  local wid origin x y
  wid=$(window_id)
  origin=$(xwininfo -id "$wid" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} END{print x, y}')
  read -r x y <<<"$origin"
  xdotool mousemove $((x + $1)) $((y + $2)) click 1
}
key() { xdotool windowactivate --sync "$(window_id)" key "$@" 2>/dev/null || xdotool key "$@"; }

# Client points of the controls: Panel1 (8, 8) holds GroupBox1 (16, 40)
# and GroupBox3 (16, 184), whose children's places are in their own.
readonly UP1_X=$((8 + 16 + 104 + 8)) UP1_Y=$((8 + 40 + 16 + 6))
readonly CLOSE_X=$((8 + 16 + 224 + 72)) CLOSE_Y=$((8 + 184 + 96 + 12))

echo "== one session"
if start_program; then
  if wait_for 10 shows "327 172 465 403 normal"; then ok "frame at 327, 172, 465 x 403, as designed"; else
    fail "frame: $(probe | head -1)"
  fi
  name=$(xdotool getwindowname "$(window_id)")
  if [ "$name" = "$TITLE" ]; then ok "title $TITLE"; else fail "title '$name'"; fi
  { wait_for 10 shows "Edit 80 16 0 A" && wait_for 10 shows "Button 224 32 1 OK"; } || fail "start values: $(probe)"
  # The arrow pairs' names, as another process (a screen reader) reads them.
  if wait_for 10 shows "msctls_updown32 104 16 1 Plaintext" && wait_for 10 shows "msctls_updown32 104 72 1 Key"; then
    ok "the arrow pairs are named Plaintext and Key"
  else
    fail "arrow names: $(probe | grep updown)"
  fi

  # As a screen reader reads them, from another process: the four boxes
  # (role 42, text) by their captions, with their text; the arrow pairs
  # (role 52, spin buttons) like their boxes, with the letter as value.
  if wait_for 10 reads "Edit 80 16 42 Plaintext = A" && reads "Edit 80 71 42 Key = C" &&
    reads "Edit 176 71 42 A verschoben um: = 2" && reads "Edit 56 71 42 Ciphertext = C" &&
    reads "msctls_updown32 104 16 52 Plaintext = A" && reads "msctls_updown32 104 72 52 Key = C"; then
    ok "through oleacc: the boxes Plaintext, Key, A verschoben um: and Ciphertext, the arrow pairs with their letters"
  else
    fail "through oleacc: $(accessible | grep -E '^(Edit|msctls)')"
  fi

  click $UP1_X $UP1_Y
  if wait_for 10 shows "Edit 80 16 0 B"; then ok "a click on the up arrow steps the letter to B"; else fail "up arrow: $(probe | grep '^Edit 80 16')"; fi
  key Up
  if wait_for 10 shows "Edit 80 16 0 C"; then ok "Up steps the focused arrows to C"; else fail "Up key: $(probe | grep '^Edit 80 16')"; fi
  if wait_for 10 reads "msctls_updown32 104 16 52 Plaintext = C"; then ok "through oleacc: the arrow pair's value is now C"; else
    fail "arrow value: $(accessible | grep '^msctls_updown32 104 16')"
  fi
  key Return
  if wait_for 10 shows "Edit 56 71 0 E" && wait_for 10 shows "Button 224 32 0 OK"; then
    ok "Enter presses OK: C by key C gives E, OK disabled"
  else
    fail "Enter: $(probe | grep -E '^Edit 56 71|OK$')"
  fi
  key alt+w
  if wait_for 10 shows "Button 224 32 1 OK"; then ok "Alt+W arms OK again"; else fail "Alt+W: $(probe | grep 'OK$')"; fi
  # A plain letter is no mnemonic: "c" with the focus on OK (three Tabs on
  # from the first arrows) neither closes the window nor presses anything;
  # the Enter behind it, which greys OK, shows that it has been handled.
  key Tab Tab Tab c Return
  if wait_for 10 shows "Button 224 32 0 OK" && [ ! -s "$tmp/exit" ] && has_window; then
    ok "a plain c on OK leaves the program running"
  else
    fail "plain c on OK: $(probe | grep 'OK$'), exit code $(cat "$tmp/exit" 2>/dev/null)"
  fi
  # Nor does a plain "w" re-arm a greyed OK; the click behind it steps the
  # letter to D.
  key w
  click $UP1_X $UP1_Y
  if wait_for 10 shows "Edit 80 16 0 D" && shows "Button 224 32 0 OK"; then ok "a plain w leaves OK greyed"; else
    fail "plain w: $(probe | grep -E '^Edit 80 16|OK$')"
  fi
  # Nor does a plain "c" with the focus on Wiederholen (Tab goes on there
  # from the greyed OK) close the window; the click behind it steps to E.
  key Tab c
  click $UP1_X $UP1_Y
  if wait_for 10 shows "Edit 80 16 0 E" && shows "Button 224 32 0 OK" && [ ! -s "$tmp/exit" ] && has_window; then
    ok "a plain c on Wiederholen leaves the program running and OK greyed"
  else
    fail "plain c on Wiederholen: $(probe | grep -E '^Edit 80 16|OK$'), exit code $(cat "$tmp/exit" 2>/dev/null)"
  fi
  click $CLOSE_X $CLOSE_Y
  ended "the Close button"
fi

echo "== closing"
if start_program; then key alt+c; ended "Alt+C"; fi
if start_program; then wmctrl -c "$TITLE"; ended "the window manager's close request"; fi
if start_program; then key alt+F4; ended "Alt+F4"; fi

echo "== show states"
for state in max min; do
  expected=$([ $state = max ] && echo maximized || echo minimized)
  if start_program "/$state"; then
    if wait_for 10 sh -c "'$WINE' '$probe' '$TITLE' 2>/dev/null | head -1 | grep -q ' $expected'"; then
      ok "start /$state opens the window $expected"
    else
      fail "start /$state: $(probe | head -1)"
    fi
    wmctrl -c "$TITLE"
    ended "closing after start /$state"
  fi
done

[ "$failed" -eq 0 ] && echo "wine session: all passed" || echo "wine session: FAILED"
exit "$failed"
