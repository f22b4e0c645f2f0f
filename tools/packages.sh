# shellcheck shell=bash
# The Debian packages each part of the project needs, one set a part.
# tools/install_packages.sh installs a set named `@SET` (with `@run`,
# `@test`, ...); the scripts in tools/ name the sets they need, so that a
# package is added here once, to its part's set. A set is a bash array
# `packages_SET`; `command:NAME` stands for the package NAME where no
# program NAME is on the PATH (install_packages.sh).

# Building and running the program on Linux (tools/start.sh).
# shellcheck disable=SC2034  # each set is read by install_packages.sh
packages_run=(
  build-essential cmake
  qt6-base-dev libgl-dev
  fonts-liberation2
  # The pictures, rendered for every backend at build time.
  imagemagick python3
  # Qt's Wayland plugin, so that on a Wayland desktop the window is drawn
  # at the screen's scale rather than enlarged by XWayland.
  qt6-wayland
)

# The Linux build's tests, the benchmarks and the Debian package, beyond
# the run set.
# shellcheck disable=SC2034
packages_test=(
  googletest
  xvfb openbox xdotool wmctrl x11-utils imagemagick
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
)

# The Windows programs' cross build (tools/windows.sh). The posix thread
# model, not win32: with GCC 12 only it has std::thread and std::mutex,
# which GoogleTest uses; linked statically, it adds no DLL. Python makes
# the icons.
# shellcheck disable=SC2034
packages_windows=(
  cmake make file
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix
  imagemagick python3
  googletest
)

# The Windows tests under Wine (tools/test_windows.sh): wixl and msitools
# build and read the Windows installer (packaging/windows/make_msi.sh).
# shellcheck disable=SC2034
packages_windows_test=(
  wine64 xvfb openbox xdotool wmctrl x11-utils zip unzip wixl msitools
)

# The page's build and its tests in Node and the browsers, behind the web
# servers (tools/web.sh, tools/test_web.sh).
# shellcheck disable=SC2034
packages_web=(
  cmake googletest
  emscripten nodejs command:npm
  imagemagick fonts-liberation2 fonttools python3-brotli
  chromium chromium-driver python3-selenium
  # Firefox over WebDriver BiDi (a websocket), WebKitGTK's MiniBrowser and
  # its driver on an X server; Pillow reads their screenshots.
  firefox-esr python3-websocket
  webkit2gtk-driver xvfb dbus-daemon
  python3-pil
  nginx-light apache2
)

# The form reader under libFuzzer (tools/fuzz.sh), beside the run set:
# libFuzzer and the sanitizers' run-time come with clang's libclang-rt.
# shellcheck disable=SC2034
packages_fuzz=(
  clang libclang-rt-14-dev
)

# The formatter and the linters (tools/lint.sh).
# shellcheck disable=SC2034
packages_lint=(
  clang-format shellcheck pyflakes3
)
