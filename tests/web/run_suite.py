#!/usr/bin/python3
"""Runs the behaviour suite's test page in headless Chromium and exits with
the suite's own exit code.

The page asks for each input by POST /act; this runner performs it through
WebDriver (trusted input: WebDriver's actions) and answers once Chromium has
dispatched it. A batch of actions goes as one action sequence, with a press
of Pause after each, which the page takes for itself to record what the
window shows at that point. Every spot the page clicks has a mouse of its
own, moved there at its first use and resting there: Chromium acknowledges a
pointer move only with the next frame, so a click with a move costs 17 ms,
one without 3 ms. The suite's output comes by POST /log, its exit code by
POST /exit.
"""
import argparse
import glob
import os
import json
import sys
import threading
import urllib.parse

from selenium.webdriver.common.keys import Keys
from selenium.webdriver.remote.command import Command

import browser

KEYS = {
    "Tab": Keys.TAB, "Enter": Keys.ENTER, "Escape": Keys.ESCAPE, "Space": Keys.SPACE,
    "ArrowUp": Keys.ARROW_UP, "ArrowDown": Keys.ARROW_DOWN, "Home": Keys.HOME, "End": Keys.END,
}
PAUSE = {"type": "pause", "duration": 0}


class Sequence:
    """One WebDriver action sequence: a keyboard and the mice, one action of
    one device per tick, so that the input keeps the order it is given in."""

    def __init__(self, mice):
        self.mice = mice  # (x, y) -> the name of the mouse resting there
        self.ticks = []  # (device, action)

    def key(self, value, down):
        self.ticks.append(("keyboard", {"type": "keyDown" if down else "keyUp", "value": value}))

    def mouse(self, x, y, *buttons):
        name = self.mice.get((x, y))
        if name is None:
            name = self.mice[(x, y)] = "mouse-%d-%d" % (x, y)
            self.ticks.append((name, {"type": "pointerMove", "duration": 0, "x": x, "y": y, "origin": "viewport"}))
        for kind in buttons:
            self.ticks.append((name, {"type": kind, "button": 0}))

    def perform(self, driver):
        devices = {"keyboard": {"type": "key", "id": "keyboard", "actions": []}}
        for name, _ in self.ticks:
            if name not in devices:
                devices[name] = {"type": "pointer", "id": name, "parameters": {"pointerType": "mouse"},
                                 "actions": []}
        for name, action in self.ticks:
            for device, entry in devices.items():
                entry["actions"].append(action if device == name else PAUSE)
        driver.execute(Command.W3C_ACTIONS, {"actions": list(devices.values())})


class Runner:
    def __init__(self):
        self.driver = None
        self.exit_code = None
        self.ended = threading.Event()
        self.mice = {}

    def act(self, body):
        request = json.loads(body)
        sequence = Sequence(self.mice)
        if request["do"] == "batch":
            for action in request["actions"]:
                self.add(sequence, action)
                sequence.key(Keys.PAUSE, True)
                sequence.key(Keys.PAUSE, False)
        else:
            self.add(sequence, request)
        sequence.perform(self.driver)
        return "done"

    @staticmethod
    def add(sequence, request):
        what = request["do"]
        if what == "key":
            modifiers = [k for k, held in ((Keys.SHIFT, request["shift"]), (Keys.ALT, request["alt"]),
                                           (Keys.CONTROL, request["ctrl"])) if held]
            key = KEYS.get(request["key"], request["key"].lower())
            for value, down in [(m, True) for m in modifiers] + [(key, True), (key, False)] + \
                    [(m, False) for m in reversed(modifiers)]:
                sequence.key(value, down)
            return
        # The page tells where: no element lookup.
        buttons = {"click": ("pointerDown", "pointerUp"), "press": ("pointerDown",), "release": ("pointerUp",)}
        if what not in buttons:
            raise ValueError("unknown action " + what)
        sequence.mouse(request["x"], request["y"], *buttons[what])

    def log(self, body):
        sys.stdout.write(body)
        sys.stdout.flush()

    def exit(self, body):
        self.exit_code = int(body)
        self.ended.set()


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--site", required=True, help="the installed page's folder (stylesheet, pictures, fonts)")
    parser.add_argument("--tests", required=True, help="the folder of the test page and its module")
    parser.add_argument("--page", required=True)
    parser.add_argument("--arg", action="append", default=[], help="an argument for the suite")
    parser.add_argument("--env", action="append", default=[], help="NAME=VALUE for the suite's environment")
    # Below the test's own time limit, so that a stuck suite still prints
    # what the browser logged.
    parser.add_argument("--timeout", type=float, default=540)
    options = parser.parse_args()
    for needed in ("glyphs/ok.png", "fonts/CaesarSans-Regular.woff2"):
        if not os.path.isfile(os.path.join(options.site, needed)):
            sys.exit("run_suite.py: %s has no %s: install the page first (bash tools/web.sh)" % (options.site, needed))
    # The test page asks for vcl.css; the page's stylesheet is named with its hash.
    sheets = glob.glob(os.path.join(options.site, "vcl.*.css"))
    if len(sheets) != 1:
        sys.exit("run_suite.py: %s has %d stylesheets vcl.HASH.css, not one: install the page afresh "
                 "(bash tools/web.sh)" % (options.site, len(sheets)))
    aliases = {"vcl.css": os.path.basename(sheets[0])}

    runner = Runner()
    posts = {"/act": runner.act, "/log": runner.log, "/exit": runner.exit}
    with browser.serving([options.tests, options.site], posts, aliases=aliases) as site, browser.chromium() as driver:
        runner.driver = driver
        query = urllib.parse.urlencode([("arg", a) for a in options.arg] + [("env", e) for e in options.env])
        driver.get(site.url + options.page + "?" + query)
        if not runner.ended.wait(options.timeout):
            print("run_suite.py: the suite did not end within %g s" % options.timeout)
            for entry in driver.get_log("browser"):
                print("browser:", entry["message"])
            return 1
        severe = 0
        for entry in driver.get_log("browser"):
            # The suite's own end (emscripten's exit) is thrown past the page.
            if entry["level"] == "SEVERE" and "ExitStatus" not in entry["message"]:
                print("browser:", entry["message"])
                severe += 1
        if severe:
            # A page that logs an error has gone wrong, whatever the suite saw.
            print("run_suite.py: the browser logged %d error(s)" % severe)
            return runner.exit_code or 1
    return runner.exit_code


if __name__ == "__main__":
    sys.exit(main())
