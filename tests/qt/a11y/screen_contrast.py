#!/usr/bin/python3
"""What the screen shows, read from screenshots: the greyed result box's
letter reaches 4.5:1 against the box, and the keyboard focus on an arrow
pair shows as a ring of at least 3:1 against what is around it, there
while the pair has the focus and gone when it has not.

usage: xsession.py run -- screen_contrast.py PATH_TO_CAESAR
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "x11"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "support"))
import contrast  # noqa: E402
from window_run import TIMEOUT, WindowRun, until  # noqa: E402

# In client coordinates (width, height, x, y), from the layout: the inside of
# Edit3 and of Edit1 (their frames left out); beside each arrow pair's right
# edge a band two pixels wide where a ring would be, and a band of plain face
# further out.
EDIT3_INSIDE, EDIT1_INSIDE = (19, 20, 347, 122), (19, 20, 107, 67)
RING1, FACE1 = (2, 17, 145, 68), (2, 17, 150, 68)
RING2, FACE2 = (2, 17, 145, 124), (2, 17, 150, 124)
PRESENT, ABSENT = 3.0, 1.5  # a ring at least; plain face below


class Screen:
    def __init__(self, run, start):
        self.run, self.start = run, start
        self.path = os.path.join(run.work, "screen.png")

    def shot(self):
        return self.run.x.screenshot(self.path)

    def at(self, area):
        """An area in client coordinates, on the screen, as ImageMagick writes it."""
        w, h, x, y = area
        sx, sy = self.start.client(x, y)
        return "%dx%d+%d+%d" % (w, h, sx, sy)

    def ring(self, ring, face):
        """The contrast between the two bands on the last shot."""
        return contrast.band(self.path, self.at(ring), self.at(face))[0]

    def await_ring(self, ring, face, present):
        """Waits (10 s) until the ring is there or gone; gives the last contrast."""
        seen = [0.0]

        def there():
            if not self.shot():
                return False
            seen[0] = self.ring(ring, face)
            return seen[0] >= PRESENT if present else seen[0] < ABSENT

        until(there, TIMEOUT, 0.2)
        return seen[0]


def drive(run, start):
    checks, screen = run.checks, Screen(run, start)
    run.x.move(2, 2)  # no hover look anywhere
    start.expect("at start the first arrow pair has the keyboard focus", "spin button:Plaintext", "focused", "yes")

    r = screen.await_ring(RING1, FACE1, True)
    checks.check("a ring shows around the focused first pair (%.2f:1 against the face, at least 3:1)" % r, r >= PRESENT)
    r = screen.ring(RING2, FACE2)
    checks.check("and none around the second pair (%.2f:1)" % r, r < ABSENT)

    for name, area in (("Edit3", EDIT3_INSIDE), ("Edit1", EDIT1_INSIDE)):
        ratio, ink, face = contrast.ink(screen.path, screen.at(area))
        checks.check("the greyed %s shows its letter in %s on %s: %.2f:1, at least 4.5:1" % (name, ink, face, ratio),
                     ratio >= 4.5)
        checks.check("and it still looks greyed (not black)", ink != "#000000")

    run.x.key("Tab")
    start.expect("Tab takes the focus to the second pair", "spin button:Key", "focused", "yes")
    r = screen.await_ring(RING2, FACE2, True)
    checks.check("the ring moves to the second pair (%.2f:1)" % r, r >= PRESENT)
    r = screen.ring(RING1, FACE1)
    checks.check("and is gone from the first (%.2f:1)" % r, r < ABSENT)


def main(argv):
    if len(argv) != 2:
        print("usage: screen_contrast.py PATH_TO_CAESAR", file=sys.stderr)
        return 2
    run = WindowRun("screen_contrast.py", argv[1], keep=os.environ.get("A11Y_KEEP"), tools=("convert",))
    with run:
        start = run.start("contrast")
        if start and start.expect("the window is on the accessibility bus", "push button:OK", "enabled", "yes"):
            drive(run, start)
            start.close("the window manager's close request")
    return run.verdict()


if __name__ == "__main__":
    sys.exit(main(sys.argv))
