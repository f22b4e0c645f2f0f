#!/usr/bin/env bash
# The real 64-bit program under Wine at 144 DPI (150 %), on an X server of
# its own with a window manager, as a user at that scale sees and uses it:
# the screen at that DPI, the window's client area on the X server and in
# Win32 1.5 times the designed one, its place and its controls' places
# scaled from the layout's designed numbers, a real click on the scaled up
# arrow stepping the letter, and the scaled Close button ending the program
# with exit code 0.
#
# usage: xsession.py run --wine-from PREFIX -- at_dpi.sh 144 dpi_session.sh CAESAR_EXE WINDOW_PROBE_EXE
set -u -o pipefail
exe=${1:?usage: dpi_session.sh CAESAR_EXE WINDOW_PROBE_EXE}
probe=${2:?}
readonly DPI=144
# shellcheck source=tests/win32/session_lib.sh
. "$(dirname "$0")/session_lib.sh" dpi-session
probe() { "$WINE" "$probe" "$@" "$TITLE" 2>/dev/null | tr -d '\r'; }
shows() { probe | grep -xF "$1" >/dev/null; }
# A designed length at 144 DPI, rounded half away from zero.
at() { echo $((($1 * DPI + ($1 < 0 ? -48 : 48)) / 96)); }
# near SHOWN DESIGNED: SHOWN is DESIGNED at 144 DPI, give or take a pixel.
near() {
  local want=$(($2 * DPI))
  local diff=$(($1 * 96 - want))
  [ "${diff#-}" -le 96 ]
}

( "$WINE" "$exe" >"$tmp/out" 2>&1; echo $? >"$tmp/exit" ) &
wait_for 30 managed || { echo "FAIL: the window never appeared"; exit 1; }

# The DPI, the client area and the frame at 96 DPI, as Win32 has them.
read -r dpi client_width client_height frame_width frame_height < <(probe --dpi)
if [ "${dpi:-}" = $DPI ]; then ok "the screen is at $DPI DPI"; else fail "the screen is at ${dpi:-no} DPI"; fi
# The designed outer size less a frame of 96 DPI is the designed client area.
designed_width=$((465 - ${frame_width:-0})) designed_height=$((403 - ${frame_height:-0}))
if near "${client_width:-0}" $designed_width && near "${client_height:-0}" $designed_height; then
  ok "its client area is ${client_width}x${client_height}: 1.5 times the designed ${designed_width}x${designed_height}"
else
  fail "its client area is ${client_width:-?}x${client_height:-?}, not 1.5 times ${designed_width}x${designed_height}"
fi
# What the X server shows of it: the same client area.
read -r x_width x_height < <(xwininfo -id "$(window_id)" | awk '/^  Width:/{w=$2} /^  Height:/{h=$2} END{print w, h}')
if [ "${x_width:-}" = "${client_width:-}" ] && [ "${x_height:-}" = "${client_height:-}" ]; then
  ok "the X server shows the window ${x_width}x${x_height}"
else
  fail "the X server shows the window ${x_width:-?}x${x_height:-?}, Win32 says ${client_width:-?}x${client_height:-?}"
fi
read -r left top _ < <(probe | head -1)
if near "${left:-0}" 327 && near "${top:-0}" 172; then ok "the frame is at $left, $top: the designed place scaled"; else
  fail "the frame is at ${left:-?}, ${top:-?}"
fi

# Controls by class, scaled place, enabled flag and text (Edit1 in
# GroupBox1, UpDown1 beside it, the three buttons in GroupBox3).
for line in "Edit $(at 80) $(at 16) 0 A" "msctls_updown32 $(at 104) $(at 16) 1 Plaintext" \
  "msctls_updown32 $(at 104) $(at 72) 1 Key" "Edit $(at 56) $(at 71) 0 C" "Button $(at 224) $(at 32) 1 OK" \
  "Button $(at 224) $(at 64) 1 &Wiederholen" "Button $(at 224) $(at 96) 1 S&chließen"; do
  if shows "$line"; then ok "shows $line"; else fail "no '$line' in: $(probe | grep -F "${line%% *}" | tr '\n' ';')"; fi
done

# Real clicks at the scaled places: the up arrow of UpDown1, then Close.
click() {
  local x y
  read -r x y < <(xwininfo -id "$(window_id)" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} END{print x, y}')
  xdotool mousemove $((x + $1)) $((y + $2)) click 1
}
click "$(at $((8 + 16 + 104 + 8)))" "$(at $((8 + 40 + 16 + 6)))"
if wait_for 10 shows "Edit $(at 80) $(at 16) 0 B"; then ok "a click on the scaled up arrow steps the letter to B"; else
  fail "up arrow: $(probe | grep "^Edit $(at 80) ")"
fi
click "$(at $((8 + 16 + 224 + 72)))" "$(at $((8 + 184 + 96 + 12)))"
if wait_for 20 test -s "$tmp/exit" && [ "$(cat "$tmp/exit")" = 0 ]; then
  ok "the scaled Close button ends the program with exit code 0"
else
  fail "Close: exit code $(cat "$tmp/exit" 2>/dev/null), output: $(head -c 300 "$tmp/out")"
fi

[ "$failed" -eq 0 ] && echo "dpi session: all passed" || echo "dpi session: FAILED"
exit "$failed"
