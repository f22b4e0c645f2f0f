#!/usr/bin/env bash
# Start-up benchmark: the program's open-to-first-paint-and-close against a
# bare Qt window, in pairs (the order alternating from pair to pair, so that
# drift hits both alike), on a private Xvfb with openbox, both started with
# the same environment, watched and closed in the same way by startup_probe.
# Prints the medians of cpu time, wall time and peak resident memory with
# their ratios. A benchmark, not a test: it exits 0 whether or not the
# targets are met, and non-zero only when it could not measure.
#
# Each run has a session bus of its own: tests/support/xsession.py bus
# starts it and then the probe, which starts the program, so the bus is up
# before the probe's clock starts, and the bus daemon, not being the
# program's child, is not in the program's cpu time or memory. The X server
# and openbox come from xsession.py run, which this script runs itself
# under; each run's bus ends with the run, and a process of a run that
# outlives it fails the benchmark.
#
#   bench/startup.sh [-n PAIRS] [-w WARMUP] [-s SETTLE_MS] [-b BUILD_DIR]
#                    [-p PROBE] [-o RUNS_FILE] [-v] [PROGRAM BARE]
#
# PAIRS defaults to $N or 10 (at least 10); -o keeps every run's line.
# Without PROGRAM and BARE it builds caesar, bare_window and startup_probe
# in BUILD_DIR (default: build). The probe is looked for beside BARE.
set -euo pipefail

readonly TITLE="CÄSAR-Chiffrierung"
readonly TARGET_CPU=1.15 TARGET_WALL=1.15 TARGET_MEM=1.10

usage() {
  sed -n '10,15p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
}
die() {
  echo "startup.sh: $*" >&2
  exit 1
}

pairs=${N:-10}
warmup=1
settle_ms=0
build_dir=
probe=
verbose=0
keep=
while getopts "n:w:s:b:p:o:vh" opt; do
  case $opt in
    n) pairs=$OPTARG ;;
    w) warmup=$OPTARG ;;
    s) settle_ms=$OPTARG ;;
    b) build_dir=$OPTARG ;;
    p) probe=$OPTARG ;;
    o) keep=$OPTARG ;;
    v) verbose=1 ;;
    *) usage ;;
  esac
done
shift $((OPTIND - 1))
[[ $pairs =~ ^[0-9]+$ && $pairs -ge 10 ]] || die "the number of pairs must be a whole number of at least 10 (got '$pairs')"
[[ $warmup =~ ^[0-9]+$ ]] || die "warm-up runs must be a whole number (got '$warmup')"
[[ $settle_ms =~ ^[0-9]+$ ]] || die "the settle time must be whole milliseconds (got '$settle_ms')"

