#!/usr/bin/env bash
# Installs, from Debian's archive and skipping what is already there, what
# building and running the program needs (`setup.sh run`), or that and what
# the tests, the benchmark and the package need (`setup.sh`, `setup.sh
# test`). Runs as root, or through sudo. The sets are in tools/packages.sh.
set -euo pipefail

mode=${1:-test}
case $mode in run | test) ;; *) echo "usage: setup.sh [run|test]" >&2; exit 2 ;; esac

sets=(@run)
# The Windows, web, fuzzing and lint parts of the test command
# (tools/test.sh) installed here at once: the parts run side by side, and
# apt takes one installation at a time.
[ "$mode" = test ] && sets+=(@test @windows @windows_test @web @fuzz @lint)

bash "$(dirname "$0")/install_packages.sh" "${sets[@]}"
