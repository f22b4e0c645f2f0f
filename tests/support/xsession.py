#!/usr/bin/python3
"""What the tests' programs need of a desktop, started and ended again: an X
server (Xvfb) on a display number it picks itself, so that tests can run side
by side; a window manager (openbox); a session bus with the accessibility bus
on it; a Wine prefix with its own wineserver.

usage: xsession.py run [options] -- COMMAND [ARG ...]
       xsession.py bus [--a11y] [--info DIR] [--log FILE] -- COMMAND [ARG ...]
       xsession.py wine-prefix DIR

`run` starts what the options ask for (by default an X server and openbox),
runs COMMAND in that environment and ends it all when COMMAND ends; it exits
with COMMAND's exit code (128 + N for a signal N). `bus` is `run --no-x
--bus`: a session bus of its own for one program. `wine-prefix` makes a
booted Wine prefix in DIR, from which `run --wine-from DIR` copies a fresh
one for each test.

Options of `run`:
  --no-x             no X server (and no window manager)
  --no-wm            an X server without a window manager
  --screen WxH       the screen's size (1024x768)
  --bus              a session bus (dbus-daemon) of its own
  --a11y             and the accessibility bus on it, started before COMMAND
                     as a desktop session starts it. Its address is not put
                     into COMMAND's environment (Qt 6.4, handed it, connects
                     but never registers); --info has it.
  --wine-from DIR    a copy of the prefix DIR (made by wine-prefix), its own
                     wineserver; WINEPREFIX, WINEDEBUG, WINEDLLOVERRIDES set
  --info DIR         writes DIR/display, DIR/bus, DIR/a11y and DIR/pid
                     (COMMAND's process id) as they become known
  --log FILE         this script's messages and the servers' output (else
                     they go to standard error, the servers' to a file that
                     is shown when something fails)

Nothing it starts outlives it. Every process started here carries a mark in
its environment, which children inherit: when COMMAND has ended, what it left
in its process group and the Wine prefix's processes are ended, then the
servers, each by its process id and group; then whatever still carries the
mark is reported, killed, and the exit code is 125 if COMMAND's was 0.
Setting up that fails exits 125 too, saying what did not start.

As a module: `with Session(x=True, wm=True, bus=True) as s: ... s.env ...`,
`s.launch(argv)` starts a program in it; program.py runs the program under
test in a session of its own, x_display.py drives the X display, checks.py
counts a test's checks.
"""

import argparse
import ctypes
import os
import secrets
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

MARK = "CAESAR_SESSION_MARKS"
WINE = os.environ.get("CAESAR_WINE64", "/usr/lib/wine/wine64")
WINESERVER = os.environ.get("CAESAR_WINESERVER64", "/usr/lib/wine/wineserver64")
SETUP_FAILED = 125
PR_SET_CHILD_SUBREAPER = 36


class SetupError(Exception):
    pass


def until(condition, timeout, interval=0.05):
    """Polls `condition` until it gives something true or `timeout` passes."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value or time.monotonic() >= deadline:
            return value
        time.sleep(interval)


def running(pid):
    """Whether process `pid` is there and not a zombie."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            state = f.read().rsplit(")", 1)[1].split()[0]
    except (OSError, IndexError):
        return False
    return state not in ("Z", "X")


def describe(pid):
    try:
        with open("/proc/%d/comm" % pid) as f:
            return "%d %s" % (pid, f.read().strip())
    except OSError:
        return str(pid)