root=$(cd "$(dirname "$0")/.." && pwd)
if [[ $# -eq 2 ]]; then
  program=$1
  bare=$2
  [[ -n $probe ]] || probe=$(dirname "$bare")/startup_probe
elif [[ $# -eq 0 ]]; then
  build_dir=${build_dir:-$root/build}
  cmake -S "$root" -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  [[ -d $build_dir/bench ]] ||
    die "bench/ is not part of the build in $build_dir: the top-level CMakeLists.txt needs add_subdirectory(bench)"
  cmake --build "$build_dir" -j"$(nproc)" --target caesar bare_window >/dev/null
  cmake --build "$build_dir" -j"$(nproc)" --target startup_probe >/dev/null 2>&1 ||
    die "startup_probe could not be built: it needs the xcb-damage headers (Debian: libxcb-damage0-dev); install them and run again"
  program=$build_dir/app/caesar
  bare=$build_dir/bench/bare_window
  [[ -n $probe ]] || probe=$build_dir/bench/startup_probe
else
  usage
fi
for exe in "$program" "$bare"; do
  [[ -x $exe ]] || die "no executable at $exe"
done
[[ -x $probe ]] || die "no startup_probe at $probe (build the target startup_probe, or name it with -p)"
program=$(realpath "$program") bare=$(realpath "$bare") probe=$(realpath "$probe")
for tool in Xvfb openbox xprop dbus-daemon; do
  command -v "$tool" >/dev/null || die "$tool is missing (Debian: xvfb, openbox, x11-utils, dbus-daemon)"
done
xsession=$root/tests/support/xsession.py

# This script again on an X server (Xvfb) and openbox of its own, both ended
# when it ends.
if [[ -z ${CAESAR_STARTUP_BENCH_SESSION:-} ]]; then
  options=(-n "$pairs" -w "$warmup" -s "$settle_ms" -p "$probe")
  ((verbose)) && options+=(-v)
  [[ -n $keep ]] && options+=(-o "$(realpath -m "$keep")")
  exec env CAESAR_STARTUP_BENCH_SESSION=1 /usr/bin/python3 "$xsession" run --screen 1280x1024 -- \
    bash "$root/bench/startup.sh" "${options[@]}" "$program" "$bare"
fi
display=$DISPLAY
work=$(mktemp -d /tmp/caesar-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT

# Both programs get exactly this environment and nothing else, so that no
# setting of the caller's favours one (xsession.py bus adds the bus's
# address, a runtime folder and its mark).
mkdir -m 700 "$work/config"
run_env=(env -i "PATH=/usr/bin:/bin" "HOME=$HOME" "LANG=C.UTF-8" "DISPLAY=$display"
  "XDG_CONFIG_HOME=$work/config" "QT_QPA_PLATFORM=xcb")

# One run: prints the probe's line (wall_s=… cpu_s=… …); the probe has its
# own timeouts, and `timeout` stands behind it should it hang itself.
# xsession.py bus starts the bus, then the probe, and ends what the run
# left; its exit code is 125 when something outlived the run.
run() {
  local exe=$1 log out line rc=0
  log=$work/$(basename "$exe").log
  out=$(timeout 60 "${run_env[@]}" /usr/bin/python3 "$xsession" bus --log "$work/bus.log" -- \
    "$probe" --title "$TITLE" --settle-ms "$settle_ms" --log "$log" -- "$exe" 2>"$work/probe.err") || rc=$?
  line=$(grep -m1 '^wall_s=' <<<"$out")
  if [[ $rc -ne 0 || -z $line ]]; then
    [[ -s $log ]] && { echo "--- output of $exe:" >&2; tail -20 "$log" >&2; }
    [[ -s $work/probe.err ]] && { echo "--- output of the probe:" >&2; tail -20 "$work/probe.err" >&2; }
    [[ -s $work/bus.log ]] && { echo "--- the session's messages:" >&2; tail -20 "$work/bus.log" >&2; }
    die "run of $exe failed (exit code $rc)"
  fi
  echo "$line"
}

echo "start-up benchmark on $display (Xvfb + openbox): $pairs pairs after $warmup warm-up pair(s), settle ${settle_ms} ms"
echo "  program: $program"
echo "  bare:    $bare"
for ((i = 0; i < warmup; i++)); do
  run "$program" >/dev/null
  run "$bare" >/dev/null
done
raw=$work/runs.txt
: >"$raw"
for ((i = 1; i <= pairs; i++)); do
  if ((i % 2)); then order=(program bare); else order=(bare program); fi
  for who in "${order[@]}"; do
    if [[ $who == program ]]; then exe=$program; else exe=$bare; fi
    line=$(run "$exe")
    echo "pair=$i who=$who $line" >>"$raw"
    ((verbose)) && echo "  pair $i $who: $line"
  done
  ((verbose)) || printf '.'
done
((verbose)) || echo

awk -v tcpu="$TARGET_CPU" -v twall="$TARGET_WALL" -v tmem="$TARGET_MEM" '
  function median(list,   n, i, j, v, a) {
    n = split(list, a, " ")
    for (i = 1; i <= n; i++) a[i] += 0
    for (i = 2; i <= n; i++) { v = a[i]; for (j = i - 1; j >= 1 && a[j] > v; j--) a[j + 1] = a[j]; a[j + 1] = v }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
  }
  {
    for (f = 1; f <= NF; f++) { split($f, kv, "="); v[kv[1]] = kv[2] }
    who = v["who"]
    vals[who, "cpu"] = vals[who, "cpu"] " " v["cpu_s"] * 1000
    vals[who, "wall"] = vals[who, "wall"] " " v["wall_s"] * 1000
    vals[who, "mem"] = vals[who, "mem"] " " v["maxrss_kb"] / 1024
    vals[who, "paint"] = vals[who, "paint"] " " v["paint_s"] * 1000
    vals[who, "user"] = vals[who, "user"] " " v["user_s"] * 1000
    vals[who, "sys"] = vals[who, "sys"] " " v["sys_s"] * 1000
    vals[who, "minflt"] = vals[who, "minflt"] " " v["minflt"] / 1000
  }
  function row(label, key, unit, target,   p, b, r, ok) {
    p = median(vals["program", key]); b = median(vals["bare", key]); r = p / b
    if (target == "") {
      printf "%-22s %10.2f %-3s %10.2f %-3s %7.3fx %8s %7s\n", label, p, unit, b, unit, r, "-", "-"
      return
    }
    ok = r <= target + 0 ? "yes" : "no"
    printf "%-22s %10.2f %-3s %10.2f %-3s %7.3fx %8s %7s\n", label, p, unit, b, unit, r, "<= " target "x", ok
    if (ok == "no") missed = missed sprintf("TARGET MISSED: %s is %.3fx the bare window'"'"'s (target <= %sx)\n", label, r, target)
  }
  END {
    printf "%-22s %14s %14s %8s %8s %7s\n", "metric (median)", "program", "bare", "ratio", "target", "within"
    row("cpu time (user+sys)", "cpu", "ms", tcpu)
    row("wall time", "wall", "ms", twall)
    row("peak memory (maxrss)", "mem", "MiB", tmem)
    row("  user time", "user", "ms", "")
    row("  sys time", "sys", "ms", "")
    row("  time to first paint", "paint", "ms", "")
    row("  minor page faults", "minflt", "k", "")
    printf "%s", missed
    if (missed == "") print "all targets met"
  }' "$raw"
if [[ -n $keep ]]; then cp "$raw" "$keep" && echo "every run: $keep"; fi

exit 0
