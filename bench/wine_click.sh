#!/usr/bin/env bash
# Click-to-repaint benchmark under Wine: the 64-bit program against the same
# controls written by hand on the plain Win32 API (wine_plain_controls.cpp),
# in one shared Wine prefix on a private Xvfb with openbox. Real input: the
# X server's XTEST clicks the plaintext letter's arrows (up, down, up, ...),
# and click_probe.c times each click from the press to the first X DAMAGE
# report on the letter box. Both windows are open side by side, and the
# probe clicks them in turn, BLOCK clicks at a time (after 3 unmeasured ones
# that bring the window to the front), so that whatever the machine does
# meanwhile falls on both alike; ROUNDS rounds of CLICKS clicks on each, each
# round with both started afresh and the other one first. Prints the median
# (p50) and the 99th percentile of every round and of all rounds together,
# their ratios, and the median of the ratios of the blocks' medians, each
# block against the other window's block beside it in time. A benchmark, not
# a test: it exits 0 whether the program is fast or not, and non-zero only
# when it could not measure.
#
#   bench/wine_click.sh [-r ROUNDS] [-c CLICKS] [-k BLOCK] [-b BUILD_DIR]
#                       [-o RAW_DIR] [-p PROGRAM.exe] [-y YARDSTICK.exe]
#
# ROUNDS defaults to 3, CLICKS to 200, BLOCK to 20, BUILD_DIR to
# build-win-x86_64 (made by tools/windows.sh); -o keeps every click's
# latency, one file per window and round; -p and -y measure other programs
# in place of the program and the plain window (an older build against a
# newer one, say). Needs libxcb-damage0-dev and libxcb-xtest0-dev to build
# the probe.
set -euo pipefail
cd "$(dirname "$0")/.."
readonly TITLE="CÄSAR-Chiffrierung"
readonly WINE=${CAESAR_WINE64:-/usr/lib/wine/wine64}
# In the client coordinates of the form, which are those of the window Wine
# makes on the X server: the plaintext box (inside its border, clear of the
# arrows beside it) and the middle of its up and down arrow (caesar.dfm:
# Panel1, GroupBox1, Edit1, UpDown1).
readonly BOX="106 66 20 22" UP="136 70" DOWN="136 83"

rounds=3 clicks=200 block=20 build=build-win-x86_64 raw='' program='' plain=''
while getopts "r:c:k:b:o:p:y:" option; do
  case $option in
    r) rounds=$OPTARG ;;
    c) clicks=$OPTARG ;;
    k) block=$OPTARG ;;
    b) build=$OPTARG ;;
    o) raw=$OPTARG ;;
    p) program=$(realpath "$OPTARG") ;;
    y) plain=$(realpath "$OPTARG") ;;
    *) sed -n '17,26p' "$0" >&2; exit 2 ;;
  esac
done
die() { echo "wine_click.sh: $*" >&2; exit 1; }

program=${program:-$PWD/$build/app/caesar.exe}
[ -f "$program" ] || die "no $program: run bash tools/windows.sh first"
out=$PWD/$build/bench
mkdir -p "$out"
# shellcheck source=bench/wine_yardsticks.sh
. bench/wine_yardsticks.sh
[ -n "$plain" ] || plain=$(yardstick_plain "$out")
probe=$out/click_probe
if [ ! -x "$probe" ] || [ bench/click_probe.c -nt "$probe" ]; then
  flags=$(pkg-config --cflags --libs xcb xcb-damage xcb-xtest) ||
    die "the probe needs libxcb-damage0-dev and libxcb-xtest0-dev"
  # shellcheck disable=SC2086  # pkg-config's words
  cc -std=c11 -O2 -Wall -Wextra bench/click_probe.c -o "$probe" $flags
fi

# A fresh prefix, and this script again on a copy of it with an X server,
# openbox and a wineserver of its own (tests/support/xsession.py), all
# ended when it ends.
if [ -z "${CAESAR_WINE_BENCH_SESSION:-}" ]; then
  prefix=$PWD/$build/bench-wine/prefix
  [ -d "$prefix" ] || /usr/bin/python3 tests/support/xsession.py wine-prefix "$prefix" >/dev/null || die "no Wine prefix"
  exec env CAESAR_WINE_BENCH_SESSION=1 /usr/bin/python3 tests/support/xsession.py run --screen 1280x1024 \
    --wine-from "$prefix" -- bash "$PWD/bench/wine_click.sh" "$@"
