#!/usr/bin/python3
"""The program as a blind pupil hears it: Debian's Orca runs as the screen
reader against the built program, and the test checks what Orca speaks.

usage: orca_speech.py PATH_TO_CAESAR

Orca runs headless: speech goes to speech-dispatcher's dummy module (libao's
null driver), and what Orca says is read from its debug log, one
"SPEECH OUTPUT: '...'" line per utterance. The log is a pseudo-terminal,
since Orca block-buffers an ordinary file. Orca and the program share one
session bus with the accessibility bus on it, on a private Xvfb under
openbox, with a private HOME and GSettings in memory; input is real X input
(xdotool).

Every check waits, with a timeout, for the utterance it expects after the
input it made; nothing waits for a fixed time. Everything the test starts
runs in process sessions of its own, carries a marker in its environment,
and is ended with the test; a process left with the marker fails it.

Run on Debian's /usr/bin/python3 (python3-pyatspi, for the places of the
buttons). With ORCA_SPEECH_KEEP=DIR, a failed run leaves Orca's whole debug
log there.
"""

import codecs
import contextlib
import os
import re
import secrets
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import tty

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
import xsession  # noqa: E402  (the tests' shared desktop)

sys.dont_write_bytecode = True  # atspi_read.py is imported from the source tree

TIMEOUT = 15.0  # seconds any one expected utterance may take


class Failure(Exception):
    pass


# --- processes -----------------------------------------------------------

