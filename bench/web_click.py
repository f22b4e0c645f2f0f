#!/usr/bin/python3
"""Click-to-screen benchmark of the installed page (dist/web) in headless
Chromium, against a plain hand-written page of the same controls
(web_plain_page.html, with the program's stylesheet and faces).

Each click is real browser input: a press and a release of the left button
through the DevTools protocol (Input.dispatchMouseEvent) on the plaintext
letter's arrows, up and down in turn, so that every click changes the
letter. Inside the page it times, from the press event's time stamp: the
letter's change (the box's value written), and the end of the next frame
(the first requestAnimationFrame after the change, then the task after
that frame); and the press's handlers themselves (from a capturing
listener on the window, which runs first, to a listener on the document
that the press bubbles to afterwards). ROUNDS rounds of CLICKS clicks for
each page, the order alternating from round to round, each round on a page
loaded afresh after 10 unmeasured clicks. Prints p50 and p99 of each round
and of all rounds, and the ratios. A benchmark, not a test: nothing fails
on it.

usage: web_click.py [-r ROUNDS] [-c CLICKS] [SITE]   (SITE: dist/web)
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


# Both pages served cross-origin isolated: the page's clock then reads to
# 5 microseconds instead of 100, which a handler of a few tenths of a
# millisecond needs. Every file is the server's own, so nothing is refused.
class _Isolated(browser._Handler):
    def end_headers(self):
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        super().end_headers()

PAGES = {
    "program": ("index.html", "Form1-Edit1", "Form1-UpDown1"),
    "plain": ("web_plain_page.html", "Edit1", "UpDown1"),
}

# Installed once a page has shown its window: watches the letter box.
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
          && getComputedStyle(box).visibility === 'visible');
"""


def click(driver, x, y):
    for kind in ("mousePressed", "mouseReleased"):
        driver.execute_cdp_cmd("Input.dispatchMouseEvent",
                               {"type": kind, "x": x, "y": y, "button": "left", "buttons": 1, "clickCount": 1})


def measure(driver, site, page, box, arrows, clicks):
    driver.get(site.url + page)
    deadline = time.monotonic() + 30
    while not driver.execute_script(READY, box, arrows):
        if time.monotonic() > deadline:
            raise RuntimeError("%s never showed its letter box" % page)
        time.sleep(0.05)
    if not driver.execute_script("return self.crossOriginIsolated"):
        raise RuntimeError("%s is not cross-origin isolated: its clock reads in tenths of a millisecond" % page)
    ux, uy, dx, dy = driver.execute_script(PROBE, box, arrows)
    for i in range(WARMUP + clicks):
        x, y = (dx, dy) if i % 2 else (ux, uy)
        click(driver, x, y)
        deadline = time.monotonic() + 5
        while driver.execute_script("return window.vclClicks.length") <= i:
            if time.monotonic() > deadline:
                raise RuntimeError("click %d on %s changed no letter" % (i + 1, page))
    records = driver.execute_script("return window.vclClicks")[WARMUP:]
    return {
        "change": [r["changed"] - r["start"] for r in records],
        "frame": [r["painted"] - r["start"] for r in records],
        "handler": [r["handlerTo"] - r["handlerFrom"] for r in records],
    }


def percentile(values, p):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(round(p / 100 * (len(ordered) - 1))))]


def row(label, program, plain):
    out = []
    for key, name in (("change", "to the change"), ("frame", "to the next frame"), ("handler", "handler")):
        a50, a99 = percentile(program[key], 50), percentile(program[key], 99)
        b50, b99 = percentile(plain[key], 50), percentile(plain[key], 99)
        out.append("%s %-17s program p50 %7.3f p99 %7.3f ms | plain p50 %7.3f p99 %7.3f ms | ratio p50 %.2fx p99 %.2fx"
                   % (label, name, a50, a99, b50, b99, a50 / b50, a99 / b99))
    return "\n".join(out)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("-r", "--rounds", type=int, default=3)
    parser.add_argument("-c", "--clicks", type=int, default=200)
    parser.add_argument("site", nargs="?", default=os.path.join(HERE, "..", "dist", "web"))
    options = parser.parse_args()
    if not os.path.isfile(os.path.join(options.site, "index.html")):
        sys.exit("web_click.py: %s has no page: run bash tools/web.sh first" % options.site)
    results = {who: {"change": [], "frame": [], "handler": []} for who in PAGES}
    print("click to screen in headless Chromium: %d rounds of %d clicks (after %d unmeasured), interleaved"
          % (options.rounds, options.clicks, WARMUP))
    # The plain page takes the installed stylesheet under the name the
    # installed page gives it (which may carry a hash of its content).
    with open(os.path.join(options.site, "index.html"), encoding="utf-8") as f:
        sheet = re.search(r'<link rel="stylesheet" href="([^"]+)"', f.read())
    if not sheet:
        sys.exit("web_click.py: the installed page names no stylesheet")
    plain = tempfile.mkdtemp(prefix="caesar-click-")
    with open(os.path.join(HERE, "web_plain_page.html"), encoding="utf-8") as f:
        text = f.read().replace('href="vcl.css"', 'href="%s"' % sheet.group(1))
    with open(os.path.join(plain, "web_plain_page.html"), "w", encoding="utf-8") as f:
        f.write(text)
    with browser.serving([plain, options.site]) as site, browser.chromium() as driver:
        site.RequestHandlerClass = _Isolated
        driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
        for r in range(1, options.rounds + 1):
            order = ["program", "plain"] if r % 2 else ["plain", "program"]
            this = {}
            for who in order:
                page, box, arrows = PAGES[who]
                this[who] = measure(driver, site, page, box, arrows, options.clicks)
                for key in this[who]:
                    results[who][key] += this[who][key]
            print(row("round %d" % r, this["program"], this["plain"]))
    shutil.rmtree(plain, ignore_errors=True)
    print(row("all    ", results["program"], results["plain"]))
    handler = statistics.median(results["program"]["handler"]), statistics.median(results["plain"]["handler"])
    print("handler median: program %.3f ms, plain %.3f ms" % handler)


if __name__ == "__main__":
    main()