fi

# new_window TAKEN...: a visible window of the title that is none of TAKEN
# (both programs show the same title).
new_window() {
  xdotool search --onlyvisible --name "^$TITLE\$" 2>/dev/null | grep -vxF -e 0 "${@/#/-e}" | head -1
}
# cpu_ns PID: the processor time of all of the process's threads so far, in
# nanoseconds (the scheduler's own count, far finer than the clock ticks).
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {printf "%d\n", s}'; }
# io_calls PID: the process's read and write system calls so far: each
# request to the wineserver is a write and a read, so that this counts
# round trips to it (and to the X server), whatever the machine's load.
io_calls() { awk '/^sysc[rw]:/ {s += $2} END {print s}' /proc/"$1"/io; }
# This session's wineserver: the one started for this prefix.
server=$(for p in $(pgrep -x wineserver64 || pgrep -x wineserver); do
  tr '\0' '\n' <"/proc/$p/environ" 2>/dev/null | grep -x "WINEPREFIX=$WINEPREFIX" >/dev/null && echo "$p"
done | head -1)
[ -n "$server" ] || die "no wineserver of this session's prefix"
# start EXE X TAKEN...: starts EXE, moves its window (none of TAKEN) to X, 0;
# sets pid and win.
start() {
  local exe=$1 x=$2 begun
  shift 2
  "$WINE" "$exe" >/dev/null 2>&1 &
  pid=$!
  begun=$SECONDS
  until win=$(new_window "$@") && [ -n "$win" ]; do
    kill -0 "$pid" 2>/dev/null || die "$exe ended before showing its window"
    [ $((SECONDS - begun)) -lt 30 ] || die "$exe showed no window in 30 s"
    sleep 0.05
  done
  xdotool windowmove --sync "$win" "$x" 0
}
# finish PID WIN EXE: closes the window, and waits for the program to end.
finish() {
  wmctrl -i -c "$2"
  wait "$1" || die "$3 did not end cleanly"
}
# measure FIRST SECOND: one round, both programs side by side, FIRST's
# blocks before SECOND's; writes each one's clicks to $work/WHO.$r.
measure() {
  local who exe x=0 pids=() wins=() cpu0=() io0=() s0
  for who in "$@"; do
    if [ "$who" = program ]; then exe=$program; else exe=$plain; fi
    start "$exe" "$x" "${wins[@]}"
    pids+=("$pid") wins+=("$win") x=$((x + 620))
  done
  s0=$(cpu_ns "$server")
  for pid in "${pids[@]}"; do cpu0+=("$(cpu_ns "$pid")") io0+=("$(io_calls "$pid")"); done
  # shellcheck disable=SC2086  # the coordinates are words
  "$probe" $UP $DOWN $BOX "$clicks" "$block" "${wins[@]}" >"$work/clicks.$r" || die "the probe failed"
  local n=$(($(wc -l <"$work/clicks.$r") / 2)) i=0
  for who in "$@"; do
    # (The wineserver's time is both programs', halved.)
    echo "$((($(cpu_ns "${pids[$i]}") - cpu0[i]) / n)) $((($(cpu_ns "$server") - s0) / n / 2))" \
      "$((($(io_calls "${pids[$i]}") - io0[i]) / n))" >"$work/$who.$r.cpu"
    awk -v t="$i" '$1 == t && $3 == "m" {print $4}' "$work/clicks.$r" >"$work/$who.$r.ms"
    awk -v t="$i" '$1 == t && $3 == "m" {print $2, $4}' "$work/clicks.$r" >"$work/$who.$r.blocks"
    i=$((i + 1))
  done
  for i in 0 1; do finish "${pids[$i]}" "${wins[$i]}" "$1"; done
}
# block_medians FILE: each block's median latency, a line "BLOCK MEDIAN" each.
block_medians() {
  sort -k1,1n -k2,2n "$1" | awk '
    function flush() { if (n) printf "%d %d\n", block, v[int((n + 1) / 2)]; n = 0 }
    $1 != block { flush(); block = $1 } {v[++n] = $2} END { flush() }'
}
# paired ROUND: per block, the program's median and the plain window's.
paired() { join <(block_medians "$work/program.$1.blocks") <(block_medians "$work/plain.$1.blocks"); }
# stats FILE...: p50 and p99 in ms of the latencies in the files.
stats() {
  cat "$@" | sort -n | awk '{v[NR] = $1} END {
    p50 = v[int((NR + 1) * 0.50)]; p99 = v[int((NR + 1) * 0.99) > NR ? NR : int((NR + 1) * 0.99)]
    printf "%.2f %.2f\n", p50 / 1000, p99 / 1000 }'
}

