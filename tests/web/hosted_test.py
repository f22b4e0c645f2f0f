#!/usr/bin/python3
"""The installed page behind a real web server with the site configuration
shipped for it (packaging/web/): the headers of each kind of file (the
policy, the type, the caching, the compression), and then the page's own
checks (hosting_test.py, page_test.py) in headless Chromium against that
server instead of Python's. The server runs on 127.0.0.1 and ends with the
tests (nginx_site.py, apache_site.py).

usage: hosted_test.py nginx|apache SITE AXE_JS
"""
import gzip
import http.client
import os
import shutil
import sys
import tempfile
import unittest
import urllib.parse

import apache_site
import hosting_test
import nginx_site
import page_test
from hosting_test import site_file

SERVERS = {"nginx": nginx_site, "apache": apache_site}
SERVER = SITE = None
TIMEOUT = 10  # seconds for any answer
YEAR = "public, max-age=31536000, immutable"
# Debian's mime.types of nginx and of the system name the old type or the new.
JS = ("application/javascript; charset=utf-8", "text/javascript; charset=utf-8")
HTML = "text/html; charset=utf-8"


def policy(text):
    """A Content-Security-Policy as {directive: [sources]}."""
    directives = {}
    for part in filter(None, (p.strip() for p in text.split(";"))):
        name, *sources = part.split()
        directives[name.lower()] = sources
    return directives


class Headers(unittest.TestCase):
    """What the server answers for each kind of file, asked directly."""

    @classmethod
    def setUpClass(cls):
        cls._server = SERVER.serving(SITE)
        cls.site = cls._server.__enter__()

    @classmethod
    def tearDownClass(cls):
        cls._server.__exit__(None, None, None)

    def get(self, path, **headers):
        address = urllib.parse.urlsplit(self.site.url)
        connection = http.client.HTTPConnection(address.hostname, address.port, timeout=TIMEOUT)
        try:
            connection.request("GET", "/" + path, headers=headers)
            answer = connection.getresponse()
            return answer.status, answer.headers, answer.read()
        finally:
            connection.close()

    def assert_policy(self, headers, kind):
        """The hosted page's strict policy, or the single-file page's, which
        lets nothing be fetched; either with no frame of another site."""
        values = headers.get_all("Content-Security-Policy") or []
        self.assertEqual(len(values), 1, "one Content-Security-Policy, not %r" % values)
        directives = policy(values[0])
        self.assertEqual(directives.get("frame-ancestors"), ["'self'"])
        if kind == "page":
            for name, sources in policy(hosting_test.CSP).items():
                self.assertEqual(directives.get(name), sources, name)
            self.assertFalse({"'unsafe-inline'", "'unsafe-eval'", "*"} & {s for v in directives.values() for s in v})
        else:
            self.assertEqual(directives.get("default-src"), ["'none'"])
            for name, sources in directives.items():
                if name == "frame-ancestors":
                    continue  # who may show it, not what it fetches
                for source in sources:
                    self.assertTrue(source.startswith("'") or source == "data:", "%s %s" % (name, source))
                    self.assertNotIn(source, ("'self'", "'unsafe-eval'"), name)

    def test_each_kind_of_file_has_its_type_caching_policy_and_compression(self):
        # (path, Content-Type, Cache-Control, policy, gzipped): a hashed name
        # cached for a year, any other name asked after each time.
        cases = [
            ("", HTML, "no-cache", "page", True),
            ("index.html", HTML, "no-cache", "page", True),
            ("sw.js", JS, "no-cache", "page", True),
            ("manifest.webmanifest", "application/manifest+json; charset=utf-8", "no-cache", "page", True),
            (site_file("caesar.*.wasm"), "application/wasm", YEAR, "page", True),
            (site_file("caesar.*.js"), JS, YEAR, "page", True),
            (site_file("loader.*.js"), JS, YEAR, "page", True),
            (site_file("vcl.*.css"), "text/css; charset=utf-8", YEAR, "page", True),
            ("glyphs/ok@2x.png", "image/png", "no-cache", "page", False),
            ("icons/icon-192.png", "image/png", "no-cache", "page", False),
            ("fonts/CaesarSans-Regular.woff2", "font/woff2", "no-cache", "page", False),
            ("caesar.html", HTML, "no-cache", "single", True),
        ]
        for path, content_type, cache, kind, gzipped in cases:
            with self.subTest(path or "/"):
                with open(os.path.join(SITE, path or "index.html"), "rb") as f:
                    data = f.read()
                status, headers, body = self.get(path, **{"Accept-Encoding": "gzip"})
                self.assertEqual(status, 200)
                self.assertIn(headers["Content-Type"], content_type if isinstance(content_type, tuple) else
                              (content_type,))
                self.assertEqual(headers["Cache-Control"], cache)
                self.assert_policy(headers, kind)
                self.assertEqual(headers["X-Content-Type-Options"], "nosniff")
                self.assertEqual(headers["Referrer-Policy"], "no-referrer")
                self.assertEqual(headers["Content-Encoding"], "gzip" if gzipped else None)
                if gzipped:
                    self.assertIn("Accept-Encoding", headers["Vary"])
                    body = gzip.decompress(body)
                self.assertEqual(body, data)
                # A browser that takes no gzip gets the file as it is.
                status, headers, body = self.get(path)
                self.assertEqual((status, headers["Content-Encoding"], body), (200, None, data))

    def test_an_unchanged_file_is_not_sent_again_and_keeps_its_caching(self):
        # Asked again with the tag it came with, gzipped (as a browser asks) or not.
        for path, cache in ((site_file("caesar.*.wasm"), YEAR), ("index.html", "no-cache")):
            for encoding in ("gzip", "identity"):
                with self.subTest(path, encoding=encoding):
                    status, headers, _ = self.get(path, **{"Accept-Encoding": encoding})
                    self.assertEqual(status, 200)
                    self.assertTrue(headers["ETag"])
                    status, headers, body = self.get(path, **{"Accept-Encoding": encoding,
                                                              "If-None-Match": headers["ETag"]})
                    self.assertEqual((status, body), (304, b""))
                    self.assertEqual(headers["Cache-Control"], cache)

    def test_a_missing_file_is_not_cached_even_under_a_hashed_name(self):
        # A page of a newer build asked for before its files are all there:
        # the 404 must not stay in the browser's cache for a year.
        for path in ("caesar.000000000000.js", "no-such-page.html", "glyphs/"):
            with self.subTest(path):
                status, headers, _ = self.get(path)
                self.assertIn(status, (403, 404))
                self.assertIsNone(headers["Cache-Control"])
                self.assertEqual(headers["X-Content-Type-Options"], "nosniff")
                self.assertEqual(len(headers.get_all("Content-Security-Policy") or []), 1)


