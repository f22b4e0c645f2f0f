#!/usr/bin/python3
"""Started where there is no display, the program says so in one line on
standard error, naming what it tried, and ends with exit code 1, without
aborting (no core dump).

usage: no_display.py PATH_TO_CAESAR
"""

import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
sys.dont_write_bytecode = True  # imported from the source tree
from checks import Checks  # noqa: E402
from program import Program  # noqa: E402

# A platform plugin that is not installed, and the package that brings it.
PLUGINS = (("wayland", "qt6-wayland"), ("xcb", "libqt6gui6"))


def run(app, work, name, settings, timeout=60):
    """The program with no display in reach, on its own session bus, with
    these settings: (exit code or None if it still ran, stdout, stderr)."""
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE")}
    env.update(settings)
    with Program([app], work, name, env=env) as program:
        code = program.wait(timeout)
        return code, program.read("out"), program.read("err")


def lines(text):
    return len(text.splitlines())


def main(argv):
    if len(argv) != 2:
        print("usage: no_display.py PATH_TO_CAESAR", file=sys.stderr)
        return 2
    app = argv[1]
    checks = Checks("no_display.py")
    work = tempfile.mkdtemp(prefix="caesar-nodisplay-")
    try:
        code, out, err = run(app, work, "unset", {"QT_QPA_PLATFORM": "xcb"})
        checks.check("no DISPLAY: exit code 1", code == 1, "got %s" % code)
        checks.check("no DISPLAY: one line on standard error", lines(err) == 1, "got %d" % lines(err))
        checks.check("no DISPLAY: it says what went wrong and what was tried",
                     err.startswith('caesar: cannot open the display (tried Qt platform "xcb", DISPLAY not set)'),
                     "got: " + err.strip())
        checks.check("nothing on standard output", not out)

        code, out, err = run(app, work, "gone", {"QT_QPA_PLATFORM": "xcb", "DISPLAY": ":9876"})
        checks.check("a DISPLAY with no server: exit code 1", code == 1, "got %s" % code)
        checks.check("a DISPLAY with no server: one line naming it",
                     lines(err) == 1 and err.startswith(
                         'caesar: cannot open the display (tried Qt platform "xcb", DISPLAY=":9876")'),
                     "got: " + err.strip())

        # A platform plugin that is not installed is named, with the package
        # that brings it, and not blamed on the display: the program copied
        # beside a qt.conf whose plugin folder is empty, so that Qt finds
        # none of its own (QT_PLUGIN_PATH and QT_QPA_PLATFORM_PLUGIN_PATH only
        # add folders). A display is set for each, so that only the plugin
        # is missing.
        bare = os.path.join(work, "bare")
        os.makedirs(os.path.join(bare, "plugins"))
        shutil.copy(app, os.path.join(bare, "caesar"))
        with open(os.path.join(bare, "qt.conf"), "w") as f:
            f.write("[Paths]\nPlugins=%s\n" % os.path.join(bare, "plugins"))
        for platform, package in PLUGINS:
            code, out, err = run(os.path.join(bare, "caesar"), work, "bare-" + platform,
                                 {"QT_QPA_PLATFORM": platform, "WAYLAND_DISPLAY": "wayland-0", "DISPLAY": ":0"})
            checks.check("no %s plugin: exit code 1, within a minute" % platform, code == 1,
                         "got %s" % ("no end" if code is None else code))
            want = ("caesar: Qt's platform plugin \"%s\" is not installed (not in %s/plugins/platforms; the Debian "
                    "package %s brings it)" % (platform, bare, package))
            checks.check("no %s plugin: one line naming it, where Qt looked and %s" % (platform, package),
                         err.splitlines() == [want], "got: " + err.strip())
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return checks.verdict()


if __name__ == "__main__":
    sys.exit(main(sys.argv))
