#!/usr/bin/python3
"""The program on Wayland through Qt's own Wayland plugin, under a headless
sway that floats its window and draws its frame (server-side decorations, so
Qt learns no frame size): on an output of 1280 x 1024 at 100 % and at 200 %,
and on a small one, 1280 x 800 at 200 % (640 x 400 logical pixels).

Each time: the window's client area is the designed one (465 x 403 less the
designed frame: 457 x 373), on the small screen shrunk only as far as its
title bar needs to stay on the output, which the whole window, frame and
title bar, does; its buffer scale is the output's (2 at 200 %: drawn sharp,
not enlarged); a real click through the compositor (a virtual pointer
device, as a mouse) on the key's up arrow steps the key letter from C to D,
read back through AT-SPI; a click on "Schließen" ends the program with exit
code 0 and nothing but the Wayland log on standard error.

usage: native_window.py PATH_TO_CAESAR
Alone: /usr/bin/python3 tests/qt/wayland/native_window.py build/app/caesar
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "support"))
sys.path.insert(0, HERE)

import xsession  # noqa: E402
from sway import Sway  # noqa: E402
from xsession import until  # noqa: E402
from virtual_pointer import VirtualPointer  # noqa: E402

READER = os.path.join(HERE, "..", "x11", "atspi_read.py")
DESIGNED_CLIENT = (457, 373)  # 465 x 403 less the designed frame
# Places in the client area, from the layout: the key's up arrow (UpDown2,
# upper half) and "Schließen" (BitBtn3), each at its middle.
KEY_UP = (8 + 16 + 104 + 8, 8 + 40 + 72 + 6)
CLOSE = (8 + 16 + 224 + 72, 8 + 184 + 96 + 12)
KEY_TEXT, KEY_ARROWS, SHIFT = "Eingabeseite/text:Key", "spin button:Key", "Eingabeseite/text:A verschoben um:"
SANITIZER = re.compile(r"ERROR: AddressSanitizer|LeakSanitizer|runtime error:")
WAYLAND_LOG_LINE = re.compile(r"^\[ *\d+\.\d+\] ")

CASES = [
    # name, output mode, scale, logical size, client size
    ("1280 x 1024 at 100 %", "1280x1024", 1, (1280, 1024), DESIGNED_CLIENT),
    ("1280 x 1024 at 200 %", "2560x2048", 2, (1280, 1024), DESIGNED_CLIENT),
    # 403 does not fit 400: the client shrunk so that the frame's room (26)
    # is left above and below it, as sway centres the client alone.
    ("1280 x 800 at 200 %", "1280x800", 2, (640, 400), (457, 348)),
]

passed = failed = 0


def check(message, ok, seen=""):
    global passed, failed
    if ok:
        passed += 1
        print("ok:   " + message)
    else:
        failed += 1
        print("FAIL: " + message + (" (got %s)" % (seen,) if seen != "" else ""))
    return ok


class Program:
    """One start of the program, on the session's bus and the compositor."""

    def __init__(self, app, session, sway, work, name):
        self.session, self.sway = session, sway
        self.out = os.path.join(work, name + ".out")
        self.err = os.path.join(work, name + ".err")
        env = dict(session.env)
        env.pop("DISPLAY", None)
        env.update(sway.env)
        env.update({"QT_QPA_PLATFORM": "wayland", "WAYLAND_DEBUG": "client",
                    "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"})
        with open(self.out, "w") as out, open(self.err, "w") as err:
            self.process = subprocess.Popen([app], env=env, stdin=subprocess.DEVNULL, stdout=out, stderr=err)

    def read(self, *args, timeout=10):
        """atspi_read.py on this program's accessibility tree; (ok, output)."""
        env = dict(self.session.env, AT_SPI_BUS_ADDRESS=self.session.a11y_address)
        done = subprocess.run(["/usr/bin/python3", READER, "--pid", str(self.process.pid), "--timeout",
                               str(timeout)] + list(args), env=env, capture_output=True, text=True,
                              timeout=timeout + 20)
        return done.returncode == 0, (done.stdout + done.stderr).strip()

    def log(self):
        with open(self.err, errors="replace") as f:
            return f.read()

    def end(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


def last(pattern, text):
    found = re.findall(pattern, text)
    return found[-1] if found else None


def run_case(app, session, sway, pointer, work, case):
    name, mode, scale, logical, client = case
    print("--- " + name)
    sway.msg("output", "HEADLESS-1", "mode", mode, "scale", str(scale))
    output = lambda: next(o for o in sway.outputs() if o["name"] == "HEADLESS-1")  # noqa: E731
    if not check("the output is %d x %d logical pixels" % logical,
                 until(lambda: (output()["rect"]["width"], output()["rect"]["height"]) == logical, 10),
                 output()["rect"]):
        return
    screen = output()["rect"]
    program = Program(app, session, sway, work, "start-%d" % CASES.index(case))
    try:
        window = until(lambda: program.process.poll() is not None or (
            (w := sway.window_of(program.process.pid)) and w["geometry"]["width"] > 0 and w), 15)
        if not check("the window appears", isinstance(window, dict),
                     "exit code %s: %s" % (program.process.poll(), program.log()[-1500:])):
            return
        ok, out = program.read("wait", "push button:OK", "enabled", "yes", KEY_TEXT, "text", "C", SHIFT, "text", "2")
        check("its accessibility tree shows the key C and the shift 2", ok, out)
        # Settled: Qt has answered the compositor's configure with its size.
        window = sway.window_of(program.process.pid)
        log = program.log()
        check("the frame is the compositor's (server-side decoration)",
              last(r"zxdg_toplevel_decoration_v1@\d+\.configure\((\d+)\)", log) == "2",
              last(r"zxdg_toplevel_decoration_v1@\d+\.configure\((\d+)\)", log))
        geometry = (window["geometry"]["width"], window["geometry"]["height"])
        check("the client area is %d x %d" % client, geometry == client, "%d x %d" % geometry)
        said = last(r"xdg_surface@\d+\.set_window_geometry\(0, 0, (\d+), (\d+)\)", log)
        check("Qt said so: set_window_geometry(0, 0, %d, %d)" % client, said == tuple(map(str, client)), said)
        surface = last(r"get_xdg_surface\(new id xdg_surface@\d+, wl_surface@(\d+)\)", log)
        buffer_scale = surface and last(r"wl_surface@%s\.set_buffer_scale\((\d+)\)" % surface, log)
        check("its buffer scale is %d" % scale, buffer_scale == str(scale), buffer_scale)
        rect, title = window["rect"], window["deco_rect"]["height"]
        whole = (rect["x"], rect["y"] - title, rect["x"] + rect["width"], rect["y"] + rect["height"])
        check("the whole window, title bar (%d px) included, lies on the output" % title,
              title > 0 and whole[0] >= screen["x"] and whole[1] >= screen["y"] and
              whole[2] <= screen["x"] + screen["width"] and whole[3] <= screen["y"] + screen["height"],
              "%s on %s" % (whole, screen))

        left, top = rect["x"] + window["window_rect"]["x"], rect["y"] + window["window_rect"]["y"]
        width, height = screen["x"] + screen["width"], screen["y"] + screen["height"]
        pointer.click(left + KEY_UP[0], top + KEY_UP[1], width, height)
        ok, out = program.read("wait", KEY_TEXT, "text", "D", KEY_ARROWS, "value", "68", SHIFT, "text", "3")
        check("a click on the key's up arrow steps it to D (shift 3)", ok, out)

        pointer.click(left + CLOSE[0], top + CLOSE[1], width, height)
        ended = until(lambda: program.process.poll() is not None, 10)
        code = program.process.poll()
        check("a click on Schließen ends it with exit code 0", ended and code == 0,
              "still running" if not ended else code)
        log = program.log()
        others = [line for line in log.splitlines() if not WAYLAND_LOG_LINE.match(line)]
        if SANITIZER.search(log):
            check("no sanitizer report", False, log[-3000:])
        else:
            check("nothing on standard error but the Wayland log", not others, "\n".join(others[:20]))
        with open(program.out) as f:
            out = f.read()
        check("nothing on standard output", out == "", out[:500])
    finally:
        program.end()


def main(argv):
    if len(argv) != 2 or not os.access(argv[1], os.X_OK):
        print("usage: native_window.py PATH_TO_CAESAR")
        return 2
    for tool in ("sway", "swaymsg", "setpriv", "dbus-daemon"):
        if not shutil.which(tool):
            print("FAIL: %s is missing (bash tools/setup.sh installs it)" % tool)
            return 1
    work = tempfile.mkdtemp(prefix="caesar-wayland-")
    config = [
        "xwayland disable",
        "default_border normal",
        # The window floats at the size it asks for, as on a floating
        # desktop; sway draws its title bar and border.
        'for_window [app_id="caesar"] floating enable',
        "output HEADLESS-1 mode 1280x1024 position 0 0",
    ]
    try:
        with xsession.Session(x=False, bus=True, a11y=True) as session, \
                Sway(config, log=os.path.join(work, "sway.log")) as sway, \
                VirtualPointer(sway.socket) as pointer:
            for case in CASES:
                run_case(os.path.abspath(argv[1]), session, sway, pointer, work, case)
            if failed:
                print("--- sway's log\n" + sway.server_log())
            for name in sorted(os.listdir(work)):
                if failed and name.endswith(".err"):
                    with open(os.path.join(work, name), errors="replace") as f:
                        lines = [line for line in f if not WAYLAND_LOG_LINE.match(line)]
                    if lines:
                        print("--- %s, but the Wayland log\n%s" % (name, "".join(lines[-40:])))
    except Exception as error:  # a session that did not start, a compositor that failed
        check("the test runs to its end", False, "%s: %s" % (type(error).__name__, error))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("native_window.py: %d passed, %d failed" % (passed, failed))
    return 0 if failed == 0 and passed > 0 else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
