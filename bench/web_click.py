#!/usr/bin/python3
"""Click-to-screen benchmark of the installed page (dist/web) in headless
Chromium, against a plain hand-written page of the same controls
(web_plain_page.html, with the program's stylesheet and faces).

Both pages are open at once, side by side in two frames of one page, and
the clicks alternate between them: program, plain, program, plain (plain
first in every other round). Whatever the machine does meanwhile then
falls on both alike, where rounds of one page after the other measured the
machine's drift as much as the pages. Each click is real browser input: a
press and a release of the left button through the DevTools protocol
(Input.dispatchMouseEvent) on the plaintext letter's arrows, up and down
in turn, so that every click changes the letter. Inside each page it
times, from the press event's time stamp: the letter's change (the box's
value written), and the end of the next frame (the first
requestAnimationFrame after the change, then the task after that frame);
and the press's handlers themselves (from a capturing listener on the
window, which runs first, to a listener on the document that the press
bubbles to afterwards). ROUNDS rounds of CLICKS clicks on each page, each
round on pages loaded afresh, after 10 unmeasured clicks each. Prints p50
and p99 of each round and of all rounds, their ratios, and the median of
the ratios of the clicks paired in time. A benchmark, not a test: nothing
fails on it.

With --hold the plain page holds its arrows as the program does (pointer
capture, the pressed look, the repeat while held: web_plain_page.html?hold).

usage: web_click.py [-r ROUNDS] [-c CLICKS] [--hold] [SITE]   (SITE: dist/web)
"""
import argparse
import os
import re
import shutil
import statistics
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "web"))
import browser  # noqa: E402

WARMUP = 10
# Each page in a frame of the size the web tests give a whole window.
FRAME_WIDTH, FRAME_HEIGHT = 1024, 740

# Both pages served cross-origin isolated: the page's clock then reads to
# 5 microseconds instead of 100, which a handler of a few tenths of a
# millisecond needs.
ISOLATED = {"Cross-Origin-Opener-Policy": "same-origin", "Cross-Origin-Embedder-Policy": "require-corp"}

PAGES = {
    "program": ("index.html", "Form1-Edit1", "Form1-UpDown1"),
    "plain": ("web_plain_page.html", "Edit1", "UpDown1"),
}

PAIR_PAGE = """<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>pair</title>
<style>body {{ margin: 0; }} iframe {{ position: absolute; top: 0; border: 0; width: {w}px; height: {h}px; }}</style>
</head><body>
<iframe id="program" style="left: 0" src="{program}"></iframe>
<iframe id="plain" style="left: {w}px" src="{plain}"></iframe>
</body></html>
"""

# Installed in each page, in its own frame, once it has shown its window:
# watches the letter box.
PROBE = """
var box = document.getElementById(arguments[0]);
var value = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value');
var pending = null;
window.vclClicks = [];
// Both pages step on the press's pointer event (the program cancels the
// mouse events that would follow it).
window.addEventListener('pointerdown', function (e) {
  pending = {start: e.timeStamp, handlerFrom: performance.now()};
}, true);
document.addEventListener('pointerdown', function () {
  if (pending) pending.handlerTo = performance.now();
});
Object.defineProperty(box, 'value', {
  configurable: true,
  get: function () { return value.get.call(this); },
  set: function (v) {
    value.set.call(this, v);
    if (!pending || pending.changed !== undefined) return;
    var p = pending;
    p.changed = performance.now();
    requestAnimationFrame(function () {
      setTimeout(function () { p.painted = performance.now(); window.vclClicks.push(p); }, 0);
    });
  }
});
var arrows = document.getElementById(arguments[1]);
var up = arrows.querySelector('.vcl-up').getBoundingClientRect();
var down = arrows.querySelector('.vcl-down').getBoundingClientRect();
return [up.left + up.width / 2, up.top + up.height / 2, down.left + down.width / 2, down.top + down.height / 2];
"""

READY = """
var box = document.getElementById(arguments[0]), arrows = document.getElementById(arguments[1]);
return !!(box && arrows && arrows.querySelector('.vcl-up') && document.fonts.status === 'loaded'
          && getComputedStyle(box).visibility === 'visible' && self.crossOriginIsolated);
"""


def in_frame(driver, who, script, *args):
    """Runs `script` in the frame of page `who`, in that page's own realm."""
    driver.switch_to.frame(driver.find_element("id", who))
    try:
        return driver.execute_script(script, *args)
    finally:
        driver.switch_to.default_content()


def click(driver, x, y):
    for kind in ("mousePressed", "mouseReleased"):
        driver.execute_cdp_cmd("Input.dispatchMouseEvent",
                               {"type": kind, "x": x, "y": y, "button": "left", "buttons": 1, "clickCount": 1})


def clicked(driver, who):
    # (Read from the pair's page: a frame's records are plain data.)
    return driver.execute_script("return document.getElementById(arguments[0]).contentWindow.vclClicks.length", who)


