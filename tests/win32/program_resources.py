#!/usr/bin/env python3
"""Reads what a Windows program file carries besides its code and checks
it, as Explorer, the taskbar and the program itself read it:

- the program icon MAINICON: one picture for each size Windows asks for
  from 100 % to 200 % and for its large views (16, 20, 24, 32, 40, 48, 64,
  256), each a 32-bit RGBA PNG of that size, every one listed once;
- the stock button pictures (VCL_OK, VCL_RETRY, VCL_CLOSE and their greyed
  versions) at 18, 27 and 36 pixels, for 100 %, 150 % and 200 %;
- the version information: the fixed version numbers, and the strings of
  the one language the translation table names, each with the value the
  build gave it (ProductName, FileDescription, FileVersion,
  ProductVersion, LegalCopyright).

usage: program_resources.py EXE VERSION PRODUCT DESCRIPTION COPYRIGHT
  VERSION as the CMake project has it (1.0), the rest as the build's
  VCL_WIN32_* settings have them.
"""
import struct
import sys

from pe_resources import RT_VERSION, icon_group, resources, version_info

ICON_SIZES = [16, 20, 24, 32, 40, 48, 64, 256]
GLYPH_SIZES = [18, 27, 36]
GLYPHS = ["VCL_OK", "VCL_OK_DISABLED", "VCL_RETRY", "VCL_RETRY_DISABLED", "VCL_CLOSE", "VCL_CLOSE_DISABLED"]
FIXED_SIGNATURE = 0xFEEF04BD


def main(argv):
    if len(argv) != 5:
        print(__doc__.strip().split("\n\n")[-1], file=sys.stderr)
        return 2
    exe, version, product, description, copyright_ = argv
    with open(exe, "rb") as f:
        found = resources(f.read())
    faults = []

    def check(what, ok):
        print(f"{'ok:  ' if ok else 'FAIL:'} {what}")
        if not ok:
            faults.append(what)

    def icon(name, sizes):
        frames = icon_group(found, name)
        if frames is None:
            check(f"{exe} carries the icon {name}", False)
            return
        listed = [w for w, _, _, _ in frames]
        check(f"the icon {name} holds a picture of each size {sizes} (holds {listed})", sorted(listed) == sizes)
        for width, height, bits, data in frames:
            ok = width == height and bits == 32 and data is not None and data[:8] == b"\x89PNG\r\n\x1a\n"
            if ok:
                png_width, png_height, depth, colour = struct.unpack_from(">IIBB", data, 16)
                ok = (png_width, png_height, depth, colour) == (width, height, 8, 6)
            check(f"  its {width} x {height} picture is there, a 32-bit RGBA PNG of that size", ok)

    icon("MAINICON", ICON_SIZES)
    for glyph in GLYPHS:
        icon(glyph, GLYPH_SIZES)

    block = found.get((RT_VERSION, 1))
    if block is None:
        check(f"{exe} carries version information", False)
        return 1
    fixed, strings, translations = version_info(block)
    parts = [int(p) for p in version.split(".")] + [0] * (4 - len(version.split(".")))
    dotted = ".".join(map(str, parts))
    packed = ((parts[0] << 16 | parts[1]), (parts[2] << 16 | parts[3]))
    check("the fixed version information is there", fixed is not None and fixed[0] == FIXED_SIGNATURE)
    if fixed:
        check(f"its file version is {dotted}", (fixed[2], fixed[3]) == packed)
        check(f"its product version is {dotted}", (fixed[4], fixed[5]) == packed)
        check("it is an application for 32-bit Windows (VOS_NT_WINDOWS32, VFT_APP)",
              fixed[8] == 0x40004 and fixed[9] == 1)
    check(f"one language, German in Unicode (0407, 1200; says {translations})", translations == [(0x0407, 1200)])
    check(f"its strings are in the block the translation names (has {sorted(strings)})",
          list(strings) == ["040704B0"] or list(strings) == ["040704b0"])
    table = next(iter(strings.values()), {})
    wanted = {"ProductName": product, "FileDescription": description, "FileVersion": dotted,
              "ProductVersion": version, "LegalCopyright": copyright_}
    for key, value in wanted.items():
        check(f"{key} is {value!r} (says {table.get(key)!r})", table.get(key) == value and bool(value))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
