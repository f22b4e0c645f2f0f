#!/usr/bin/python3
"""Installs the Debian package onto this machine with dpkg, starts the
installed program on its own X server under openbox, finds its window by
title, closes it through the window manager (exit code 0, no output), and
purges the package again, leaving nothing of it behind.

It touches no install it did not make: when the package, or a file of it,
is on the machine already (dpkg would overwrite the file), it fails and
says so. Not root, it skips (exit 77).

usage: tests/support/xsession.py run -- installed_run.py DEB PACKAGE
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
sys.dont_write_bytecode = True  # imported from the source tree
from checks import Checks, show  # noqa: E402
from program import Program  # noqa: E402
from x_display import XDisplay, missing_tools  # noqa: E402
from xsession import SetupError, until  # noqa: E402

TITLE = "CÄSAR-Chiffrierung"
TIMEOUT = 30  # seconds for the window, and for the end after the close request
SKIP = 77


def status(package):
    done = subprocess.run(["dpkg-query", "-W", "-f=${db:Status-Status}", package], capture_output=True, text=True)
    return done.stdout.strip() if done.returncode == 0 else ""


def dpkg(*argv, lock_wait=300):
    """dpkg, tried again while another package manager holds its lock (dpkg
    has no lock timeout); (whether it worked, its output)."""
    deadline = time.monotonic() + lock_wait
    while True:
        done = subprocess.run(["dpkg"] + list(argv), capture_output=True, text=True)
        said = done.stdout + done.stderr
        if done.returncode == 0 or "lock" not in said or time.monotonic() >= deadline:
            return done.returncode == 0, said
        time.sleep(1)


def window_run(checks, work):
    """The installed program from a neutral folder with a plain PATH, as a
    menu would start it, on its own session bus."""
    x = XDisplay()
    env = dict(os.environ, PATH="/usr/bin:/bin", QT_QPA_PLATFORM="xcb",
               XDG_CONFIG_HOME=os.path.join(work, "config"), XDG_CACHE_HOME=os.path.join(work, "cache"))
    with Program(["caesar"], work, "app", env=env, cwd="/") as program:
        win = until(lambda: not program.running() or x.window(title=TITLE), TIMEOUT, 0.1)
        if win in (None, True):
            checks.fail("the installed program showed no window (windows there: %s)" % x.listed())
            show("stderr of the program", program.read("err"))
            return
        checks.ok("window '%s' is shown (0x%x)" % (TITLE, win))
        # A close request before the window manager lists the window goes nowhere.
        until(lambda: x.managed(TITLE), TIMEOUT, 0.1)
        x.close(win)
        code = program.wait(TIMEOUT)
        if code is None:
            checks.fail("the window did not close: the program still runs %d s after the close request" % TIMEOUT)
            return
        checks.check("closed by the window manager's close request, exit code 0", code == 0, "got %d" % code)
        printed = program.read("out") + program.read("err")
        checks.check("the program printed nothing", not printed)
        show("what the program printed", printed)


def main(argv):
    if len(argv) != 3:
        print("usage: installed_run.py DEB PACKAGE", file=sys.stderr)
        return 2
    deb, package = argv[1], argv[2]
    if not os.path.isfile(deb):
        print("FAIL: %s is missing (the package_deb test makes it)" % deb)
        return 1
    if os.geteuid() != 0:
        print("SKIP: dpkg -i needs root; run as root to test the installed package")
        return SKIP

    def refuse(why):
        print("FAIL: %s; this test installs and purges the package itself and leaves other installs alone" % why)
        return 1

    if status(package) not in ("", "not-installed"):
        return refuse("%s is on this machine already (%s); remove it (dpkg --purge %s) to run this test"
                      % (package, status(package), package))
    listing = subprocess.run(["dpkg-deb", "-c", deb], capture_output=True, text=True, check=True).stdout
    files = [line.split(None, 5)[5].lstrip(".") for line in listing.splitlines() if not line.startswith("d")]
    for f in files:
        if os.path.lexists(f):
            return refuse("%s is on this machine already, not from %s; installing would overwrite it" % (f, package))
    problem = missing_tools(("wmctrl", "xdotool", "dbus-daemon"))
    if problem or not os.environ.get("DISPLAY"):
        print("FAIL: " + (problem or "no DISPLAY (run it under tests/support/xsession.py run)"))
        return 1

    checks = Checks("installed_run.py")
    work = tempfile.mkdtemp(prefix="caesar-installed-")
    installed = False
    try:
        installed = True  # whatever dpkg leaves half done is purged too
        done, said = dpkg("-i", deb)
        if not done:
            checks.fail("dpkg -i %s:\n%s" % (deb, said))
            return checks.verdict()
        checks.ok("dpkg -i %s" % os.path.basename(deb))
        where = shutil.which("caesar")
        checks.check("caesar is /usr/bin/caesar", where == "/usr/bin/caesar", "found '%s'" % where)
        try:
            window_run(checks, work)
        except SetupError as e:
            checks.fail("no session for the program: %s" % e)
    finally:
        if installed:
            done, said = dpkg("--purge", package)
            checks.check("dpkg --purge %s" % package, done, None if done else said)
        shutil.rmtree(work, ignore_errors=True)
    left_status = status(package)
    checks.check("%s is no longer known to dpkg" % package, left_status in ("", "not-installed"),
                 None if left_status in ("", "not-installed") else "still " + left_status)
    left = [f for f in files + ["/usr/share/doc/" + package, "/usr/share/" + package] if os.path.lexists(f)]
    checks.check("none of its files is left", not left, "left behind: " + " ".join(left) if left else None)
    return checks.verdict()


if __name__ == "__main__":
    sys.exit(main(sys.argv))
