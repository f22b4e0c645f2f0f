#!/usr/bin/python3
"""Drives the real program on its own X server under a real window manager:
finds its window, checks the title and where the frame sits, clicks and
types with X input, and reads the result of each step from the window's
accessibility tree (AT-SPI), as a screen reader would. Then it starts the
program three more times to close it in each of the other ways.

It runs on the X server and window manager that tests/support/xsession.py
starts for it (DISPLAY). Every start of the program gets a session bus of
its own with the accessibility bus on it, so that all it brings up can be
found and ended; that start fails if any bus or accessibility process
outlives the program.

Each step waits, with a timeout, for the change it expects. A check that
something did not change first makes a visible change after the input in
question and waits for it: X delivers input in order, so by then the
program has handled that input too.

usage: xsession.py run -- session.py PATH_TO_CAESAR
Screenshots of a failed run are copied to $X11_SESSION_KEEP when it is set.
"""

import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_run import TIMEOUT, WindowRun, until  # noqa: E402

# What the window must look like, from its form.
TITLE = "CÄSAR-Chiffrierung"
FRAME = (327, 172, 465, 403)

# The controls in the accessibility tree. A display box is named by the
# caption beside it, so the input and output boxes change names with the
# direction.
EDIT1, EDIT1_D = "Eingabeseite/text:Plaintext", "Eingabeseite/text:Ciphertext"
EDIT2, EDIT4 = "Eingabeseite/text:Key", "Eingabeseite/text:A verschoben um:"
EDIT3, EDIT3_D = "Ausgabeseite/text:Ciphertext", "Ausgabeseite/text:Plaintext"
LABEL1, LABEL1_D = "Eingabeseite/label:Plaintext", "Eingabeseite/label:Ciphertext"
LABEL2, LABEL2_D = "Ausgabeseite/label:Ciphertext", "Ausgabeseite/label:Plaintext"
UPDOWN1, UPDOWN1_D, UPDOWN2 = "spin button:Plaintext", "spin button:Ciphertext", "spin button:Key"
OK, ENCRYPT, DECRYPT = "push button:OK", "radio button:Encrypt", "radio button:Decrypt"

# Where the pixels themselves are the point: OK's look, greyed or not, in
# client coordinates (width, height, x, y).
OK_REGION = (145, 25, 248, 224)
# Click points in client coordinates: the middle of each arrow half.
UP1, DOWN1, UP2 = (136, 70), (136, 83), (136, 126)
OK_BUTTON, CLOSE_BUTTON, DECRYPT_BUTTON = (320, 236), (320, 300), (80, 288)


class Look:
    """OK's pixels, cut out of screenshots, compared with ImageMagick."""

    def __init__(self, run, start):
        self.run, self.start = run, start
        self.now = os.path.join(run.work, "ok-now.png")

    def take(self):
        """OK's pixels now, with the pointer away so that no hover look counts."""
        w, h, x, y = OK_REGION
        screen = os.path.join(self.run.work, "screen.png")
        self.run.x.move(2, 2)
        if not self.run.x.screenshot(screen):
            return False
        cx, cy = self.start.client(x, y)
        return subprocess.run(["convert", screen, "-crop", "%dx%d+%d+%d" % (w, h, cx, cy), "+repage", self.now],
                              capture_output=True).returncode == 0

    def colours(self):
        out = subprocess.run(["convert", self.now, "-format", "%k", "info:"], capture_output=True, text=True)
        return int(out.stdout) if out.returncode == 0 and out.stdout.strip().isdigit() else 0

    def differs(self, reference):
        """How many pixels of OK differ from the reference; None when they
        could not be compared."""
        out = subprocess.run(["compare", "-metric", "AE", reference, self.now, "null:"], capture_output=True,
                             text=True)
        text = out.stderr.strip().split()[0] if out.stderr.strip() else ""
        return int(float(text)) if out.returncode <= 1 and text.replace(".", "", 1).isdigit() else None

    def expect(self, message, same, reference):
        """Waits (10 s at most) until OK looks as the reference does, or not."""
        seen = [None]

        def looks():
            seen[0] = self.differs(reference) if self.take() else None
            return seen[0] is not None and (seen[0] == 0) == same

        if until(looks, TIMEOUT, 0.2):
            self.run.checks.ok(message if same else "%s (%d pixels differ)" % (message, seen[0]))
        else:
            self.run.shoot(self.start.tag + "-ok")
            self.run.checks.fail("%s (after %d s %s pixels of OK differ from its look at start)"
                                 % (message, TIMEOUT, "no" if seen[0] is None else seen[0]))


