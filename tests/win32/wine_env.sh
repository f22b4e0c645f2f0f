#!/usr/bin/env bash
# One Wine set-up per test run: a fresh prefix of its own, its own
# wineserver, and an X server (Xvfb) with a window manager (openbox) for
# the windows. The tests share it; only what this script started is ended,
# each by its own process id.
#
#   wine_env.sh start DIR       makes DIR afresh and starts everything
#   wine_env.sh stop DIR        ends what start started
#   wine_env.sh run DIR EXE...  runs a Windows program in it
set -euo pipefail
readonly WINE=${CAESAR_WINE64:-/usr/lib/wine/wine64}
readonly WINESERVER=${CAESAR_WINESERVER64:-/usr/lib/wine/wineserver64}

action=${1:?usage: wine_env.sh start|stop|run DIR ...}
dir=${2:?usage: wine_env.sh start|stop|run DIR ...}
shift 2

die() {
  echo "wine_env.sh: $*" >&2
  exit 1
}

# Whether process PID still runs (a zombie has ended, though its parent,
# gone, never collected it).
running() {
  local state
  state=$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null) || return 1
  [ -n "$state" ] && [ "$state" != Z ] && [ "$state" != X ]
}

# Ends the process whose id is in FILE.
end_process() {
  local file=$1 pid
  [ -f "$file" ] || return 0
  pid=$(cat "$file")
  rm -f "$file"
  running "$pid" || return 0
  kill "$pid" 2>/dev/null || true
  for _ in $(seq 50); do
    running "$pid" || return 0
    sleep 0.1
  done
  kill -9 "$pid" 2>/dev/null || true
}

environment() {
  [ -f "$dir/env" ] || die "no Wine set-up in $dir (start it first)"
  # shellcheck disable=SC1091
  source "$dir/env"
}

case $action in
  start)
    [ -x "$WINE" ] || die "no $WINE: install wine64"
    # Leftovers of an earlier run in the same folder are ours to end.
    bash "$0" stop "$dir" || true
    rm -rf "$dir"
    mkdir -p "$dir/prefix"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$dir/display" </dev/null >"$dir/xvfb.log" 2>&1 &
    echo $! >"$dir/xvfb.pid"
    for _ in $(seq 100); do
      [ -s "$dir/display" ] && break
      sleep 0.1
    done
    [ -s "$dir/display" ] || die "Xvfb did not start: $(cat "$dir/xvfb.log")"
    display=:$(tr -d '\n' <"$dir/display")
    DISPLAY=$display openbox </dev/null >"$dir/openbox.log" 2>&1 &
    echo $! >"$dir/openbox.pid"
    cat >"$dir/env" <<ENV
export DISPLAY=$display
export WINEPREFIX=$dir/prefix
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
ENV
    environment
    # Persistent, so that it outlives each test program until stop ends it.
    "$WINESERVER" -f -p </dev/null >"$dir/wineserver.log" 2>&1 &
    echo $! >"$dir/wineserver.pid"
    started=$(date +%s%N)
    "$WINE" wineboot -i </dev/null >"$dir/wineboot.log" 2>&1 || die "wineboot failed: $(cat "$dir/wineboot.log")"
    echo "Wine prefix $WINEPREFIX ready in $((($(date +%s%N) - started) / 1000000)) ms, X server $DISPLAY"
    ;;
  stop)
    # The wineserver first, so that nothing new starts in the prefix; then
    # the prefix's own processes (services, the desktop, what a test left),
    # which would outlive it.
    end_process "$dir/wineserver.pid"
    for _ in 1 2 3; do
      leftovers=()
      for proc in /proc/[0-9]*; do
        pid=${proc#/proc/}
        [ "$pid" = $$ ] && continue
        { tr '\0' '\n' <"$proc/environ"; } 2>/dev/null | grep -qxF "WINEPREFIX=$dir/prefix" && leftovers+=("$pid")
      done
      [ ${#leftovers[@]} -eq 0 ] && break
      kill "${leftovers[@]}" 2>/dev/null || true
      for _ in $(seq 50); do
        alive=()
        for pid in "${leftovers[@]}"; do running "$pid" && alive+=("$pid"); done
        [ ${#alive[@]} -eq 0 ] && break
        sleep 0.1
      done
      for pid in "${leftovers[@]}"; do running "$pid" && kill -9 "$pid" 2>/dev/null; done
    done
    end_process "$dir/openbox.pid"
    end_process "$dir/xvfb.pid"
    ;;
  run)
    environment
    exec "$WINE" "$@"
    ;;
  *)
    die "unknown action $action"
    ;;
esac