class Processes:
    """Starts processes in process sessions of their own, marked in their
    environment, and ends them all; `leftovers` finds any marked process
    still there (a daemon that left its session, a service the bus
    started)."""

    def __init__(self):
        self.marker = f"caesar-orca-{os.getpid()}-{secrets.token_hex(4)}"
        self.started = []

    def start(self, argv, env, **kwargs):
        env = dict(env, CAESAR_ORCA_MARK=self.marker)
        proc = subprocess.Popen(argv, env=env, start_new_session=True, **kwargs)
        self.started.append(proc)
        return proc

    @staticmethod
    def end(proc, grace=5.0):
        """Ends the process session of `proc`: TERM, then KILL."""
        for sig in (signal.SIGTERM, signal.SIGKILL):
            try:
                os.killpg(proc.pid, sig)
            except ProcessLookupError:
                pass
            try:
                proc.wait(timeout=grace)
                break
            except subprocess.TimeoutExpired:
                continue
        # The leader may be gone while members of its session live on.
        for _ in range(50):
            if not Processes.session_members(proc.pid):
                return
            try:
                os.killpg(proc.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            time.sleep(0.1)

    @staticmethod
    def session_members(sid):
        members = []
        for entry in os.listdir("/proc"):
            if not entry.isdigit():
                continue
            try:
                with open(f"/proc/{entry}/stat") as f:
                    fields = f.read().rsplit(")", 1)[1].split()
            except OSError:
                continue
            if fields[0] != "Z" and int(fields[3]) == sid:
                members.append(int(entry))
        return members

    def leftovers(self):
        found = []
        needle = f"CAESAR_ORCA_MARK={self.marker}".encode()
        for entry in os.listdir("/proc"):
            if not entry.isdigit() or int(entry) == os.getpid():
                continue
            try:
                with open(f"/proc/{entry}/environ", "rb") as f:
                    if needle not in f.read().split(b"\0"):
                        continue
                with open(f"/proc/{entry}/stat") as f:
                    if f.read().rsplit(")", 1)[1].split()[0] == "Z":
                        continue
                with open(f"/proc/{entry}/comm") as f:
                    found.append((int(entry), f.read().strip()))
            except OSError:
                continue
        return found

    def end_all(self):
        for proc in reversed(self.started):
            self.end(proc)


def wait_until(what, condition, timeout=TIMEOUT, interval=0.05):
    deadline = time.monotonic() + timeout
    while True:
        got = condition()
        if got:
            return got
        if time.monotonic() >= deadline:
            raise Failure(f"{what}: not within {timeout:g} s")
        time.sleep(interval)


# --- the desktop session -------------------------------------------------

def private_environment(work):
    """The environment without the caller's desktop: a private HOME and
    runtime folder, GSettings in memory, Orca's messages in English."""
    home = os.path.join(work, "home")
    runtime = os.path.join(work, "runtime")
    os.makedirs(home)
    os.makedirs(runtime, mode=0o700)
    env = {k: v for k, v in os.environ.items()
           if k not in ("DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS", "DISPLAY",
                        "WAYLAND_DISPLAY", "SESSION_MANAGER")
           and not k.startswith(("XDG_", "QT_", "GTK_"))}
    return dict(env, HOME=home, XDG_RUNTIME_DIR=runtime,
                XDG_CONFIG_HOME=os.path.join(home, ".config"),
                XDG_DATA_HOME=os.path.join(home, ".local/share"),
                XDG_CACHE_HOME=os.path.join(home, ".cache"),
                GSETTINGS_BACKEND="memory", LANG="C.UTF-8", LC_ALL="C.UTF-8")


# --- the screen reader ---------------------------------------------------

# The text between quotes; after it Orca may log the voice and its settings.
SPEECH = re.compile(r"SPEECH OUTPUT: '(.*?)' ?(?:voice=\S+)? ?(?:\{'.*\})?$")


class Orca:
    """Orca with speech-dispatcher's dummy output; `said` lists what it has
    spoken so far, read from its debug log on a pseudo-terminal."""

    def __init__(self, session, procs, work):
        self.procs = procs
        self.said = []
        self.lines = []
        self._cond = threading.Condition()
        env = dict(session.env)
        home = env["HOME"]
        with open(os.path.join(home, ".libao"), "w") as f:
            f.write("default_driver=null\nquiet\n")
        # speech-dispatcher, started here rather than spawned by Orca's
        # client, so that it stays in a process session this test ends.
        conf = os.path.join(env["XDG_CONFIG_HOME"], "speech-dispatcher")
        os.makedirs(conf)
        with open(os.path.join(conf, "speechd.conf"), "w") as f:
            f.write('AudioOutputMethod "libao"\n'
                    'AddModule "dummy" "sd_dummy" ""\n'
                    'DefaultModule dummy\n'
                    'DisableAutoSpawn\n'
                    f'LogDir "{work}"\n')
        socket = os.path.join(env["XDG_RUNTIME_DIR"], "speech-dispatcher", "speechd.sock")
        self.speechd = procs.start(["speech-dispatcher", "--run-single", "--timeout", "0"], env,
                                   stdout=subprocess.DEVNULL, stderr=open(os.path.join(work, "speechd.err"), "w"))
        wait_until("speech-dispatcher listens", lambda: os.path.exists(socket) or self.speechd.poll() is not None)
        if self.speechd.poll() is not None:
            raise Failure(f"speech-dispatcher ended at once (exit code {self.speechd.returncode})")

        # Orca refuses to start while another Orca of this user runs (CTest
        # keeps its own tests apart, RESOURCE_LOCK orca; this waits for others).
        def no_other_orca():
            return not subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"],
                                      capture_output=True).stdout.split()
        wait_until("no other Orca of this user runs", no_other_orca, timeout=120, interval=0.5)

        prefs = os.path.join(work, "orca-prefs")
        os.makedirs(prefs)
        self._master, slave = os.openpty()
        tty.setraw(slave)
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()
        self._out = os.path.join(work, "orca.out")
        self.orca = procs.start(["orca", "--user-prefs", prefs, "--debug-file", os.ttyname(slave),
                                 "--disable", "braille", "--disable", "sound"],
                                env, stdin=subprocess.DEVNULL, stdout=open(self._out, "w"),
                                stderr=subprocess.STDOUT)
        self._slave = slave  # kept open so that the log stays readable after Orca closes it

    def _read(self):
        decoder = codecs.getincrementaldecoder("utf-8")(errors="replace")
        pending = ""
        while True:
            try:
                chunk = os.read(self._master, 65536)
            except OSError:
                return
            if not chunk:
                return
            pending += decoder.decode(chunk)
            *complete, pending = pending.split("\n")
            with self._cond:
                for line in complete:
                    line = line.rstrip("\r")
                    self.lines.append(line)
                    m = SPEECH.search(line)
                    if m:
                        self.said.append(m.group(1))
                self._cond.notify_all()

    def mark(self):
        """Where the utterances from now on begin."""
        with self._cond:
            return len(self.said)

    def wait_for(self, what, matches, since, timeout=TIMEOUT):
        """The first utterance from `since` on that `matches`; its index."""
        deadline = time.monotonic() + timeout
        with self._cond:
            while True:
                for i in range(since, len(self.said)):
                    if matches(self.said[i]):
                        return i
                left = deadline - time.monotonic()
                if left <= 0 or self.orca.poll() is not None:
                    heard = "; ".join(repr(s) for s in self.said[since:]) or "nothing"
                    ended = ""
                    if self.orca.poll() is not None:
                        with open(self._out, errors="replace") as f:
                            ended = f" (Orca ended, exit code {self.orca.returncode}: {f.read().strip()!r})"
                    raise Failure(f"{what}: not spoken within {timeout:g} s{ended}; spoken since: {heard}")
                self._cond.wait(left)

    def close(self):
        Processes.end(self.orca)
        Processes.end(self.speechd)
        os.close(self._slave)
        self._reader.join(timeout=5)
        os.close(self._master)


