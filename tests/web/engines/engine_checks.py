#!/usr/bin/python3
"""The installed page (dist/web) as a pupil uses it, in one browser engine:
Chromium, Firefox ESR or WebKitGTK (engines.py). The same checks for each;
where an engine's driver cannot show a thing, the check says so and looks
at the nearest thing it can. Input is the driver's own (pointer and keys);
scripts only read what the page shows. Measurements are printed.

usage: engine_checks.py ENGINE SITE   (ENGINE: chromium, firefox or webkit)
"""
import io
import os
import shutil
import sys
import tempfile
import unittest

from PIL import Image

import engines

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import browser  # noqa: E402
from devices_test import DESIGNED  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from contrast import luminance, ratio  # noqa: E402
from xsession import until  # noqa: E402

ENGINE = SITE = None
TIMEOUT = 10  # seconds for any awaited change
POLL = 0.05  # seconds between two looks
TITLE = "C\u00c4SAR-Chiffrierung"
# WebDriver's key values.
TAB, ENTER, ALT, UP, END = "\ue004", "\ue007", "\ue00a", "\ue013", "\ue010"
# Served as a host that lets browsers keep the hashed files (nginx_site.py).
CACHED = {"Cache-Control": "public, max-age=31536000, immutable"}

WINDOW_JS = ("var f = document.getElementById('Form1');"
             "return !!f && getComputedStyle(f).visibility === 'visible' && !!document.activeElement &&"
             " document.activeElement.id === 'Form1-UpDown1';")
WORKER_JS = ("return navigator.serviceWorker.ready.then(r => r.active.state === 'activated' &&"
             " !!navigator.serviceWorker.controller)")
RECT_JS = ("var r = document.querySelector(arguments[0]).getBoundingClientRect();"
           "return [r.left, r.top, r.width, r.height];")
# Each control's sides, as [control, side, the line of pixels just inside
# it, the line just outside] (x0, y0, x1, y1 in CSS pixels), where what lies
# outside is no other control: what a boundary stands against.
SIDES_JS = """
const controls = '.vcl-bitbtn, .vcl-arrow, .vcl-edit, .vcl-close, .vcl-radio input';
const isControl = e => !!e && !!e.closest(controls + ', .vcl-updown');
const out = [];
for (const e of document.querySelectorAll(controls)) {
  const r = e.getBoundingClientRect(), x0 = Math.round(r.left), y0 = Math.round(r.top);
  const x1 = Math.round(r.right) - 1, y1 = Math.round(r.bottom) - 1;
  const name = e.id || e.closest('[id]').id + ' ' + (e.className || 'item ' + e.value);
  const mx = Math.floor((x0 + x1) / 2), my = Math.floor((y0 + y1) / 2);
  const qx = Math.max(1, Math.floor((x1 - x0) / 4)), qy = Math.max(1, Math.floor((y1 - y0) / 4));
  const sides = {
    top: [[mx - qx, y0, mx + qx, y0], [mx - qx, y0 - 1, mx + qx, y0 - 1], [mx, y0 - 1]],
    bottom: [[mx - qx, y1, mx + qx, y1], [mx - qx, y1 + 1, mx + qx, y1 + 1], [mx, y1 + 1]],
    left: [[x0, my - qy, x0, my + qy], [x0 - 1, my - qy, x0 - 1, my + qy], [x0 - 1, my]],
    right: [[x1, my - qy, x1, my + qy], [x1 + 1, my - qy, x1 + 1, my + qy], [x1 + 1, my]],
  };
  for (const [side, [inside, outside, probe]] of Object.entries(sides)) {
    const there = document.elementFromPoint(probe[0] + 0.5, probe[1] + 0.5);
    if (!isControl(there) && !e.contains(there)) out.push([name, side, inside, outside]);
  }
}
return out;"""


def css(pixel):
    return "rgb(%d, %d, %d)" % tuple(pixel[:3])


def report(what, value):
    print("measured (%s): %s: %s" % (ENGINE, what, value), flush=True)


