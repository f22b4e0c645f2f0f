#!/usr/bin/env bash
# The web build's tests: installs what is missing, builds and installs the
# page (tools/web.sh), builds the test programs and runs them all: the
# toolkit-free tests under Node, the behaviour suite and its model walk, the
# page and its accessibility audit in headless Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/web.sh
# axe-core, pinned by tests/web/package-lock.json, into the build folder.
mkdir -p build-web/axe
cp tests/web/package.json tests/web/package-lock.json build-web/axe/
npm ci --loglevel=error --no-audit --no-fund --prefix build-web/axe
# shellcheck source=tools/jobs.sh
. tools/jobs.sh
cmake --build build-web -j"$build_jobs"
ctest --test-dir build-web --output-on-failure
