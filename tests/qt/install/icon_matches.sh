#!/usr/bin/env bash
# The installed icons are rendered from caesar.svg, the embedded one is
# caesar.xpm: at 32 px the rendering must show exactly what the XPM shows,
# transparency included.
#
# usage: icon_matches.sh XPM PNG
set -u -o pipefail
xpm=${1:?usage: icon_matches.sh XPM PNG}
png=${2:?usage: icon_matches.sh XPM PNG}
tmp=$(mktemp -d "${TMPDIR:-/tmp}/caesar-icon.XXXXXX")
trap 'rm -rf "$tmp"' EXIT

for f in "$xpm" "$png"; do
  size=$(identify -format '%wx%h' "$f") || { echo "FAIL: cannot read $f"; exit 1; }
  [ "$size" = 32x32 ] || { echo "FAIL: $f is $size, not 32x32"; exit 1; }
done

# Laid over two different backgrounds, two images look alike on both only
# if every pixel has the same colour and the same transparency; the hidden
# colour of a fully transparent pixel does not count.
failed=0
for bg in '#FF00FF' '#00FF00'; do
  { convert "$xpm" -background "$bg" -flatten "$tmp/xpm.png" &&
    convert "$png" -background "$bg" -flatten "$tmp/png.png"; } || { echo "FAIL: cannot convert the icons"; exit 1; }
  out=$(compare -metric AE "$tmp/xpm.png" "$tmp/png.png" null: 2>&1); rc=$?
  if [ "$rc" -eq 0 ] && [ "$out" = 0 ]; then
    echo "ok:   over $bg the 32 px PNG shows what the XPM shows"
  else
    echo "FAIL: over $bg $png and $xpm differ in ${out} pixels (compare exit $rc); the first (x,y: XPM, PNG):"
    paste -d' ' <(convert "$tmp/xpm.png" txt:-) <(convert "$tmp/png.png" txt:-) |
      awk '!/^#/ && $3 != $7 { printf "  %s %s %s\n", $1, $3, $7 }' | head -n 10
    failed=1
  fi
done
exit "$failed"
