#!/usr/bin/python3
"""The window on a 1280 x 1024 screen: at 1x exactly where and as large as
designed; at 2x (QT_SCALE_FACTOR=2) moved so that the whole frame, title
bar and Close button included, lies on the screen.

usage: xsession.py run --screen 1280x1024 -- scale_fit.py PATH_TO_CAESAR
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "x11"))
from window_run import TIMEOUT, WindowRun, until  # noqa: E402

SCREEN = (1280, 1024)


def placed(run, start, least_width):
    """The frame's final place: the same twice in a row, at least this wide
    (10 s at most)."""
    frame = run.x.frame_of(start.win)
    seen = [None, None]

    def settled():
        seen[0], seen[1] = seen[1], run.x.geometry(frame)
        return seen[1] is not None and seen[1] == seen[0] and seen[1][2] >= least_width

    until(settled, TIMEOUT, 0.2)
    return seen[1] or (0, 0, 0, 0)


def main(argv):
    if len(argv) != 2:
        print("usage: scale_fit.py PATH_TO_CAESAR", file=sys.stderr)
        return 2
    run = WindowRun("scale_fit.py", argv[1], keep=os.environ.get("A11Y_KEEP"))
    checks = run.checks
    with run:
        start = run.start("1x")
        if start and start.expect("the window is on the accessibility bus", "push button:OK", "enabled", "yes"):
            fx, fy, fw, fh = placed(run, start, 465)
            checks.check("at 1x the frame is at 327,172", (fx, fy) == (327, 172), "got %d,%d" % (fx, fy))
            checks.check("at 1x the frame is 465x403", (fw, fh) == (465, 403), "got %dx%d" % (fw, fh))
            start.close("at 1x, the window manager's close request")

        start = run.start("2x", {"QT_SCALE_FACTOR": "2"})
        if start and start.expect("the window is on the accessibility bus", "push button:OK", "enabled", "yes"):
            fx, fy, fw, fh = placed(run, start, 900)
            checks.check("at 2x the frame is twice the size", fw >= 920 and fh >= 790,
                         "got %dx%d, about 930x806" % (fw, fh))
            checks.check("at 2x the whole frame lies on the %dx%d screen" % SCREEN,
                         fx >= 0 and fy >= 0 and fx + fw <= SCREEN[0] and fy + fh <= SCREEN[1],
                         "got %d,%d %dx%d" % (fx, fy, fw, fh))
            # The Close button, at the frame's bottom right, works where it is.
            start.expect("the Close button shows on the screen", "push button:Schließen", "showing", "yes")
            start.close("at 2x, the window manager's close request")
    return run.verdict()


if __name__ == "__main__":
    sys.exit(main(sys.argv))
