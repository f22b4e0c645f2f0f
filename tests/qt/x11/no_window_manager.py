#!/usr/bin/python3
"""On an X server without a window manager nobody draws a frame and Qt
reports none: the window keeps its designed client area (465 x 403 less
the designed frame: 457 x 373) at the designed place, and a real click on
"Schließen" ends the program with exit code 0 and nothing on standard
error.

usage: xsession.py run --no-wm -- no_window_manager.py PATH_TO_CAESAR
"""

import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
sys.dont_write_bytecode = True  # imported from the source tree
from checks import Checks, show  # noqa: E402
from program import Program  # noqa: E402
from x_display import XDisplay, missing_tools  # noqa: E402
from xsession import until  # noqa: E402

CLIENT, PLACE = (457, 373), (327, 172)
CLOSE_BUTTON = (320, 300)


def main(argv):
    if len(argv) != 2:
        print("usage: no_window_manager.py PATH_TO_CAESAR", file=sys.stderr)
        return 2
    checks, x = Checks("no_window_manager.py"), XDisplay()
    problem = missing_tools(("xdotool", "xwininfo"))
    if not os.environ.get("DISPLAY"):
        problem = "no DISPLAY (run it under tests/support/xsession.py run --no-wm)"
    if problem:
        checks.fail(problem)
        return checks.verdict()
    work = tempfile.mkdtemp(prefix="caesar-nowm-")
    try:
        with Program([argv[1]], work, "start") as program:
            win = until(lambda: not program.running() or x.window(wm_class="caesar"), 10, 0.1)
            if win in (None, True):
                checks.fail("no window of class caesar appeared")
                show("stderr of the program", program.read("err"))
                return checks.verdict()
            # Settled: the same place and size twice in a row.
            seen = [None, None]

            def settled():
                seen[0], seen[1] = seen[1], x.geometry(win)
                return seen[1] is not None and seen[0] == seen[1]

            until(settled, 10, 0.2)
            gx, gy, gw, gh = seen[1] or (0, 0, 0, 0)
            checks.check("the client area is the designed one, %dx%d" % CLIENT, (gw, gh) == CLIENT,
                         "got %dx%d" % (gw, gh))
            checks.check("at the designed place, %d,%d" % PLACE, (gx, gy) == PLACE, "got %d,%d" % (gx, gy))

            x.click_in(win, *CLOSE_BUTTON)
            code = program.wait(10)
            if code is None:
                checks.fail("a click on Schließen ends the program within 10 s")
            else:
                checks.check("a click on Schließen ends the program with exit code 0", code == 0, "got %d" % code)
                err = program.read("err")
                checks.check("nothing on standard error", not err)
                show("stderr of the program", "\n".join(err.splitlines()[:40]))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return checks.verdict()


if __name__ == "__main__":
    sys.exit(main(sys.argv))
