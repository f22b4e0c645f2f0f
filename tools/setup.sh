#!/usr/bin/env bash
# Installs, from Debian's archive and skipping what is already there, what
# building and running the program needs (`setup.sh run`), or that and what
# the tests, the benchmark and the package need (`setup.sh`, `setup.sh
# test`). Runs as root, or through sudo.
set -euo pipefail

mode=${1:-test}
case $mode in run | test) ;; *) echo "usage: setup.sh [run|test]" >&2; exit 2 ;; esac

packages=(
  build-essential cmake
  qt6-base-dev libgl-dev
  fonts-liberation2
  # The pictures, rendered for every backend at build time.
  imagemagick python3
  # Qt's Wayland plugin, so that on a Wayland desktop the window is drawn
  # at the screen's scale rather than enlarged by XWayland.
  qt6-wayland
)
[ "$mode" = test ] && packages+=(
  googletest
  xvfb openbox xdotool wmctrl x11-utils
  dbus-daemon dbus-bin at-spi2-core python3-pyatspi gir1.2-atspi-2.0
  orca speech-dispatcher
  # The program on Wayland: a headless compositor.
  sway
  desktop-file-utils
  libxcb-damage0-dev libxcb-xtest0-dev
  dbus librsvg2-bin
  dpkg-dev lintian appstream
  zip unzip
  ninja-build
  # The Windows, web and fuzzing parts of the test command (tools/test.sh),
  # installed here at once: the parts run side by side, and apt takes one
  # installation at a time.
  make file g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix wine64 wixl msitools
  emscripten nodejs command:npm fonttools python3-brotli chromium chromium-driver python3-selenium
  nginx-light apache2
  clang libclang-rt-14-dev
  # The lint part (tools/lint.sh).
  clang-format shellcheck pyflakes3
)

bash "$(dirname "$0")/install_packages.sh" "${packages[@]}"
