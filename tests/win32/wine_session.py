#!/usr/bin/python3
"""The real 64-bit program under Wine, on an X server of its own (Xvfb) with
a window manager (openbox), driven by real X input (xdotool): its title,
its frame's place and size read from inside Wine, what a screen reader
reads of its boxes and arrow pairs through oleacc from another process,
the arrows, Enter, OK, Alt+W, and plain letters that press nothing (a "c"
on OK and on Wiederholen, a "w" with OK greyed); then four starts ended by
the Close button, Alt+C, the window manager's close request and Alt+F4,
each with exit code 0; and the show states of "start /max" and
"start /min". Every step waits for a condition with a timeout.

usage: xsession.py run --wine-from PREFIX -- wine_session.py CAESAR_EXE WINDOW_PROBE_EXE
  (tests/support/xsession.py: the X server, openbox and a Wine prefix of
  this test's own)
"""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from wine_desktop import TITLE, WineTest, until  # noqa: E402

# Client points of the controls: Panel1 (8, 8) holds GroupBox1 (16, 40)
# and GroupBox3 (16, 184), whose children's places are in their own.
UP1 = (8 + 16 + 104 + 8, 8 + 40 + 16 + 6)
CLOSE = (8 + 16 + 224 + 72, 8 + 184 + 96 + 12)
# Wine's X11 driver may report an X error of its own when the window manager
# destroys a maximised frame first (Xlib's report: a first line and indented
# detail lines). That is Wine's, not the program's: left out.
X_ERROR = re.compile(r"^X Error of failed request.*\n(  .*\n)*", re.M)


class Session:
    def __init__(self, t, exe, probe_exe):
        self.t, self.exe, self.probe_exe = t, exe, probe_exe
        self.program = None

    def probe(self):
        return self.t.probe(self.probe_exe)

    def shows(self, line):
        """The probe's report holds LINE (a control's class, place, enabled
        flag and text, or the frame's line)."""
        return line in self.probe()

    def accessible(self):
        """What an MSAA client (a screen reader, through oleacc) reads of the
        controls: "CLASS LEFT TOP ROLE NAME = VALUE" lines."""
        return self.t.probe(self.probe_exe, "--accessible")

    def reads(self, line):
        return line in self.accessible()

    def grep(self, pattern, lines=None):
        lines = self.probe() if lines is None else lines
        return "|".join(line for line in lines if re.search(pattern, line)) or "nothing"

    def waits(self, seconds, *lines):
        return all(until(lambda line=line: self.shows(line), seconds, 0.1) for line in lines)

    def start(self, option=None):
        """Starts the program (through "start /wait" with an option) and
        waits for its window, managed."""
        argv = ["start", "/wait", option, "/unix", self.exe] if option else [self.exe]
        self.program = self.t.start(argv)
        how = " (%s)" % option if option else ""
        # The window as Windows sees it: there, even when minimised (unmapped in X).
        if not until(lambda: " " in (self.probe() or [""])[0], 30, 0.1):
            self.t.fail("no window appeared" + how)
            return False
        if option != "/min" and not until(self.t.window_id, 30, 0.1):
            self.t.fail("the window was never mapped" + how)
            return False
        # Mapped is not yet managed: a close request or a key for the window
        # before the window manager lists it goes nowhere (seen on a busy machine).
        if not until(self.t.managed, 30, 0.1):
            self.t.fail("the window manager never took the window" + how)
            return False
        return True

    def ended(self, how):
        """The program has ended, with exit code 0 and no output."""
        code = self.program.wait(20)
        if code is None:
            self.t.fail("%s: the program did not end" % how)
            self.program.stop()
            return
        said = X_ERROR.sub("", self.program.output())
        if code == 0 and not said:
            self.t.ok("%s ends the program with exit code 0" % how)
        else:
            self.t.fail("%s: exit code %d, output: %s" % (how, code, said[:300]))

    def exited(self):
        return not self.program.running()


