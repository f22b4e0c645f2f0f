"""What the tests of the real program on an X server share: the program
started in a session of its own (program.py) with an AT-SPI reader on its
accessibility bus (atspi_client.py), its window found, read and driven
(x_display.py), each check counted (checks.py), and at the end every start
ended, the scratch folder removed, the screenshots of a failed run kept.

    run = WindowRun("x11 session", app, keep=os.environ.get("X11_SESSION_KEEP"))
    with run:
        start = run.start("controls")
        if start:
            start.expect("OK is armed", "push button:OK", "enabled", "yes")
            run.x.key("alt+c")
            start.ends("Alt+C")
    sys.exit(run.verdict())

Run it on the display that `xsession.py run` started (DISPLAY).
"""

import glob
import os
import shutil
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "support"))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True  # imported from the source tree

from atspi_client import ReaderGone, Tree  # noqa: E402
from checks import Checks, show  # noqa: E402
from program import SANITIZER_REPORT, Program  # noqa: E402
from x_display import XDisplay, missing_tools  # noqa: E402
from xsession import SetupError, until  # noqa: E402

WM_CLASS = "caesar"
TIMEOUT = 10  # seconds any one expected change may take
START_TIMEOUT = 30  # the sanitizer build starts slowly


class Abort(Exception):
    """The run cannot go on: what is wrong has been reported."""


class WindowRun:
    def __init__(self, name, app, keep=None, tools=()):
        self.app, self.keep = app, keep
        self.checks = Checks(name, on_fail=lambda _: self.shoot("failed-" + (self.checks.tag or "run")))
        self.x = XDisplay()
        self.tools = ("xdotool", "wmctrl", "xwininfo", "xprop", "import", "dbus-daemon", "dbus-send") + tuple(tools)
        self.work = None
        self.starts = []
        self.shots = 0

    def __enter__(self):
        self.work = tempfile.mkdtemp(prefix="caesar-x11-")
        if self.keep:
            for old in glob.glob(os.path.join(self.keep, "*.png")):  # from an earlier run
                os.remove(old)
        problem = None
        if not os.access(self.app, os.X_OK):
            problem = "%s is not an executable" % self.app
        elif not os.environ.get("DISPLAY"):
            problem = "no DISPLAY (run it under tests/support/xsession.py run)"
        else:
            problem = missing_tools(self.tools)
        if problem:
            self.checks.fail(problem)
            raise Abort(problem)
        return self

    def __exit__(self, kind, error, _trace):
        for start in self.starts:
            start.stop()
        if self.checks.failed and self.keep:
            os.makedirs(self.keep, exist_ok=True)
            for shot in sorted(glob.glob(os.path.join(self.work, "[0-9]*.png"))):
                shutil.copy(shot, self.keep)
            print("screenshots kept in %s" % self.keep)
        shutil.rmtree(self.work, ignore_errors=True)
        return kind is Abort

    def verdict(self):
        return self.checks.verdict()

    def shoot(self, label):
        """A screenshot of the whole screen, kept should the run fail."""
        if self.work and os.environ.get("DISPLAY"):
            self.shots += 1
            path = os.path.join(self.work, "%02d-%s.png" % (self.shots, label))
            return path if self.x.screenshot(path) else None
        return None

    def start(self, tag, extra_env=None):
        """The program started afresh under the tag `tag`, its window found
        and on the accessibility bus; None (and a failed check) if not."""
        self.checks.tag = tag
        start = Start(self, tag, extra_env)
        self.starts.append(start)
        return start if start.begin() else None