work=$(mktemp -d /tmp/caesar-click.XXXXXX)
trap 'rm -rf "$work"' EXIT
echo "click to repaint under Wine: $rounds rounds of $clicks clicks on each window (after 3 unmeasured in each block)," \
  "side by side, in blocks of $block"
for r in $(seq "$rounds"); do
  if [ $((r % 2)) -eq 1 ]; then order=(program plain); else order=(plain program); fi
  measure "${order[@]}"
  read -r pp50 pp99 < <(stats "$work/program.$r.ms")
  read -r bp50 bp99 < <(stats "$work/plain.$r.ms")
  read -r pcpu pserver pio <"$work/program.$r.cpu"
  read -r bcpu bserver bio <"$work/plain.$r.cpu"
  blocks=$(paired "$r" | awk '{print $2 / $3}' | sort -g | awk '{v[NR] = $1} END {printf "%.2f", v[int((NR + 1) / 2)]}')
  awk -v r="$r" -v a="$pp50" -v b="$pp99" -v c="$bp50" -v d="$bp99" -v e="$pcpu" -v f="$pserver" -v g="$bcpu" \
    -v h="$bserver" -v i="$pio" -v j="$bio" -v k="$blocks" 'BEGIN {
    printf "round %d: program p50 %.2f ms p99 %.2f ms | plain p50 %.2f ms p99 %.2f ms | ratio p50 %.2fx p99 %.2fx | blocks %.2fx\n",
      r, a, b, c, d, a / c, b / d, k
    printf "         per click: program %.0f us cpu + wineserver %.0f us, %d reads and writes | plain %.0f us + %.0f us, %d\n",
      e / 1000, f / 1000, i, g / 1000, h / 1000, j }'
done
read -r pp50 pp99 < <(stats "$work"/program.*.ms)
read -r bp50 bp99 < <(stats "$work"/plain.*.ms)
awk -v a="$pp50" -v b="$pp99" -v c="$bp50" -v d="$bp99" -v n=$((rounds * clicks)) 'BEGIN {
  printf "all %d clicks: program p50 %.2f ms p99 %.2f ms | plain p50 %.2f ms p99 %.2f ms | ratio p50 %.2fx p99 %.2fx\n",
    n, a, b, c, d, a / c, b / d }'
blocks=$(for r in $(seq "$rounds"); do paired "$r"; done | awk '{print $2 / $3}' | sort -g |
  awk '{v[NR] = $1} END {printf "%.2f of %d", v[int((NR + 1) / 2)], NR}')
echo "the blocks' medians, the program's over the plain window's beside it in time: median ${blocks} pairs"
mean() { cat "$@" | awk '{p += $1; s += $2; n += $3} END {printf "%.0f %.0f %.0f\n", p / NR / 1000, s / NR / 1000, n / NR}'; }
read -r pcpu pserver pio < <(mean "$work"/program.*.cpu)
read -r bcpu bserver bio < <(mean "$work"/plain.*.cpu)
echo "per click (mean of the rounds): program ${pcpu} us cpu + wineserver ${pserver} us, $pio reads and writes" \
  "| plain ${bcpu} us + ${bserver} us, $bio"
if [ -n "$raw" ]; then mkdir -p "$raw" && cp "$work"/program.* "$work"/plain.* "$raw"/ && echo "every click: $raw"; fi
