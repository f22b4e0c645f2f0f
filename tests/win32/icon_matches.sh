#!/usr/bin/env bash
# The icon embedded in the Windows program is the XPM icon converted: one
# picture for each size from 16 to 256 (16, 20, 24, 32, 40, 48, 64, 256),
# each a PNG. At 32 pixels it shows exactly what the XPM shows,
# transparency included, and at 64 and 256 exactly that with each pixel
# repeated; the sizes between show the same picture (area averaged, so
# measured by its likeness, not pixel for pixel).
#
# usage: icon_matches.sh CONVERT XPM ICO
set -u -o pipefail
convert=${1:?usage: icon_matches.sh CONVERT XPM ICO}
xpm=${2:?} ico=${3:?}
readonly SIZES="16 20 24 32 40 48 64 256"
# ImageMagick's compare, beside its convert.
compare=$(dirname "$convert")/$(basename "$convert" | sed 's/convert/compare/')
tmp=$(mktemp -d "${TMPDIR:-/tmp}/caesar-ico.XXXXXX")
trap 'rm -rf "$tmp"' EXIT

[ -s "$ico" ] || { echo "FAIL: no icon $ico"; exit 1; }
# shellcheck source=tests/support/checks.sh
. "$(dirname "$0")/../support/checks.sh"
# The directory: one entry per picture, sizes in order, each a PNG (its
# data begins with PNG's signature).
count=$(od -An -tu2 -j4 -N2 "$ico" | tr -d ' ')
sizes=
for ((i = 0; i < count; i++)); do
  read -r width height < <(od -An -tu1 -j$((6 + 16 * i)) -N2 "$ico")
  [ "$width" = "$height" ] || fail "picture $i is ${width}x${height}, not square"
  [ "$width" = 0 ] && width=256
  sizes="$sizes $width"
  offset=$(od -An -tu4 -j$((6 + 16 * i + 12)) -N4 "$ico" | tr -d ' ')
  [ "$(od -An -tx1 -j"$offset" -N4 "$ico" | tr -d ' ')" = 89504e47 ] || fail "the ${width}-pixel picture is no PNG"
done
if [ "${sizes# }" = "$SIZES" ]; then pass "one picture each of $SIZES"; else fail "pictures of$sizes, not $SIZES"; fi

# Laid over two different backgrounds, two pictures look alike on both only
# if every pixel has the same colour and the same transparency.
for ((i = 0; i < count; i++)); do
  size=$(echo "$SIZES" | cut -d' ' -f$((i + 1)))
  for bg in '#FF00FF' '#00FF00'; do
    "$convert" "ICO:${ico}[$i]" -background "$bg" -flatten "$tmp/ico.png" || { fail "cannot read picture $i of $ico"; continue; }
    case $size in
      32 | 64 | 256)
        "$convert" "$xpm" -scale "$((size * 100 / 32))%" -background "$bg" -flatten "$tmp/xpm.png" ||
          { fail "cannot read $xpm"; continue; }
        out=$("$compare" -metric AE "$tmp/xpm.png" "$tmp/ico.png" null: 2>&1); rc=$?
        if [ "$rc" -eq 0 ] && [ "$out" = 0 ]; then
          pass "at $size over $bg the icon shows what the XPM shows, pixel for pixel"
        else
          fail "at $size over $bg the icon and the XPM differ in ${out} pixels (compare exit $rc)"
        fi
        ;;
      *)
        # Another resampling of the XPM: alike to well within what a
        # different picture would give.
        "$convert" "$xpm" -background "$bg" -flatten -resize "${size}x${size}" "$tmp/xpm.png" ||
          { fail "cannot read $xpm"; continue; }
        out=$("$compare" -metric PSNR "$tmp/xpm.png" "$tmp/ico.png" null: 2>&1)
        if awk -v p="$out" 'BEGIN { exit !(p == "inf" || p + 0 >= 20) }'; then
          pass "at $size over $bg the icon shows the XPM's picture (PSNR $out dB)"
        else
          fail "at $size over $bg the icon does not show the XPM's picture (PSNR $out dB)"
        fi
        ;;
    esac
  done
done
verdict "icon"
