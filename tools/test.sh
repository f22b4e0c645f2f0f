#!/usr/bin/env bash
# Installs what is missing, builds twice (plain, and with AddressSanitizer
# and UndefinedBehaviorSanitizer) and runs every test in both builds,
# headless.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh

jobs=$(nproc)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCAESAR_TESTS=ON -DCAESAR_DESKTOP_FILES=ON >/dev/null
cmake --build build -j"$jobs"
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DCAESAR_SANITIZE=ON -DCAESAR_TESTS=ON -DCAESAR_DESKTOP_FILES=ON >/dev/null
cmake --build build-sanitize -j"$jobs"

status=0
ctest --test-dir build --output-on-failure || status=1
ctest --test-dir build-sanitize --output-on-failure || status=1
bash tools/test_windows.sh || status=1
bash tools/test_web.sh || status=1
exit $status
