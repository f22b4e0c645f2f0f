#!/usr/bin/env bash
# Writes DIST/SHA256SUMS: the SHA-256 of every download in DIST (the files
# at its top, not the hosted page's folder), sorted by name, in the form
# `sha256sum -c` reads. The programs are not signed; these sums are what a
# download page can offer instead, to be compared with what arrived.
#
# usage: checksums.sh DIST
set -euo pipefail
dist=${1:?usage: checksums.sh DIST}
cd "$dist"
files=()
while IFS= read -r -d '' f; do files+=("${f#./}"); done \
  < <(find . -maxdepth 1 -type f ! -name SHA256SUMS ! -name '.*' -print0 | LC_ALL=C sort -z)
[ ${#files[@]} -gt 0 ] || { echo "checksums.sh: no download in $dist" >&2; exit 1; }
sha256sum -- "${files[@]}" >SHA256SUMS.new
mv SHA256SUMS.new SHA256SUMS
echo "wrote $PWD/SHA256SUMS (${#files[@]} files)"
