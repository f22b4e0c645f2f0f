#!/usr/bin/env bash
# Installs what the Windows build needs from Debian's archive (skipping what
# is there), cross-builds the program for 32-bit (i686) and 64-bit (x86_64)
# Windows with mingw-w64, statically linked, and prints the two programs'
# paths. Runs as root, or through sudo.
#
#   bash tools/windows.sh [--with-tests]
#     --with-tests also builds the test programs (tools/test_windows.sh)
set -euo pipefail
cd "$(dirname "$0")/.."

sets=(@windows)
[ "${1:-}" = --with-tests ] && sets+=(@windows_test)
bash tools/install_packages.sh "${sets[@]}"
# shellcheck source=tools/jobs.sh
. tools/jobs.sh
for arch in i686 x86_64; do
  dir=build-win-$arch
  # Only the 64-bit tests can run here: the 32-bit build is the program alone.
  targets=(--target caesar)
  [ "${1:-}" = --with-tests ] && [ $arch = x86_64 ] && targets=()
  # The 64-bit build's tests pack the 32-bit program into the Windows zip.
  cmake -S . -B "$dir" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-$arch.cmake -DCMAKE_BUILD_TYPE=MinSizeRel -DCAESAR_WERROR="${CAESAR_WERROR:-OFF}" \
    -DCAESAR_WINDOWS_I686_EXE="$PWD/build-win-i686/app/caesar.exe" >/dev/null
  cmake --build "$dir" -j"$build_jobs" "${targets[@]}"
done

for arch in i686 x86_64; do
  exe=$PWD/build-win-$arch/app/caesar.exe
  echo "$exe: $(file -b "$exe" | cut -d, -f1), $(stat -c %s "$exe") bytes"
done
