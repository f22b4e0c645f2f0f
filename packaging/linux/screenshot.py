#!/usr/bin/python3
"""Takes the AppStream screenshot from the real program: its window as it is
after the start, on a private X server under openbox, then closes it.

usage: tests/support/xsession.py run -- screenshot.py PATH_TO_CAESAR OUTPUT.png
"""

import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "support"))
sys.dont_write_bytecode = True  # imported from the source tree
from program import Program  # noqa: E402
from x_display import XDisplay, missing_tools  # noqa: E402
from xsession import SetupError, until  # noqa: E402

TITLE = "CÄSAR-Chiffrierung"
TIMEOUT = 30  # seconds for any one thing to happen


def error(text):
    print("screenshot.py: error: " + text, file=sys.stderr)
    return 1


def painted(x, win, work):
    """Whether the window shows more than a blank fill, the same in two shots
    in a row; the last shot is work/b.png."""
    a, b = os.path.join(work, "a.png"), os.path.join(work, "b.png")
    if not x.screenshot(b, win):
        return False
    colours = subprocess.run(["identify", "-format", "%k", b], capture_output=True, text=True).stdout.strip()
    if colours.isdigit() and int(colours) > 8 and os.path.exists(a) and \
            subprocess.run(["compare", "-metric", "AE", a, b, "null:"], capture_output=True).returncode == 0:
        return True
    os.replace(b, a)
    return False


def main(argv):
    if len(argv) != 3:
        print("usage: screenshot.py PATH_TO_CAESAR OUTPUT.png", file=sys.stderr)
        return 2
    app, out = argv[1], argv[2]
    problem = missing_tools(("wmctrl", "xdotool", "import", "identify", "compare", "convert", "dbus-daemon"))
    if problem:
        return error(problem)
    if not os.environ.get("DISPLAY"):
        return error("no DISPLAY (run this under tests/support/xsession.py run)")
    x = XDisplay()
    work = tempfile.mkdtemp(prefix="caesar-shot-")
    try:
        # An empty private configuration for the program; a sanitizer
        # build's leak report at exit is the tests' business, not this.
        env = dict(os.environ, QT_QPA_PLATFORM="xcb", ASAN_OPTIONS="detect_leaks=0",
                   XDG_CONFIG_HOME=os.path.join(work, "config"), XDG_CACHE_HOME=os.path.join(work, "cache"))
        with Program([app], work, "app", env=env) as program:
            win = until(lambda: not program.running() or x.window(title=TITLE), TIMEOUT, 0.1)
            if win in (None, True):
                return error("no window titled '%s' appeared within %d s%s; windows there: %s\n%s" % (
                    TITLE, TIMEOUT, " (the program has ended)" if win else "", x.listed(), program.read("err")))
            if not until(lambda: painted(x, win, work), TIMEOUT, 0.1):
                return error("the window of %s did not settle into a painted picture within %d s" % (app, TIMEOUT))
            # A close request before the window manager lists the window goes nowhere.
            until(lambda: x.managed(TITLE), TIMEOUT, 0.1)
            x.close(win)
            code = program.wait(TIMEOUT)
            if code is None:
                return error("the program did not end within %d s of the close request" % TIMEOUT)
            if code != 0:
                return error("%s exited with %d after the close request:\n%s" % (app, code, program.read("err")))
        subprocess.run(["convert", os.path.join(work, "b.png"), "-strip", out], check=True)
    except SetupError as e:
        return error(str(e))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
