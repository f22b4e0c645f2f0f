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

# The posix thread model, not win32: with GCC 12 only it has std::thread
# and std::mutex, which GoogleTest uses; linked statically, it adds no DLL.
packages=(
  cmake make file
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix
  imagemagick
  googletest
)
if [ "${1:-}" = --with-tests ]; then
  # wixl and msitools build and read the Windows installer
  # (packaging/windows/make_msi.sh; tools/package.sh gets them through
  # tools/setup.sh).
  packages+=(wine64 xvfb openbox xdotool wmctrl x11-utils zip unzip wixl msitools)
fi

bash tools/install_packages.sh "${packages[@]}"

jobs=$(nproc)
[ "$jobs" -gt 2 ] && jobs=2
for arch in i686 x86_64; do
  dir=build-win-$arch
  # Only the 64-bit tests can run here: the 32-bit build is the program alone.
  targets=(--target caesar)
  [ "${1:-}" = --with-tests ] && [ $arch = x86_64 ] && targets=()
  # The 64-bit build's tests pack the 32-bit program into the Windows zip.
  cmake -S . -B "$dir" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-$arch.cmake -DCMAKE_BUILD_TYPE=MinSizeRel -DCAESAR_WERROR="${CAESAR_WERROR:-OFF}" \
    -DCAESAR_WINDOWS_I686_EXE="$PWD/build-win-i686/app/caesar.exe" >/dev/null
  cmake --build "$dir" -j"$jobs" "${targets[@]}"
done

for arch in i686 x86_64; do
  exe=$PWD/build-win-$arch/app/caesar.exe
  echo "$exe: $(file -b "$exe" | cut -d, -f1), $(stat -c %s "$exe") bytes"
done