def one_session(s):
    t = s.t
    if s.waits(10, "327 172 465 403 normal"):
        t.ok("frame at 327, 172, 465 x 403, as designed")
    else:
        t.fail("frame: %s" % (s.probe() or ["nothing"])[0])
    name = t.x.title(t.window_id())
    t.checks.check("title %s" % TITLE, name == TITLE, None if name == TITLE else "title '%s'" % name)
    if not s.waits(10, "Edit 80 16 0 A", "Button 224 32 1 OK"):
        t.fail("start values: %s" % "|".join(s.probe()))
    # The arrow pairs' names, as another process (a screen reader) reads them.
    if s.waits(10, "msctls_updown32 104 16 1 Plaintext", "msctls_updown32 104 72 1 Key"):
        t.ok("the arrow pairs are named Plaintext and Key")
    else:
        t.fail("arrow names: %s" % s.grep("updown"))

    # As a screen reader reads them, from another process: the four boxes
    # (role 42, text) by their captions, with their text; the arrow pairs
    # (role 52, spin buttons) like their boxes, with the letter as value.
    wanted = ["Edit 80 16 42 Plaintext = A", "Edit 80 71 42 Key = C", "Edit 176 71 42 A verschoben um: = 2",
              "Edit 56 71 42 Ciphertext = C", "msctls_updown32 104 16 52 Plaintext = A",
              "msctls_updown32 104 72 52 Key = C"]
    if until(lambda: s.reads(wanted[0]), 10, 0.1) and all(line in s.accessible() for line in wanted[1:]):
        t.ok("through oleacc: the boxes Plaintext, Key, A verschoben um: and Ciphertext, the arrow pairs with their "
             "letters")
    else:
        t.fail("through oleacc: %s" % s.grep(r"^(Edit|msctls)", s.accessible()))

    t.click(*UP1)
    if s.waits(10, "Edit 80 16 0 B"):
        t.ok("a click on the up arrow steps the letter to B")
    else:
        t.fail("up arrow: %s" % s.grep("^Edit 80 16"))
    t.key("Up")
    if s.waits(10, "Edit 80 16 0 C"):
        t.ok("Up steps the focused arrows to C")
    else:
        t.fail("Up key: %s" % s.grep("^Edit 80 16"))
    if until(lambda: s.reads("msctls_updown32 104 16 52 Plaintext = C"), 10, 0.1):
        t.ok("through oleacc: the arrow pair's value is now C")
    else:
        t.fail("arrow value: %s" % s.grep("^msctls_updown32 104 16", s.accessible()))
    t.key("Return")
    if s.waits(10, "Edit 56 71 0 E", "Button 224 32 0 OK"):
        t.ok("Enter presses OK: C by key C gives E, OK disabled")
    else:
        t.fail("Enter: %s" % s.grep(r"^Edit 56 71|OK$"))
    t.key("alt+w")
    if s.waits(10, "Button 224 32 1 OK"):
        t.ok("Alt+W arms OK again")
    else:
        t.fail("Alt+W: %s" % s.grep("OK$"))
    # A plain letter is no mnemonic: "c" with the focus on OK (three Tabs on
    # from the first arrows) neither closes the window nor presses anything;
    # the Enter behind it, which greys OK, shows that it has been handled.
    t.key("Tab", "Tab", "Tab", "c", "Return")
    if s.waits(10, "Button 224 32 0 OK") and not s.exited() and t.window_id():
        t.ok("a plain c on OK leaves the program running")
    else:
        t.fail("plain c on OK: %s, exit code %s" % (s.grep("OK$"), s.program.process.poll()))
    # Nor does a plain "w" re-arm a greyed OK; the click behind it steps the
    # letter to D.
    t.key("w")
    t.click(*UP1)
    if s.waits(10, "Edit 80 16 0 D") and s.shows("Button 224 32 0 OK"):
        t.ok("a plain w leaves OK greyed")
    else:
        t.fail("plain w: %s" % s.grep(r"^Edit 80 16|OK$"))
    # Nor does a plain "c" with the focus on Wiederholen (Tab goes on there
    # from the greyed OK) close the window; the click behind it steps to E.
    t.key("Tab", "c")
    t.click(*UP1)
    if s.waits(10, "Edit 80 16 0 E") and s.shows("Button 224 32 0 OK") and not s.exited() and t.window_id():
        t.ok("a plain c on Wiederholen leaves the program running and OK greyed")
    else:
        t.fail("plain c on Wiederholen: %s, exit code %s" % (s.grep(r"^Edit 80 16|OK$"), s.program.process.poll()))
    t.click(*CLOSE)
    s.ended("the Close button")


def main(argv):
    if len(argv) != 3:
        print("usage: wine_session.py CAESAR_EXE WINDOW_PROBE_EXE", file=sys.stderr)
        return 2
    with WineTest("wine session") as t:
        s = Session(t, argv[1], argv[2])
        print("== one session", flush=True)
        if s.start():
            one_session(s)

        print("== closing", flush=True)
        if s.start():
            t.key("alt+c")
            s.ended("Alt+C")
        if s.start():
            t.x.close_titled(TITLE)
            s.ended("the window manager's close request")
        if s.start():
            t.key("alt+F4")
            s.ended("Alt+F4")

        print("== show states", flush=True)
        for state, expected in (("max", "maximized"), ("min", "minimized")):
            if s.start("/" + state):
                if until(lambda: (s.probe() or [""])[0].find(" " + expected) >= 0, 10, 0.1):
                    t.ok("start /%s opens the window %s" % (state, expected))
                else:
                    t.fail("start /%s: %s" % (state, (s.probe() or ["nothing"])[0]))
                t.x.close_titled(TITLE)
                s.ended("closing after start /" + state)
    return t.verdict()


if __name__ == "__main__":
    sys.exit(main(sys.argv))
