#!/usr/bin/python3
"""The installed page (dist/web) in headless Chromium, served on 127.0.0.1
by a server this test starts and stops: it opens the window as designed,
passes an accessibility audit (axe-core), and every way of closing the
window ends the program and says so on the page.

usage: page_test.py SITE AXE_JS
"""
import os
import re
import sys
import unittest

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

import browser

SITE = AXE = None
TIMEOUT = 10  # seconds for any awaited change


class Page(browser.SiteCase):
    TIMEOUT = TIMEOUT

    def open_window(self):
        self.driver.get(self.site.url)
        self.wait(lambda: self.js("var f = document.getElementById('Form1');"
                                  "return !!f && getComputedStyle(f).visibility === 'visible';"), "the window")
        self.wait(lambda: self.js("return document.activeElement.id") == "Form1-UpDown1", "the first control's focus")

    def frame(self):
        return self.js("var r = document.getElementById('Form1').getBoundingClientRect();"
                       "var d = document.getElementById('vcl-desktop').getBoundingClientRect();"
                       "return [r.left - d.left, r.top - d.top, r.width, r.height];")

    def set_viewport(self, width, height):
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                    {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": False})
        self.wait(lambda: self.js("return [document.documentElement.clientWidth,"
                                  " document.documentElement.clientHeight]") == [width, height],
                  "a viewport of %d x %d" % (width, height))

    def live_regions(self):
        """(text, politeness) of each live region of role status in the
        browser's accessibility tree."""
        nodes = self.driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]
        by_id = {n["nodeId"]: n for n in nodes}

        def role(node):
            return node.get("role", {}).get("value")

        def text(node):
            parts = []
            for child in (by_id.get(i) for i in node.get("childIds", [])):
                if child is None:
                    continue
                if role(child) == "StaticText":
                    parts.append(child.get("name", {}).get("value", ""))
                else:
                    parts.append(text(child))
            return "".join(parts)

        def live(node):
            for p in node.get("properties", []):
                if p["name"] == "live":
                    return p["value"]["value"]
            return None

        return [(text(n), live(n)) for n in nodes if role(n) == "status" and not n.get("ignored")]

    def press_and_read(self, selector):
        ActionChains(self.driver, duration=0).move_to_element(
            self.driver.find_element(By.CSS_SELECTOR, selector)).click().perform()

    def test_window_opens_as_designed(self):
        self.open_window()
        self.assertEqual(self.driver.title, "C\u00c4SAR-Chiffrierung")
        frame = self.js("var r = document.getElementById('Form1').getBoundingClientRect();"
                        "var d = document.getElementById('vcl-desktop').getBoundingClientRect();"
                        "return [r.left - d.left, r.top - d.top, r.width, r.height];")
        self.assertEqual(frame, [327, 172, 465, 403])
        # The application's title comes from the program's file, caesar.HASH.js.
        self.assertRegex(self.js("return Module.thisProgram"), "^" + re.escape(self.site.url) + r"caesar\.[0-9a-f]{12}\.js$")
        # The faces the page ships load, for machines without the layout's own.
        for face in ("11px 'Caesar Sans'", "bold 16px 'Caesar Mono'"):
            loaded = self.driver.execute_async_script(
                "var done = arguments[arguments.length - 1];"
                "document.fonts.load(arguments[0]).then(f => done(f.length), e => done(-1));", face)
            self.assertEqual(loaded, 1, face)
        severe = [e["message"] for e in self.driver.get_log("browser") if e["level"] == "SEVERE"]
        self.assertEqual(severe, [])

    def test_the_window_is_kept_inside_the_viewport(self):
        # (viewport, where the frame is): room for the designed window keeps
        # it exactly as designed; less moves it just far enough; a smaller
        # viewport than the window shrinks it to the viewport.
        cases = [
            ((1024, 768), [327, 172, 465, 403]),
            ((700, 500), [235, 97, 465, 403]),
            ((400, 300), [0, 0, 400, 300]),
            ((1024, 768), [327, 172, 465, 403]),
        ]
        try:
            with self.subTest("at start"):
                self.set_viewport(700, 500)
                self.open_window()
                self.assertEqual(self.frame(), [235, 97, 465, 403])
            for (width, height), expected in cases:
                with self.subTest("on a resize", viewport=(width, height)):
                    self.set_viewport(width, height)
                    self.wait(lambda: self.frame() == expected,
                              lambda: "the frame at %r in %d x %d, not %r" % (expected, width, height, self.frame()))
        finally:
            self.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})

    def glyph(self, button):
        """The button's picture: the file the browser took, its pixels and its
        size on the page in CSS pixels, once it has loaded."""
        script = ("var i = document.querySelector('#Form1-' + arguments[0] + ' img');"
                  "return i.complete && i.naturalWidth > 0 ? [i.currentSrc, i.getBoundingClientRect().width,"
                  " i.getBoundingClientRect().height] : null;")
        self.wait(lambda: self.js(script, button), "the picture of " + button)
        url, width, height = self.js(script, button)
        pixels = self.driver.execute_async_script(
            "var done = arguments[arguments.length - 1];"
            "fetch(arguments[0]).then(r => r.blob()).then(createImageBitmap)"
            ".then(b => done([b.width, b.height]), e => done(String(e)));", url)
        return url, pixels, [width, height]

    def screen_shows(self, button, url):
        """True if the screen shows the picture at `url` where the button's
        picture is, pixel for pixel (its transparent pixels aside), at the
        screen's own resolution; else what it shows instead."""
        # A margin round the picture, which sits at a fraction of a CSS pixel
        # (the caption centres it); the browser puts it on whole device pixels.
        rect = self.js("var r = document.querySelector('#Form1-' + arguments[0] + ' img').getBoundingClientRect();"
                       "return [Math.floor(r.left) - 2, Math.floor(r.top) - 2, Math.ceil(r.right) + 2,"
                       " Math.ceil(r.bottom) + 2];", button)
        shot = self.driver.execute_cdp_cmd("Page.captureScreenshot", {"format": "png", "clip": {
            "x": rect[0], "y": rect[1], "width": rect[2] - rect[0], "height": rect[3] - rect[1], "scale": 1}})["data"]
        return self.driver.execute_async_script(
            "var done = arguments[arguments.length - 1];"
            # Decoded from blobs, not by <img>: a strict host's policy allows
            # no data: picture.
            "function pixels(blob) { return createImageBitmap(blob).then(b => {"
            "  var c = document.createElement('canvas'); c.width = b.width; c.height = b.height;"
            "  var g = c.getContext('2d'); g.drawImage(b, 0, 0); return g.getImageData(0, 0, c.width, c.height); }); }"
            "var shot = new Blob([Uint8Array.from(atob(arguments[0]), c => c.charCodeAt(0))], {type: 'image/png'});"
            "Promise.all([pixels(shot), fetch(arguments[1]).then(r => r.blob()).then(pixels)]).then(([s, p]) => {"
            "  var fewest = Infinity;"
            "  for (var y = 0; y + p.height <= s.height; y++) for (var x = 0; x + p.width <= s.width; x++) {"
            "    var wrong = 0;"
            "    for (var k = 0; k < p.data.length; k += 4) {"
            "      var at = ((y + Math.floor(k / 4 / p.width)) * s.width + x + k / 4 % p.width) * 4;"
            "      if (p.data[k + 3] === 255 && [0, 1, 2].some(c => s.data[at + c] !== p.data[k + c])) wrong++;"
            "    }"
            "    if (!wrong) return done(true);"
            "    fewest = Math.min(fewest, wrong);"
            "  }"
            "  done('at best ' + fewest + ' of its opaque pixels differ, on a screenshot of ' + s.width + 'x' +"
            "    s.height + ' pixels'); }, e => done(String(e)));", shot, url)

    def test_the_button_pictures_suit_the_screens_density(self):
        # (device pixel ratio, the file each picture comes from and its
        # pixels): the picture drawn at twice the size from 2 on, and
        # 18 x 18 CSS pixels, as designed, at every density.
        cases = [(1, "", [18, 18]), (2, "@2x", [36, 36]), (3, "@2x", [36, 36])]
        try:
            for scale, suffix, pixels in cases:
                with self.subTest(scale=scale):
                    self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                        "width": 1024, "height": 768, "deviceScaleFactor": scale, "mobile": False})
                    self.open_window()
                    self.assertEqual(self.js("return window.devicePixelRatio"), scale)
                    pictures = [("BitBtn1", "ok"), ("BitBtn2", "retry"), ("BitBtn3", "close")]
                    # OK greys itself once pressed: its greyed picture then.
                    for greyed in (False, True):
                        if greyed:
                            self.press_and_read("#Form1-BitBtn1")
                            self.wait(lambda: self.js("return document.getElementById('Form1-BitBtn1').disabled"),
                                      "OK greyed")
                            pictures = [("BitBtn1", "ok_disabled")]
                        for button, name in pictures:
                            expected = self.site.url + "glyphs/%s%s.png" % (name, suffix)
                            self.wait(lambda: self.glyph(button)[0] == expected,
                                      lambda: "%s from %s, not %s" % (button, expected, self.glyph(button)[0]))
                            self.assertEqual(self.glyph(button), (expected, pixels, [18, 18]), button)
                            if scale < 3:  # at 3 the browser enlarges the 2x picture
                                self.assertIs(self.screen_shows(button, expected), True, button)
        finally:
            self.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})

    def test_the_result_is_heard_from_the_live_region(self):
        self.open_window()
        self.driver.execute_cdp_cmd("Accessibility.enable", {})
        try:
            self.press_and_read("#Form1-BitBtn1")  # A by C: C
            self.wait(lambda: self.live_regions() == [("Ciphertext: C", "polite")],
                      lambda: "the result in the accessibility tree, not %r" % (self.live_regions(),))
            # One letter on, armed again by Alt+W and pressed by Enter: the
            # region holds the new letter.
            self.press_and_read("#Form1-UpDown1 .vcl-up")
            ActionChains(self.driver, duration=0).key_down(Keys.ALT).send_keys("w").key_up(Keys.ALT).perform()
            self.wait(lambda: not self.js("return document.getElementById('Form1-BitBtn1').disabled"), "OK armed")
            ActionChains(self.driver, duration=0).send_keys(Keys.ENTER).perform()
            self.wait(lambda: self.live_regions() == [("Ciphertext: D", "polite")],
                      lambda: "the new result in the accessibility tree, not %r" % (self.live_regions(),))
        finally:
            self.driver.execute_cdp_cmd("Accessibility.disable", {})

    def audit(self):
        with open(AXE, encoding="utf-8") as f:
            self.js(f.read())
        result = self.driver.execute_async_script(
            "var done = arguments[arguments.length - 1];"
            "axe.run(document).then(r => done([r.passes.length, r.violations.map(v => v.id + ': ' + v.help +"
            " ' (' + v.nodes.map(n => n.target.join(' ')).join(', ') + ')')]), e => done([0, ['axe failed: ' + e]]));")
        passes, violations = result
        self.assertGreater(passes, 10, "axe checked next to nothing")
        return violations

    def test_accessibility_audit_finds_nothing(self):
        self.open_window()
        self.assertEqual(self.audit(), [], "at start")
        # Disarmed: OK greyed, the focus with the window itself.
        self.press_and_read("#Form1-BitBtn1")
        self.wait(lambda: self.js("return document.getElementById('Form1-BitBtn1').disabled"), "OK greyed")
        self.assertEqual(self.audit(), [], "with OK greyed")

    def test_every_way_of_closing_ends_the_program(self):
        def alt_c():
            ActionChains(self.driver, duration=0).key_down(Keys.ALT).send_keys("c").key_up(Keys.ALT).perform()

        ways = {
            "Schließen by mouse": lambda: self.press_and_read("#Form1-BitBtn3"),
            "the close box": lambda: self.press_and_read("#Form1 .vcl-close"),
            "Alt+C": alt_c,
        }
        for name, close in ways.items():
            with self.subTest(name):
                self.open_window()
                close()
                notice = self.wait(lambda: self.driver.find_elements(By.CSS_SELECTOR, ".vcl-ended"), "the notice")
                self.assertIn("Das Programm ist beendet", notice[0].text)
                self.assertIn("laden Sie die Seite neu", notice[0].text)
                self.assertEqual(notice[0].find_element(By.TAG_NAME, "a").get_attribute("href"), self.site.url)
                # The forms were freed before the page said so.
                self.assertIsNone(self.js("return document.getElementById('Form1')"))


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    SITE, AXE = sys.argv[1], sys.argv[2]
    Page.SITE = SITE
    for needed in (os.path.join(SITE, "index.html"), AXE):
        if not os.path.isfile(needed):
            sys.exit("page_test.py: %s is missing: run bash tools/test_web.sh" % needed)
    sys.argv[1:] = []
    unittest.main(verbosity=2)
