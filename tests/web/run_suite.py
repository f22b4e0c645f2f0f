#!/usr/bin/python3
"""Runs the behaviour suite's test page in headless Chromium and exits with
the suite's own exit code.

The page asks for each input by POST /act; this runner performs it through
WebDriver (trusted input: Selenium's actions) and answers once Chromium has
dispatched it. The suite's output comes by POST /log, its exit code by
POST /exit.
"""
import argparse
import os
import json
import sys
import threading
import urllib.parse

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

import browser

KEYS = {
    "Tab": Keys.TAB, "Enter": Keys.ENTER, "Escape": Keys.ESCAPE, "Space": Keys.SPACE,
    "ArrowUp": Keys.ARROW_UP, "ArrowDown": Keys.ARROW_DOWN,
}


class Runner:
    def __init__(self):
        self.driver = None
        self.exit_code = None
        self.ended = threading.Event()

    def actions(self):
        # No pointer travel time: the suite waits for each action anyway.
        return ActionChains(self.driver, duration=0)

    def act(self, body):
        request = json.loads(body)
        what = request["do"]
        if what == "key":
            chain = self.actions()
            modifiers = [k for k, held in ((Keys.SHIFT, request["shift"]), (Keys.ALT, request["alt"]),
                                           (Keys.CONTROL, request["ctrl"])) if held]
            for m in modifiers:
                chain.key_down(m)
            key = request["key"]
            chain.send_keys(KEYS.get(key, key.lower()))
            for m in reversed(modifiers):
                chain.key_up(m)
            chain.perform()
            return "done"
        # The page tells where: one WebDriver call per action, no element lookup.
        chain = self.actions()
        chain.w3c_actions.pointer_action.move_to_location(request["x"], request["y"])
        if what == "click":
            chain.click()
        elif what == "press":
            chain.click_and_hold()
        elif what == "release":
            chain.release()
        else:
            raise ValueError("unknown action " + what)
        chain.perform()
        return "done"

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
    parser.add_argument("--timeout", type=float, default=1500)
    options = parser.parse_args()
    for needed in ("vcl.css", "glyphs/ok.png", "fonts/CaesarSans-Regular.woff2"):
        if not os.path.isfile(os.path.join(options.site, needed)):
            sys.exit("run_suite.py: %s has no %s: install the page first (bash tools/web.sh)" % (options.site, needed))

    runner = Runner()
    posts = {"/act": runner.act, "/log": runner.log, "/exit": runner.exit}
    with browser.serving([options.tests, options.site], posts) as site, browser.chromium() as driver:
        runner.driver = driver
        query = urllib.parse.urlencode([("arg", a) for a in options.arg] + [("env", e) for e in options.env])
        driver.get(site.url + options.page + "?" + query)
        if not runner.ended.wait(options.timeout):
            print("run_suite.py: the suite did not end within %g s" % options.timeout)
            for entry in driver.get_log("browser"):
                print("browser:", entry["message"])
            return 1
        for entry in driver.get_log("browser"):
            # The suite's own end (emscripten's exit) is thrown past the page.
            if entry["level"] == "SEVERE" and "ExitStatus" not in entry["message"]:
                print("browser:", entry["message"])
    return runner.exit_code


if __name__ == "__main__":
    sys.exit(main())
