#!/usr/bin/python3
"""Contrast of what a screenshot shows, as the web's accessibility
guidelines measure it.

usage: contrast.py ink PICTURE WxH+X+Y
         the area's most frequent colour (its background) against the
         colour that stands out from it most (the core of its glyphs)
       contrast.py band PICTURE WxH+X+Y WxH+X+Y
         the median colour of one area against that of another

Prints "RATIO FOREGROUND BACKGROUND". Reads pixels through ImageMagick.
"""

import collections
import subprocess
import sys


def pixels(picture, area):
    out = subprocess.run(["convert", picture, "-crop", area, "+repage", "-depth", "8", "txt:-"],
                         check=True, capture_output=True, text=True).stdout
    for line in out.splitlines()[1:]:
        colour = line.split()[2]  # "#RRGGBB"
        yield tuple(int(colour[i:i + 2], 16) for i in (1, 3, 5))


def luminance(rgb):
    """The relative luminance of an (r, g, b) colour, 0 to 255 each (an
    alpha after them is ignored)."""
    def channel(c):
        c /= 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (channel(c) for c in rgb[:3])
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def ratio(a, b):
    la, lb = luminance(a), luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


def hexed(rgb):
    return "#%02x%02x%02x" % rgb


def median(colours):
    ordered = sorted(colours, key=luminance)
    return ordered[len(ordered) // 2]


def ink(picture, area):
    """(ratio, ink, background) of one area."""
    counts = collections.Counter(pixels(picture, area))
    background = counts.most_common(1)[0][0]
    core = max(counts, key=lambda c: ratio(c, background))
    return ratio(core, background), hexed(core), hexed(background)


def band(picture, area, other):
    """(ratio, colour, other colour) of two areas' median colours."""
    a = median(list(pixels(picture, area)))
    b = median(list(pixels(picture, other)))
    return ratio(a, b), hexed(a), hexed(b)


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "ink":
        print("%.2f %s %s" % ink(sys.argv[2], sys.argv[3]))
    elif len(sys.argv) == 5 and sys.argv[1] == "band":
        print("%.2f %s %s" % band(sys.argv[2], sys.argv[3], sys.argv[4]))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