class HostedPage(page_test.Page):
    """The page's checks (page_test.py) against the server."""

    @staticmethod
    def serve(root):
        return SERVER.serving(root)


class HostedHosting(hosting_test.Hosting):
    """The hosting checks (hosting_test.py) against the server, which sends
    its configuration's headers to every test."""

    @staticmethod
    def serve(root, strict, headers):
        if headers:
            raise unittest.SkipTest("sends headers of its own, not the configuration's")
        return SERVER.serving(root)

    def browser_only(self):
        raise unittest.SkipTest("opens the page from a file, with no server")


def main():
    global SERVER, SITE
    if len(sys.argv) != 4 or sys.argv[1] not in SERVERS:
        sys.exit(__doc__)
    SERVER, SITE, axe = SERVERS[sys.argv[1]], sys.argv[2], sys.argv[3]
    for needed in (os.path.join(SITE, "index.html"), os.path.join(SITE, "caesar.html"), axe):
        if not os.path.isfile(needed):
            sys.exit("hosted_test.py: %s is missing: run bash tools/test_web.sh" % needed)
    # The server's workers may run as another user (Apache's, when the test
    # is root), who cannot reach into a checkout under a private home
    # folder: they serve a copy in a folder anyone may enter.
    with tempfile.TemporaryDirectory(prefix="caesar-hosted-") as folder:
        os.chmod(folder, 0o755)
        SITE = os.path.join(folder, "site")
        shutil.copytree(sys.argv[2], SITE)
        os.chmod(SITE, 0o755)
        hosting_test.SITE = page_test.SITE = HostedPage.SITE = SITE
        page_test.AXE = axe
        loader = unittest.TestLoader()
        suite = unittest.TestSuite(loader.loadTestsFromTestCase(case) for case in (Headers, HostedHosting, HostedPage))
        result = unittest.TextTestRunner(verbosity=2).run(suite)
    sys.exit(0 if result.wasSuccessful() else 1)


if __name__ == "__main__":
    main()
