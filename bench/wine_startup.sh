#!/usr/bin/env bash
# Start-up benchmark under Wine: the 64-bit program against a bare Win32
# window of the same title, place and size (wine_bare_window.cpp), started
# in turn (the order rotating from round to round, so that drift hits all
# alike) in one shared Wine prefix on a private Xvfb with openbox. Each run
# is timed from the launch to its window being shown (mapped on the X
# server, as the server tells map_probe.c), then closed through the window
# manager. Prints, for each program, the median time, its ratio to the bare
# window's median and the median of the rounds' own ratios, and the work it
# did up to its window shown. A benchmark, not a test: it exits 0 whether
# the program is fast or not, and non-zero only when it could not measure.
#
#   bench/wine_startup.sh [-n ROUNDS] [-b BUILD_DIR] [-p PROGRAM.exe] [-l] [-v]
#
# ROUNDS defaults to 10 (at least 10); BUILD_DIR to build-win-x86_64, made
# by tools/windows.sh; -p times another program in the program's place (an
# older build, or a yardstick); -l times, in the same rounds, the steps from
# the bare window to the program: the bare window with the program's
# manifest, then with the common controls initialised as well, then the
# cipher window's controls written by hand (wine_plain_controls.cpp), then
# the program (wine_yardsticks.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
readonly TITLE="CÄSAR-Chiffrierung"
readonly WINE=${CAESAR_WINE64:-/usr/lib/wine/wine64}

rounds=10 build=build-win-x86_64 verbose=0 program="" ladder=0
while getopts "n:b:p:lv" option; do
  case $option in
    n) rounds=$OPTARG ;;
    b) build=$OPTARG ;;
    p) program=$(realpath "$OPTARG") ;;
    l) ladder=1 ;;
    v) verbose=1 ;;
    *) sed -n '14,23p' "$0" >&2; exit 2 ;;
  esac
done
[ "$rounds" -ge 10 ] || rounds=10
die() { echo "wine_startup.sh: $*" >&2; exit 1; }

program=${program:-$PWD/$build/app/caesar.exe}
[ -f "$program" ] || die "no $program: run bash tools/windows.sh first"
out=$PWD/$build/bench
mkdir -p "$out"
# shellcheck source=bench/wine_yardsticks.sh
. bench/wine_yardsticks.sh
# The programs timed, each as LABEL=EXE, the bare window first.
runs=("bare window=$(yardstick_bare "$out")")
if [ "$ladder" -eq 1 ]; then
  manifest=$PWD/$build/vcl/win32/program.manifest
  runs+=("with the program's manifest=$(yardstick_bare "$out" manifest "$manifest")"
    "and common controls initialised=$(yardstick_bare "$out" controls "$manifest")"
    "the controls by hand=$(yardstick_plain "$out")")
fi
runs+=("program=$program")
probe=$PWD/$build/bench/map_probe
if [ ! -x "$probe" ] || [ bench/map_probe.c -nt "$probe" ]; then
  flags=$(pkg-config --cflags --libs xcb) || die "the probe needs libxcb1-dev"
  # shellcheck disable=SC2086  # pkg-config's words
  cc -std=c11 -O2 -Wall -Wextra bench/map_probe.c -o "$probe" $flags
fi

# A fresh prefix, and this script again on a copy of it with an X server,
# openbox and a wineserver of its own (tests/support/xsession.py), all
# ended when it ends.
if [ -z "${CAESAR_WINE_BENCH_SESSION:-}" ]; then
  prefix=$PWD/$build/bench-wine/prefix
  /usr/bin/python3 tests/support/xsession.py wine-prefix "$prefix" >/dev/null || die "no Wine prefix"
  exec env CAESAR_WINE_BENCH_SESSION=1 /usr/bin/python3 tests/support/xsession.py run --screen 1280x1024 \
    --wine-from "$prefix" -- bash "$PWD/bench/wine_startup.sh" "$@"
fi

shown() { [ -n "$(xdotool search --onlyvisible --name "^$TITLE\$" 2>/dev/null | head -1)" ]; }
# run EXE: prints the milliseconds from launch to the window shown (as the
# X server tells map_probe.c: a script asking again and again would take
# the processor from the program it times), then the work (work_of).
run() {
  local fifo line pid
  fifo=$(mktemp -u) && mkfifo "$fifo"
  "$probe" "$TITLE" "$WINE" "$1" >"$fifo" 2>/dev/null &
  pid=$!
  read -r line <"$fifo" || true
  rm -f "$fifo"
  [ -n "$line" ] || { wait "$pid"; die "$1 showed no window"; }
  local work
  work=$(work_of "${line#* }")
  wmctrl -c "$TITLE"
  wait "$pid" || die "$1 did not end cleanly"
  # The window is gone from the X server before the next run starts.
  while shown; do sleep 0.01; done
  echo "${line%% *} $work"
}
# work_of PID: the processor time (ms) and the read and write system calls
# of PID so far (each request to the wineserver is one write and one read):
# what the machine's drift does not move.
work_of() {
  local cpu=0 f
  for f in /proc/"$1"/task/*/schedstat; do cpu=$((cpu + $(cut -d' ' -f1 "$f" 2>/dev/null || echo 0))); done
  echo "$((cpu / 1000000)) $(awk '/^sysc[rw]:/ {s += $2} END {print s + 0}' /proc/"$1"/io 2>/dev/null || echo 0)"
}
median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

# The prefix's first start of each, not counted.
for entry in "${runs[@]}"; do run "${entry#*=}" >/dev/null; done
count=${#runs[@]}
declare -A times works
for round in $(seq "$rounds"); do
  for k in $(seq 0 $((count - 1))); do
    j=$(((k + round) % count))
    result=$(run "${runs[$j]#*=}")
    times[$round,$j]=${result%% *} works[$round,$j]=${result#* }
  done
  if [ "$verbose" -eq 1 ]; then
    line="round $round:"
    for j in $(seq 0 $((count - 1))); do line+=" ${runs[$j]%%=*} ${times[$round,$j]} ms;"; done
    echo "$line"
  fi
done
# Each round's own ratio as well: the programs of a round start seconds
# apart, so that a slow spell of the machine hits them all, where the
# medians of two columns may come from different spells.
column_of() {  # J FIELD: FIELD 0 the time, 1 the processor time, 2 the reads and writes
  for round in $(seq "$rounds"); do
    if [ "$2" -eq 0 ]; then echo "${times[$round,$1]}"; else echo "${works[$round,$1]}" | cut -d' ' -f"$2"; fi
  done | median
}
bare_median=$(column_of 0 0)
echo "$rounds rounds, from the launch to the window shown under Wine (medians; the ratio to the bare window's median," \
  "and the median of the rounds' own ratios), and the processor time and the reads and writes up to the window shown:"
for j in $(seq 0 $((count - 1))); do
  m=$(column_of "$j" 0)
  r=$(for round in $(seq "$rounds"); do
    awk -v p="${times[$round,$j]}" -v b="${times[$round,0]}" 'BEGIN {printf "%.4f\n", p / b}'
  done | median)
  awk -v l="${runs[$j]%%=*}" -v m="$m" -v b="$bare_median" -v r="$r" -v c="$(column_of "$j" 1)" -v w="$(column_of "$j" 2)" \
    'BEGIN {printf "  %-32s %8.1f ms  %.2fx (%.2fx)  %6.1f ms  %7.1f\n", l, m, m / b, r, c, w}'
done