def opened(run, tag):
    """A start whose title, class and frame are checked."""
    start = run.start(tag)
    if not start:
        return None
    checks, x, win = run.checks, run.x, start.win
    name = x.title(win)
    checks.check("title is '%s'" % TITLE, name == TITLE, "got '%s'" % name)
    wm_class = x.prop(win, "WM_CLASS")
    checks.check("WM_CLASS is caesar", wm_class == '"caesar", "caesar"', "got %s" % wm_class)

    # The program fits its frame to the designed size once the window
    # manager has said what its decorations take: wait (10 s at most) for the
    # frame to be where and as large as designed, then check it.
    frame = x.frame_of(win)
    got = until(lambda: (lambda g: g == FRAME and g)(x.geometry(frame)), TIMEOUT, 0.2) or x.geometry(frame)
    fx, fy, fw, fh = got
    checks.check("frame at %d,%d" % FRAME[:2], (fx, fy) == FRAME[:2], "got %d,%d" % (fx, fy))
    checks.check("frame size %dx%d" % FRAME[2:], (fw, fh) == FRAME[2:], "got %dx%d" % (fw, fh))

    # What openbox says its decorations take must account for the difference
    # between the frame and the client.
    cx, cy, w, h = x.geometry(win)
    left, right, top, bottom = x.frame_extents(win)
    checks.check("client inside the frame as _NET_FRAME_EXTENTS %d,%d,%d,%d says" % (left, right, top, bottom),
                 (fx + left, fy + top, fw - left - right, fh - top - bottom) == (cx, cy, w, h))
    checks.check("the new window is active", x.active() == win)
    # Also the sign that the program is ready for input.
    start.expect("the window is on the accessibility bus, OK armed", OK, "enabled", "yes")
    return start


