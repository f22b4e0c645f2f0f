#!/usr/bin/python3
"""The installed page (dist/web) as users have it beyond a desktop, in
headless Chromium through WebDriver and the DevTools protocol: phone, tablet
and 400 % zoom viewports (device metrics emulation), touch and pen, a coarse
pointer's targets, the focus always seen, the spin buttons' keys, forced
colours and a dark palette. Sizes and contrasts are measured here, from
what the browser lays out and computes; they are printed as measured.

usage: devices_test.py SITE
"""
import os
import sys
import unittest

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions import interaction
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.actions.pointer_input import PointerInput
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

import browser

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from contrast import luminance, ratio as colour_ratio  # noqa: E402

SITE = None
TIMEOUT = 10  # seconds for any awaited change
# The page's repeat of a held arrow, in ms: the delay before the first
# repeat, the interval between repeats.
REPEAT_DELAY, REPEAT_INTERVAL = 400, 60
DESKTOP, TABLET, PHONE, ZOOMED = (1024, 768), (768, 1024), (360, 740), (320, 256)

# Where the layout (caesar/caesar.dfm) puts each control within its parent,
# and its size where it does not fit its size to its text.
DESIGNED = {
    "Panel1": (8, 8, 433, 345), "GroupBox1": (16, 40, 249, 129), "GroupBox2": (280, 40, 129, 129),
    "GroupBox3": (16, 184, 401, 153), "StaticText3": (40, 16, None, None), "StaticText4": (112, 16, None, None),
    "Label1": (24, 24, None, None), "StaticText1": (24, 88, None, None), "Edit1": (80, 16, 25, 26),
    "UpDown1": (104, 16, 17, 25), "UpDown2": (104, 72, 17, 25), "Edit2": (80, 71, 25, 26),
    "Edit4": (176, 71, 25, 26), "StaticText2": (144, 40, None, None), "Label2": (48, 40, None, None),
    "Edit3": (56, 71, 25, 26), "RadioGroup1": (16, 32, 121, 89), "BitBtn1": (224, 32, 145, 25),
    "BitBtn2": (224, 64, 145, 25), "BitBtn3": (224, 96, 145, 25),
}

# Every part of the window: the controls and the parts a user works.
PARTS_JS = """
return Array.from(document.querySelectorAll(
    '#Form1 [id^="Form1-"], #Form1 .vcl-arrow, #Form1 .vcl-radio, #Form1 .vcl-close')).map(e => {
  const r = e.getBoundingClientRect();
  return [e.id || e.className, r.left, r.top, r.right, r.bottom];
});"""

# The parts that, scrolled into view one by one, still do not lie wholly
# inside the viewport, or for which the page itself scrolled (a box taller
# than the window's client area cannot lie wholly inside it).
SCROLLED_INTO_VIEW_JS = """
const wrong = [], desktop = document.getElementById('vcl-desktop');
const room = document.querySelector('#Form1 .vcl-client').clientHeight;
for (const e of document.querySelectorAll(
    '#Form1 [id^="Form1-"], #Form1 .vcl-arrow, #Form1 .vcl-radio, #Form1 .vcl-close')) {
  if (e.getBoundingClientRect().height > room) continue;
  e.scrollIntoView({block: 'nearest', inline: 'nearest'});
  const r = e.getBoundingClientRect();
  if (r.left < 0 || r.top < 0 || r.right > innerWidth || r.bottom > innerHeight)
    wrong.push((e.id || e.className) + ' at ' + [r.left, r.top, r.right, r.bottom]);
  if (scrollX || scrollY || desktop.scrollLeft || desktop.scrollTop) wrong.push('the page scrolled for ' + e.id);
}
return wrong;"""

# How many pixels across and down take a press on `arguments[0]` (what
# elementFromPoint finds there is it or inside it), counted out from its
# middle on the pixel grid; and whether every pixel of that rectangle takes
# it.
HIT_AREA_JS = """
const el = arguments[0], step = 1;
const r = el.getBoundingClientRect(), cx = Math.floor(r.left + r.width / 2), cy = Math.floor(r.top + r.height / 2);
const hits = (x, y) => { const at = document.elementFromPoint(x, y); return !!at && el.contains(at); };
let left = cx, right = cx, top = cy, bottom = cy;
while (hits(left - step, cy)) left -= step;
while (hits(right + step, cy)) right += step;
while (hits(cx, top - step)) top -= step;
while (hits(cx, bottom + step)) bottom += step;
let whole = true;
for (let x = left; x <= right; x += 1) for (let y = top; y <= bottom; y += 1) whole = whole && hits(x, y);
return [right - left + step, bottom - top + step, whole, r.width, r.height];"""

# The colour an element's text is drawn in, and the first background behind
# it that is not transparent; `arguments[1]` names a pseudo-element.
COLOURS_JS = """
const el = arguments[0];
const text = getComputedStyle(el, arguments[1] || null).color;
for (let at = el; at; at = at.parentElement) {
  const bg = getComputedStyle(at).backgroundColor;
  if (!/^rgba\\(.*, 0\\)$/.test(bg) && bg !== 'transparent') return [text, bg];
}
return [text, 'rgb(255, 255, 255)'];"""