class Start:
    """One start of the program: its window `win`, the client's place on
    the screen `cx`, `cy`, and its accessibility tree."""

    def __init__(self, run, tag, extra_env):
        self.run, self.tag = run, tag
        self.checks, self.x = run.checks, run.x
        env = {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"}
        env.update(extra_env or {})
        self.program = Program([run.app], run.work, tag, a11y=True, extra_env=env)
        self.tree = None
        self.win = self.cx = self.cy = None
        self.ended_said = False
        self.stopped = False

    def begin(self):
        try:
            self.program.start()
        except (SetupError, OSError) as error:
            self.checks.fail("the program's session did not start: %s" % error)
            show("output of the session bus (%s)" % self.tag, self.program.bus_output())
            return False

        def framed():
            if not self.program.running():
                return "ended"
            win = self.x.window(wm_class=WM_CLASS)
            return win if win is not None and self.x.frame_extents(win) else None

        found = until(framed, START_TIMEOUT, 0.2)
        if found in (None, "ended"):
            self.checks.fail("no visible window of class %s appeared%s" % (
                WM_CLASS, " (the program has ended)" if found else " within %d s" % START_TIMEOUT))
            self.show_stderr()
            self.stop()
            return False
        self.win = found
        self.cx, self.cy, _, _ = self.x.geometry(self.win)
        if not self.program.session.a11y_address:
            self.checks.fail("the program runs without an accessibility bus")
            show("output of the session bus (%s)" % self.tag, self.program.bus_output())
            return False
        self.tree = Tree(self.program.bus_env(), self.program.pid)
        return True

    # --- the accessibility tree ----------------------------------------------

    def ask(self, command, *words, timeout=TIMEOUT):
        """atspi_read.py's answer: (whether it passed, what it printed)."""
        try:
            return self.tree.ask(command, *words, timeout=timeout)
        except ReaderGone as error:
            return False, str(error)

    def _report(self, message, answer):
        passed, seen = answer
        if passed:
            self.checks.ok(message)
        else:
            self.checks.fail("%s: %s" % (message, seen))
            self.still_running()
        return passed

    def expect(self, message, *conditions):
        """Waits (10 s at most) until the window shows all of PATH FIELD VALUE ..."""
        return self._report(message, self.ask("wait", *conditions))

    def holds(self, message, *conditions):
        """The window shows all of PATH FIELD VALUE ... now."""
        return self._report(message, self.ask("is", *conditions))

    def act(self, message, command, path, arg):
        """An action (do) or a value (set), as assistive technology."""
        return self._report(message, self.ask(command, path, arg))

    # --- the program ---------------------------------------------------------

    def still_running(self):
        """Whether the program is still there to be driven; says so once if not."""
        if self.program.running():
            return True
        if not self.ended_said:
            self.ended_said = True
            self.checks.fail("the program ended while it was being driven")
            self.show_stderr()
        return False

    def show_stderr(self):
        show("stderr of the program (%s)" % self.tag, self.program.read("err"))

    def client(self, x, y):
        """A point of the window's client area on the screen."""
        return self.cx + x, self.cy + y

    def click(self, x, y):
        self.x.click(*self.client(x, y))

    def ends(self, how, window_gone=False, stdout=False):
        """The program ends within 10 s with exit code 0, having written
        nothing, and its buses end with it."""
        code = self.program.wait(TIMEOUT)
        if code is None:
            self.checks.fail("%s: the program still runs %d s later" % (how, TIMEOUT))
            self.show_stderr()
            self.stop()
            return
        self.checks.check("%s: the program ended with exit code 0" % how, code == 0, "got %d" % code)
        if window_gone:
            left = self.x.windows(wm_class=WM_CLASS, visible=False)
            self.checks.check("%s: the window is gone" % how, not left)
        err = self.program.read("err")
        if SANITIZER_REPORT.search(err):
            self.checks.fail("a sanitizer reported an error")
        else:
            self.checks.check("nothing written to stderr", not err)
        if stdout:
            self.checks.check("nothing written to stdout", not self.program.read("out"))
            show("stdout", self.program.read("out"))
        if err and not self.ended_said:
            self.show_stderr()
        left = self.stop()
        self.checks.check("%s: the session bus and the accessibility processes ended with the program" % how,
                          not left, "left: " + ", ".join(left) if left else None)
        if left:
            show("output of the session bus (%s)" % self.tag, self.program.bus_output())

    def close(self, how):
        """The window manager's close request; the program must end as `ends` says."""
        self.x.close(self.win)
        self.ends(how)

    def stop(self):
        if self.stopped:
            return self.program.leftovers
        self.stopped = True
        if self.tree:
            self.tree.close()
        return self.program.stop()
