#!/usr/bin/env bash
# Makes the Debian package of a configured and built build folder with cpack,
# into BUILD_DIR/package, after removing any older one there. tools/package.sh
# and the package tests use it.
#
# usage: make_deb.sh BUILD_DIR
set -u -o pipefail
build=${1:?usage: make_deb.sh BUILD_DIR}
rm -rf "$build/package"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$build/package" >"$build/cpack.log" 2>&1 ||
  { cat "$build/cpack.log"; echo "FAIL: cpack -G DEB in $build"; exit 1; }
debs=("$build"/package/*.deb)
[ -f "${debs[0]}" ] || { cat "$build/cpack.log"; echo "FAIL: cpack wrote no .deb into $build/package"; exit 1; }
echo "ok:   made ${debs[*]}"
