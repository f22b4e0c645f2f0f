#!/usr/bin/env bash
# Start-up benchmark: the program's open-to-first-paint-and-close against a
# bare Qt window, in pairs (the order alternating from pair to pair, so that
# drift hits both alike), on a private Xvfb with openbox, both started with
# the same environment, watched and closed in the same way by startup_probe.
# Prints the medians of cpu time, wall time and peak resident memory with
# their ratios. A benchmark, not a test: it exits 0 whether or not the
# targets are met, and non-zero only when it could not measure.
#
# Each run has a session bus of its own: dbus-run-session starts it and then
# the probe, which starts the program, so the bus is up before the probe's
# clock starts, and the bus daemon, not being the program's child, is not in
# the program's cpu time or memory. Each run is a process session of its
# own, ended as a whole after the run; at the end no bus process that the
# benchmark started may be left.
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
for tool in Xvfb openbox xprop dbus-run-session setsid; do
  command -v "$tool" >/dev/null || die "$tool is missing (Debian: xvfb, openbox, x11-utils, dbus-daemon)"
done

work=$(mktemp -d /tmp/caesar-bench.XXXXXX)
: >"$work/sessions"  # one line per run: its process session's id
xvfb_pid='' wm_pid=''
# Bus processes; those there before this script are not its own. The runs
# carry this mark in their environment, so that a process that left its
# run's process session is still known as the benchmark's.
readonly mark="caesar-bench-$$-$RANDOM"
daemons() { ps -eo pid=,sid=,stat=,comm= | awk '$3 !~ /^Z/ && $4 ~ /^(dbus-|at-spi)/ {print $1, $2, $4}'; }
declare -A before=()
while read -r pid _; do before[$pid]=1; done < <(daemons)
# ours_left: the bus processes of the runs that still run, "PID NAME" a line.
ours_left() {
  local pid sid comm
  while read -r pid sid comm; do
    [[ -n ${before[$pid]:-} ]] && continue
    grep -qx "$sid" "$work/sessions" && { echo "$pid $comm"; continue; }
    tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -x "CAESAR_BENCH_MARK=$mark" >/dev/null && echo "$pid $comm"
  done < <(daemons)
}
# end_session SID: whatever of one run's process session still runs.
members() { ps -eo pid=,sid=,stat= | awk -v s="$1" '$2 == s && $3 !~ /^Z/ {print $1}'; }
end_session() {
  local sid=$1 i
  [[ -n $(members "$sid") ]] || return 0
  kill -TERM -- "-$sid" 2>/dev/null
  for ((i = 0; i < 50; i++)); do [[ -z $(members "$sid") ]] && return 0; sleep 0.1; done
  kill -KILL -- "-$sid" 2>/dev/null
  return 0
}
# shellcheck disable=SC2317  # called through the trap
cleanup() {
  # Only what this script started, by its process id.
  local sid
  while read -r sid; do end_session "$sid"; done <"$work/sessions"
  [[ -n $wm_pid ]] && kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Xvfb picks a free display itself and writes its number once it accepts
# connections.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset +extension DAMAGE \
  3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for ((i = 0; i < 100; i++)); do
  grep -q '^[0-9][0-9]*$' "$work/display" 2>/dev/null && break
  kill -0 "$xvfb_pid" 2>/dev/null || { cat "$work/xvfb.log" >&2; die "Xvfb ended at once"; }
  sleep 0.1
done
grep -q '^[0-9][0-9]*$' "$work/display" || die "Xvfb gave no display within 10 s"
display=:$(<"$work/display")

# Both programs get exactly this environment and nothing else, so that no
# setting of the caller's favours one (dbus-run-session adds the bus's
# address).
mkdir -m 700 "$work/runtime" "$work/config"
run_env=(env -i "PATH=/usr/bin:/bin" "HOME=$HOME" "LANG=C.UTF-8" "DISPLAY=$display"
  "XDG_RUNTIME_DIR=$work/runtime" "XDG_CONFIG_HOME=$work/config" "QT_QPA_PLATFORM=xcb"
  "CAESAR_BENCH_MARK=$mark")

# openbox with its stock configuration, none of the caller's.
"${run_env[@]}" openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm_pid=$!
for ((i = 0; i < 100; i++)); do
  DISPLAY=$display xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep 'window id' >/dev/null && break
  kill -0 "$wm_pid" 2>/dev/null || { cat "$work/openbox.log" >&2; die "openbox ended at once"; }
  sleep 0.1
done
DISPLAY=$display xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep 'window id' >/dev/null ||
  die "openbox did not take the display within 10 s"

# One run: prints the probe's line (wall_s=… cpu_s=… …); the probe has its
# own timeouts, and `timeout` stands behind it should it hang itself. The
# run is a process session of its own (setsid), its leader writes the
# session's id, and dbus-run-session starts the bus and then the probe.
run() {
  local exe=$1 log out sid line rc=0
  log=$work/$(basename "$exe").log
  : >"$work/sid"
  # shellcheck disable=SC2016  # $$, $0 and $@ are the inner shell's
  out=$(timeout 60 setsid "${run_env[@]}" sh -c 'echo $$ >"$0"; exec dbus-run-session -- "$@"' "$work/sid" \
    "$probe" --title "$TITLE" --settle-ms "$settle_ms" --log "$log" -- "$exe" 2>"$work/bus.log") || rc=$?
  sid=$(<"$work/sid")
  if [[ -n $sid ]]; then
    echo "$sid" >>"$work/sessions"
    end_session "$sid"
  fi
  line=$(grep -m1 '^wall_s=' <<<"$out")
  if [[ $rc -ne 0 || -z $line ]]; then
    [[ -s $log ]] && { echo "--- output of $exe:" >&2; tail -20 "$log" >&2; }
    [[ -s $work/bus.log ]] && { echo "--- output of the probe and the session bus:" >&2; tail -20 "$work/bus.log" >&2; }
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

# Nothing of the runs may outlive them.
for ((i = 0; i < 50; i++)); do
  left=$(ours_left)
  [[ -z $left ]] && break
  sleep 0.1
done
if [[ -n $left ]]; then
  while read -r pid _; do kill "$pid" 2>/dev/null; done <<<"$left"
  die "bus processes of the runs outlived them (now ended): ${left//$'\n'/, }"
fi
exit 0