def measure_pair(driver, site, pair_page, order, clicks):
    """One round: both pages loaded afresh, then clicks alternating between
    them in `order`. Gives each page's records."""
    driver.get(site.url + pair_page)
    arrows = {}
    for who in order:
        _, box, spin = PAGES[who]
        deadline = time.monotonic() + 30
        while not in_frame(driver, who, READY, box, spin):
            if time.monotonic() > deadline:
                raise RuntimeError("%s never showed its letter box, cross-origin isolated" % PAGES[who][0])
            time.sleep(0.05)
        left, top = driver.execute_script(
            "var r = document.getElementById(arguments[0]).getBoundingClientRect(); return [r.left, r.top];", who)
        ux, uy, dx, dy = in_frame(driver, who, PROBE, box, spin)
        arrows[who] = (left + ux, top + uy, left + dx, top + dy)
    for i in range(WARMUP + clicks):
        for who in order:
            ux, uy, dx, dy = arrows[who]
            click(driver, *((dx, dy) if i % 2 else (ux, uy)))
            deadline = time.monotonic() + 5
            while clicked(driver, who) <= i:
                if time.monotonic() > deadline:
                    raise RuntimeError("click %d on %s changed no letter" % (i + 1, PAGES[who][0]))
    results = {}
    for who in order:
        records = in_frame(driver, who, "return window.vclClicks")[WARMUP:]
        results[who] = {
            "change": [r["changed"] - r["start"] for r in records],
            "frame": [r["painted"] - r["start"] for r in records],
            "handler": [r["handlerTo"] - r["handlerFrom"] for r in records],
            "dispatch": [r["handlerFrom"] - r["start"] for r in records],
            "to letter": [r["changed"] - r["handlerFrom"] for r in records],
        }
    return results


def percentile(values, p):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(round(p / 100 * (len(ordered) - 1))))]


def row(label, program, plain):
    out = []
    for key, name in (("change", "to the change"), ("frame", "to the next frame"), ("handler", "handler"),
                      ("dispatch", "  to the handlers"), ("to letter", "  then the change")):
        a50, a99 = percentile(program[key], 50), percentile(program[key], 99)
        b50, b99 = percentile(plain[key], 50), percentile(plain[key], 99)
        paired = statistics.median(a / b for a, b in zip(program[key], plain[key]) if b > 0)
        out.append("%s %-17s program p50 %7.3f p99 %7.3f ms | plain p50 %7.3f p99 %7.3f ms"
                   " | ratio p50 %.2fx p99 %.2fx | paired clicks' ratio, median %.2fx"
                   % (label, name, a50, a99, b50, b99, a50 / b50, a99 / b99, paired))
    return "\n".join(out)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("-r", "--rounds", type=int, default=3)
    parser.add_argument("-c", "--clicks", type=int, default=200)
    parser.add_argument("--hold", action="store_true", help="the plain page's arrows held as the program's are")
    parser.add_argument("site", nargs="?", default=os.path.join(HERE, "..", "dist", "web"))
    options = parser.parse_args()
    if not os.path.isfile(os.path.join(options.site, "index.html")):
        sys.exit("web_click.py: %s has no page: run bash tools/web.sh first" % options.site)
    results = {who: {"change": [], "frame": [], "handler": [], "dispatch": [], "to letter": []} for who in PAGES}
    print("click to screen in headless Chromium: %d rounds of %d clicks on each page (after %d unmeasured),"
          " the pages side by side and the clicks alternating%s" % (options.rounds, options.clicks, WARMUP,
          "; the plain page's arrows held as the program's" if options.hold else ""))
    # The plain page takes the installed stylesheet under the name the
    # installed page gives it (which may carry a hash of its content).
    with open(os.path.join(options.site, "index.html"), encoding="utf-8") as f:
        sheet = re.search(r'<link rel="stylesheet" href="([^"]+)"', f.read())
    if not sheet:
        sys.exit("web_click.py: the installed page names no stylesheet")
    extra = tempfile.mkdtemp(prefix="caesar-click-")
    try:
        with open(os.path.join(HERE, "web_plain_page.html"), encoding="utf-8") as f:
            text = f.read().replace('href="vcl.css"', 'href="%s"' % sheet.group(1))
        with open(os.path.join(extra, "web_plain_page.html"), "w", encoding="utf-8") as f:
            f.write(text)
        with open(os.path.join(extra, "pair.html"), "w", encoding="utf-8") as f:
            f.write(PAIR_PAGE.format(w=FRAME_WIDTH, h=FRAME_HEIGHT, program=PAGES["program"][0],
                                     plain=PAGES["plain"][0] + ("?hold" if options.hold else "")))
        size = "--window-size=%d,%d" % (2 * FRAME_WIDTH, FRAME_HEIGHT + 60)
        with browser.serving([extra, options.site], headers=ISOLATED) as site, browser.chromium([size]) as driver:
            driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
            for r in range(1, options.rounds + 1):
                order = ["program", "plain"] if r % 2 else ["plain", "program"]
                this = measure_pair(driver, site, "pair.html", order, options.clicks)
                for who in this:
                    for key in this[who]:
                        results[who][key] += this[who][key]
                print(row("round %d" % r, this["program"], this["plain"]))
    finally:
        shutil.rmtree(extra, ignore_errors=True)
    print(row("all    ", results["program"], results["plain"]))
    handler = statistics.median(results["program"]["handler"]), statistics.median(results["plain"]["handler"])
    print("handler median: program %.3f ms, plain %.3f ms" % handler)


if __name__ == "__main__":
    main()
