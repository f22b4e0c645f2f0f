#!/usr/bin/env bash
# The Windows part of the tests: installs what is missing, cross-builds both
# programs and the test programs, and runs the tests of the 64-bit build,
# most of them under Wine (the 32-bit program cannot run on this kernel;
# its file is checked by the tests all the same).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/windows.sh --with-tests
ctest --test-dir build-win-x86_64 --output-on-failure
