"""What the tests of the real Windows program under Wine share: the Wine of
this session (`xsession.py run --wine-from` set the prefix, the display and
the window manager up), Windows programs started and their exit codes, the
window probe (window_probe.exe) read from another process, the program's
window found and closed, each check counted, a scratch folder removed at
the end and no program left running.

    with WineTest("wine session") as t:
        program = t.start([exe])
        ...
    sys.exit(t.verdict())
"""

import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
sys.dont_write_bytecode = True  # imported from the source tree
from checks import Checks  # noqa: E402
from x_display import XDisplay, missing_tools  # noqa: E402
from xsession import until  # noqa: E402

WINE = os.environ.get("CAESAR_WINE64", "/usr/lib/wine/wine64")
TITLE = "CÄSAR-Chiffrierung"
RUN_TIMEOUT = 120  # seconds a Windows program run to its end may take


class Abort(Exception):
    """The test cannot go on: what is wrong has been reported."""


class WineProgram:
    """A Windows program started in the background, its output (both
    streams) into a file."""

    def __init__(self, argv, out, cwd=None, env=None):
        self.out = out
        with open(out, "w") as f:
            self.process = subprocess.Popen([WINE] + list(argv), cwd=cwd, env=env, stdin=subprocess.DEVNULL,
                                            stdout=f, stderr=subprocess.STDOUT)

    def running(self):
        return self.process.poll() is None

    def wait(self, timeout):
        """The exit code, or None if it still runs."""
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            return None

    def output(self):
        with open(self.out, errors="replace") as f:
            return f.read().replace("\r", "")

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


class WineTest:
    def __init__(self, name, tools=("xdotool", "wmctrl", "xwininfo")):
        self.checks = Checks(name)
        self.x = XDisplay()
        self.tools = tools
        self.tmp = None
        self.programs = []

    def __enter__(self):
        problem = None
        if not os.environ.get("DISPLAY") or not os.environ.get("WINEPREFIX"):
            problem = "no DISPLAY or WINEPREFIX (run it under tests/support/xsession.py run --wine-from)"
        elif not os.access(WINE, os.X_OK):
            problem = "no %s (Debian: wine64)" % WINE
        else:
            problem = missing_tools(self.tools)
        if problem:
            self.checks.fail(problem)
            raise Abort(problem)
        self.tmp = tempfile.mkdtemp(prefix="caesar-wine-")
        return self

    def __exit__(self, kind, _error, _trace):
        for program in self.programs:
            program.stop()
        shutil.rmtree(self.tmp, ignore_errors=True)
        return kind is Abort

    def verdict(self):
        return self.checks.verdict()

    def ok(self, message):
        self.checks.ok(message)

    def fail(self, message):
        self.checks.fail(message)

    # --- Windows programs --------------------------------------------------

    def start(self, argv, cwd=None, env=None, name="out"):
        program = WineProgram(argv, os.path.join(self.tmp, name), cwd, env)
        self.programs.append(program)
        return program

    def wine(self, *argv, cwd=None, env=None, timeout=RUN_TIMEOUT):
        """A Windows program run to its end: (exit code, its standard output
        without carriage returns). Into a file, not a pipe: the first program
        in a prefix starts Wine's services, which would hold a pipe open."""
        out = os.path.join(self.tmp, "run.out")
        with open(out, "w") as f:
            process = subprocess.Popen([WINE] + [str(a) for a in argv], cwd=cwd, env=env, stdin=subprocess.DEVNULL,
                                       stdout=f, stderr=subprocess.DEVNULL)
            try:
                code = process.wait(timeout)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
                code = None
        with open(out, errors="replace") as f:
            return code, f.read().replace("\r", "")

    def probe(self, probe_exe, *options, title=TITLE):
        """What the window probe reports of the window titled `title`, as lines."""
        return self.wine(probe_exe, *options, title, timeout=60)[1].splitlines()

    # --- the window ----------------------------------------------------------

    def window_id(self, title=TITLE):
        return self.x.window(title=title)

    def managed(self, title=TITLE):
        return self.x.managed(title)

    def key(self, *keys):
        """Keys to the program's window, made active first."""
        win = self.window_id()
        if win is None or self.x.tool("xdotool", "windowactivate", "--sync", str(win), "key", *keys) is None:
            self.x.tool("xdotool", "key", *keys)

    def click(self, x, y):
        """A real click at the window's client point x, y."""
        win = self.window_id()
        geometry = self.x.geometry(win) if win is not None else None
        if geometry is None:
            self.fail("no window to click at %d, %d" % (x, y))
            return
        self.x.click(geometry[0] + x, geometry[1] + y)

    def ends(self, program, message, timeout, late, failed=""):
        """`program` ends within `timeout` s with exit code 0 (`message`);
        else `late` (it still ran, now killed) or `failed` and its output."""
        code = program.wait(timeout)
        if code is None:
            self.fail(late)
            program.stop()
        elif code == 0:
            self.ok(message)
        else:
            self.fail("%sexit code %d, output: %s" % (failed, code, program.output()[:300]))

    def opens_and_closes(self, probe_exe, folder, program):
        """`program` started in `folder`, as a double click or a shortcut
        starts it: its window opens with its controls, and the window
        manager's close request ends it, exit code 0."""
        started = self.start([program], cwd=folder, name="opens.out")
        if not until(lambda: self.window_id(), 60, 0.1):
            self.fail("no window titled %s appeared" % TITLE)
            started.stop()
            return
        self.ok("the program opened its window")
        if any("A verschoben um:" in line for line in self.probe(probe_exe)):
            self.ok("its controls are there")
        else:
            self.fail("the probe found no caption 'A verschoben um:'")
        # A close request before the window manager lists the window goes nowhere.
        if not until(self.managed, 30, 0.1):
            self.fail("the window manager never took the window")
        self.x.close_titled(TITLE)
        self.ends(started, "closed by the window manager, exit code 0", 30,
                  "the program did not end on the close request")