# --- the program ---------------------------------------------------------

class Program:
    """The program in the session, with the places of its controls read
    from its accessibility tree (AT-SPI), where Orca reads them too."""

    def __init__(self, session, procs, path, work):
        self.env = dict(session.env, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        self.out = os.path.join(work, "caesar.out")
        self.proc = procs.start([path], self.env, stdin=subprocess.DEVNULL,
                                stdout=open(self.out, "w"), stderr=subprocess.STDOUT)
        # pyatspi finds the accessibility bus through the session bus it is
        # given at its import: this session's.
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = session.env["DBUS_SESSION_BUS_ADDRESS"]
        os.environ.pop("AT_SPI_BUS_ADDRESS", None)
        sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "x11"))
        import atspi_read
        self._tree = atspi_read

    def centre(self, path):
        """The middle of the control at PATH (atspi_read.py's paths), on the screen."""
        import pyatspi

        def find():
            try:
                return self._tree.resolve(self._tree.find_app(self.proc.pid), path)
            except self._tree.NotFound:
                return None
        acc = wait_until(f"'{path}' is in the accessibility tree", find)
        box = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        if box.width <= 0 or box.height <= 0:
            raise Failure(f"'{path}' has no size on the screen ({box.width} x {box.height})")
        return box.x + box.width // 2, box.y + box.height // 2

    def ended(self, timeout=TIMEOUT):
        try:
            return self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            return None


# --- the checks ----------------------------------------------------------

class Checks:
    def __init__(self, orca, env):
        self.orca = orca
        self.env = env
        self.passed = self.failed = 0

    def ok(self, message):
        self.passed += 1
        print(f"ok:   {message}", flush=True)

    def fail(self, message):
        self.failed += 1
        print(f"FAIL: {message}", flush=True)

    def xdotool(self, *args):
        subprocess.run(["xdotool", *args], env=self.env, check=True)

    def key(self, key):
        self.xdotool("key", key)

    def click(self, xy):
        self.xdotool("mousemove", "--sync", str(xy[0]), str(xy[1]), "click", "1")

    def hears(self, message, utterance, since, timeout=TIMEOUT):
        """Orca says exactly `utterance` (its closing full stop aside; a
        pattern matches the whole of it) at or after `since`; the index
        where it did, or None."""
        if isinstance(utterance, re.Pattern):
            want, matches = utterance.pattern, lambda s: utterance.fullmatch(spoken(s))
        else:
            want, matches = utterance, lambda s: spoken(s) == utterance
        try:
            i = self.orca.wait_for(f"'{want}'", matches, since, timeout)
        except Failure as e:
            self.fail(f"{message}: {e}")
            return None
        self.ok(f"{message}: '{self.orca.said[i]}'")
        return i

    def after(self, message, utterance, do, timeout=TIMEOUT):
        """Runs `do` and waits for `utterance`."""
        since = self.orca.mark()
        do()
        return self.hears(message, utterance, since, timeout)

    def none_between(self, message, start, end, unwanted):
        """Nothing that `unwanted` matches was said from `start` up to the
        utterance at `end` (which came after the input in question)."""
        if start is None or end is None:
            self.fail(f"{message}: the utterances around it were not heard")
            return
        bad = [s for s in self.orca.said[start:end] if unwanted(s)]
        if bad:
            self.fail(f"{message}: said {bad}")
        else:
            self.ok(message)