class Checks(unittest.TestCase):
    dark = False

    @classmethod
    def setUpClass(cls):
        cls._engine = engines.started(ENGINE, dark=cls.dark)
        cls.engine = cls._engine.__enter__()

    @classmethod
    def tearDownClass(cls):
        cls._engine.__exit__(None, None, None)

    def setUp(self):
        self.engine.problems()  # what an earlier test left
        self.engine.set_viewport(*engines.VIEWPORT)

    def tearDown(self):
        # Every check ends with a console that said nothing amiss.
        self.assertEqual(self.engine.problems(), [])

    # -- reading and input -----------------------------------------------------

    def js(self, body, *args):
        return self.engine.js(body, *args)

    def wait(self, condition, what):
        value = until(condition, TIMEOUT, POLL)
        if not value:
            self.fail("waited %d s in vain for %s" % (TIMEOUT, what() if callable(what) else what))
        return value

    def open_window(self, url=None):
        """Opens `url` (else takes the page the browser shows) and waits for its window."""
        if url:
            self.engine.open(url)
        self.wait(lambda: self.js(WINDOW_JS), "the window with the focus on its first control")

    def text(self, edit):
        return self.js("return document.getElementById('Form1-' + arguments[0]).value", edit)

    def wait_text(self, edit, expected):
        self.wait(lambda: self.text(edit) == expected,
                  lambda: "%s to read %r, not %r" % (edit, expected, self.text(edit)))

    def centre(self, selector):
        left, top, width, height = self.js(RECT_JS, selector)
        return int(left + width / 2), int(top + height / 2)

    def mouse(self, selector, *buttons):
        x, y = self.centre(selector)
        actions = [{"type": "pointerMove", "x": x, "y": y, "origin": "viewport", "duration": 0}]
        actions += [{"type": kind, "button": 0} for kind in buttons]
        self.engine.perform([{"type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"},
                              "actions": actions}])

    def click(self, selector):
        self.mouse(selector, "pointerDown", "pointerUp")

    def keys(self, *keys, alt=False):
        actions = [{"type": "keyDown", "value": ALT}] if alt else []
        for key in keys:
            actions += [{"type": "keyDown", "value": key}, {"type": "keyUp", "value": key}]
        if alt:
            actions.append({"type": "keyUp", "value": ALT})
        self.engine.perform([{"type": "key", "id": "keyboard", "actions": actions}])

    def ok_greyed(self):
        return self.js("return document.getElementById('Form1-BitBtn1').disabled")

    def screenshot(self):
        return Image.open(io.BytesIO(self.engine.screenshot())).convert("RGB")

    # -- the checks --------------------------------------------------------------

    def test_the_window_opens_as_designed(self):
        with browser.serving([SITE]) as site:
            self.open_window(site.url)
            self.assertEqual(self.js("return document.title"), TITLE)
            self.assertEqual(self.js("var r = document.getElementById('Form1').getBoundingClientRect();"
                                     "return [r.left, r.top, r.width, r.height];"), [327, 172, 465, 403])
            controls = self.js("return Array.from(document.querySelectorAll('#Form1 .vcl-client [id^=\"Form1-\"]'))"
                               ".map(e => e.id.slice(6))")
            self.assertEqual(sorted(controls), sorted(DESIGNED))
            self.assertEqual([self.text(e) for e in ("Edit1", "Edit2", "Edit4", "Edit3")], ["A", "C", "2", "C"])

    def test_one_step_per_click_and_none_past_z(self):
        with browser.serving([SITE]) as site:
            self.open_window(site.url)
            for expected in "BCD":
                self.click("#Form1-UpDown1 .vcl-up")
                self.wait_text("Edit1", expected)
            self.click("#Form1-UpDown1 .vcl-down")
            self.wait_text("Edit1", "C")
            # End takes the focused arrows to Z; a click above Z does nothing,
            # as the next visible step (of the key) shows.
            self.keys(END)
            self.wait_text("Edit1", "Z")
            self.click("#Form1-UpDown1 .vcl-up")
            self.click("#Form1-UpDown2 .vcl-up")
            self.wait_text("Edit2", "D")
            self.assertEqual(self.text("Edit1"), "Z")

    def test_decrypt_ok_a_second_ok_and_alt_w(self):
        with browser.serving([SITE]) as site:
            self.open_window(site.url)
            self.click("#Form1-RadioGroup1 .vcl-radio:nth-of-type(2) input")
            self.wait(lambda: self.js("return document.getElementById('Form1-Label1').textContent") == "Ciphertext",
                      "the captions turned round by Decrypt")
            self.click("#Form1-BitBtn1")
            self.wait_text("Edit3", "Y")
            self.assertTrue(self.ok_greyed())
            # A second OK is ignored: the letter on, and OK stays greyed
            # until Alt+W arms it again.
            self.click("#Form1-UpDown1 .vcl-up")
            self.wait_text("Edit1", "B")
            self.click("#Form1-BitBtn1")
            self.keys("w", alt=True)
            self.wait(lambda: not self.ok_greyed(), "OK armed again by Alt+W")
            self.assertEqual(self.text("Edit3"), "Y")
            self.click("#Form1-BitBtn1")
            self.wait_text("Edit3", "Z")

    def test_tab_up_and_enter(self):
        with browser.serving([SITE]) as site:
            self.open_window(site.url)
            self.keys(TAB)
            self.wait(lambda: self.js("return document.activeElement.id") == "Form1-UpDown2", "the key's arrows focused")
            self.keys(UP)
            self.wait_text("Edit2", "D")
            self.keys(ENTER)
            self.wait_text("Edit3", "D")
            self.assertTrue(self.ok_greyed())

    def test_a_held_arrow_repeats(self):
        with browser.serving([SITE]) as site:
            self.open_window(site.url)
            self.mouse("#Form1-UpDown1 .vcl-up", "pointerDown")
            try:
                self.wait(lambda: self.text("Edit1") >= "D", "three steps of a held arrow")
            finally:
                self.mouse("#Form1-UpDown1 .vcl-up", "pointerUp")
            # Let go, it steps no more: the next click is one step from where it stopped.
            held = self.text("Edit1")
            self.click("#Form1-UpDown1 .vcl-down")
            self.wait_text("Edit1", chr(ord(held) - 1))
            report("a held arrow", "A to %s" % held)

    def test_the_result_is_in_the_live_region(self):
        with browser.serving([SITE]) as site:
            self.open_window(site.url)
            self.click("#Form1-BitBtn1")
            self.wait(lambda: self.js("return document.querySelector('#Form1 .vcl-live').textContent")
                      == "Ciphertext: C", "the result in the live region")
            self.assertEqual(self.js("return document.querySelector('#Form1 .vcl-live').getAttribute('aria-live')"),
                             "polite")
            # Each driver reads the role from its engine's accessibility tree
            # (Firefox through BiDi's accessibility locator, the others as
            # the element's computed role); none reads a live region's text.
            self.assertTrue(self.engine.has_role("#Form1 .vcl-live", "status"))

    def test_a_phone_starts_the_window_at_the_top(self):
        with browser.serving([SITE]) as site:
            # (WebKit's window takes no less than 447 px: still narrower than
            # the designed window, so reflowed all the same.)
            width, height = self.engine.set_viewport(360, 740)
            self.open_window(site.url)
            frame = self.js("var r = document.getElementById('Form1').getBoundingClientRect();"
                            "return [r.left, r.top, r.right, r.bottom];")
            report("the window at %d x %d" % (width, height), frame)
            self.assertTrue(self.js("return document.getElementById('Form1').classList.contains('vcl-narrow')"))
            self.assertEqual(frame[:3], [0, 0, width])
            self.assertLessEqual(frame[3], height)
            self.assertEqual(self.js("return [document.documentElement.scrollWidth, document.body.scrollWidth]"),
                             [width, width])
            ok = self.js(RECT_JS, "#Form1-BitBtn1")
            self.assertLessEqual(ok[1] + ok[3], height, "OK within the viewport")
            self.click("#Form1-BitBtn1")
            self.wait_text("Edit3", "C")

    def test_a_reload_without_the_server_comes_from_the_service_worker(self):
        with browser.serving([SITE]) as site:
            self.open_window(site.url)
            self.wait(lambda: self.js(WORKER_JS), "the service worker in charge")
            site.stop()
            served = len(site.sent)
            self.engine.reload()
            self.open_window()
            self.click("#Form1-BitBtn1")
            self.wait_text("Edit3", "C")
            self.assertEqual(len(site.sent), served, "nothing served with the server stopped")

    def test_the_single_file_page_runs_from_a_file(self):
        folder = tempfile.mkdtemp(prefix="caesar-single-")
        self.addCleanup(shutil.rmtree, folder, True)
        shutil.copy(os.path.join(SITE, "caesar.html"), folder)
        self.open_window("file://" + os.path.join(folder, "caesar.html"))
        self.assertEqual(self.js("return document.title"), TITLE)
        self.click("#Form1-UpDown2 .vcl-up")
        self.wait_text("Edit2", "D")
        self.click("#Form1-BitBtn1")
        self.wait_text("Edit3", "D")

    def test_the_module_comes_once(self):
        module = [f for f in os.listdir(SITE) if f.endswith(".wasm")]
        self.assertEqual(len(module), 1, "one module in " + SITE)
        # The page downloads it once, whatever the headers. The service
        # worker (asking as sw.js) keeps a copy of its own: from the
        # browser's cache where the headers let it keep one, else from the
        # server (and always in WebKit under automation, whose session has
        # no disk cache).
        for headers in ({}, CACHED):
            with self.subTest(headers=headers), browser.serving([SITE], headers=headers) as site:
                self.open_window(site.url)
                self.wait(lambda: self.js(WORKER_JS), "the service worker in charge")
                self.click("#Form1-BitBtn1")
                self.wait_text("Edit3", "C")
                asked = [referrer for path, referrer in site.referrers if path.endswith(module[0])]
                page = [r for r in asked if not (r or "").endswith("/sw.js")]
                report("the module served %s, to the page and to the worker" % (
                    "with caching headers" if headers else "with no-store"), (len(page), len(asked) - len(page)))
                self.assertEqual(len(page), 1)
                self.assertLessEqual(len(asked) - len(page), 1)

    def test_the_console_stays_quiet(self):
        # Past the few seconds after the load event in which an engine warns
        # of a preload it did not use: the visible change awaited is the
        # page's own clock.
        with browser.serving([SITE]) as site:
            if ENGINE == "webkit":
                # WebKitWebDriver hands on nothing of the console: a
                # MiniBrowser of its own writes it out, with a second tab
                # whose line, some seconds on, says that time has passed.
                marker = "data:text/html,<script>setTimeout(() => console.log('caesar-later'), 6000)</script>"
                lines = engines.webkit_console([site.url, marker], lambda lines: any(
                    "caesar-later" in line for line in lines), TIMEOUT + 10)
                self.assertIn("/glyphs/ok.png", [path for path, _ in site.sent], "the page showed no window")
                said = [line for line in lines if "CONSOLE" in line and "caesar-later" not in line]
                self.assertEqual(said, [])
                return
            self.open_window(site.url)
            self.click("#Form1-BitBtn1")
            self.wait_text("Edit3", "C")
            self.wait(lambda: self.js("var n = performance.getEntriesByType('navigation')[0];"
                                      "return n.loadEventEnd > 0 && performance.now() > n.loadEventEnd + 5000"),
                      "five seconds past the load event")
            # (tearDown reads the console: Chromium's log, and Firefox's
            # BiDi log, which holds the page's errors and console calls,
            # not the warnings Firefox itself writes to its console.)

    def test_enabled_captions_stand_apart_from_the_greyed_ok(self):
        with browser.serving([SITE]) as site:
            self.open_window(site.url)
            self.click("#Form1-BitBtn1")
            self.wait(self.ok_greyed, "OK greyed")
            # (Away from the buttons, so that no hover or focus changes them.)
            self.mouse("#Form1-StaticText4")
            shot = self.screenshot()
            grey = self.js("return getComputedStyle(document.querySelector('#Form1-BitBtn1 .vcl-caption')).color")
            ink = {}
            for button in ("BitBtn1", "BitBtn2", "BitBtn3"):
                left, top, width, height = self.js(RECT_JS, "#Form1-%s .vcl-caption" % button)
                box = (int(left), int(top), int(left + width + 0.999), int(top + height + 0.999))
                pixels = list(shot.crop(box).getdata())
                face = max(set(pixels), key=pixels.count)
                drawn = [p for p in pixels if ratio(p, face) > 1.1]
                # The share of the caption's ink drawn as dark as greyed text is, or darker.
                dark = sum(1 for p in drawn if luminance(p) <= luminance(browser_rgb(grey)))
                ink[button] = (len(drawn), dark)
            report("captions' ink pixels (all, as dark as greyed text)", ink)
            # Greyed, next to none of it; enabled, a third or more.
            drawn, dark = ink["BitBtn1"]
            self.assertLess(dark, drawn / 10, "the greyed OK drawn dark")
            for button in ("BitBtn2", "BitBtn3"):
                drawn, dark = ink[button]
                self.assertGreaterEqual(dark, drawn / 3, "%s's caption drawn too light to look enabled" % button)