def controls(run):
    """Session 1: the controls, then the Close button."""
    start = opened(run, "controls")
    if not start:
        return
    x, expect, holds = run.x, start.expect, start.holds
    expect("start values: A, C, 2, C, Plaintext and Ciphertext, Encrypt, OK the default",
           EDIT1, "text", "A", EDIT2, "text", "C", EDIT4, "text", "2", EDIT3, "text", "C",
           LABEL1, "name", "Plaintext", LABEL2, "name", "Ciphertext", ENCRYPT, "checked", "yes",
           DECRYPT, "checked", "no", UPDOWN1, "value", "65", UPDOWN2, "value", "67", OK, "default", "yes")
    for box in (EDIT1, EDIT2, EDIT4, EDIT3):
        holds("the display box '%s' is greyed and takes no focus" % box, box, "enabled", "no", box, "focusable", "no")
    # The reference look of an armed OK, once it is drawn: an undrawn region
    # is one colour, a drawn button many.
    look = Look(run, start)
    until(lambda: look.take() and look.colours() >= 8, TIMEOUT, 0.2)
    armed = os.path.join(run.work, "ok-armed.png")
    shutil.copy(look.now, armed)
    run.shoot("start")

    start.click(*UP1)
    expect("up arrow of UpDown1 steps Edit1 to B", EDIT1, "text", "B", UPDOWN1, "value", "66")
    holds("the step changes nothing in Edit3 before OK", EDIT3, "text", "C")

    start.click(*DOWN1)
    expect("down arrow of UpDown1 brings Edit1 back to A", EDIT1, "text", "A", UPDOWN1, "value", "65")
    start.click(*DOWN1)
    start.click(*UP1)
    expect("a step down at A changes nothing: the next step up shows B", EDIT1, "text", "B", UPDOWN1, "value", "66")
    holds("and the key stays C", EDIT2, "text", "C", UPDOWN2, "value", "67")

    x.key("Return")
    expect("Enter presses OK: B with key C (shift 2) gives D, OK disarmed", EDIT3, "text", "D", OK, "enabled", "no")
    look.expect("after OK the OK button is greyed", False, armed)

    start.click(*UP2)
    expect("up arrow of UpDown2 steps the key to D and the shift to 3",
           EDIT2, "text", "D", EDIT4, "text", "3", UPDOWN2, "value", "68")
    holds("stepping the key leaves Edit3 at D", EDIT3, "text", "D")

    x.key("Return")
    start.click(*UP1)
    expect("(after Enter) up arrow of UpDown1 steps Edit1 to C", EDIT1, "text", "C")
    holds("Enter while OK is greyed computes nothing", EDIT3, "text", "D", OK, "enabled", "no")

    start.click(*OK_BUTTON)
    start.click(*DOWN1)
    expect("(after the click on OK) down arrow of UpDown1 steps Edit1 back to B", EDIT1, "text", "B")
    holds("a click on the greyed OK computes nothing", EDIT3, "text", "D", OK, "enabled", "no")

    x.key("alt+w")
    expect("Alt+W (Retry) arms OK again", OK, "enabled", "yes")
    holds("Retry leaves Edit3 alone", EDIT3, "text", "D")
    look.expect("an armed OK looks as at start again", True, armed)

    start.click(*OK_BUTTON)
    expect("a click on OK: B with key D (shift 3) gives E, OK disarmed", EDIT3, "text", "E", OK, "enabled", "no")

    start.click(*DECRYPT_BUTTON)
    expect("Decrypt swaps the captions, and the names of the boxes with them",
           DECRYPT, "checked", "yes", ENCRYPT, "checked", "no", LABEL1_D, "name", "Ciphertext",
           LABEL2_D, "name", "Plaintext", EDIT1_D, "text", "B", EDIT3_D, "text", "E")
    holds("Decrypt leaves the key, the shift and OK alone", EDIT2, "text", "D", EDIT4, "text", "3", OK, "enabled", "no")
    for _ in range(3):
        start.click(*UP1)
    expect("three steps up take Edit1 from B to E", EDIT1_D, "text", "E", UPDOWN1_D, "value", "69")
    start.click(*UP2)
    expect("a step up of the key gives E, shift 4", EDIT2, "text", "E", EDIT4, "text", "4")
    x.key("alt+w")
    expect("Alt+W arms OK", OK, "enabled", "yes")
    start.click(*OK_BUTTON)
    expect("Decrypt turns E with key E (shift 4) back into A", EDIT3_D, "text", "A", OK, "enabled", "no")

    x.key("Escape")
    start.click(*DOWN1)
    expect("(after Esc) down arrow of UpDown1 steps Edit1 to D", EDIT1_D, "text", "D")
    holds("Esc changes nothing", EDIT3_D, "text", "A", OK, "enabled", "no", DECRYPT, "checked", "yes")
    run.checks.check("Esc leaves the program running", start.program.running())

    run.shoot("before-close")
    start.click(*CLOSE_BUTTON)
    start.ends("Close button", window_gone=True, stdout=True)


def other_closes(run):
    """Sessions 2 to 4: the other ways to close."""
    start = opened(run, "alt-c")
    if start:
        run.x.key("Return")
        start.expect("Enter presses OK (so that Alt+C comes with OK disarmed)", EDIT3, "text", "C", OK, "enabled", "no")
        run.x.key("alt+c")
        start.ends("Alt+C", window_gone=True, stdout=True)

    start = opened(run, "wm-close")
    if start:
        run.x.close(start.win)  # _NET_CLOSE_WINDOW to openbox
        start.ends("close request from the window manager", window_gone=True, stdout=True)

    start = opened(run, "alt-f4")
    if start:
        run.x.key("alt+F4")  # openbox's binding
        start.ends("Alt+F4", window_gone=True, stdout=True)


def main(argv):
    if len(argv) != 2:
        print("usage: session.py PATH_TO_CAESAR", file=sys.stderr)
        return 2
    run = WindowRun("x11 session", argv[1], keep=os.environ.get("X11_SESSION_KEEP"), tools=("convert", "compare"))
    with run:
        print("X server on %s" % os.environ.get("DISPLAY"), flush=True)
        controls(run)
        other_closes(run)
    run.checks.tag = "summary"
    return run.verdict()


if __name__ == "__main__":
    sys.exit(main(sys.argv))
