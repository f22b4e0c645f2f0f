"""The three browser engines a pupil opens the page in, each driven the way
its own driver offers, behind one small interface: Chromium through Debian's
chromedriver, Firefox ESR over WebDriver BiDi (Firefox's own remote agent;
Debian packages no geckodriver), WebKitGTK through Debian's WebKitWebDriver
and its MiniBrowser (on an X server: it has no headless mode).

Input goes through each driver's actions (W3C action sequences, the same
JSON for WebDriver and BiDi): trusted input, never a call into the page.
Scripts only read. Every browser, driver and profile ends with its block.
"""
import base64
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
from contextlib import contextmanager

import websocket
from selenium import webdriver
from selenium.webdriver.remote.command import Command
from selenium.webdriver.webkitgtk.options import Options as WebKitOptions

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import browser  # noqa: E402

FIREFOX = "/usr/bin/firefox-esr"
WEBKIT_DRIVER = "/usr/bin/WebKitWebDriver"
MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"
START_TIMEOUT = 30  # seconds for a browser to start and answer
VIEWPORT = (1024, 768)

# A fresh Firefox profile reaches nothing beyond this machine and asks
# nothing of its user.
FIREFOX_PREFS = {
    "app.update.disabledForTesting": True, "app.normandy.enabled": False,
    "browser.shell.checkDefaultBrowser": False, "browser.startup.homepage_override.mstone": "ignore",
    "browser.aboutwelcome.enabled": False, "browser.newtabpage.enabled": False,
    "browser.safebrowsing.malware.enabled": False, "browser.safebrowsing.phishing.enabled": False,
    "browser.safebrowsing.downloads.enabled": False, "browser.safebrowsing.update.enabled": False,
    "datareporting.policy.dataSubmissionEnabled": False, "toolkit.telemetry.enabled": False,
    "toolkit.telemetry.unified": False, "datareporting.healthreport.uploadEnabled": False,
    "extensions.update.enabled": False, "extensions.getAddons.cache.enabled": False,
    "messaging-system.rsexperimentloader.enabled": False, "services.settings.server": "data:,#no-remote-settings",
    "network.captive-portal-service.enabled": False, "network.connectivity-service.enabled": False,
    "network.dns.disablePrefetch": True, "network.prefetch-next": False,
    "network.http.speculative-parallel-limit": 0, "media.gmp-manager.updateEnabled": False,
    "browser.tabs.warnOnClose": False, "browser.region.network.url": "",
}


class EngineError(Exception):
    pass


def script(body, args):
    """`body` (a function's body, which may return a promise) as one
    expression that gives its value as JSON text."""
    return "(async function () { %s }).apply(null, %s).then(v => JSON.stringify(v === undefined ? null : v))" % (
        body, json.dumps(list(args)))


class Engine:
    """What the checks ask of a browser: its name, scripts that read, input
    by action sequences, screenshots of the viewport, the viewport's size,
    and what its console said."""

    name = None

    def js(self, body, *args):
        return json.loads(self.evaluate(script(body, args)))

    def problems(self):
        """The console's errors and warnings since the last call."""
        raise NotImplementedError


class _WebDriver(Engine):
    """An engine behind a classic WebDriver (self.driver)."""

    def open(self, url):
        self.driver.get(url)

    def reload(self):
        self.driver.refresh()

    def evaluate(self, expression):
        return self.driver.execute_async_script(
            "var done = arguments[0]; (%s).then(done, e => done(JSON.stringify({error: String(e)})));" % expression)

    def perform(self, actions):
        self.driver.execute(Command.W3C_ACTIONS, {"actions": actions})

    def has_role(self, selector, role):
        """Whether the driver reads `role` as the element's computed role."""
        return self.driver.find_element("css selector", selector).aria_role == role


