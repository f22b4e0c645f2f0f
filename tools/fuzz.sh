#!/usr/bin/env bash
# The form reader's fuzz target (tests/fuzz): configures a clang build in
# build-fuzz with CAESAR_FUZZ=ON, builds that target alone and runs it from
# the seeds (the program's layout and tests/fuzz/seeds) for a fixed number
# of inputs with a fixed seed, so that the test command does the same work
# every time. Options are libFuzzer's and come after the defaults, so they
# win; a folder given is read and, being first, receives the new inputs:
#
#   mkdir -p build-fuzz/kept-corpus
#   bash tools/fuzz.sh -runs=-1 -max_total_time=3600 -seed=0 build-fuzz/kept-corpus
#
# libFuzzer's report goes to build-fuzz/fuzz.log; its summary is printed,
# and on a finding its end. A finding is saved as build-fuzz/findings/crash-…
# (or leak-…, timeout-…); build-fuzz/tests/fuzz/caesar_form_fuzz FILE
# replays it.
set -euo pipefail
cd "$(dirname "$0")/.."
# Configuring looks Qt up as any build of the project does.
bash tools/install_packages.sh @run @fuzz
dir=build-fuzz
cmake -S . -B "$dir" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCAESAR_FUZZ=ON \
  -DCAESAR_TESTS=OFF -DCAESAR_DESKTOP_FILES=OFF -DCAESAR_WERROR="${CAESAR_WERROR:-OFF}" >/dev/null
cmake --build "$dir" --target caesar_form_fuzz -j"$(nproc)"

rm -rf "$dir/corpus"
mkdir -p "$dir/corpus" "$dir/findings"
cp caesar/caesar.dfm tests/fuzz/seeds/*.dfm "$dir/corpus/"
status=0
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "$dir/tests/fuzz/caesar_form_fuzz" -runs=10000 -seed=1 -timeout=10 -dict=tests/fuzz/form.dict \
  -artifact_prefix="$dir/findings/" -print_final_stats=1 "$@" "$dir/corpus" >"$dir/fuzz.log" 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
  tail -n 60 "$dir/fuzz.log"
  echo "fuzz: the form reader failed (exit code $status); the input is in $dir/findings/" >&2
  exit 1
fi
grep -E '^(Done|stat::number_of_executed_units|stat::average_exec_per_sec|stat::new_units_added)' "$dir/fuzz.log"
