"""The X display a test drives, through the X tools (xdotool, xwininfo,
xprop, wmctrl, ImageMagick's import): finding windows, where they are,
real input, the window manager's close request, screenshots.

    x = XDisplay(session.env)      # or XDisplay() inside `xsession.py run`
    win = until(lambda: x.window(wm_class="caesar"), 30)
    x.click(*point)

Window ids are numbers. Nothing here waits by itself: callers wait with
`xsession.until` for what they expect.
"""

import os
import re
import shutil
import subprocess
import time

TOOLS = ("xdotool", "xwininfo", "xprop", "wmctrl", "import")


def missing_tools(tools=TOOLS):
    """The tools that are not on the PATH, as a message, or None."""
    gone = [t for t in tools if not shutil.which(t)]
    return "missing: %s (bash tools/setup.sh installs them)" % ", ".join(gone) if gone else None


class XDisplay:
    # Two clicks on one spot closer together than the double-click interval
    # (Qt's 400 ms) would make a double click.
    CLICK_GAP = 0.45

    def __init__(self, env=None):
        self.env = dict(env if env is not None else os.environ)
        # Window titles are UTF-8; wmctrl prints them in the locale's encoding.
        self.env["LC_ALL"] = "C.UTF-8"
        self.last_click = 0.0

    def tool(self, *argv, check=False):
        """A tool's standard output, or None when it failed."""
        done = subprocess.run(argv, env=self.env, stdin=subprocess.DEVNULL, capture_output=True, text=True)
        if done.returncode != 0:
            if check:
                raise RuntimeError("%s failed: %s" % (" ".join(argv), done.stderr.strip()))
            return None
        return done.stdout

    # --- windows -----------------------------------------------------------

    def windows(self, wm_class=None, title=None, visible=True):
        """Ids of the windows whose class or title matches exactly."""
        argv = ["xdotool", "search"] + (["--onlyvisible"] if visible else [])
        if wm_class is not None:
            argv += ["--class", "^%s$" % re.escape(wm_class)]
        else:
            argv += ["--name", "^%s$" % re.escape(title)]
        out = self.tool(*argv)
        return [int(w) for w in out.split()] if out else []

    def window(self, wm_class=None, title=None):
        found = self.windows(wm_class, title)
        return found[0] if found else None

    def title(self, win):
        out = self.tool("xdotool", "getwindowname", str(win))
        return out.rstrip("\n") if out is not None else None

    def prop(self, win, name):
        """What xprop says of a property, after the "=", or None."""
        out = self.tool("xprop", "-id", str(win), name)
        if not out or "=" not in out:
            return None
        return out.split("=", 1)[1].strip()

    def frame_extents(self, win):
        """(left, right, top, bottom) as the window manager set them, or None."""
        value = self.prop(win, "_NET_FRAME_EXTENTS")
        return tuple(int(v) for v in value.split(",")) if value else None

    def geometry(self, win):
        """(x, y, width, height) of a window on the screen, or None."""
        out = self.tool("xwininfo", "-id", str(win))
        if out is None:
            return None
        fields = {}
        for key, name in (("x", "Absolute upper-left X"), ("y", "Absolute upper-left Y"),
                          ("w", "Width"), ("h", "Height")):
            match = re.search(r"^\s*%s:\s*(-?\d+)" % name, out, re.M)
            if not match:
                return None
            fields[key] = int(match.group(1))
        return fields["x"], fields["y"], fields["w"], fields["h"]

    def frame_of(self, win):
        """The window manager's frame: the ancestor just below the root."""
        root = re.search(r"Window id: (0x[0-9a-f]+)", self.tool("xwininfo", "-root") or "")
        frame = win
        for _ in range(5):
            tree = self.tool("xwininfo", "-id", str(frame), "-tree") or ""
            parent = re.search(r"Parent window id: (0x[0-9a-f]+)", tree)
            if not parent or not root or parent.group(1) == root.group(1):
                break
            frame = int(parent.group(1), 16)
        return frame

    def active(self):
        out = self.tool("xdotool", "getactivewindow")
        return int(out) if out and out.strip().isdigit() else None

    def managed(self, title):
        """Whether the window manager lists a window of exactly this title."""
        for line in (self.tool("wmctrl", "-l") or "").splitlines():
            parts = line.split(None, 3)
            if len(parts) == 4 and parts[3] == title:
                return True
        return False

    def listed(self):
        """wmctrl's list of the managed windows, for a message."""
        return (self.tool("wmctrl", "-l") or "").strip()[:400] or "none"

    # --- input ---------------------------------------------------------------

    def click(self, x, y):
        """A click of the left button at a point on the screen."""
        gap = self.last_click + self.CLICK_GAP - time.monotonic()
        if gap > 0:
            time.sleep(gap)
        self.tool("xdotool", "mousemove", str(x), str(y), "click", "1", check=True)
        self.last_click = time.monotonic()

    def click_in(self, win, x, y):
        """A click at a point of a window (its own coordinates)."""
        self.tool("xdotool", "mousemove", "--window", str(win), str(x), str(y), "click", "1", check=True)
        self.last_click = time.monotonic()

    def move(self, x, y):
        self.tool("xdotool", "mousemove", str(x), str(y), check=True)

    def key(self, name):
        self.tool("xdotool", "key", name, check=True)

    def close(self, win):
        """The window manager's close request (_NET_CLOSE_WINDOW); whether
        it was sent. What it does shows in the program's end."""
        return self.tool("wmctrl", "-i", "-c", "0x%x" % win) is not None

    def close_titled(self, title):
        return self.tool("wmctrl", "-c", title) is not None

    # --- pictures ------------------------------------------------------------

    def screenshot(self, path, win=None):
        """The whole screen (or one window) into a picture file; whether it worked."""
        return self.tool("import", "-window", "root" if win is None else str(win), path) is not None