def browser_rgb(colour):
    inner = colour[colour.index("(") + 1:colour.index(")")]
    return tuple(int(float(v)) for v in inner.replace(",", " ").split()[:3])


class DarkChecks(Checks):
    """The same engine with a dark palette (its own browser: each engine
    takes the scheme when it starts)."""

    dark = True

    def test_every_control_stands_out_at_3_to_1(self):
        with browser.serving([SITE]) as site:
            self.open_window(site.url)
            self.assertLess(luminance(browser_rgb(self.js(
                "return getComputedStyle(document.getElementById('Form1-Panel1')).backgroundColor"))), 0.05,
                "the palette is dark")
            # No control with the focus, whose line would stand for its edge:
            # OK leaves it with the window.
            self.click("#Form1-BitBtn1")
            self.wait(lambda: self.js("return document.activeElement.id") == "Form1", "the focus on the window")
            self.mouse("#Form1-StaticText4")
            shot = self.screenshot()
            weakest = {}
            for name, side, inside, outside in self.js(SIDES_JS):
                def line(x0, y0, x1, y1):
                    return [shot.getpixel((x, y)) for x in range(x0, x1 + 1) for y in range(y0, y1 + 1)]
                around = line(*outside)
                around = sorted(around, key=luminance)[len(around) // 2]
                edge = max(line(*inside), key=lambda p: ratio(p, around))
                weakest[name] = min(weakest.get(name, 99), ratio(edge, around))
            report("each control's weakest side against what surrounds it", {
                k: round(v, 2) for k, v in sorted(weakest.items())})
            self.assertEqual(len(weakest), 14)
            self.assertEqual({k: round(v, 2) for k, v in weakest.items() if v < 3}, {})


def load_tests(loader, tests, pattern):
    # The dark palette's own browser runs just its own check.
    suite = unittest.TestSuite()
    suite.addTests(loader.loadTestsFromTestCase(Checks))
    suite.addTest(DarkChecks("test_every_control_stands_out_at_3_to_1"))
    return suite


if __name__ == "__main__":
    if len(sys.argv) != 3 or sys.argv[1] not in engines.ENGINES:
        sys.exit(__doc__)
    ENGINE, SITE = sys.argv[1], sys.argv[2]
    if not os.path.isfile(os.path.join(SITE, "caesar.html")):
        sys.exit("engine_checks.py: %s has no caesar.html: run bash tools/test_web.sh" % SITE)
    sys.argv[1:] = []
    unittest.main(verbosity=2)
