#!/usr/bin/python3
"""The installed page (dist/web) as it is hosted and opened, in headless
Chromium: its loading text; a clear message, naming the file, when its module
or script is blocked or missing, when the browser has no WebAssembly, and
when the hosted page is opened from a file; the single-file page opened from
a file, alone and without a network; the page under a strict
Content-Security-Policy; offline after one visit (its service worker); its
web app manifest; a page changed on the server is seen on the next visit,
and still opens offline. Each test has a server on 127.0.0.1 and a browser
of its own, both ended with it. A severe console error fails a test, unless
it is exactly the failure that the test brings about.

The server is Python's, which sends a strict host's headers where a test
asks for them; hosted_test.py runs these tests behind a real web server
with its shipped configuration instead (Hosting.serve).

usage: hosting_test.py SITE
"""
import contextlib
import glob
import hashlib
import os
import re
import shutil
import struct
import sys
import tempfile
import unittest
import urllib.request

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By

import browser

SITE = None
TIMEOUT = 10  # seconds for any awaited change
CSP = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'"
# What a strict host sends with the page.
STRICT = {"Content-Security-Policy": CSP}
# A change to the page on the server, seen by its visitors.
MARKER = '<meta name="caesar-test-marker" content="changed">'
TITLE = "C\u00c4SAR-Chiffrierung"
# Before any of the page's scripts: every policy violation, for the test to read.
WATCH_POLICY = """
window.vclViolations = [];
document.addEventListener('securitypolicyviolation', function (e) {
  window.vclViolations.push(e.violatedDirective + ' ' + (e.blockedURI || '') + ' at ' + e.sourceFile + ':' + e.lineNumber);
});
"""


def site_file(pattern):
    """The one installed file whose name matches `pattern` (a glob)."""
    found = glob.glob(os.path.join(SITE, pattern))
    if len(found) != 1:
        raise AssertionError("%d files %s in %s, not one" % (len(found), pattern, SITE))
    return os.path.basename(found[0])


