#!/usr/bin/env python3
"""Makes a Windows icon of PNG frames, one per size (the pictures as the
core renders them, vcl/render_picture.py): an icon file, and the same icon
as resources for the resource compiler.

usage: make_icon.py DIR NAME FIRST_ID FRAME.png [FRAME.png ...]

writes DIR/NAME.ico, and DIR/NAME.rc, which makes the icon resource NAME
(RT_GROUP_ICON) of its frames as RT_ICON resources numbered from FIRST_ID
(the frames as given, the directory DIR/NAME.grp). The resource
compiler's ICON statement numbers the frames of each file it compiles from
1, so that two icons compiled apart and linked into one program would
share numbers: the caller gives each icon numbers of its own.

Each frame is a square 32-bit RGBA PNG, which Windows reads in icons since
Vista.
"""
import os
import struct
import sys

SIGNATURE = b"\x89PNG\r\n\x1a\n"


def square_size(png, path):
    """The width and height of the square RGBA picture `png`."""
    if png[:8] != SIGNATURE or png[12:16] != b"IHDR":
        raise ValueError("%s: not a PNG" % path)
    width, height, depth, colour = struct.unpack_from(">IIBB", png, 16)
    if width != height or depth != 8 or colour != 6:
        raise ValueError("%s: not a square 8-bit RGBA picture" % path)
    return width


def main(argv):
    if len(argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    folder, name, first_id, frames = argv[0], argv[1], int(argv[2]), []
    for path in argv[3:]:
        with open(path, "rb") as f:
            png = f.read()
        frames.append((square_size(png, path), path, png))
    frames.sort(key=lambda frame: frame[0])
    base = os.path.join(folder, name)
    # The icon file: a directory of entries, each with its frame's offset;
    # the resource's directory names each frame's resource instead. 256 is
    # written as 0; planes 1, 32 bits per pixel.
    icon = struct.pack("<HHH", 0, 1, len(frames))
    group = struct.pack("<HHH", 0, 1, len(frames))
    offset = 6 + 16 * len(frames)
    rc = ["// Made by make_icon.py: the icon %s, its frames numbered from %d." % (name, first_id)]
    for number, (size, path, png) in enumerate(frames, first_id):
        entry = struct.pack("<BBBBHHI", size % 256, size % 256, 0, 0, 1, 32, len(png))
        icon += entry + struct.pack("<I", offset)
        group += entry + struct.pack("<H", number)
        offset += len(png)
        rc.append('%d 3 "%s"' % (number, path))  # RT_ICON
    rc.append('%s 14 "%s.grp"' % (name, base))  # RT_GROUP_ICON
    with open(base + ".ico", "wb") as f:
        f.write(icon + b"".join(png for _, _, png in frames))
    with open(base + ".grp", "wb") as f:
        f.write(group)
    with open(base + ".rc", "w") as f:
        f.write("\n".join(rc) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
