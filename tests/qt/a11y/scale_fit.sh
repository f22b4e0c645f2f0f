#!/usr/bin/env bash
# The window on a 1280 x 1024 screen: at 1x exactly where and as large as
# designed; at 2x (QT_SCALE_FACTOR=2) moved so that the whole frame, title
# bar and Close button included, lies on the screen.
#
# usage: scale_fit.sh PATH_TO_CAESAR
app=${1:?usage: scale_fit.sh PATH_TO_CAESAR}
# shellcheck source=tests/qt/a11y/x_start.sh
. "$(dirname "$0")/x_start.sh"

# placed SCALE: waits (10 s) until the frame has its final place; prints it.
placed() {
  local frame fx fy fw fh last='' now
  frame=$(frame_of "$win")
  for _ in $(seq 50); do
    read -r fx fy fw fh < <(geometry "$frame")
    now="$fx $fy $fw $fh"
    [ "$now" = "$last" ] && [ "$fw" -ge "$1" ] && break
    last=$now
    sleep 0.2
  done
  echo "$now"
}

if start_app; then
  read -r fx fy fw fh < <(placed 465)
  check "at 1x the frame is at 327,172 (got $fx,$fy)" [ "$fx,$fy" = "327,172" ]
  check "at 1x the frame is 465x403 (got ${fw}x$fh)" [ "${fw}x$fh" = "465x403" ]
  stop_app
fi

if start_app QT_SCALE_FACTOR=2; then
  read -r fx fy fw fh < <(placed 900)
  check "at 2x the frame is twice the size (got ${fw}x$fh, about 930x806)" \
    [ "$fw" -ge 920 ] && [ "$fh" -ge 790 ]
  check "at 2x the whole frame lies on the 1280x1024 screen (got $fx,$fy ${fw}x$fh)" \
    [ "$fx" -ge 0 ] && [ "$fy" -ge 0 ] && [ $((fx + fw)) -le 1280 ] && [ $((fy + fh)) -le 1024 ]
  # The Close button, at the frame's bottom right, works where it is.
  expect "the Close button shows on the screen" 'push button:Schließen' showing yes
  stop_app
fi
finish
