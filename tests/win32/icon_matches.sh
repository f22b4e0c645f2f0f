#!/usr/bin/env bash
# The icon embedded in the Windows program is the XPM icon converted: one
# 32 x 32 picture of 16 colours, showing what the XPM shows, transparency
# included.
#
# usage: icon_matches.sh CONVERT XPM ICO
set -u -o pipefail
convert=${1:?usage: icon_matches.sh CONVERT XPM ICO}
xpm=${2:?} ico=${3:?}
# ImageMagick's compare, beside its convert.
compare=$(dirname "$convert")/$(basename "$convert" | sed 's/convert/compare/')
tmp=$(mktemp -d "${TMPDIR:-/tmp}/caesar-ico.XXXXXX")
trap 'rm -rf "$tmp"' EXIT

[ -s "$ico" ] || { echo "FAIL: no icon $ico"; exit 1; }
# One picture only, of the right size and depth (the entry's own fields).
count=$(od -An -tu2 -j4 -N2 "$ico" | tr -d ' ')
[ "$count" = 1 ] || { echo "FAIL: the icon holds $count pictures, not 1"; exit 1; }
read -r width height colours < <(od -An -tu1 -j6 -N3 "$ico")
bits=$(od -An -tu2 -j12 -N2 "$ico" | tr -d ' ')
[ "$width $height" = "32 32" ] || { echo "FAIL: the icon is ${width}x${height}, not 32x32"; exit 1; }
[ "$colours" = 16 ] && [ "$bits" = 4 ] || { echo "FAIL: the icon has $colours colours at $bits bits, not 16 at 4"; exit 1; }
echo "ok:   one 32x32 picture of 16 colours"

# Laid over two different backgrounds, two pictures look alike on both only
# if every pixel has the same colour and the same transparency.
failed=0
for bg in '#FF00FF' '#00FF00'; do
  "$convert" "$xpm" -background "$bg" -flatten "$tmp/xpm.png" || { echo "FAIL: cannot read $xpm"; exit 1; }
  "$convert" "ICO:$ico" -background "$bg" -flatten "$tmp/ico.png" || { echo "FAIL: cannot read $ico"; exit 1; }
  out=$("$compare" -metric AE "$tmp/xpm.png" "$tmp/ico.png" null: 2>&1); rc=$?
  if [ "$rc" -eq 0 ] && [ "$out" = 0 ]; then
    echo "ok:   over $bg the icon shows what the XPM shows"
  else
    echo "FAIL: over $bg the icon and the XPM differ in ${out} pixels (compare exit $rc)"
    failed=1
  fi
done
exit "$failed"