class Session:
    """Starts what is asked for on entry and ends it all on exit; `env` is
    the environment for the programs to run in it."""

    def __init__(self, x=True, wm=True, screen="1024x768", bus=False, a11y=False, wine_from=None,
                 info=None, log=None, env=None):
        self.want_x, self.want_wm, self.screen = x, x and wm, screen
        self.want_bus, self.want_a11y = bus or a11y, a11y
        self.wine_from, self.info, self.log_path = wine_from, info, log
        self.mark = "%d-%s" % (os.getpid(), secrets.token_hex(6))
        self.env = dict(os.environ if env is None else env)
        self.env[MARK] = (self.env.get(MARK, "") + " " + self.mark).strip()
        self.servers = []  # (name, Popen), in the order started
        self.a11y_address = None
        self.prefix_copy = None
        self.work = None
        self.log = None
        self.leftovers = []

    # --- start ---------------------------------------------------------------

    def __enter__(self):
        try:
            self.start()
        except BaseException:
            self.show_server_log()
            self.stop()
            raise
        return self

    def __exit__(self, *exc):
        self.stop()
        return False

    def say(self, text):
        print("xsession: " + text, file=self.log or sys.stderr, flush=True)

    def start(self):
        # What the servers and programs leave behind as orphans becomes this
        # process's child, not init's, and is collected here.
        try:
            ctypes.CDLL(None, use_errno=True).prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)
        except (OSError, AttributeError):
            pass
        self.work = tempfile.mkdtemp(prefix="caesar-session-")
        if self.log_path:
            self.log = open(self.log_path, "a")
        self.server_log = self.log or open(os.path.join(self.work, "servers.log"), "w")
        runtime = os.path.join(self.work, "runtime")
        os.mkdir(runtime, 0o700)
        self.env["XDG_RUNTIME_DIR"] = runtime
        if self.want_x:
            self.start_x()
        if self.want_wm:
            self.start_wm()
        if self.want_bus:
            self.start_bus()
        if self.want_a11y:
            self.start_a11y()
        if self.wine_from:
            self.start_wine()

    def spawn(self, name, argv, env=None, **kwargs):
        """A server in a process session of its own, its output to the log."""
        process = subprocess.Popen(argv, env=env or self.env, stdin=subprocess.DEVNULL,
                                   stdout=kwargs.pop("stdout", self.server_log), stderr=self.server_log,
                                   start_new_session=True, **kwargs)
        self.servers.append((name, process))
        return process

    def note(self, name, value):
        if self.info:
            os.makedirs(self.info, exist_ok=True)
            with open(os.path.join(self.info, name), "w") as f:
                f.write(value + "\n")

    def start_x(self):
        # Xvfb picks the first free display number itself and writes it to
        # the descriptor once it accepts clients. -noreset: by default the
        # server resets when its last client leaves and refuses the next one
        # for a moment.
        r, w = os.pipe()
        try:
            xvfb = self.spawn("Xvfb", ["Xvfb", "-displayfd", str(w), "-noreset", "-screen", "0",
                                       self.screen + "x24", "-nolisten", "tcp"], pass_fds=(w,))
        finally:
            os.close(w)
        number = b""
        deadline = time.monotonic() + 30
        with os.fdopen(r, "rb", buffering=0) as pipe:
            while not number.endswith(b"\n") and time.monotonic() < deadline and xvfb.poll() is None:
                if select.select([pipe], [], [], 0.1)[0]:
                    chunk = pipe.read(16)
                    if not chunk:
                        break
                    number += chunk
        if not number.strip().isdigit():
            raise SetupError("Xvfb did not start" + ("" if xvfb.poll() is None else " (it ended)"))
        self.env["DISPLAY"] = ":" + number.decode().strip()
        self.note("display", self.env["DISPLAY"])

    def root_property(self, name):
        probe = subprocess.run(["xprop", "-root", name], env=self.env, capture_output=True, text=True)
        return probe.returncode == 0 and "window id" in probe.stdout

    def start_wm(self):
        # An empty private configuration: openbox with Debian's defaults
        # (click to focus, new windows focused, Alt+F4 closes).
        env = dict(self.env)
        for folder in ("config", "cache"):
            env["XDG_%s_HOME" % folder.upper()] = os.path.join(self.work, folder)
            os.mkdir(env["XDG_%s_HOME" % folder.upper()])
        wm = self.spawn("openbox", ["openbox", "--sm-disable"], env=env)
        # Ready once it has claimed the screen.
        if not until(lambda: wm.poll() is not None or self.root_property("_NET_SUPPORTING_WM_CHECK"), 30) \
                or wm.poll() is not None:
            raise SetupError("openbox did not start on " + self.env["DISPLAY"])

    def start_bus(self):
        r, w = os.pipe()
        try:
            self.spawn("dbus-daemon", ["dbus-daemon", "--session", "--nofork", "--nopidfile",
                                       "--print-address=%d" % w], pass_fds=(w,))
        finally:
            os.close(w)
        with os.fdopen(r) as pipe:
            address = pipe.readline().strip()
        if not address:
            raise SetupError("the session bus (dbus-daemon) did not start")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address
        self.note("bus", address)

    def start_a11y(self):
        # Asked for, and so started by the session bus, before the program,
        # which finds it at start as in a desktop session.
        ask = subprocess.run(["dbus-send", "--session", "--print-reply=literal", "--dest=org.a11y.Bus",
                              "/org/a11y/bus", "org.a11y.Bus.GetAddress"], env=self.env, capture_output=True,
                             text=True, timeout=60)
        if ask.returncode != 0 or not ask.stdout.strip():
            raise SetupError("the accessibility bus (org.a11y.Bus) did not start on the session bus: "
                             + ask.stderr.strip())
        self.a11y_address = ask.stdout.strip()
        self.note("a11y", self.a11y_address)

    def start_wine(self):
        if not os.path.isfile(os.path.join(self.wine_from, "system.reg")):
            raise SetupError("no Wine prefix in %s (xsession.py wine-prefix makes one)" % self.wine_from)
        # Beside the original, so that its large files can be hard links.
        self.prefix_copy = tempfile.mkdtemp(prefix="run-", dir=os.path.dirname(os.path.abspath(self.wine_from)))
        try:
            copy_prefix(self.wine_from, self.prefix_copy)
        except OSError as error:
            raise SetupError("the Wine prefix could not be copied: %s" % error)
        self.set_wine_env(self.prefix_copy)
        self.start_wineserver()

    def set_wine_env(self, prefix):
        self.env["WINEPREFIX"] = prefix
        self.env["WINEDEBUG"] = "-all"
        # No Mono or Gecko to be asked for.
        self.env["WINEDLLOVERRIDES"] = "mscoree,mshtml="

    def start_wineserver(self):
        if not os.access(WINE, os.X_OK):
            raise SetupError("no %s: install wine64" % WINE)
        # Persistent, so that it outlives each program until the end.
        self.spawn("wineserver", [WINESERVER, "-f", "-p"])

    # --- the command ---------------------------------------------------------

    def launch(self, argv, env=None, **kwargs):
        """Starts `argv` in the session, in a process group of its own (so
        that `end_group(process.pid)` ends what it leaves); gives its Popen."""
        process = subprocess.Popen(argv, env=self.env if env is None else env, process_group=0, **kwargs)
        self.note("pid", str(process.pid))
        return process

    def run(self, argv):
        """Runs `argv` in the session until it ends; gives its exit code.
        SIGTERM, SIGINT and SIGHUP are handed on to it."""
        try:
            command = self.launch(argv)
        except OSError as error:
            self.say("cannot run %s: %s" % (argv[0], error))
            return 127

        def hand_on(signum, _frame):
            try:
                os.killpg(command.pid, signum)
            except ProcessLookupError:
                pass

        previous = {s: signal.signal(s, hand_on) for s in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP)}
        try:
            code = command.wait()
        finally:
            for s, handler in previous.items():
                signal.signal(s, handler)
        self.end_group(command.pid)
        return 128 - code if code < 0 else code

    # --- end -----------------------------------------------------------------

    def end_group(self, group, grace=5):
        """Ends what is left of a process group: TERM, then KILL."""
        for sig in (signal.SIGTERM, signal.SIGKILL):
            try:
                os.killpg(group, sig)
            except (ProcessLookupError, PermissionError):
                return
            if until(lambda: not self.group_members(group), grace):
                return

    @staticmethod
    def group_members(group):
        members = []
        for entry in os.listdir("/proc"):
            if entry.isdigit():
                try:
                    with open("/proc/%s/stat" % entry) as f:
                        fields = f.read().rsplit(")", 1)[1].split()
                except (OSError, IndexError):
                    continue
                if int(fields[2]) == group and fields[0] not in ("Z", "X"):
                    members.append(int(entry))
        return members

    @staticmethod
    def collect():
        """Collects the orphans that have ended (see start)."""
        while True:
            try:
                pid, _ = os.waitpid(-1, os.WNOHANG)
            except ChildProcessError:
                return
            if pid == 0:
                return

    def marked(self):
        """The live processes that carry this session's mark, but this one."""
        found = []
        want = self.mark.encode()
        for entry in os.listdir("/proc"):
            if not entry.isdigit() or int(entry) == os.getpid():
                continue
            try:
                with open("/proc/%s/environ" % entry, "rb") as f:
                    environ = f.read().split(b"\0")
            except OSError:
                continue
            prefix = MARK.encode() + b"="
            for item in environ:
                if item.startswith(prefix) and want in item[len(prefix):].split():
                    if running(int(entry)):
                        found.append(int(entry))
                    break
        return found

    def stop(self):
        # The Wine prefix first, so that nothing new starts in it: the
        # wineserver ends the prefix's own processes and then itself.
        if "WINEPREFIX" in self.env and any(n == "wineserver" for n, _ in self.servers):
            subprocess.run([WINESERVER, "-k"], env=self.env, stdin=subprocess.DEVNULL,
                           stdout=self.server_log, stderr=self.server_log)
        for name, process in reversed(self.servers):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(10)
                except subprocess.TimeoutExpired:
                    self.say("%s (%d) did not end on SIGTERM; killed" % (name, process.pid))
                    process.kill()
                    process.wait()
            # What it started and left in its process session.
            self.end_group(process.pid, grace=2)
        self.servers = []
        self.collect()
        # Whatever is still marked escaped all of the above: a fault.
        left = [] if until(lambda: self.collect() or not self.marked(), 5) else self.marked()
        if left:
            self.leftovers = [describe(pid) for pid in left]
            self.say("left running after the end, now killed: " + ", ".join(self.leftovers))
            for pid in left:
                try:
                    os.kill(pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
            until(lambda: self.collect() or not self.marked(), 5)
            self.collect()
        if self.log and self.log is not sys.stderr:
            self.log.close()
            self.log = None
        for folder in (self.work, self.prefix_copy):
            if folder:
                shutil.rmtree(folder, ignore_errors=True)
        self.work = self.prefix_copy = None

    def show_server_log(self):
        """The servers' output, when it went to a file of this session."""
        if not self.log_path and self.work and getattr(self, "server_log", None):
            self.server_log.flush()
            with open(os.path.join(self.work, "servers.log")) as f:
                sys.stderr.write(f.read())


def copy_prefix(source, target):
    """A Wine prefix copied into `target` (an empty folder): the programs and
    libraries, which Wine only reads, as hard links; the registry, the .ini
    files and every small file as copies of their own, since Wine writes
    those."""
    for folder, dirs, files in os.walk(source):
        here = os.path.join(target, os.path.relpath(folder, source))
        os.makedirs(here, exist_ok=True)
        for name in dirs + files:
            path, copy = os.path.join(folder, name), os.path.join(here, name)
            if os.path.islink(path):
                os.symlink(os.readlink(path), copy)
                if name in dirs:
                    dirs.remove(name)
            elif name in files:
                if name.endswith((".reg", ".ini")) or os.path.getsize(path) < 65536:
                    shutil.copy2(path, copy)
                else:
                    try:
                        os.link(path, copy)
                    except OSError:
                        shutil.copy2(path, copy)


def make_prefix(folder):
    """A booted Wine prefix in `folder`, made afresh; its wineserver ended."""
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    session = Session(x=True, wm=False)
    try:
        with session:
            session.set_wine_env(os.path.abspath(folder))
            session.start_wineserver()
            started = time.monotonic()
            # To a file: the prefix's processes that wineboot starts keep
            # its output open after it has ended.
            log = os.path.join(session.work, "wineboot.log")
            with open(log, "w") as out:
                boot = subprocess.run([WINE, "wineboot", "-i"], env=session.env, stdin=subprocess.DEVNULL,
                                      stdout=out, stderr=subprocess.STDOUT)
            if boot.returncode != 0:
                with open(log) as out:
                    print("xsession: wineboot failed: " + out.read(), file=sys.stderr)
                return 1
            print("Wine prefix %s ready in %d ms" % (folder, (time.monotonic() - started) * 1000))
    except SetupError as error:
        print("xsession: " + str(error), file=sys.stderr)
        return SETUP_FAILED
    return SETUP_FAILED if session.leftovers else 0


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    commands = parser.add_subparsers(dest="what", required=True)
    for name in ("run", "bus"):
        p = commands.add_parser(name)
        if name == "run":
            p.add_argument("--no-x", action="store_true")
            p.add_argument("--no-wm", action="store_true")
            p.add_argument("--screen", default="1024x768")
            p.add_argument("--bus", action="store_true")
            p.add_argument("--wine-from")
        p.add_argument("--a11y", action="store_true")
        p.add_argument("--info")
        p.add_argument("--log")
        p.add_argument("command", nargs=argparse.REMAINDER)
    p = commands.add_parser("wine-prefix")
    p.add_argument("folder")
    options = parser.parse_args(argv)
    if options.what == "wine-prefix":
        return make_prefix(options.folder)

    command = options.command[1:] if options.command[:1] == ["--"] else options.command
    if not command:
        parser.error("no command given")
    if options.what == "bus":
        session = Session(x=False, bus=True, a11y=options.a11y, info=options.info, log=options.log)
    else:
        session = Session(x=not options.no_x, wm=not options.no_wm, screen=options.screen, bus=options.bus,
                          a11y=options.a11y, wine_from=options.wine_from, info=options.info, log=options.log)
    code = None
    try:
        with session:
            code = session.run(command)
    except SetupError as error:
        session.say(str(error))
        return SETUP_FAILED
    if session.leftovers and code == 0:
        return SETUP_FAILED
    return code


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
