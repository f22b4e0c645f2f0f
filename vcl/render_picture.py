#!/usr/bin/env python3
"""Renders one of our pictures (the XPM drawings) at a size, as every
backend embeds it: the one conversion of the stock button pictures and the
program icon.

usage: render_picture.py CONVERT SOURCE SIZE OUTPUT

writes OUTPUT, SOURCE at SIZE x SIZE pixels as a 32-bit RGBA PNG. An
enlargement by a whole factor repeats pixels, so that a picture drawn on a
pixel grid keeps its sharp edges at 2x, 8x; any other size is the exact
area average of such an enlargement (ImageMagick's -scale, CONVERT), as a
renderer covers the grid's squares. Compressed as small as zlib makes it
(the fully transparent pixels cleared, every row filter tried), to keep the
programs and the page small.
"""
import math
import struct
import subprocess
import sys
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"


def render(convert, source, size):
    """The RGBA rows of `source` at `size` x `size`."""
    with open(source, "rb") as f:
        header = f.read(200).decode("latin-1")
    # The picture's own width, from the XPM's values line.
    width = int(header.split('"', 2)[1].split()[0])
    factor = size // math.gcd(width, size)
    steps = ["-scale", "%d%%" % (100 * factor)] if factor > 1 else []
    png = subprocess.run([convert, source] + steps + ["-scale", "%dx%d!" % (size, size), "-depth", "8", "-strip",
                                                     "PNG32:-"], check=True, capture_output=True).stdout
    return decode(png, size)


def decode(png, size):
    if png[:8] != SIGNATURE:
        raise ValueError("not a PNG")
    pos, ihdr, idat = 8, None, b""
    while pos < len(png):
        length, kind = struct.unpack_from(">I4s", png, pos)
        body = png[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            ihdr = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
    width, height, depth, colour, _, _, interlace = ihdr
    if (width, height, depth, colour, interlace) != (size, size, 8, 6, 0):
        raise ValueError("ImageMagick gave %r, not a %d-pixel RGBA picture" % (ihdr, size))
    raw, stride = zlib.decompress(idat), 4 * width
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        rows.append(unfilter(raw[start], bytearray(raw[start + 1:start + 1 + stride]), previous))
        previous = rows[-1]
    return rows


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else b if pb <= pc else c


def predictor(kind, line, previous, i):
    a = line[i - 4] if i >= 4 else 0
    b = previous[i]
    if kind == 1:
        return a
    if kind == 2:
        return b
    if kind == 3:
        return (a + b) >> 1
    if kind == 4:
        return paeth(a, b, previous[i - 4] if i >= 4 else 0)
    return 0


def unfilter(kind, line, previous):
    for i in range(len(line)):
        line[i] = (line[i] + predictor(kind, line, previous, i)) & 255
    return line


def filtered(kind, line, previous):
    return bytes((line[i] - predictor(kind, line, previous, i)) & 255 for i in range(len(line)))


def encode(rows):
    """The smallest PNG this script can make of `rows`."""
    size = len(rows)
    for row in rows:
        for i in range(0, len(row), 4):
            if row[i + 3] == 0:
                row[i:i + 3] = b"\0\0\0"
    best = None
    blank = bytearray(4 * size)
    for mode in range(6):  # one filter for every row, or each row's best guess
        previous, data = blank, []
        for row in rows:
            if mode < 5:
                kind = mode
            else:
                kind = min(range(5), key=lambda k: sum(min(v, 256 - v) for v in filtered(k, row, previous)))
            data.append(bytes([kind]) + filtered(kind, row, previous))
            previous = row
        raw = b"".join(data)
        for strategy in (zlib.Z_DEFAULT_STRATEGY, zlib.Z_FILTERED):
            packer = zlib.compressobj(9, zlib.DEFLATED, 15, 9, strategy)
            packed = packer.compress(raw) + packer.flush()
            if best is None or len(packed) < len(best):
                best = packed

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    return (SIGNATURE + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)) + chunk(b"IDAT", best)
            + chunk(b"IEND", b""))


def main(argv):
    if len(argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    convert, source, size, output = argv[0], argv[1], int(argv[2]), argv[3]
    png = encode(render(convert, source, size))
    with open(output, "wb") as f:
        f.write(png)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
