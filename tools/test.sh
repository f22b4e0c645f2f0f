#!/usr/bin/env bash
# Installs what is missing, then runs these parts side by side: the Linux
# builds (Debug with AddressSanitizer and UndefinedBehaviorSanitizer, and
# Release) and every test in both, headless; the Windows
# builds and their tests under Wine (tools/test_windows.sh); the web build and
# its tests in Node and headless Chromium (tools/test_web.sh); the form reader
# under libFuzzer (tools/fuzz.sh); the formatter and linters over the
# tracked files (tools/lint.sh); and, once the Windows part has ended
# (they share its build folders), the downloads made by tools/package.sh
# and their checksums (tests/dist). Most of a
# part's tests wait on a window, a browser or Wine rather than on the
# processor, so another part's build fills that time. Each part's output
# goes to build-logs/PART.log and is shown whole once the part has ended;
# the exit status is 1 if any part failed. Here, unlike in a user's build, a
# compiler warning is an error.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh

jobs=$(nproc)
# Ninja for the build folders made here: it starts any compile whose inputs
# are ready, where make goes target by target.
command -v ninja >/dev/null && export CMAKE_GENERATOR=${CMAKE_GENERATOR:-Ninja}
export CAESAR_WERROR=ON
# Tests run side by side within each build too: each X test on a display of
# its own, what is truly shared under a resource lock (see tests/).
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-4}

linux() {
  local status=0
  # The sanitizer build first: its model walk is the longest test of all,
  # and runs while the Release build compiles.
  # Line tables are all a sanitizer's report needs of the debug
  # information (-g1): they are much cheaper to make than the full -g.
  cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCAESAR_WERROR=ON \
    -DCAESAR_SANITIZE=ON -DCAESAR_TESTS=ON -DCAESAR_DESKTOP_FILES=ON >/dev/null
  cmake --build build-sanitize -j"$jobs"
  ctest --test-dir build-sanitize --output-on-failure >build-logs/linux-sanitize-tests.log 2>&1 &
  local sanitize=$!
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DCAESAR_WERROR=ON -DCAESAR_TESTS=ON -DCAESAR_DESKTOP_FILES=ON >/dev/null
  cmake --build build -j"$jobs" || status=1
  [ "$status" -eq 0 ] && { ctest --test-dir build --output-on-failure || status=1; }
  wait "$sanitize" || status=1
  echo "----- the sanitizer build's tests -----"
  cat build-logs/linux-sanitize-tests.log
  return "$status"
}

# Waits until PART has ended, whether it passed or not.
after() {
  while [ ! -s "build-logs/$1.status" ]; do sleep 1; done
}

parts=(linux windows web fuzz lint dist)
mkdir -p build-logs
rm -f build-logs/*.status
started=$SECONDS
for part in "${parts[@]}"; do
  (
    rc=0
    case $part in
      linux) (set -e; linux) || rc=$? ;;
      windows) bash tools/test_windows.sh || rc=$? ;;
      web) bash tools/test_web.sh || rc=$? ;;
      # The form reader under libFuzzer, for a fixed number of inputs.
      fuzz) bash tools/fuzz.sh || rc=$? ;;
      lint) bash tools/lint.sh || rc=$? ;;
      dist) after windows; { bash tools/package.sh && bash tests/dist/downloads.sh dist; } || rc=$? ;;
    esac
    echo "$rc $((SECONDS - started))" >"build-logs/$part.status"
  ) >"build-logs/$part.log" 2>&1 &
done

# The parts' outputs whole, each as soon as it has ended.
status=0 summary=''
left=("${parts[@]}")
while [ ${#left[@]} -gt 0 ]; do
  wait -n || true
  still=()
  for part in "${left[@]}"; do
    if [ ! -s "build-logs/$part.status" ]; then still+=("$part"); continue; fi
    read -r rc took <"build-logs/$part.status"
    line="$part: $([ "$rc" -eq 0 ] && echo passed || echo "FAILED (exit $rc)"), ended after $took s"
    echo "===== $line ====="
    cat "build-logs/$part.log"
    echo
    summary+="$line"$'\n'
    [ "$rc" -eq 0 ] || status=1
  done
  left=("${still[@]}")
done
printf '%s' "$summary"
exit $status