class Hosting(browser.BrowserCase):
    TIMEOUT = TIMEOUT

    @staticmethod
    def serve(root, strict, headers):
        """The server for the folder `root`, as a context manager giving a
        site with its url, the answers it sent (sent) and stop(): with a
        strict host's headers if `strict`, and the test's own `headers`."""
        return browser.serving([root], headers=dict(STRICT if strict else {}, **(headers or {})))

    def setUp(self):
        self.script = site_file("caesar.*.js")
        self.module = site_file("caesar.*.wasm")
        self.stack = contextlib.ExitStack()
        self.addCleanup(self.stack.close)

    def start(self, strict=False, headers=None, root=None):
        """A server for the page and a fresh browser, both ended with the test."""
        self.site = self.stack.enter_context(self.serve(root or SITE, strict, headers))
        self.driver = self.stack.enter_context(browser.chromium())
        self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": WATCH_POLICY})

    def copy_site(self):
        """A copy of the installed page to change, removed with the test."""
        folder = tempfile.mkdtemp(prefix="caesar-site-")
        self.addCleanup(shutil.rmtree, folder, True)
        shutil.copytree(SITE, folder, dirs_exist_ok=True)
        os.chmod(folder, 0o755)  # for a web server's workers of another user
        return folder

    def go_offline(self):
        """The server ends and the browser loses its network; returns how
        many answers the server had sent."""
        self.site.stop()
        self.driver.execute_cdp_cmd("Network.enable", {})
        self.driver.execute_cdp_cmd("Network.emulateNetworkConditions", {
            "offline": True, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
        return len(self.site.sent)

    def wait_for_worker(self):
        self.assertTrue(self.driver.execute_async_script(
            "var done = arguments[arguments.length - 1];"
            "navigator.serviceWorker.ready.then(r => done(!!r.active), () => done(false));"))
        self.wait(lambda: self.js("return !!navigator.serviceWorker.controller"), "the service worker in charge")

    def browser_only(self):
        self.driver = self.stack.enter_context(browser.chromium())
        self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": WATCH_POLICY})


    def assert_no_errors(self, *expected):
        """No severe console entry but those matching one of `expected`
        (regular expressions): the failure the test itself brings about."""
        severe = [e["message"] for e in self.driver.get_log("browser") if e["level"] == "SEVERE"]
        self.assertEqual([m for m in severe if not any(re.search(p, m) for p in expected)], [])

    def assert_no_violations(self):
        self.assertEqual(self.js("return window.vclViolations"), [])

    def assert_policy_holds(self):
        """A style attribute is refused, and reported: the page runs under a policy."""
        self.js("document.body.setAttribute('style', 'color: red')")
        self.wait(lambda: [v for v in self.js("return window.vclViolations") if v.startswith("style-src-attr")],
                  "the policy to refuse a style attribute")

    def wait_for_window(self):
        self.wait(lambda: self.js("var f = document.getElementById('Form1');"
                                  "return !!f && getComputedStyle(f).visibility === 'visible';"), "the window")
        self.wait(lambda: self.js("return document.activeElement.id") == "Form1-UpDown1", "the first control's focus")
        # The loading text has gone as the window came.
        self.assertIsNone(self.js("return document.getElementById('vcl-loading')"))
        self.assertEqual(self.driver.title, TITLE)

    def click(self, selector):
        ActionChains(self.driver, duration=0).move_to_element(
            self.driver.find_element(By.CSS_SELECTOR, selector)).click().perform()

    def value(self, control):
        return self.js("return document.getElementById(arguments[0]).value", "Form1-" + control)

    def encrypt(self):
        """B with the key C, by mouse: D in the result box."""
        self.click("#Form1-UpDown1 .vcl-up")
        self.wait(lambda: self.value("Edit1") == "B", lambda: "the plaintext B, not " + self.value("Edit1"))
        self.click("#Form1-BitBtn1")
        self.wait(lambda: self.value("Edit3") == "D", lambda: "the ciphertext D, not " + self.value("Edit3"))

    def failure(self):
        """The text of the page's failure message, once it shows."""
        boxes = self.wait(lambda: self.driver.find_elements(By.CSS_SELECTOR, ".vcl-failed"), "the failure message")
        self.assertEqual(len(boxes), 1)
        self.assertTrue(boxes[0].is_displayed())
        self.assertEqual(boxes[0].get_attribute("role"), "alert")
        self.assertIsNone(self.js("return document.getElementById('vcl-loading')"), "the loading text beside it")
        self.assertIsNone(self.js("return document.getElementById('Form1')"))
        return boxes[0].text

    def block(self, pattern):
        self.driver.execute_cdp_cmd("Network.enable", {})
        self.driver.execute_cdp_cmd("Network.setBlockedURLs", {"urls": [pattern]})

    # -- the page as written -------------------------------------------------

    def test_the_page_says_it_is_loading_before_any_script_runs(self):
        with open(os.path.join(SITE, "index.html"), encoding="utf-8") as f:
            page = f.read()
        self.assertRegex(page, r'<main id="vcl-desktop">\s*<p id="vcl-loading"[^>]*>Wird geladen …</p>')
        # Every script of the page blocked: the text shows all the same.
        self.start()
        self.block("*.js")
        self.driver.get(self.site.url)
        loading = self.wait(lambda: self.driver.find_elements(By.ID, "vcl-loading"), "the loading text")
        self.assertTrue(loading[0].is_displayed())
        self.assertEqual(loading[0].text, "Wird geladen …")
        self.assertEqual(loading[0].get_attribute("role"), "status")
        self.assert_no_errors(r"\.js - Failed to load resource: net::ERR_BLOCKED_BY_CLIENT")

    def test_the_hosted_page_carries_nothing_inline_and_names_files_by_their_content(self):
        with open(os.path.join(SITE, "index.html"), encoding="utf-8") as f:
            page = f.read()
        self.assertNotRegex(page, r"<script(?![^>]*\bsrc=)", "an inline script")
        self.assertNotRegex(page, r"<style|\sstyle=|\son[a-z]+=", "an inline style or handler")
        self.assertNotIn("data:", page)
        referenced = re.findall(r'(?:src|href|data-program|data-module)="([^"]+)"', page)
        for file in referenced:
            self.assertTrue(os.path.isfile(os.path.join(SITE, file)), file)
        # The loader, the script, the module and the stylesheet carry a hash of
        # their content; the script names its module.
        hashed = [f for f in referenced if re.fullmatch(r"[a-z]+\.[0-9a-f]{12}\.(js|wasm|css)", f)]
        self.assertEqual(sorted(set(hashed)), sorted([self.script, self.module, site_file("vcl.*.css"),
                                                     site_file("loader.*.js")]))
        for file in hashed:
            with open(os.path.join(SITE, file), "rb") as f:
                self.assertEqual(file.split(".")[1], hashlib.sha256(f.read()).hexdigest()[:12], file)
        with open(os.path.join(SITE, self.script), encoding="utf-8") as f:
            self.assertIn('"%s"' % self.module, f.read())
        # The service worker keeps them all, and every other file the page asks for.
        with open(os.path.join(SITE, "sw.js"), encoding="utf-8") as f:
            worker = f.read()
        for file in hashed + ["index.html", "manifest.webmanifest", "icons/icon-32.png", "glyphs/ok.png",
                              "glyphs/ok@2x.png", "glyphs/close_disabled@2x.png",
                              "fonts/CaesarSans-Regular.woff2"]:
            self.assertIn('"%s"' % file, worker)

    # -- failures ----------------------------------------------------------

    def test_a_module_or_script_that_does_not_load_is_named(self):
        for what in ("module", "script"):
            for cause in ("blocked", "missing"):
                with self.subTest(what, cause=cause):
                    self.stack.close()
                    file = self.module if what == "module" else self.script
                    if cause == "missing":
                        root = self.copy_site()
                        os.remove(os.path.join(root, file))
                        self.start(root=root)
                        why, error = "Der Server antwortete mit 404", r"status of 404 \(.+\)"
                    else:
                        self.start()
                        self.block("*/" + file)
                        why, error = "blockiert", r"net::ERR_BLOCKED_BY_CLIENT"
                    self.driver.get(self.site.url)
                    text = self.failure()
                    self.assertIn("Das Programm konnte nicht geladen werden.", text)
                    self.assertIn("Die Datei %s ließ sich nicht laden." % file, text)
                    self.assertIn(why, text)
                    self.assertIn("Adresse: " + self.site.url + file, text)
                    self.assertEqual(self.driver.find_element(By.CSS_SELECTOR, ".vcl-failed a")
                                     .get_attribute("href"), self.site.url)
                    # A host that sends nosniff: the 404's HTML is refused as a script too.
                    self.assert_no_errors(re.escape(self.site.url + file) + " - Failed to load resource: .*" + error,
                                          r"Refused to execute script from '%s' because its MIME type \('text/html'\)"
                                          % re.escape(self.site.url + file))

    def test_a_policy_that_refuses_the_module_is_named(self):
        # A server whose policy lacks 'wasm-unsafe-eval'.
        self.start(headers={"Content-Security-Policy": "default-src 'self'"})
        self.driver.get(self.site.url)
        text = self.failure()
        self.assertIn("Das Programm konnte nicht geladen werden.", text)
        self.assertIn("Die Datei %s darf hier nicht laufen" % self.module, text)
        self.assertIn("(Content-Security-Policy) erlaubt kein WebAssembly", text)
        self.assertIn("script-src 'wasm-unsafe-eval'", text)
        self.assert_no_errors(r"Refused to compile or instantiate WebAssembly module because 'wasm-unsafe-eval' "
                              r"is not an allowed source of script")

    def test_a_browser_without_webassembly_is_told(self):
        self.start()
        self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": "delete window.WebAssembly;"})
        self.driver.get(self.site.url)
        text = self.failure()
        self.assertIn("Dieser Browser kann das Programm nicht ausführen.", text)
        self.assertIn("kennt WebAssembly nicht", text)
        self.assertIn(self.module, text)
        # The program's script did not run.
        self.assertFalse(self.js("return 'run' in Module"))
        self.assert_no_errors()

    def test_the_hosted_page_opened_from_a_file_says_where_to_open_it(self):
        self.browser_only()
        self.driver.get("file://" + os.path.join(os.path.abspath(SITE), "index.html"))
        text = self.failure()
        self.assertIn("Diese Seite muss über einen Webserver geöffnet werden.", text)
        self.assertIn(self.module, text)
        self.assertIn("caesar.html", text)
        self.assertEqual(self.driver.find_element(By.CSS_SELECTOR, ".vcl-failed a").get_attribute("href"),
                         "file://" + os.path.join(os.path.abspath(SITE), "caesar.html"))
        # The link leads to the page that runs from a file.
        self.click(".vcl-failed a")
        self.wait_for_window()
        self.encrypt()
        # What a page from a file may not fetch: its faces and its manifest
        # (the loader asks for no module there).
        fetched = r"(fonts/\w+-\w+\.woff2|manifest\.webmanifest)"
        self.assert_no_errors(r"Access to (font|manifest) at 'file://[^']*/%s'"
                              r" from origin 'null' has been blocked by CORS policy" % fetched,
                              r"file://\S*/%s - Failed to load resource: net::ERR_FAILED" % fetched)

    # -- the single-file page ------------------------------------------------

    def test_the_single_file_page_runs_from_a_file_alone_and_offline(self):
        folder = tempfile.mkdtemp(prefix="caesar-single-")
        self.addCleanup(shutil.rmtree, folder, True)
        shutil.copy(os.path.join(SITE, "caesar.html"), folder)
        self.browser_only()
        self.driver.execute_cdp_cmd("Network.enable", {})
        self.driver.execute_cdp_cmd("Network.emulateNetworkConditions", {
            "offline": True, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
        # On a screen of 200 %, where the buttons take their sharp pictures.
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": 1024, "height": 768, "deviceScaleFactor": 2, "mobile": False})
        self.driver.get("file://" + os.path.join(folder, "caesar.html"))
        self.wait_for_window()
        self.encrypt()
        # Its pictures and faces are its own: nothing was fetched but the page.
        self.assertTrue(self.js("return Array.from(document.images).every(i => i.complete && i.naturalWidth > 0"
                                " && i.src.startsWith('data:'))"))
        sharp = self.js("return ['BitBtn1', 'BitBtn2', 'BitBtn3'].map(b => document.querySelector("
                        "'#Form1-' + b + ' img').currentSrc)")
        self.assertEqual(sharp, self.js("return ['ok_disabled', 'retry', 'close'].map(g => "
                                        "Module.vclAssets['glyphs/' + g + '@2x.png'])"))
        self.assertTrue(all(url.startswith("data:image/png;base64,") for url in sharp))
        for face in ("11px 'Caesar Sans'", "bold 16px 'Caesar Mono'"):
            loaded = self.driver.execute_async_script(
                "var done = arguments[arguments.length - 1];"
                "document.fonts.load(arguments[0]).then(f => done(f.length), e => done(-1));", face)
            self.assertEqual(loaded, 1, face)
        self.assertEqual(self.js("return performance.getEntriesByType('resource')"
                                 ".map(e => e.name).filter(n => !n.startsWith('data:'))"), [])
        self.assertEqual(self.js("return Module.thisProgram"), "file://" + os.path.join(folder, "caesar.html"))
        self.assert_no_errors()
        # Under a policy of its own, which runs its scripts and style and nothing else.
        self.assert_no_violations()
        self.assert_policy_holds()

    # -- strict hosting, offline, installable --------------------------------

    def test_the_page_runs_under_a_strict_content_security_policy(self):
        self.start(strict=True)
        self.driver.get(self.site.url)
        self.wait_for_window()
        # Each file came once: the script by its preload, which the program
        # used, and the module by the loader's own fetch (no preload).
        fetched = self.js("return performance.getEntriesByType('resource').map(function (e) {"
                          "  return [e.name.replace(/^.*\\//, ''), e.initiatorType]; })")
        for file, kind in ((self.script, "link"), (self.module, "fetch")):
            self.assertEqual([k for name, k in fetched if name == file], [kind], file)
        self.encrypt()
        self.wait(lambda: self.js("return !!navigator.serviceWorker.controller"), "the service worker")
        self.assert_no_violations()
        self.assert_no_errors()
        self.assert_policy_holds()

    def test_after_one_visit_the_page_opens_without_a_network(self):
        self.start(strict=True)
        self.driver.get(self.site.url)
        self.wait_for_window()
        self.wait_for_worker()
        # The server ends, the browser goes offline: the page comes from the worker's cache.
        served = self.go_offline()
        self.driver.refresh()
        self.wait_for_window()
        # Nothing answers from the network any more (navigator.onLine is
        # no sign of it: some Chromium versions leave it true offline).
        self.assertEqual(self.js("return fetch('not-kept.txt', {cache: 'no-store'}).then("
                                 "function () { return 'answered'; }, function () { return 'failed'; })"), "failed")
        self.encrypt()
        self.assertEqual(len(self.site.sent), served, "files served after the server ended")
        self.assert_no_violations()
        self.assert_no_errors(r"/not-kept\.txt - Failed to load resource")

    def test_a_page_changed_on_the_server_is_seen_and_kept_for_offline(self):
        # (the change, the page that then opens offline): the worker keeps
        # the changed page, unless it names files of another build, which
        # the worker does not keep.
        def marked(page, root):
            return page.replace("<head>\n", "<head>\n" + MARKER + "\n", 1)

        def another_build(page, root):
            # The loader under another hash, as a new build would name it.
            loader = site_file("loader.*.js")
            shutil.copy(os.path.join(root, loader), os.path.join(root, "loader.000000000000.js"))
            return marked(page, root).replace('"%s"' % loader, '"loader.000000000000.js"')

        for change, kept in ((marked, True), (another_build, False)):
            with self.subTest(change.__name__):
                self.stack.close()
                root = self.copy_site()
                self.start(strict=True, root=root)
                self.driver.get(self.site.url)
                self.wait_for_window()
                self.wait_for_worker()
                self.assertFalse(self.js("return !!document.querySelector('meta[name=caesar-test-marker]')"))
                index = os.path.join(root, "index.html")
                with open(index, encoding="utf-8") as f:
                    page = change(f.read(), root)
                self.assertIn(MARKER, page)
                with open(index, "w", encoding="utf-8") as f:
                    f.write(page)
                # The next visit shows the page as the server now has it.
                self.driver.get(self.site.url)
                self.wait_for_window()
                self.assertTrue(self.js("return !!document.querySelector('meta[name=caesar-test-marker]')"),
                                "the changed page")
                self.encrypt()
                # Offline, the worker's copy: the changed page, or the one it kept before.
                self.go_offline()
                self.driver.refresh()
                self.wait_for_window()
                self.assertEqual(self.js("return !!document.querySelector('meta[name=caesar-test-marker]')"), kept,
                                 "the changed page offline")
                self.encrypt()
                self.assert_no_violations()
                self.assert_no_errors()

    def test_the_single_file_page_runs_served_too(self):
        # Its policy is its own (a strict host sends it one that allows it).
        self.start()
        self.driver.get(self.site.url + "caesar.html")
        self.wait_for_window()
        self.encrypt()
        self.assert_no_violations()
        self.assert_no_errors()
        self.assert_policy_holds()

    def test_the_manifest_makes_the_page_installable(self):
        self.start(strict=True)
        self.driver.get(self.site.url)
        self.wait_for_window()
        manifest = self.driver.execute_cdp_cmd("Page.getAppManifest", {})
        self.assertEqual(manifest["url"], self.site.url + "manifest.webmanifest")
        self.assertEqual(manifest["errors"], [])
        parsed = manifest["manifest"]
        self.assertEqual(parsed["name"], TITLE)
        self.assertEqual(parsed["display"], "kStandalone")
        self.assertEqual(parsed["startUrl"], self.site.url)
        self.assertEqual(parsed["scope"], self.site.url)
        sizes = set()
        for icon in parsed["icons"]:
            with urllib.request.urlopen(icon["url"]) as answer:
                self.assertEqual(answer.headers["Content-Type"], "image/png")
                png = answer.read()
            width, height = struct.unpack(">II", png[16:24])
            self.assertEqual(icon["sizes"], "%dx%d" % (width, height))
            sizes.add(icon["sizes"])
        self.assertEqual(sizes, {"192x192", "512x512"})
        self.wait(lambda: self.js("return !!navigator.serviceWorker.controller"), "the service worker")
        self.assertEqual(self.driver.execute_cdp_cmd("Page.getInstallabilityErrors", {})["installabilityErrors"], [])
        self.assert_no_violations()
        self.assert_no_errors()


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    SITE = sys.argv[1]
    for needed in ("index.html", "caesar.html", "sw.js", "manifest.webmanifest"):
        if not os.path.isfile(os.path.join(SITE, needed)):
            sys.exit("hosting_test.py: %s is missing: run bash tools/test_web.sh" % os.path.join(SITE, needed))
    sys.argv[1:] = []
    unittest.main(verbosity=2)