def spoken(utterance):
    return utterance.strip().removesuffix(".").strip()


def notification(s):
    return spoken(s).startswith("notification")


# The Tab round from the key's arrows, with OK armed: (what, what Orca says,
# the utterance just before it, or None). The direction reads as its item
# and then "selected radio button".
TAB_ROUND = [
    ("Tab goes to the direction", "selected radio button", "Encrypt"),
    ("Tab goes to OK", "OK push button", None),
    ("Tab goes to Wiederholen", "Wiederholen push button", None),
    ("Tab goes to Schließen", "Schließen push button", None),
    ("Tab goes round to the plaintext's arrows", "Plaintext B spin button", None),
    ("Tab goes to the key's arrows", "Key C spin button", None),
    ("Tab goes to the direction", "selected radio button", "Encrypt"),
    ("Tab goes to OK", "OK push button", None),
]


# The result after OK: (how OK is pressed, what comes before, what Orca
# says: "notification", the box's name, the letter; a colon after the name
# is the program's to choose). Each case follows the one before, and each
# result but the last is a new letter, so it is the new result that is
# heard: B with key C gives D; C gives E; C decrypted with key C gives A, in
# the box then named Plaintext; and OK again gives A again, which must be
# said again.
def result_cases(program):
    ok_button = "push button:OK"
    plain_up = "spin button:Plaintext/push button:Nach oben"
    return [
        ("Enter on OK (reached by Tab)", lambda c: None,
         lambda c: c.key("Return"), re.compile("notification Ciphertext:? D")),
        ("a click on OK, after Retry (Alt+W) and a click on the plaintext's up arrow",
         lambda c: (c.key("alt+w"), c.click(program.centre(plain_up))),
         lambda c: c.click(program.centre(ok_button)), re.compile("notification Ciphertext:? E")),
        ("a click on OK, after Retry and a click on Decrypt",
         lambda c: (c.key("alt+w"), c.click(program.centre("radio button:Decrypt"))),
         lambda c: c.click(program.centre(ok_button)), re.compile("notification Plaintext:? A")),
        ("Enter after Retry with nothing changed (the focus on no button: Enter presses OK), "
         "which is the same result again", lambda c: c.key("alt+w"),
         lambda c: c.key("Return"), re.compile("notification Plaintext:? A")),
    ]


