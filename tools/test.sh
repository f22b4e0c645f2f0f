#!/usr/bin/env bash
# Installs what is missing, builds twice (Release, and Debug with
# AddressSanitizer and UndefinedBehaviorSanitizer) and runs every test in
# both builds, headless; then the Windows and the web builds' tests. Here,
# unlike in a user's build, a compiler warning is an error.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh

jobs=$(nproc)
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DCAESAR_WERROR=ON -DCAESAR_TESTS=ON -DCAESAR_DESKTOP_FILES=ON >/dev/null
cmake --build build -j"$jobs"
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DCAESAR_WERROR=ON -DCAESAR_SANITIZE=ON -DCAESAR_TESTS=ON -DCAESAR_DESKTOP_FILES=ON >/dev/null
cmake --build build-sanitize -j"$jobs"

status=0
ctest --test-dir build --output-on-failure || status=1
ctest --test-dir build-sanitize --output-on-failure || status=1
CAESAR_WERROR=ON bash tools/test_windows.sh || status=1
CAESAR_WERROR=ON bash tools/test_web.sh || status=1
# The form reader under libFuzzer, for a fixed number of inputs.
CAESAR_WERROR=ON bash tools/fuzz.sh || status=1
exit $status
