#!/usr/bin/python3
"""The real 64-bit program under Wine at 144 DPI (150 %), on an X server of
its own with a window manager, as a user at that scale sees and uses it:
the screen at that DPI, the window's client area on the X server and in
Win32 1.5 times the designed one, its place and its controls' places
scaled from the layout's designed numbers, a real click on the scaled up
arrow stepping the letter, and the scaled Close button ending the program
with exit code 0.

usage: xsession.py run --wine-from PREFIX -- at_dpi.sh 144 dpi_session.py CAESAR_EXE WINDOW_PROBE_EXE
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from wine_desktop import WineTest, until  # noqa: E402

DPI = 144


def at(length):
    """A designed length at 144 DPI, rounded half away from zero."""
    return int((length * DPI + (-48 if length < 0 else 48)) / 96)


def near(shown, designed):
    """SHOWN is DESIGNED at 144 DPI, give or take a pixel."""
    return abs(shown * 96 - designed * DPI) <= 96


def numbers(line, count):
    """The first `count` whole numbers of a line, or zeros."""
    words = line.split()[:count]
    try:
        return [int(w) for w in words] + [0] * (count - len(words))
    except ValueError:
        return [0] * count


def main(argv):
    if len(argv) != 3:
        print("usage: dpi_session.py CAESAR_EXE WINDOW_PROBE_EXE", file=sys.stderr)
        return 2
    exe, probe_exe = argv[1], argv[2]
    with WineTest("dpi session") as t:
        def probe(*options):
            return t.probe(probe_exe, *options)

        program = t.start([exe])
        if not until(t.managed, 30, 0.1):
            t.fail("the window never appeared")
            return t.verdict()

        # The DPI, the client area and the frame at 96 DPI, as Win32 has them.
        dpi, client_w, client_h, frame_w, frame_h = numbers((probe("--dpi") or [""])[0], 5)
        t.checks.check("the screen is at %d DPI" % DPI, dpi == DPI, "got %s" % (dpi or "no"))
        # The designed outer size less a frame of 96 DPI is the designed client area.
        designed_w, designed_h = 465 - frame_w, 403 - frame_h
        if near(client_w, designed_w) and near(client_h, designed_h):
            t.ok("its client area is %dx%d: 1.5 times the designed %dx%d" % (client_w, client_h, designed_w, designed_h))
        else:
            t.fail("its client area is %dx%d, not 1.5 times %dx%d" % (client_w, client_h, designed_w, designed_h))
        # What the X server shows of it: the same client area.
        win = t.window_id()
        _, _, x_w, x_h = (t.x.geometry(win) if win else None) or (0, 0, 0, 0)
        if (x_w, x_h) == (client_w, client_h):
            t.ok("the X server shows the window %dx%d" % (x_w, x_h))
        else:
            t.fail("the X server shows the window %dx%d, Win32 says %dx%d" % (x_w, x_h, client_w, client_h))
        left, top = numbers((probe() or [""])[0], 2)
        if near(left, 327) and near(top, 172):
            t.ok("the frame is at %d, %d: the designed place scaled" % (left, top))
        else:
            t.fail("the frame is at %d, %d" % (left, top))

        # Controls by class, scaled place, enabled flag and text (Edit1 in
        # GroupBox1, UpDown1 beside it, the three buttons in GroupBox3).
        lines = ["Edit %d %d 0 A" % (at(80), at(16)), "msctls_updown32 %d %d 1 Plaintext" % (at(104), at(16)),
                 "msctls_updown32 %d %d 1 Key" % (at(104), at(72)), "Edit %d %d 0 C" % (at(56), at(71)),
                 "Button %d %d 1 OK" % (at(224), at(32)), "Button %d %d 1 &Wiederholen" % (at(224), at(64)),
                 "Button %d %d 1 S&chließen" % (at(224), at(96))]
        shown = probe()
        for line in lines:
            if line in shown:
                t.ok("shows " + line)
            else:
                kind = line.split()[0]
                t.fail("no '%s' in: %s" % (line, ";".join(s for s in shown if kind in s)))

        # Real clicks at the scaled places: the up arrow of UpDown1, then Close.
        t.click(at(8 + 16 + 104 + 8), at(8 + 40 + 16 + 6))
        stepped = "Edit %d %d 0 B" % (at(80), at(16))
        if until(lambda: stepped in probe(), 10, 0.1):
            t.ok("a click on the scaled up arrow steps the letter to B")
        else:
            t.fail("up arrow: %s" % ";".join(s for s in probe() if s.startswith("Edit %d " % at(80))))
        t.click(at(8 + 16 + 224 + 72), at(8 + 184 + 96 + 12))
        t.ends(program, "the scaled Close button ends the program with exit code 0", 20,
               "Close: the program did not end within 20 s", "Close: ")
    return t.verdict()


if __name__ == "__main__":
    sys.exit(main(sys.argv))