def run(app, work, keep):
    procs = Processes()
    session = orca = program = checks = None
    desktop = contextlib.ExitStack()
    try:
        # The tests' own desktop: X server, window manager, session and
        # accessibility buses, in the private environment (keeping the
        # module's mark, by which it finds what it started).
        wanted = xsession.Session(bus=True, a11y=True)
        wanted.env = dict(private_environment(work), **{xsession.MARK: wanted.env[xsession.MARK]})
        session = desktop.enter_context(wanted)
        orca = Orca(session, procs, work)
        checks = Checks(orca, session.env)
        if checks.hears("Orca starts", "Screen reader on", 0, timeout=60) is None:
            return checks

        # --- the window and the arrow pairs ---
        since = orca.mark()
        program = Program(session, procs, app, work)
        checks.hears("the window opens, read by its title", "CÄSAR-Chiffrierung frame", since, 30)
        if checks.hears("the focus starts on the plaintext's arrows, read by their name and letter",
                        "Plaintext A spin button", since, 30) is None:
            return checks  # nothing of the window is heard: the rest would only time out
        steps = [  # (what, key, what Orca says)
            ("Up on the plaintext's arrows says the new letter", "Up", "B"),
            ("Tab goes to the key's arrows", "Tab", "Key C spin button"),
            ("Up on the key's arrows says the new letter", "Up", "D"),
            ("Down steps the key back", "Down", "C"),
        ]
        stepping = orca.mark()
        first_step = [checks.after(message, utterance, lambda: checks.key(key))
                      for message, key, utterance in steps][0]
        checks.none_between("opening the window announces nothing", since, first_step, notification)

        # --- the buttons and the rest of the round ---
        round_heard = []
        for message, utterance, before in TAB_ROUND:
            i = checks.after(message, utterance, lambda: checks.key("Tab"))
            round_heard.append(i)
            if i is not None and before is not None:
                prior = spoken(orca.said[i - 1])
                if prior == before:
                    checks.ok(f"{message}: read as '{before}' first")
                else:
                    checks.fail(f"{message}: read as '{before}' first, not '{prior}'")
        # Orca speaks what the program reports in order, so the focus that
        # the next Tab brought comes after anything the steps made it say.
        checks.none_between("stepping the arrows (which changes the letters and the shift beside them) "
                            "announces nothing", stepping, round_heard[0], notification)

        # --- the result, which no focus is on ---
        for number, (message, before, press, utterance) in enumerate(result_cases(program)):
            before(checks)
            checks.after(f"the result is spoken after {message}", utterance, lambda: press(checks))
            if number == 0:
                # OK greyed itself and the focus rests on no control: Tab goes
                # on from OK's place in the round.
                checks.after("Tab after OK goes to Wiederholen", "Wiederholen push button",
                             lambda: checks.key("Tab"))

        # --- the end ---
        # By a click: Qt's AT-SPI bridge holds a copy of each key until the
        # screen reader has answered for it, and frees none left at exit, so
        # a key that ends the program shows up as Qt's leak in the sanitizer
        # build. (x11_session ends it by Alt+C, without a screen reader.)
        checks.click(program.centre("push button:Schließen"))
        rc = program.ended()
        if rc == 0:
            checks.ok("a click on Schließen ends the program, exit code 0")
        else:
            checks.fail(f"a click on Schließen ends the program: {'it still runs' if rc is None else f'exit code {rc}'}")
        # Qt asks the screen reader about each key first and, when the answer
        # is late (Orca logging everything, on a busy machine), says so and
        # delivers the key itself: timing, not a fault of the program.
        with open(program.out, errors="replace") as f:
            out = [line for line in f.read().splitlines()
                   if not line.startswith("QSpiApplication::keyEventError ")]
        if out:
            checks.fail(f"the program wrote nothing else: it wrote {out}")
        else:
            checks.ok("the program wrote nothing else")
        return checks
    except Failure as e:
        if checks is None:
            print(f"FAIL: {e}", flush=True)
            return None
        checks.fail(str(e))
        return checks
    finally:
        if program:
            procs.end(program.proc)
        if orca:
            orca.close()
            if keep and checks and checks.failed:
                with open(os.path.join(keep, "orca-debug.log"), "w") as f:
                    f.write("\n".join(orca.lines) + "\n")
                print(f"Orca's debug log: {os.path.join(keep, 'orca-debug.log')}")
        desktop.close()
        procs.end_all()
        left = wait_until_none(procs)
        if left:
            for pid, _ in left:
                try:
                    os.kill(pid, signal.SIGKILL)
                except OSError:
                    pass
            what = ", ".join(f"{name} ({pid})" for pid, name in left)
            if checks:
                checks.fail(f"nothing the test started is left: {what}")
            else:
                print(f"FAIL: nothing the test started is left: {what}")
        elif checks:
            checks.ok("nothing the test started is left")


def wait_until_none(procs):
    try:
        wait_until("the test's processes end", lambda: not procs.leftovers(), timeout=10)
        return []
    except Failure:
        return procs.leftovers()


def main():
    if len(sys.argv) != 2:
        print("usage: orca_speech.py PATH_TO_CAESAR", file=sys.stderr)
        return 2
    app = os.path.abspath(sys.argv[1])
    if not os.access(app, os.X_OK):
        print(f"FAIL: {app} is not an executable")
        return 1
    for tool in ("Xvfb", "openbox", "xdotool", "xprop", "dbus-run-session", "dbus-send",
                 "orca", "speech-dispatcher"):
        if not shutil.which(tool):
            print(f"FAIL: {tool} is missing (bash tools/setup.sh installs it)")
            return 1
    # Ended from outside (CTest's timeout, Ctrl+C), the test still ends what it started.
    for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(sig, lambda signum, frame: sys.exit(128 + signum))
    keep = os.environ.get("ORCA_SPEECH_KEEP")
    if keep:
        os.makedirs(keep, exist_ok=True)
    work = tempfile.mkdtemp(prefix="caesar-orca-")
    try:
        checks = run(app, work, keep)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    if checks is None:
        return 1
    print(f"orca_speech.py: {checks.passed} passed, {checks.failed} failed")
    return 0 if checks.failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
