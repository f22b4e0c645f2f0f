#!/usr/bin/env bash
# The installed PNG icon is the embedded XPM icon converted; what they show
# must stay the same, transparency included.
#
# usage: icon_matches.sh APP_SOURCE_DIR
set -u -o pipefail
dir=${1:?usage: icon_matches.sh APP_SOURCE_DIR}
tmp=$(mktemp -d "${TMPDIR:-/tmp}/caesar-icon.XXXXXX")
trap 'rm -rf "$tmp"' EXIT

for f in caesar.xpm caesar.png; do
  size=$(identify -format '%wx%h' "$dir/$f") || { echo "FAIL: cannot read $dir/$f"; exit 1; }
  [ "$size" = 32x32 ] || { echo "FAIL: $f is $size, not 32x32"; exit 1; }
done

# Laid over two different backgrounds, two images look alike on both only
# if every pixel has the same colour and the same transparency; the hidden
# colour of a fully transparent pixel does not count.
failed=0
for bg in '#FF00FF' '#00FF00'; do
  for f in caesar.xpm caesar.png; do
    convert "$dir/$f" -background "$bg" -flatten "$tmp/$f.png" || { echo "FAIL: cannot convert $f"; exit 1; }
  done
  out=$(compare -metric AE "$tmp/caesar.xpm.png" "$tmp/caesar.png.png" null: 2>&1); rc=$?
  if [ "$rc" -eq 0 ] && [ "$out" = 0 ]; then
    echo "ok:   over $bg caesar.png shows what caesar.xpm shows"
  else
    echo "FAIL: over $bg caesar.png and caesar.xpm differ in ${out} pixels (compare exit $rc)"
    failed=1
  fi
done
[ "$failed" -eq 0 ] || echo "      make it again with: convert app/caesar.xpm -strip app/caesar.png"
exit "$failed"
