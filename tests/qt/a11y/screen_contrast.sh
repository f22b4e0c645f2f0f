#!/usr/bin/env bash
# What the screen shows, read from screenshots: the greyed result box's
# letter reaches 4.5:1 against the box, and the keyboard focus on an arrow
# pair shows as a ring of at least 3:1 against what is around it, there
# while the pair has the focus and gone when it has not.
#
# usage: screen_contrast.sh PATH_TO_CAESAR
app=${1:?usage: screen_contrast.sh PATH_TO_CAESAR}
# shellcheck source=tests/qt/a11y/x_start.sh
. "$(dirname "$0")/x_start.sh"
readonly measure=$here/contrast.py

# In client coordinates, from the layout: the inside of Edit3 and of Edit1
# (their frames left out); beside each arrow pair's right edge a band two
# pixels wide where a ring would be, and a band of plain face further out.
readonly EDIT3_INSIDE=19x20+347+122 EDIT1_INSIDE=19x20+107+67
readonly RING1=2x17+145+68 FACE1=2x17+150+68
readonly RING2=2x17+145+124 FACE2=2x17+150+124

shot() { import -window root "$work/screen.png" 2>/dev/null; }
at() { # AREA in client coordinates -> on the screen
  local size=${1%%+*} off=${1#*+}
  echo "${size}+$((cx + ${off%+*}))+$((cy + ${off#*+}))"
}
ring() { # RING FACE -> contrast between the two bands now
  /usr/bin/python3 "$measure" band "$work/screen.png" "$(at "$1")" "$(at "$2")" | cut -d' ' -f1
}
# await_ring RING FACE present|absent: waits (10 s) until the ring is
# there (>= 3:1) or gone (< 1.5:1, plain face); prints the last contrast.
await_ring() {
  local r=''
  for _ in $(seq 50); do
    shot && r=$(ring "$1" "$2")
    if [ "$3" = present ]; then awk -v r="$r" 'BEGIN {exit !(r >= 3)}' && break
    else awk -v r="$r" 'BEGIN {exit !(r < 1.5)}' && break; fi
    sleep 0.2
  done
  echo "$r"
}

# shellcheck disable=SC2119  # no environment of its own for the program
start_app || { finish; exit 1; }
xdotool mousemove 2 2  # no hover look anywhere
expect "at start the first arrow pair has the keyboard focus" 'spin button:Plaintext' focused yes

r=$(await_ring "$RING1" "$FACE1" present)
check "a ring shows around the focused first pair ($r:1 against the face, at least 3:1)" \
  awk -v r="$r" 'BEGIN {exit !(r >= 3)}'
r=$(ring "$RING2" "$FACE2")
check "and none around the second pair ($r:1)" awk -v r="$r" 'BEGIN {exit !(r < 1.5)}'

for box in "Edit3 $EDIT3_INSIDE" "Edit1 $EDIT1_INSIDE"; do
  read -r ratio ink face < <(/usr/bin/python3 "$measure" ink "$work/screen.png" "$(at "${box#* }")")
  check "the greyed ${box% *} shows its letter in $ink on $face: $ratio:1, at least 4.5:1" \
    awk -v r="$ratio" 'BEGIN {exit !(r >= 4.5)}'
  check "and it still looks greyed (not black)" [ "$ink" != "#000000" ]
done

xdotool key Tab
expect "Tab takes the focus to the second pair" 'spin button:Key' focused yes
r=$(await_ring "$RING2" "$FACE2" present)
check "the ring moves to the second pair ($r:1)" awk -v r="$r" 'BEGIN {exit !(r >= 3)}'
r=$(ring "$RING1" "$FACE1")
check "and is gone from the first ($r:1)" awk -v r="$r" 'BEGIN {exit !(r < 1.5)}'

stop_app
finish
