#!/usr/bin/python3
"""Load benchmark of the installed page (dist/web) in headless Chromium,
paired against a plain page with the same controls and no WebAssembly.

The plain page is the program's own window as the browser holds it once
started (its DOM, serialised, the script taken out), so the two differ only
in the program. For each page it measures what a load transfers, as gzip
would send it, and the time from navigation to the first frame in which the
window can be used (shown, and the first arrow pair focused). Medians over
alternating pairs. A benchmark, not a test: nothing fails on it.

usage: web_load.py [-n PAIRS] [SITE]    (SITE defaults to dist/web)
"""
import argparse
import gzip
import os
import shutil
import statistics
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import browser  # noqa: E402

# Runs in every document before its own scripts: notes the first animation
# frame at which the window is shown and its first control has the focus.
PROBE = """
(function () {
  function ready() {
    var f = document.getElementById('Form1'), a = document.activeElement;
    return f && a && a.id === 'Form1-UpDown1' && getComputedStyle(f).visibility === 'visible';
  }
  function tick(now) {
    if (ready()) { window.vclInteractive = now; return; }
    requestAnimationFrame(tick);
  }
  requestAnimationFrame(tick);
})();
"""

# The started window, with what its script set as properties written out.
SERIALISE = """
document.querySelectorAll('input').forEach(function (i) {
  if (i.type === 'radio') { if (i.checked) i.setAttribute('checked', ''); }
  else i.setAttribute('value', i.value);
});
document.getElementById('Form1-UpDown1').setAttribute('autofocus', '');
document.querySelectorAll('script').forEach(function (s) { s.remove(); });
document.querySelectorAll('link[rel=preload][as=script], link[rel=preload][as=fetch], link[rel=modulepreload]')
  .forEach(function (l) { l.remove(); });
return '<!DOCTYPE html>\\n' + document.documentElement.outerHTML;
"""


def gzip_size(path):
    with open(path, "rb") as f:
        return len(gzip.compress(f.read(), 9))


def load(driver, site, page):
    site.sent.clear()
    driver.get(site.url + page)
    browser_wait = 0
    while driver.execute_script("return window.vclInteractive === undefined"):
        browser_wait += 1
        if browser_wait > 2000:
            raise RuntimeError("%s never became usable" % page)
    ms = driver.execute_script("return window.vclInteractive")
    files = sorted({path.split("?")[0].lstrip("/") or "index.html" for path, _ in site.sent})
    size = sum(gzip_size(os.path.join(p, f)) for f in files for p in site.roots if os.path.isfile(os.path.join(p, f)))
    return ms, size, files


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("-n", "--pairs", type=int, default=10)
    parser.add_argument("site", nargs="?", default=os.path.join(os.path.dirname(__file__), "..", "dist", "web"))
    options = parser.parse_args()
    if not os.path.isfile(os.path.join(options.site, "index.html")):
        sys.exit("web_load.py: %s has no page: run bash tools/web.sh first" % options.site)

    plain_dir = tempfile.mkdtemp(prefix="caesar-plain-")
    try:
        with browser.serving([plain_dir, options.site]) as site, browser.chromium() as driver:
            driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
            # Every load from the server, as a first visit: the page's
            # service worker would otherwise answer from its cache.
            driver.execute_cdp_cmd("Network.enable", {})
            driver.execute_cdp_cmd("Network.setBypassServiceWorker", {"bypass": True})
            driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": PROBE})
            load(driver, site, "index.html")
            with open(os.path.join(plain_dir, "plain.html"), "w", encoding="utf-8") as f:
                f.write(driver.execute_script(SERIALISE))
            times = {"index.html": [], "plain.html": []}
            sizes = {}
            for _ in range(options.pairs):
                for page in times:
                    ms, size, files = load(driver, site, page)
                    times[page].append(ms)
                    sizes[page] = (size, files)
    finally:
        shutil.rmtree(plain_dir, ignore_errors=True)

    program, plain = statistics.median(times["index.html"]), statistics.median(times["plain.html"])
    for page, label in (("index.html", "program"), ("plain.html", "plain")):
        size, files = sizes[page]
        print("%-8s %7.1f KB gzip  (%s)" % (label, size / 1024, ", ".join(files)))
    print("first usable frame, median of %d: program %.1f ms, plain %.1f ms = %.2fx"
          % (options.pairs, program, plain, program / plain))


if __name__ == "__main__":
    main()
