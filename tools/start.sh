#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh run
# Only the program: no tests, no desktop files, so nothing that only they need.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCAESAR_TESTS=OFF -DCAESAR_DESKTOP_FILES=OFF >/dev/null
cmake --build build -j"$(nproc)" --target caesar
exec ./build/app/caesar
