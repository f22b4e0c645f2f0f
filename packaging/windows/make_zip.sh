#!/usr/bin/env bash
# Writes the Windows download: one zip with both programs, the read-me in
# German and English, and the licence. Needs no Windows tool: the programs
# are cross-built (tools/windows.sh).
#
# usage: make_zip.sh OUT.zip CAESAR_X86_64.EXE CAESAR_I686.EXE
set -euo pipefail
out=${1:?usage: make_zip.sh OUT.zip CAESAR_X86_64.EXE CAESAR_I686.EXE}
exe64=${2:?} exe32=${3:?}
here=$(cd "$(dirname "$0")" && pwd)
for f in "$exe64" "$exe32"; do
  [ -f "$f" ] || { echo "make_zip.sh: $f does not exist (run bash tools/windows.sh)" >&2; exit 1; }
done

stage=$(mktemp -d "${TMPDIR:-/tmp}/caesar-zip.XXXXXX")
trap 'rm -rf "$stage"' EXIT
dir=$stage/caesar-chiffrierung
mkdir -p "$dir"
cp "$exe64" "$dir/caesar-x86_64.exe"
cp "$exe32" "$dir/caesar-i686.exe"
bash "$here/documents.sh" "$dir"
# The same dates and order every time, so that the same programs give the
# same zip.
touch -d @0 "$dir" "$dir"/*
mkdir -p "$(dirname "$out")"
rm -f "$out"
(cd "$stage" && TZ=UTC zip -q -X -D "$(realpath -m "$out")" caesar-chiffrierung/caesar-x86_64.exe \
  caesar-chiffrierung/caesar-i686.exe caesar-chiffrierung/LIESMICH-README.txt caesar-chiffrierung/LICENSE.txt)
echo "$out"
