#!/usr/bin/env bash
# Installs what the web build needs, builds the program for the browser in
# build-web (emscripten, MinSizeRel) and installs the page into dist/web:
# static files that any web server can serve.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  cmake googletest
  emscripten nodejs command:npm
  imagemagick fonts-liberation2 fonttools python3-brotli
  chromium chromium-driver python3-selenium
  firefox-esr webkit2gtk-driver python3-websocket python3-pil
  nginx-light apache2
)
bash tools/install_packages.sh "${packages[@]}"

jobs=$(nproc)
[ "$jobs" -gt 2 ] && jobs=2
cmake -S . -B build-web -DCMAKE_TOOLCHAIN_FILE="$PWD/vcl/web/toolchain.cmake" -DCMAKE_BUILD_TYPE=MinSizeRel -DCAESAR_WERROR="${CAESAR_WERROR:-OFF}" \
  "-DCAESAR_TEST_LAUNCHER=node;--no-experimental-fetch" -DCMAKE_INSTALL_PREFIX="$PWD/dist/web" >/dev/null
cmake --build build-web -j"$jobs" --target vcl_web_page
rm -rf dist/web
cmake --install build-web --component web >/dev/null

echo
echo "The page is in dist/web. Serve it locally with"
echo "    python3 -m http.server --bind 127.0.0.1 --directory dist/web 8000"
echo "and open http://127.0.0.1:8000/ (dist/web/caesar.html, the page in one file, runs opened from a file)"
