#!/usr/bin/env bash
# Writes the documents that go beside the Windows program, in the zip and
# in the installer alike: the read-me and the licence.
#
# usage: documents.sh DIR
set -euo pipefail
dir=${1:?usage: documents.sh DIR}
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$dir"
cp "$here/LIESMICH-README.txt" "$dir/"
# Notepad reads the licence better with Windows line ends.
sed 's/$/\r/' "$here/../../LICENSE" >"$dir/LICENSE.txt"
