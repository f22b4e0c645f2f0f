#!/usr/bin/env bash
# Start-up benchmark under Wine: the 64-bit program against a bare Win32
# window of the same title, place and size (wine_bare_window.cpp), started
# in turn (the order alternating from pair to pair, so that drift hits both
# alike) in one shared Wine prefix on a private Xvfb with openbox. Each run
# is timed from the launch to its window being shown (mapped on the X
# server, as the server tells map_probe.c), then closed through the window
# manager. Prints the medians and their ratio, and the work each did up to
# its window shown. A benchmark, not a test: it exits 0 whether the
# program is fast or not, and non-zero only when it could not measure.
#
#   bench/wine_startup.sh [-n PAIRS] [-b BUILD_DIR] [-p PROGRAM.exe] [-v]
#
# PAIRS defaults to 10 (at least 10); BUILD_DIR to build-win-x86_64, made
# by tools/windows.sh; -p times another program in the program's place (an
# older build, or bench/wine_plain_controls.exe).
set -euo pipefail
cd "$(dirname "$0")/.."
readonly TITLE="CÄSAR-Chiffrierung"
readonly WINE=${CAESAR_WINE64:-/usr/lib/wine/wine64}

pairs=10 build=build-win-x86_64 verbose=0 program=
while getopts "n:b:p:v" option; do
  case $option in
    n) pairs=$OPTARG ;;
    b) build=$OPTARG ;;
    p) program=$(realpath "$OPTARG") ;;
    v) verbose=1 ;;
    *) sed -n '12,17p' "$0" >&2; exit 2 ;;
  esac
done
[ "$pairs" -ge 10 ] || pairs=10
die() { echo "wine_startup.sh: $*" >&2; exit 1; }

program=${program:-$PWD/$build/app/caesar.exe}
[ -f "$program" ] || die "no $program: run bash tools/windows.sh first"
bare=$PWD/$build/bench/wine_bare_window.exe
mkdir -p "$(dirname "$bare")"
if [ ! -f "$bare" ] || [ bench/wine_bare_window.cpp -nt "$bare" ]; then
  x86_64-w64-mingw32-g++-posix -std=c++20 -Os -municode -mwindows -static -s bench/wine_bare_window.cpp -o "$bare"
fi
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

run "$program" >/dev/null  # warm-up: the prefix's first start of each
run "$bare" >/dev/null
programs=() bares=() works_p=() works_b=()
for i in $(seq "$pairs"); do
  if [ $((i % 2)) -eq 1 ]; then
    p=$(run "$program"); b=$(run "$bare")
  else
    b=$(run "$bare"); p=$(run "$program")
  fi
  programs+=("${p%% *}") bares+=("${b%% *}") works_p+=("${p#* }") works_b+=("${b#* }")
  [ "$verbose" -eq 1 ] && echo "pair $i: program ${p%% *} ms, bare ${b%% *} ms"
done
mp=$(printf '%s\n' "${programs[@]}" | median)
mb=$(printf '%s\n' "${bares[@]}" | median)
# Each pair's own ratio as well: the two of a pair start seconds apart, so
# that a slow spell of the machine hits both, where the medians of the two
# columns may come from different spells.
mr=$(for i in "${!programs[@]}"; do awk -v p="${programs[$i]}" -v b="${bares[$i]}" 'BEGIN {printf "%.4f\n", p / b}'; done | median)
echo "$pairs pairs, time to the window shown under Wine (median): program $mp ms, bare window $mb ms, ratio $(awk -v p="$mp" -v b="$mb" 'BEGIN {printf "%.2f", p / b}')x;" \
  "median of the pairs' ratios $(awk -v r="$mr" 'BEGIN {printf "%.2f", r}')x"
column() { printf '%s\n' "${@:2}" | cut -d' ' -f"$1" | median; }
echo "up to the window shown (median): program $(column 1 "${works_p[@]}") ms of processor time, $(column 2 "${works_p[@]}") reads and writes;" \
  "bare window $(column 1 "${works_b[@]}") ms, $(column 2 "${works_b[@]}")"
