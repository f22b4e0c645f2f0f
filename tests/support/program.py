"""The program under test, started the way a desktop session starts it, in a
session of its own (xsession.Session): a session bus of its own, on request
the accessibility bus on it, the program's output into files. Its end is
checked and nothing of it outlives the test.

    with Program([path], work, "first", a11y=True) as program:
        ...
        code = program.wait(10)
        left = program.stop()      # what outlived the program, by name

The display comes from the environment given (or this process's): the X
server that `xsession.py run` started, say.
"""

import os
import re
import subprocess

import xsession

# What AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer write
# when they find something.
SANITIZER_REPORT = re.compile(r"ERROR: AddressSanitizer|LeakSanitizer|runtime error:")


class Program:
    def __init__(self, argv, work, name, a11y=False, env=None, extra_env=None, cwd=None):
        self.argv, self.a11y, self.cwd = list(argv), a11y, cwd
        self.base_env = dict(os.environ if env is None else env)
        self.extra_env = dict(extra_env or {})
        self.dir = os.path.join(work, name)
        os.makedirs(self.dir, exist_ok=True)
        self.out_path = os.path.join(self.dir, "out")
        self.err_path = os.path.join(self.dir, "err")
        self.bus_log = os.path.join(self.dir, "bus.log")
        self.session = self.process = None
        self.code = None
        self.leftovers = []

    def __enter__(self):
        self.start()
        return self

    def __exit__(self, *exc):
        self.stop()
        return False

    def start(self):
        """Raises xsession.SetupError when a bus does not come up, OSError
        when the program cannot be run."""
        # The accessibility bus comes up before the program, which then finds
        # it at start as in a desktop session. Qt 6.4 is not handed its
        # address: given AT_SPI_BUS_ADDRESS it connects but never registers.
        self.session = xsession.Session(x=False, bus=True, a11y=self.a11y, env=self.base_env, log=self.bus_log)
        self.session.__enter__()
        env = dict(self.session.env, **self.extra_env)
        with open(self.out_path, "w") as out, open(self.err_path, "w") as err:
            self.process = self.session.launch(self.argv, env=env, stdin=subprocess.DEVNULL, stdout=out,
                                               stderr=err, cwd=self.cwd)
        return self

    @property
    def pid(self):
        return self.process.pid

    def bus_env(self):
        """The environment of a reader on this start's accessibility bus."""
        env = dict(self.session.env)
        if self.session.a11y_address:
            env["AT_SPI_BUS_ADDRESS"] = self.session.a11y_address
        return env

    def running(self):
        return self.process is not None and self.process.poll() is None

    def wait(self, timeout):
        """The exit code (128 + N for a signal N), or None if it still runs."""
        try:
            code = self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            return None
        self.code = 128 - code if code < 0 else code
        return self.code

    def stop(self):
        """Ends the program if it still runs and what it left in its process
        group, then its buses; gives what outlived all that (and was killed)."""
        if self.session is None:
            return self.leftovers
        if self.process is not None:
            if self.process.poll() is None:
                self.session.end_group(self.process.pid)
            self.wait(10)
            # What it started into its process group.
            self.session.end_group(self.process.pid, grace=2)
        self.session.__exit__(None, None, None)
        self.leftovers = self.session.leftovers
        self.session = None
        return self.leftovers

    def read(self, which):
        """The program's standard output ("out") or error ("err") so far."""
        try:
            with open(self.out_path if which == "out" else self.err_path, errors="replace") as f:
                return f.read()
        except OSError:
            return ""

    def bus_output(self):
        try:
            with open(self.bus_log, errors="replace") as f:
                return f.read()
        except OSError:
            return ""
