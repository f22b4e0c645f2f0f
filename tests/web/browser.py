"""Headless Chromium through Debian's chromedriver, and a web server on
127.0.0.1 for the page: what the web tests and the benchmark share.

Nothing here reaches beyond this machine: Chromium's own background
connections are switched off, and the server listens on the loopback only.
"""
import http.server
import os
import shutil
import signal
import socket
import sys
import tempfile
import threading
import unittest
from contextlib import contextmanager

from selenium import webdriver
from selenium.common.exceptions import TimeoutException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.support.ui import WebDriverWait

CHROMEDRIVER = "/usr/bin/chromedriver"
FLAGS = [
    "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--window-size=1024,768",
]


class Site(http.server.ThreadingHTTPServer):
    """Serves files from the first of `roots` that holds them; `posts` maps
    a path to a function taking the request's body and giving the answer;
    `headers` are sent with every answer; `aliases` maps a path asked for to
    the file served for it."""

    daemon_threads = True

    def __init__(self, roots, posts=None, headers=None, aliases=None):
        self.roots = [os.path.abspath(r) for r in roots]
        self.posts = posts or {}
        self.headers = dict(headers or {})
        self.aliases = dict(aliases or {})
        self.sent = []  # (path, bytes) of every file served
        self.referrers = []  # (path, Referer) of every file served
        self.connections = set()  # those open now
        self.lock = threading.Lock()
        super().__init__(("127.0.0.1", 0), _Handler)

    def handle_error(self, request, client_address):
        # A browser that stops reading (a fetch given up, a page left) is no
        # error of the server's.
        if isinstance(sys.exc_info()[1], ConnectionError):
            return
        super().handle_error(request, client_address)

    @property
    def url(self):
        return "http://127.0.0.1:%d/" % self.server_address[1]

    def stop(self):
        """Serves no more: the address no longer answers, and the browser's
        open connections (HTTP/1.1 keeps them) are closed, as when a server
        goes away."""
        self.shutdown()
        self.server_close()
        with self.lock:
            for connection in self.connections:
                try:
                    connection.shutdown(socket.SHUT_RDWR)
                except OSError:
                    pass


class _Handler(http.server.SimpleHTTPRequestHandler):
    protocol_version = "HTTP/1.1"  # one connection for a whole test run

    def setup(self):
        super().setup()
        with self.server.lock:
            self.server.connections.add(self.connection)

    def finish(self):
        with self.server.lock:
            self.server.connections.discard(self.connection)
        super().finish()

    def translate_path(self, path):
        relative = path.split("?", 1)[0].split("#", 1)[0].lstrip("/") or "index.html"
        relative = self.server.aliases.get(relative, relative)
        for root in self.server.roots:
            candidate = os.path.normpath(os.path.join(root, relative))
            if candidate.startswith(root) and os.path.isfile(candidate):
                return candidate
        return os.path.join(self.server.roots[0], relative)

    def end_headers(self):
        if "Cache-Control" not in self.server.headers:
            self.send_header("Cache-Control", "no-store")
        for name, value in self.server.headers.items():
            self.send_header(name, value)
        super().end_headers()

    def copyfile(self, source, outputfile):
        data = source.read()
        self.server.sent.append((self.path, len(data)))
        self.server.referrers.append((self.path, self.headers.get("Referer")))
        outputfile.write(data)

    def do_POST(self):
        handler = self.server.posts.get(self.path)
        body = self.rfile.read(int(self.headers.get("Content-Length", 0))).decode("utf-8")
        if handler is None:
            self.send_error(404, "no such action: " + self.path)
            return
        try:
            status, answer = 200, handler(body) or ""
        except Exception as error:  # the page shows it in its console, the runner prints it
            status, answer = 500, "%s: %s" % (type(error).__name__, error)
        data = answer.encode("utf-8")
        self.send_response(status)
        self.send_header("Content-Type", "text/plain; charset=utf-8")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def log_message(self, *args):
        pass


@contextmanager
def serving(roots, posts=None, headers=None, aliases=None):
    site = Site(roots, posts, headers, aliases)
    thread = threading.Thread(target=site.serve_forever, daemon=True)
    thread.start()
    try:
        yield site
    finally:
        site.shutdown()
        site.server_close()
        thread.join()


@contextmanager
def chromium(extra_flags=()):
    """A fresh headless Chromium with an empty profile, ended with the block."""
    profile = tempfile.mkdtemp(prefix="caesar-chromium-")
    options = webdriver.ChromeOptions()
    for flag in FLAGS + list(extra_flags):
        options.add_argument(flag)
    options.add_argument("--user-data-dir=" + profile)
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    service = Service(CHROMEDRIVER)
    driver = webdriver.Chrome(service=service, options=options)
    try:
        # A headless page has the system's focus only in some Chromium
        # versions (150 of Debian 12's first release not): the page is told
        # it has it, as the foreground tab of a desktop browser has.
        driver.execute_cdp_cmd("Emulation.setFocusEmulationEnabled", {"enabled": True})
        yield driver
    finally:
        try:
            driver.quit()
        finally:
            # chromedriver, by its own process id, if quitting left it.
            process = service.process
            if process and process.poll() is None:
                os.kill(process.pid, signal.SIGKILL)
                process.wait()
            shutil.rmtree(profile, ignore_errors=True)


class BrowserCase(unittest.TestCase):
    """What the page tests share: waiting for a condition, and scripts and
    DevTools commands in the page of `self.driver`."""

    TIMEOUT = 10  # seconds for any awaited change
    POLL = 0.5  # seconds between two looks

    def wait(self, condition, what):
        """Waits for `condition`; `what` (a text, or a function giving one
        once the wait is over) says what was waited for."""
        try:
            return WebDriverWait(self.driver, self.TIMEOUT, poll_frequency=self.POLL).until(lambda d: condition())
        except TimeoutException:
            self.fail("waited in vain for " + (what() if callable(what) else what))

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)


class SiteCase(BrowserCase):
    """One server for the folder SITE and one browser, for all of a class's
    tests; the test's main sets SITE."""

    SITE = None

    @staticmethod
    def serve(root):
        """The server for the folder `root`: a context manager giving a site
        with its url (hosted_test.py puts a real web server here)."""
        return serving([root])

    @classmethod
    def setUpClass(cls):
        cls._server = cls.serve(cls.SITE)
        cls.site = cls._server.__enter__()
        cls._browser = chromium()
        cls.driver = cls._browser.__enter__()

    @classmethod
    def tearDownClass(cls):
        cls._browser.__exit__(None, None, None)
        cls._server.__exit__(None, None, None)