def rgb(css):
    """(r, g, b, alpha) of a computed CSS colour."""
    inner = css[css.index("(") + 1:css.index(")")].replace("/", ",")
    parts = [float(p) for p in inner.replace(",", " ").split()]
    return tuple(parts[:3]) + ((parts[3],) if len(parts) > 3 else (1.0,))


def over(top, below):
    """The computed CSS colour `top` laid over the opaque `below`."""
    t, b = rgb(top), rgb(below)
    mixed = [t[3] * t[i] + (1 - t[3]) * b[i] for i in range(3)]
    return "rgb(%g, %g, %g)" % tuple(mixed)


def contrast(a, b):
    """The web's contrast ratio of two computed CSS colours, 1 to 21."""
    return colour_ratio(rgb(a), rgb(b))


def most_presses(held):
    """The most presses an arrow held `held` ms makes: the first at once,
    the next after the repeat delay, then one each interval. Timers may
    come late on a busy machine, never early."""
    return 1 + max(0, int((held - REPEAT_DELAY) // REPEAT_INTERVAL) + 1)


def report(what, value):
    print("measured: %s: %s" % (what, value), flush=True)


class Devices(browser.SiteCase):
    TIMEOUT = TIMEOUT
    POLL = 0.02

    def setUp(self):
        self.driver.get_log("browser")  # what earlier tests left

    def tearDown(self):
        for command, args in (("Emulation.setTouchEmulationEnabled", {"enabled": False}),
                              ("Emulation.setEmulatedMedia", {"features": []}),
                              ("Emulation.clearDeviceMetricsOverride", {})):
            self.cdp(command, args)
        # A page that logs an error has gone wrong, whatever the test saw.
        severe = [e["message"] for e in self.driver.get_log("browser") if e["level"] == "SEVERE"]
        self.assertEqual(severe, [])

    # --- helpers -----------------------------------------------------------

    def cdp(self, command, args=None):
        return self.driver.execute_cdp_cmd(command, args or {})

    def element(self, selector):
        return self.driver.find_element(By.CSS_SELECTOR, selector)

    def emulate(self, size, mobile=False, touch=False):
        width, height = size
        self.cdp("Emulation.setDeviceMetricsOverride",
                 {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": mobile})
        self.cdp("Emulation.setTouchEmulationEnabled", {"enabled": touch, "maxTouchPoints": 5} if touch
                 else {"enabled": False})
        self.wait(lambda: self.js("return [innerWidth, innerHeight]") == [width, height],
                  "a viewport of %d x %d" % size)

    def open_window(self):
        self.driver.get(self.site.url)
        self.wait(lambda: self.js("var f = document.getElementById('Form1');"
                                  "return !!f && getComputedStyle(f).visibility === 'visible';"), "the window")
        self.wait(lambda: self.js("return document.activeElement.id") == "Form1-UpDown1", "the first control's focus")
        # Counts each arrow's presses ("vcl-press"), and remembers the
        # pointers' downs and ups.
        self.js("""
            window.vclTest = {presses: {}, downs: [], ups: [], menus: []};
            document.querySelectorAll('#Form1 .vcl-arrow').forEach(a => {
              const name = a.parentElement.id.replace('Form1-', '') + (a.classList.contains('vcl-up') ? '+' : '-');
              vclTest.presses[name] = 0;
              a.addEventListener('vcl-press', () => vclTest.presses[name]++);
            });
            addEventListener('pointerdown', e => vclTest.downs.push([e.pointerType, e.timeStamp]), true);
            addEventListener('pointerup', e => vclTest.ups.push([e.pointerType, e.timeStamp]), true);
            addEventListener('contextmenu', e => vclTest.menus.push(e.defaultPrevented));""")

    def presses(self, arrow):
        return self.js("return vclTest.presses[arguments[0]]", arrow)

    def text(self, control):
        return self.js("return document.getElementById('Form1-' + arguments[0]).value", control)

    def centre(self, selector):
        return self.js("var r = document.querySelector(arguments[0]).getBoundingClientRect();"
                       "return [r.left + r.width / 2, r.top + r.height / 2];", selector)

    def tap(self, selector):
        return self.tap_at(*self.centre(selector))

    def tap_at(self, x, y):
        """A finger down and up at once, in one action chain; how long the
        page saw it down (its events' own times, in ms)."""
        ups = self.js("return vclTest.ups.length")
        actions = ActionBuilder(self.driver, mouse=PointerInput(interaction.POINTER_TOUCH, "finger"))
        actions.pointer_action.move_to_location(int(x), int(y)).pointer_down().pointer_up()
        actions.perform()
        self.wait(lambda: self.js("return vclTest.ups.length") > ups, "the finger lifted")
        (kind, down), (_, up) = self.js("return [vclTest.downs.at(-1), vclTest.ups.at(-1)]")
        self.assertEqual(kind, "touch")
        return up - down

    def tap_arrow(self, arrow, at=None):
        """Taps `arrow` ("UpDown1+" and so on), at its middle or at `at`;
        the presses it made. A tap shorter than the repeat delay presses
        once. Chromedriver sends the down and the up as two commands, so
        on a loaded machine the page may see them further apart than the
        delay: that is a held finger, which repeats as the page's clock
        allows (see the pen's test), and is reported as such."""
        before = self.presses(arrow)
        if at is None:
            spin, part = arrow[:-1], "vcl-up" if arrow.endswith("+") else "vcl-down"
            at = self.centre("#Form1-%s .%s" % (spin, part))
        held = self.tap_at(*at)
        # The up has been handled: no press comes after it.
        made = self.presses(arrow) - before
        if held < REPEAT_DELAY:
            self.assertEqual(made, 1, "a tap of %.0f ms on %s" % (held, arrow))
        else:
            report("a tap held %.0f ms by a loaded machine, on %s: presses" % (held, arrow), made)
            self.assertGreaterEqual(made, 1, arrow)
            self.assertLessEqual(made, most_presses(held), "a tap held %.0f ms on %s" % (held, arrow))
        return made

    def no_sideways_scrolling(self):
        """What lets the page or the window scroll sideways, if anything."""
        return self.js("""
            const client = document.querySelector('#Form1 .vcl-client'), wrong = [];
            if (document.scrollingElement.scrollWidth > innerWidth) wrong.push('the page is wider');
            if (scrollX !== 0) wrong.push('the page scrolled sideways');
            if (client.scrollWidth > client.clientWidth) wrong.push('the window is wider inside');
            if (client.scrollLeft !== 0) wrong.push('the window scrolled sideways');
            return wrong;""")

    def places(self):
        return self.js("""
            const out = {};
            for (const e of document.querySelectorAll('#Form1 [id^="Form1-"], #Form1 .vcl-arrow, #Form1 .vcl-radio')) {
              const r = e.getBoundingClientRect(), p = e.parentElement.getBoundingClientRect();
              const key = e.id || (e.parentElement.id + ' ' + e.className + ' ' + e.textContent);
              out[key] = [r.left - p.left, r.top - p.top, r.width, r.height];
            }
            return out;""")

    def live_regions(self):
        nodes = self.cdp("Accessibility.getFullAXTree")["nodes"]
        by_id = {n["nodeId"]: n for n in nodes}

        def text(node):
            return "".join(c.get("name", {}).get("value", "") if c.get("role", {}).get("value") == "StaticText"
                           else text(c) for c in (by_id.get(i) for i in node.get("childIds", [])) if c)

        def live(node):
            return next((p["value"]["value"] for p in node.get("properties", []) if p["name"] == "live"), None)

        return [(text(n), live(n)) for n in nodes
                if n.get("role", {}).get("value") == "status" and not n.get("ignored")]

    # --- any screen width ----------------------------------------------------

    def test_a_desktop_keeps_the_designed_layout_after_any_other_width(self):
        self.emulate(DESKTOP)
        self.open_window()
        frame = self.js("var r = document.getElementById('Form1').getBoundingClientRect();"
                        "return [r.left, r.top, r.width, r.height];")
        self.assertEqual(frame, [327, 172, 465, 403])
        places = self.places()
        for name, (left, top, width, height) in DESIGNED.items():
            got = places["Form1-" + name]
            self.assertEqual(got[:2], [left, top], name)
            if width is not None:
                self.assertEqual(got[2:], [width, height], name)
        for size in (PHONE, ZOOMED, TABLET, DESKTOP):
            self.emulate(size, mobile=size != DESKTOP)
        self.wait(lambda: self.places() == places,
                  lambda: "the designed places again, not %r" % {k: v for k, v in self.places().items()
                                                                  if places.get(k) != v})
        self.assertEqual(self.js("return document.querySelectorAll('.vcl-narrow, .vcl-short, .vcl-stack').length"), 0)

    def test_narrow_viewports_reflow_the_window_without_sideways_scrolling(self):
        for size in (PHONE, TABLET, ZOOMED, (400, 300), (800, 300)):
            with self.subTest(viewport=size):
                self.emulate(size, mobile=True)
                self.open_window()
                width, height = size
                self.assertEqual(self.no_sideways_scrolling(), [])
                frame = self.js("var r = document.getElementById('Form1').getBoundingClientRect();"
                                "return [r.left, r.top, r.right, r.bottom];")
                report("the window's frame at %d x %d" % size, frame)
                self.assertTrue(0 <= frame[0] and frame[2] <= width and 0 <= frame[1] and frame[3] <= height)
                narrow = width < 465
                self.assertEqual(self.js("return document.getElementById('Form1').classList.contains('vcl-narrow')"),
                                 narrow)
                if not narrow:
                    # Moved just far enough, and shrunk only if larger, as
                    # on a screen; laid out as designed.
                    left, top = min(327, width - 465), min(172, max(0, height - 403))
                    self.assertEqual(frame, [left, top, left + 465, top + min(403, height)])
                    self.assertEqual(self.js("return document.querySelectorAll('.vcl-stack').length"), 0)
                # Every part lies within the viewport's width; wholly inside
                # the window where it holds them all, else brought there by
                # scrolling the window up and down.
                scrolls, overflow = self.js("var c = document.querySelector('#Form1 .vcl-client');"
                                            "return [c.scrollHeight > c.clientHeight, getComputedStyle(c).overflowY];")
                # A user can scroll it, not a script alone.
                self.assertEqual(overflow, "auto" if scrolls else ("auto" if narrow else "hidden"))
                # (It scrolls only where the viewport holds too little of it.)
                self.assertEqual(scrolls, frame[3] - frame[1] == height)
                for name, left, top, right, bottom in self.js(PARTS_JS):
                    self.assertGreaterEqual(left, 0, name)
                    self.assertLessEqual(right, width, name)
                    if not scrolls:
                        self.assertGreaterEqual(top, frame[1], name)
                        self.assertLessEqual(bottom, frame[3], name)
                if scrolls:
                    self.assertEqual(self.js(SCROLLED_INTO_VIEW_JS), [])
                    # Tab brings each tab stop into view as well.
                    for _ in range(6):
                        ActionChains(self.driver, duration=0).send_keys(Keys.TAB).perform()
                        rect = self.js("var r = document.activeElement.getBoundingClientRect();"
                                       "return [r.left, r.top, r.right, r.bottom];")
                        self.assertTrue(0 <= rect[0] and rect[2] <= width and 0 <= rect[1] and rect[3] <= height,
                                        "the focus at %r" % rect)
                    self.assertEqual(self.no_sideways_scrolling(), [])
                # The boxes of a column do not overlap.
                boxes = self.js("""
                    return Array.from(document.querySelectorAll('#Form1-Panel1 > *, #Form1-GroupBox3 > *')).map(e => {
                      const r = e.getBoundingClientRect();
                      return [e.id || e.className, e.parentElement.id, r.left, r.top, r.right, r.bottom]; });""")
                for i, a in enumerate(boxes):
                    for b in boxes[i + 1:]:
                        if a[1] != b[1] or "vcl-legend" in (a[0], b[0]):
                            continue
                        apart = a[4] <= b[2] or b[4] <= a[2] or a[5] <= b[3] or b[5] <= a[3]
                        self.assertTrue(apart, "%s overlaps %s" % (a[0], b[0]))

    def test_a_finger_reaches_every_control_of_a_zoomed_window(self):
        # 320 x 256: the window scrolls up and down under a finger (not at
        # an arrow), and its last button is reached and pressed so.
        self.emulate(ZOOMED, mobile=True, touch=True)
        self.open_window()
        close = "#Form1-BitBtn3"
        inside = ("var r = document.querySelector(arguments[0]).getBoundingClientRect();"
                  "return r.top >= 0 && r.bottom <= innerHeight;")
        self.assertFalse(self.js(inside, close))
        for _ in range(10):
            if self.js(inside, close):
                break
            # A finger drawn up over the window (on a box, not an arrow).
            for kind, y in (("touchStart", 200), ("touchMove", 180), ("touchMove", 140), ("touchMove", 100)):
                self.cdp("Input.dispatchTouchEvent", {"type": kind, "touchPoints": [{"x": 200, "y": y}]})
            self.cdp("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
        self.assertTrue(self.js(inside, close), "Schließen never scrolled into view")
        self.assertGreater(self.js("return document.querySelector('#Form1 .vcl-client').scrollTop"), 0)
        self.assertEqual(self.no_sideways_scrolling(), [])
        self.assertEqual(self.js("return [scrollX, scrollY]"), [0, 0])
        self.tap(close)
        self.wait(lambda: self.driver.find_elements(By.CSS_SELECTOR, ".vcl-ended"), "the program's end")

    # --- touch and pen -------------------------------------------------------

    def test_a_held_finger_repeats_like_a_held_mouse_button(self):
        self.emulate(PHONE, mobile=True, touch=True)
        self.open_window()
        arrow = "#Form1-UpDown2 .vcl-up"
        x, y = self.centre(arrow)
        self.cdp("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [{"x": x, "y": y}]})
        try:
            self.wait(lambda: self.presses("UpDown2+") >= 6, "six presses of a held finger")
        finally:
            self.cdp("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
        self.wait(lambda: not self.js("return document.querySelector(arguments[0]).classList.contains('vcl-pressed')",
                                      arrow), "the arrow let go")
        held = self.presses("UpDown2+")
        report("presses of a finger held for six", held)
        report("context menus a held finger opened here", self.js("return vclTest.menus"))
        # One visible change elsewhere, so that whatever the finger left
        # has been handled: the key stepped once per press, and no more.
        letter = chr(ord("A") + self.tap_arrow("UpDown1+"))
        self.wait(lambda: self.text("Edit1") == letter, "the plaintext " + letter)
        self.assertEqual(self.presses("UpDown2+"), held)
        self.assertEqual(self.text("Edit2"), chr(ord("C") + held))
        self.assertEqual(self.text("Edit4"), str(2 + held))
        # The press was the arrow's alone: the focus stayed, nothing was
        # selected or scrolled, and no menu opened.
        self.assertEqual(self.js("return document.activeElement.id"), "Form1-UpDown1")
        self.assertEqual(self.js("return getSelection().toString()"), "")
        self.assertEqual(self.js("return [scrollX, scrollY, document.querySelector('#Form1 .vcl-client').scrollTop]"),
                         [0, 0, 0])
        # (Headless Chromium raises no long-press menu: the arrow's answer
        # to one is tried with the event itself.)
        self.assertTrue(self.js("var e = new MouseEvent('contextmenu', {bubbles: true, cancelable: true});"
                                "document.querySelector(arguments[0]).dispatchEvent(e); return e.defaultPrevented;",
                                arrow), "a long press would open a menu")
        style = self.js("var s = getComputedStyle(document.getElementById('Form1-UpDown2'));"
                        "var a = getComputedStyle(document.querySelector(arguments[0]));"
                        "return [s.touchAction, s.userSelect, a.userSelect];", arrow)
        self.assertEqual(style, ["none", "none", "none"])

    def test_a_pen_held_in_one_action_chain_repeats(self):
        self.emulate(DESKTOP)
        self.open_window()
        x, y = self.centre("#Form1-UpDown1 .vcl-up")
        pen = ActionBuilder(self.driver, mouse=PointerInput(interaction.POINTER_PEN, "pen"))
        pen.pointer_action.move_to_location(int(x), int(y)).pointer_down().pause(1.2).pointer_up()
        pen.perform()
        self.wait(lambda: self.js("return vclTest.ups.length") == 1, "the pen lifted")
        (kind, down), (_, up) = self.js("return [vclTest.downs[0], vclTest.ups[0]]")
        self.assertEqual(kind, "pen")
        # The page's repeat: the first step at once, the next after 400 ms,
        # then one every 60 ms for as long as the pen is down. Timers may
        # come late on a busy machine, never early.
        most = most_presses(up - down)
        self.wait(lambda: self.text("Edit1") == chr(ord("A") + self.presses("UpDown1+")), "the letter of the presses")
        held = self.presses("UpDown1+")
        report("presses of a pen held %.0f ms (at most %d)" % (up - down, most), held)
        self.assertGreaterEqual(held, 3)
        self.assertLessEqual(held, most)
        self.assertEqual(self.js("return document.activeElement.id"), "Form1-UpDown1")
        # Lifted, it steps no more: one visible change elsewhere first.
        ActionChains(self.driver, duration=0).click(self.element("#Form1-UpDown2 .vcl-up")).perform()
        self.wait(lambda: self.text("Edit2") == "D", "the key D")
        self.assertEqual(self.presses("UpDown1+"), held)

    def test_a_mouse_dragged_off_a_held_arrow_lets_go_of_it(self):
        self.emulate(DESKTOP)
        self.open_window()
        # Where each pointer move was, and when the page saw it.
        self.js("vclTest.moves = [];"
                "addEventListener('pointermove', e => vclTest.moves.push([e.timeStamp, e.clientX, e.clientY]), true);")
        arrow = self.js("var r = document.querySelector('#Form1-UpDown1 .vcl-up').getBoundingClientRect();"
                        "return [r.left, r.top, r.right, r.bottom];")
        x, y = (arrow[0] + arrow[2]) / 2, (arrow[1] + arrow[3]) / 2
        away = self.centre("#Form1-StaticText3")  # "Arbeitsstand:", nothing that steps
        mouse = ActionBuilder(self.driver, mouse=PointerInput(interaction.POINTER_MOUSE, "mouse"))
        mouse.pointer_action.move_to_location(int(x), int(y)).pointer_down().pause(0.1)
        mouse.pointer_action.move_to_location(int(away[0]), int(away[1])).pause(1.2).pointer_up()
        mouse.perform()
        self.wait(lambda: self.js("return vclTest.ups.length") == 1, "the button let go")
        (_, down), (_, up) = self.js("return [vclTest.downs[0], vclTest.ups[0]]")
        off = [t for t, mx, my in self.js("return vclTest.moves")
               if t > down and not (arrow[0] <= mx < arrow[2] and arrow[1] <= my < arrow[3])]
        self.assertTrue(off, "the page saw no move off the arrow")
        self.wait(lambda: self.text("Edit1") == chr(ord("A") + self.presses("UpDown1+")), "the letter of the presses")
        presses = self.presses("UpDown1+")
        report("presses of a mouse held %.0f ms, %.0f ms of it on the arrow" % (up - down, off[0] - down), presses)
        # Stepped on the press, and repeated at most until the mouse left:
        # held on the arrow all along, it would have stepped up to Z.
        self.assertGreaterEqual(presses, 1)
        self.assertLessEqual(presses, most_presses(off[0] - down))
        self.assertLess(most_presses(off[0] - down), most_presses(up - down), "the move off came too late to tell")
        self.assertFalse(self.js("return document.querySelector('#Form1-UpDown1 .vcl-up').classList.contains('vcl-pressed')"))
        # Let go, it steps no more: one visible change elsewhere first.
        ActionChains(self.driver, duration=0).click(self.element("#Form1-UpDown2 .vcl-up")).perform()
        self.wait(lambda: self.text("Edit2") == "D", "the key D")
        self.assertEqual(self.presses("UpDown1+"), presses)

    def test_a_coarse_pointer_has_arrow_targets_of_24_px(self):
        for size, mobile in ((DESKTOP, False), (PHONE, True)):
            with self.subTest(viewport=size):
                self.emulate(size, mobile=mobile)
                self.open_window()
                fine = {a: self.js(HIT_AREA_JS, self.element(a)) for a in
                        ("#Form1-UpDown1 .vcl-up", "#Form1-UpDown1 .vcl-down", "#Form1-UpDown2 .vcl-up",
                         "#Form1-UpDown2 .vcl-down")}
                self.emulate(size, mobile=mobile, touch=True)
                self.open_window()
                self.assertTrue(self.js("return matchMedia('(pointer: coarse)').matches"))
                for arrow, (fine_w, fine_h, _, look_w, look_h) in fine.items():
                    width, height, whole, coarse_look_w, coarse_look_h = self.js(HIT_AREA_JS, self.element(arrow))
                    report("%s target at %d x %d, fine / coarse pointer" % (arrow, *size),
                           "%d x %d / %d x %d px (drawn %g x %g)" % (fine_w, fine_h, width, height, look_w, look_h))
                    self.assertGreaterEqual(width, 24, arrow)
                    self.assertGreaterEqual(height, 24, arrow)
                    self.assertTrue(whole, arrow + ": a gap in the target")
                    # The look is the designed one; only the target grew.
                    self.assertEqual([coarse_look_w, coarse_look_h], [look_w, look_h])
                    self.assertAlmostEqual(fine_w, look_w, delta=1)
                    self.assertAlmostEqual(fine_h, look_h, delta=1)
                # The targets are the arrows' own: a press at the edge of
                # one steps it.
                top = self.js("var r = document.querySelector('#Form1-UpDown1').getBoundingClientRect();"
                              "return [r.left + r.width / 2, r.top - 11];")
                self.assertEqual(self.js("var e = document.elementFromPoint(arguments[0], arguments[1]);"
                                         "return e && e.className;", *top), "vcl-arrow vcl-up")
                letter = chr(ord("A") + self.tap_arrow("UpDown1+", top))
                self.wait(lambda: self.text("Edit1") == letter, "a step from the target's edge to " + letter)

    def test_the_whole_encryption_by_touch_on_a_phone(self):
        self.emulate(PHONE, mobile=True, touch=True)
        self.open_window()
        self.cdp("Accessibility.enable")
        try:
            def step(selector, condition, what):
                self.tap(selector)
                self.wait(condition, what)
                self.assertEqual(self.no_sideways_scrolling(), [], "after " + what)

            def step_arrow(arrow, control, letter):
                letter = chr(ord(letter) + self.tap_arrow(arrow))
                self.wait(lambda: self.text(control) == letter, "%s showing %s" % (control, letter))
                self.assertEqual(self.no_sideways_scrolling(), [], "after %s showed %s" % (control, letter))
                return letter

            # Up to H, a tap at a time (a tap a loaded machine held may
            # step further).
            plain = "A"
            while plain < "H":
                plain = step_arrow("UpDown1+", "Edit1", plain)
            key = step_arrow("UpDown2+", "Edit2", "C")
            shift = ord(key) - ord("A")
            self.assertEqual(self.text("Edit4"), str(shift))
            cipher = chr((ord(plain) - ord("A") + shift) % 26 + ord("A"))
            step("#Form1-BitBtn1", lambda: self.text("Edit3") == cipher, "the ciphertext " + cipher)
            self.wait(lambda: self.live_regions() == [("Ciphertext: " + cipher, "polite")],
                      lambda: "the result heard, not %r" % (self.live_regions(),))
            step("#Form1-BitBtn2", lambda: self.js("return !document.getElementById('Form1-BitBtn1').disabled"),
                 "OK armed")
            step("#Form1-RadioGroup1 .vcl-radio:nth-of-type(2)",
                 lambda: self.js("return document.getElementById('Form1-Label1').textContent") == "Ciphertext",
                 "Decrypt chosen")
            # The same letter, now read as a ciphertext.
            back = chr((ord(plain) - ord("A") - shift) % 26 + ord("A"))
            step("#Form1-BitBtn1", lambda: self.text("Edit3") == back, "the plaintext " + back)
            self.wait(lambda: self.live_regions() == [("Plaintext: " + back, "polite")],
                      lambda: "the result heard, not %r" % (self.live_regions(),))
            self.tap("#Form1-BitBtn3")
            self.wait(lambda: self.driver.find_elements(By.CSS_SELECTOR, ".vcl-ended"), "the program's end")
        finally:
            self.cdp("Accessibility.disable")

    # --- heard and seen --------------------------------------------------------

    def outline(self, selector):
        return self.js("var s = getComputedStyle(document.querySelector(arguments[0]));"
                       "return [s.outlineStyle, parseFloat(s.outlineWidth), s.outlineColor];", selector)

    def test_the_focus_is_always_seen(self):
        self.emulate(DESKTOP)
        self.open_window()
        # Each tab stop in turn, the radio items by their text.
        seen = {}
        for _ in range(6):
            focused = self.js("return document.activeElement.id || document.activeElement.name")
            selector = "#Form1-RadioGroup1 input:checked + span" if "RadioGroup1" in focused else "#" + focused
            seen[focused] = self.outline(selector)
            ActionChains(self.driver, duration=0).send_keys(Keys.TAB).perform()
        for focused, (style, width, _) in seen.items():
            self.assertNotEqual(style, "none", focused)
            self.assertGreaterEqual(width, 1, focused)
        # A radio item chosen by mouse shows it too.
        ActionChains(self.driver, duration=0).click(
            self.element("#Form1-RadioGroup1 .vcl-radio:nth-of-type(2) input")).perform()
        self.wait(lambda: self.js("return document.activeElement.value") == "1", "Decrypt focused")
        self.assertNotEqual(self.outline("#Form1-RadioGroup1 input:checked + span")[0], "none")

        # OK by mouse greys itself: the window holds the focus, and shows it.
        ActionChains(self.driver, duration=0).click(self.element("#Form1-BitBtn1")).perform()
        self.wait(lambda: self.js("return document.activeElement.id") == "Form1", "the focus on the window")
        style, width, colour = self.outline("#Form1")
        frame = self.js("return getComputedStyle(document.getElementById('Form1')).borderTopColor")
        report("the window's focus line", "%s %gpx, %.1f:1 on its frame" % (style, width, contrast(colour, frame)))
        self.assertEqual(style, "solid")
        self.assertGreaterEqual(width, 2)
        self.assertGreaterEqual(contrast(colour, frame), 3)

        # Seen in pixels too: the frame's edge differs once the focus goes on.
        def edge():
            r = self.js("var r = document.getElementById('Form1').getBoundingClientRect();"
                        "return [r.left, r.top];")
            return self.cdp("Page.captureScreenshot", {"format": "png", "clip": {
                "x": r[0], "y": r[1] + 30, "width": 4, "height": 300, "scale": 1}})["data"]
        focused = edge()
        self.assertEqual(edge(), focused, "two shots of one state differ")
        ActionChains(self.driver, duration=0).send_keys(Keys.TAB).perform()  # on to Wiederholen
        self.wait(lambda: self.js("return document.activeElement.id") == "Form1-BitBtn2", "the focus on Wiederholen")
        self.assertNotEqual(edge(), focused, "the window's focus left no trace on screen")

    def test_home_and_end_step_to_a_and_z_and_no_key_scrolls_the_page(self):
        self.emulate(DESKTOP)
        self.open_window()
        # A page taller than the viewport, which the keys could scroll.
        self.js("var tall = document.createElement('div'); tall.style.height = '3000px';"
                "document.body.appendChild(tall); scrollTo(0, 0);")
        self.assertGreater(self.js("return document.scrollingElement.scrollHeight"), 2000)

        def press(*keys):
            for key in keys:
                ActionChains(self.driver, duration=0).send_keys(key).perform()
                self.assertEqual(self.js("return scrollY"), 0, "the page scrolled on %r" % key)

        scrolling = (Keys.PAGE_DOWN, Keys.PAGE_UP, Keys.END, Keys.HOME, Keys.SPACE, Keys.ARROW_DOWN,
                     Keys.ARROW_UP, Keys.ARROW_LEFT, Keys.ARROW_RIGHT)
        press(Keys.END)
        self.wait(lambda: self.text("Edit1") == "Z", "Z by End")
        self.assertEqual(self.js("return document.getElementById('Form1-UpDown1').getAttribute('aria-valuetext')"), "Z")
        press(Keys.HOME)
        self.wait(lambda: self.text("Edit1") == "A", "A by Home")
        press(*scrolling)
        press(Keys.TAB)  # the key's arrows
        self.wait(lambda: self.js("return document.activeElement.id") == "Form1-UpDown2", "the key's arrows")
        press(Keys.END)
        self.wait(lambda: self.text("Edit4") == "25", "the shift 25 by End")
        press(Keys.TAB)  # the direction: its arrows move the choice
        press(Keys.PAGE_DOWN, Keys.END, Keys.SPACE, Keys.ARROW_DOWN)
        self.wait(lambda: self.js("return document.getElementById('Form1-Label1').textContent") == "Ciphertext",
                  "Decrypt by the arrow")
        press(Keys.TAB, Keys.ENTER)  # OK: the focus rests on the window
        self.wait(lambda: self.js("return document.activeElement.id") == "Form1", "the focus on the window")
        press(*scrolling)
        press(Keys.TAB, Keys.SPACE)  # Wiederholen, pressed by Space
        self.wait(lambda: self.js("return !document.getElementById('Form1-BitBtn1').disabled"), "OK armed by Space")
        press(Keys.PAGE_DOWN, Keys.END, Keys.ARROW_DOWN)
        # Outside the window the page scrolls as ever: the test could see it.
        self.js("document.activeElement.blur()")
        ActionChains(self.driver, duration=0).send_keys(Keys.PAGE_DOWN).perform()
        self.wait(lambda: self.js("return scrollY") > 0, lambda: "the page scrolled outside the window, not %r" % (
            self.js("return [document.activeElement.id || document.activeElement.tagName, scrollY,"
                    "document.getElementById('vcl-desktop').scrollTop]"),))

    # --- forced colours and dark -------------------------------------------------

    def colours(self, selector, pseudo=None):
        return self.js(COLOURS_JS, self.element(selector), pseudo)

    def legibility(self, scheme):
        """The contrast of each greyed text and of the green date."""
        texts = {"greyed box": "#Form1-Edit1", "greyed shift": "#Form1-Edit4", "date": "#Form1-StaticText4",
                 "caption": "#Form1-Label1"}
        ratios = {name: contrast(*self.colours(s)) for name, s in texts.items()}
        ActionChains(self.driver, duration=0).click(self.element("#Form1-BitBtn1")).perform()
        self.wait(lambda: self.js("return document.getElementById('Form1-BitBtn1').disabled"), "OK greyed")
        ratios["greyed OK"] = contrast(*self.colours("#Form1-BitBtn1 .vcl-caption"))
        for name, ratio in ratios.items():
            report("%s contrast, %s" % (name, scheme), "%.2f:1" % ratio)
            self.assertGreaterEqual(ratio, 4.5, "%s, %s" % (name, scheme))
        return ratios

    def test_the_dark_palette_keeps_greyed_text_and_the_date_legible(self):
        self.emulate(DESKTOP)
        self.open_window()
        self.assertEqual(self.colours("#Form1-StaticText4")[0], "rgb(0, 128, 0)", "the designed green")
        self.legibility("light")
        self.cdp("Emulation.setEmulatedMedia", {"features": [{"name": "prefers-color-scheme", "value": "dark"}]})
        self.open_window()
        face = self.colours("#Form1-Panel1")[1]
        self.assertLess(luminance(rgb(face)), 0.05, "the button face is dark: " + face)
        date = rgb(self.colours("#Form1-StaticText4")[0])
        report("the date, dark", date)
        self.assertTrue(date[1] > date[0] and date[1] > date[2], "the date is no longer green")
        self.legibility("dark")
        greyed_dark = self.colours("#Form1-Edit1")[0]
        # A palette that changes while the window is open recolours it, its
        # greyed text too.
        self.cdp("Emulation.setEmulatedMedia", {"features": [{"name": "prefers-color-scheme", "value": "light"}]})
        self.wait(lambda: self.colours("#Form1-StaticText4")[0] == "rgb(0, 128, 0)", "the green of the light palette")
        self.assertNotEqual(self.colours("#Form1-Edit1")[0], greyed_dark, "the greyed text of the dark palette")
        self.assertGreaterEqual(contrast(*self.colours("#Form1-Edit1")), 4.5, "greyed text, light again")
        self.cdp("Emulation.setEmulatedMedia", {"features": [{"name": "prefers-color-scheme", "value": "dark"}]})
        self.wait(lambda: self.colours("#Form1-StaticText4")[0] != "rgb(0, 128, 0)", "the date made legible again")
        self.assertGreaterEqual(contrast(*self.colours("#Form1-StaticText4")), 4.5)

    def test_forced_colours_keep_every_state_apart(self):
        for scheme in ("light", "dark"):
            with self.subTest(scheme=scheme):
                self.emulate(DESKTOP)
                self.cdp("Emulation.setEmulatedMedia", {"features": [
                    {"name": "forced-colors", "value": "active"}, {"name": "prefers-color-scheme", "value": scheme}]})
                self.open_window()
                self.assertTrue(self.js("return matchMedia('(forced-colors: active)').matches"))
                self.check_forced_colours(scheme)

    def check_forced_colours(self, scheme):
        style = lambda selector, prop, pseudo=None: self.js(  # noqa: E731
            "return getComputedStyle(document.querySelector(arguments[0]), arguments[2])[arguments[1]]",
            selector, prop, pseudo)
        # The default button's frame is heavier than the others'.
        widths = [float(style("#Form1-" + b, "borderTopWidth")[:-2]) for b in ("BitBtn1", "BitBtn2", "BitBtn3")]
        report("button frames, forced colours %s" % scheme, widths)
        self.assertGreater(widths[0], widths[1])
        self.assertEqual(widths[1], widths[2])
        # Each arrow is a triangle: one side of its mark drawn, three clear,
        # and the drawn one stands out on the arrow's face.
        for arrow, side in ((".vcl-up", "Bottom"), (".vcl-down", "Top")):
            selector = "#Form1-UpDown1 " + arrow
            for edge in ("Top", "Bottom", "Left", "Right"):
                colour = rgb(style(selector, "border%sColor" % edge, "::after"))
                if edge == side:
                    face = style(selector, "backgroundColor")
                    self.assertEqual(colour[3], 1.0, arrow)
                    self.assertGreaterEqual(contrast(style(selector, "border%sColor" % edge, "::after"), face), 4.5)
                else:
                    self.assertEqual(colour[3], 0.0, "%s: its %s side is drawn" % (arrow, edge))
        # Borders stay drawn: the boxes', the panel's, the buttons'.
        for selector, prop, pseudo in (("#Form1-GroupBox1", "borderTopStyle", "::before"),
                                       ("#Form1-Panel1", "outlineStyle", None),
                                       ("#Form1-BitBtn2", "borderTopStyle", None),
                                       ("#Form1-UpDown1 .vcl-up", "borderTopStyle", None)):
            self.assertEqual(style(selector, prop, pseudo), "solid", selector)
        # A held arrow and a held button look pressed.
        for selector in ("#Form1-UpDown2 .vcl-up", "#Form1-BitBtn2"):
            before = style(selector, "backgroundColor")
            x, y = self.centre(selector)
            self.cdp("Input.dispatchMouseEvent", {"type": "mouseMoved", "x": x, "y": y})
            self.cdp("Input.dispatchMouseEvent", {"type": "mousePressed", "x": x, "y": y, "button": "left",
                                                  "clickCount": 1})
            try:
                self.wait(lambda: style(selector, "backgroundColor") != before, selector + " pressed")
                pressed = style(selector, "backgroundColor")
                apart = contrast(over(pressed, before), before)
                report("%s, forced colours %s" % (selector, scheme),
                       "%s, pressed %s: %.1f:1" % (before, pressed, apart))
                self.assertGreaterEqual(apart, 3, selector + " pressed")
            finally:
                self.cdp("Input.dispatchMouseEvent", {"type": "mouseReleased", "x": x, "y": y, "button": "left",
                                                      "clickCount": 1})
            self.wait(lambda: style(selector, "backgroundColor") == before, selector + " let go")
        self.legibility("forced colours " + scheme)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    SITE = sys.argv[1]
    Devices.SITE = SITE
    if not os.path.isfile(os.path.join(SITE, "index.html")):
        sys.exit("devices_test.py: %s has no index.html: run bash tools/test_web.sh" % SITE)
    sys.argv[1:] = []
    unittest.main(verbosity=2)