class Chromium(_WebDriver):
    name = "chromium"

    def __init__(self, dark=False):
        self._browser = browser.chromium()
        self.driver = self._browser.__enter__()
        if dark:
            self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia",
                                        {"features": [{"name": "prefers-color-scheme", "value": "dark"}]})
        self.set_viewport(*VIEWPORT)

    def close(self):
        self._browser.__exit__(None, None, None)

    def screenshot(self):
        return base64.b64decode(self.driver.execute_cdp_cmd("Page.captureScreenshot", {"format": "png"})["data"])

    def set_viewport(self, width, height):
        """Sets the viewport's size; gives the size it took."""
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                    {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": False})
        return [width, height]

    def problems(self):
        return ["%s %s" % (e["level"], e["message"]) for e in self.driver.get_log("browser")
                if e["level"] in ("SEVERE", "WARNING")]


class _Bidi:
    """A WebDriver BiDi connection: commands answered in order of their ids,
    events kept for whoever asks."""

    def __init__(self, url):
        # (Firefox refuses a connection that names an origin.)
        self.socket = websocket.create_connection(url, timeout=START_TIMEOUT, suppress_origin=True)
        self.socket.settimeout(None)
        self.lock = threading.Lock()
        self.answers = {}
        self.answered = threading.Condition(self.lock)
        self.events = []
        self.next_id = 0
        self.closed = False
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        try:
            while True:
                message = json.loads(self.socket.recv())
                with self.lock:
                    if "id" in message:
                        self.answers[message["id"]] = message
                    else:
                        self.events.append(message)
                    self.answered.notify_all()
        except (websocket.WebSocketException, OSError, ValueError):
            with self.lock:
                self.closed = True
                self.answered.notify_all()

    def send(self, method, timeout=60, **params):
        with self.lock:
            self.next_id += 1
            id = self.next_id
        self.socket.send(json.dumps({"id": id, "method": method, "params": params}))
        deadline = time.monotonic() + timeout
        with self.lock:
            while id not in self.answers:
                left = deadline - time.monotonic()
                if self.closed or left <= 0:
                    raise EngineError("Firefox did not answer %s within %g s" % (method, timeout))
                self.answered.wait(left)
            answer = self.answers.pop(id)
        if answer.get("type") == "error":
            raise EngineError("Firefox refused %s: %s: %s" % (method, answer.get("error"), answer.get("message")))
        return answer["result"]

    def take_events(self, method):
        with self.lock:
            taken = [e["params"] for e in self.events if e.get("method") == method]
            self.events = [e for e in self.events if e.get("method") != method]
        return taken

    def close(self):
        self.socket.close()


class Firefox(Engine):
    name = "firefox"

    def __init__(self, dark=False):
        self.profile = tempfile.mkdtemp(prefix="caesar-firefox-")
        prefs = dict(FIREFOX_PREFS)
        # 0 is dark, 1 light: the page's prefers-color-scheme.
        prefs["layout.css.prefers-color-scheme.content-override"] = 0 if dark else 1
        with open(os.path.join(self.profile, "user.js"), "w", encoding="utf-8") as f:
            for name, value in prefs.items():
                f.write("user_pref(%s, %s);\n" % (json.dumps(name), json.dumps(value)))
        self.output = open(os.path.join(self.profile, "output.log"), "w+b")
        self.process = subprocess.Popen(
            [FIREFOX, "--headless", "--no-remote", "--profile", self.profile, "--remote-debugging-port=0",
             "about:blank"], stdin=subprocess.DEVNULL, stdout=self.output, stderr=self.output,
            start_new_session=True, env=dict(os.environ, MOZ_CRASHREPORTER_DISABLE="1"))
        self.bidi = None
        try:
            self.bidi = _Bidi(self._address() + "/session")
            self.bidi.send("session.new", capabilities={"alwaysMatch": {"acceptInsecureCerts": False}})
            self.bidi.send("session.subscribe", events=["log.entryAdded"])
            # A tab of its own, in the foreground: the first one that headless
            # Firefox opens never has the focus, and its page sees no focus events.
            self.context = self.bidi.send("browsingContext.create", type="tab", background=False)["context"]
            self.set_viewport(*VIEWPORT)
        except BaseException:
            self.close()
            raise

    def _address(self):
        deadline = time.monotonic() + START_TIMEOUT
        marker = b"WebDriver BiDi listening on "
        while time.monotonic() < deadline:
            with open(self.output.name, "rb") as f:
                for line in f:
                    if line.startswith(marker):
                        return line[len(marker):].strip().decode("ascii")
            if self.process.poll() is not None:
                break
            time.sleep(0.1)  # the interval of looking for its address
        raise EngineError("Firefox gave no WebDriver BiDi address within %d s:\n%s"
                          % (START_TIMEOUT, open(self.output.name, "rb").read().decode("utf-8", "replace")))

    def close(self):
        try:
            if self.bidi:
                try:
                    self.bidi.send("session.end", timeout=10)
                except EngineError:
                    pass
                self.bidi.close()
        finally:
            # Firefox and what it started: its own process group.
            try:
                os.killpg(self.process.pid, signal.SIGTERM)
                self.process.wait(10)
            except (ProcessLookupError, subprocess.TimeoutExpired):
                pass
            try:
                os.killpg(self.process.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            self.process.wait()
            self.output.close()
            shutil.rmtree(self.profile, ignore_errors=True)

    def open(self, url):
        self.bidi.send("browsingContext.navigate", context=self.context, url=url, wait="complete")

    def reload(self):
        self.bidi.send("browsingContext.reload", context=self.context, wait="complete")

    def evaluate(self, expression):
        result = self.bidi.send("script.evaluate", expression=expression, target={"context": self.context},
                                awaitPromise=True)
        if result["type"] != "success":
            raise EngineError("a script failed in Firefox: %s" % result["exceptionDetails"]["text"])
        return result["result"]["value"]

    def perform(self, actions):
        self.bidi.send("input.performActions", context=self.context, actions=actions)

    def screenshot(self):
        return base64.b64decode(self.bidi.send("browsingContext.captureScreenshot", context=self.context)["data"])

    def set_viewport(self, width, height):
        self.bidi.send("browsingContext.setViewport", context=self.context,
                       viewport={"width": width, "height": height}, devicePixelRatio=1)
        return [width, height]

    def has_role(self, selector, role):
        """Whether Firefox's accessibility tree gives `selector`'s element
        `role`: whether it is among the nodes BiDi finds by that role."""
        nodes = self.bidi.send("browsingContext.locateNodes", context=self.context,
                               locator={"type": "accessibility", "value": {"role": role}})["nodes"]
        for node in nodes:
            found = self.bidi.send("script.callFunction", functionDeclaration="(n, s) => n.matches(s)",
                                   target={"context": self.context}, awaitPromise=False,
                                   arguments=[{"sharedId": node["sharedId"]}, {"type": "string", "value": selector}])
            if found.get("result", {}).get("value"):
                return True
        return False

    def problems(self):
        return ["%s %s" % (e["level"], e.get("text")) for e in self.bidi.take_events("log.entryAdded")
                if e["level"] in ("error", "warn")]


class WebKit(_WebDriver):
    name = "webkit"

    def __init__(self, dark=False):
        options = WebKitOptions()
        options.binary_location = MINIBROWSER
        options.add_argument("--automation")
        if dark:
            options.add_argument("--dark-mode")
        self.log = tempfile.NamedTemporaryFile(prefix="caesar-webkitdriver-", suffix=".log", delete=False)
        self.log.close()
        self.driver = webdriver.WebKitGTK(executable_path=WEBKIT_DRIVER, options=options,
                                          service_log_path=self.log.name)
        self.set_viewport(*VIEWPORT)

    def close(self):
        service = self.driver.service
        try:
            self.driver.quit()
        finally:
            process = service.process
            if process and process.poll() is None:
                os.kill(process.pid, signal.SIGKILL)
                process.wait()
            os.unlink(self.log.name)

    def screenshot(self):
        return self.driver.get_screenshot_as_png()

    def set_viewport(self, width, height):
        # The window less what its frame takes is the viewport. MiniBrowser's
        # window is never narrower than its title bar (447 px of viewport):
        # the narrowest it takes stands for a narrower one.
        for _ in range(3):
            inner = self.driver.execute_script("return [innerWidth, innerHeight]")
            outer = self.driver.get_window_size()
            if inner == [width, height]:
                return inner
            self.driver.set_window_size(outer["width"] + width - inner[0], outer["height"] + height - inner[1])
        if inner[1] == height and width < inner[0] < 465:
            return inner
        raise EngineError("WebKit's viewport is %r, not %d x %d" % (inner, width, height))

    def problems(self):
        # WebKitWebDriver hands on nothing of the console; the console check
        # reads it from a MiniBrowser of its own (console_of).
        return []


ENGINES = {"chromium": Chromium, "firefox": Firefox, "webkit": WebKit}


@contextmanager
def started(name, dark=False):
    engine = ENGINES[name](dark=dark)
    try:
        yield engine
    finally:
        engine.close()


def webkit_console(urls, until, timeout):
    """What WebKit's console says while MiniBrowser shows `urls` (a tab
    each) without automation, where it writes its console to its output:
    the lines it wrote once `until(lines)` holds."""
    process = subprocess.Popen([MINIBROWSER, "--enable-write-console-messages-to-stdout=true"] + list(urls),
                               stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                               start_new_session=True)
    lines = []
    reader = threading.Thread(target=lambda: lines.extend(l.decode("utf-8", "replace").rstrip("\n")
                                                          for l in process.stdout), daemon=True)
    reader.start()
    try:
        deadline = time.monotonic() + timeout
        while not until(list(lines)):
            if time.monotonic() > deadline or process.poll() is not None:
                raise EngineError("WebKit's console did not show what was awaited within %g s:\n%s"
                                  % (timeout, "\n".join(lines)))
            time.sleep(0.1)  # the interval of reading its output
        return list(lines)
    finally:
        try:
            os.killpg(process.pid, signal.SIGTERM)
            process.wait(10)
        except (ProcessLookupError, subprocess.TimeoutExpired):
            os.killpg(process.pid, signal.SIGKILL)
            process.wait()
        reader.join(10)
