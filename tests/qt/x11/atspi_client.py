"""One AT-SPI reader (atspi_read.py serve) for one start of the program, on
that start's accessibility bus: a test asks it again and again without a
new Python each time.

    tree = Tree(bus_env, pid)
    ok, seen = tree.ask("wait", "push button:OK", "enabled", "yes")
    tree.close()
"""

import json
import os
import select
import subprocess
import sys

READER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "atspi_read.py")


class ReaderGone(Exception):
    pass


class Tree:
    # Beyond a request's own timeout, what an answer may take before the
    # reader counts as hung.
    SLACK = 30.0

    def __init__(self, env, pid):
        self.pid = pid
        self.process = subprocess.Popen([sys.executable, READER, "serve"], env=env, stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)

    def ask(self, command, *words, timeout=10.0):
        """Runs one atspi_read.py command: (whether it passed, what it printed)."""
        argv = ["--pid", str(self.pid), "--timeout", str(timeout), command] + [str(w) for w in words]
        try:
            self.process.stdin.write(json.dumps(argv) + "\n")
            self.process.stdin.flush()
        except (BrokenPipeError, ValueError):
            raise ReaderGone(self.gone())
        ready = select.select([self.process.stdout], [], [], timeout + self.SLACK)[0]
        line = self.process.stdout.readline() if ready else ""
        if not line:
            if self.process.poll() is not None:
                raise ReaderGone(self.gone())
            self.close()
            raise ReaderGone("the AT-SPI reader gave no answer to '%s' within %g s" % (command, timeout + self.SLACK))
        try:
            answer = json.loads(line)
        except ValueError:
            raise ReaderGone("the AT-SPI reader (%s) said: %s%s" % (sys.executable, line, self.process.stdout.read()))
        return answer["code"] == 0, answer["out"].strip()

    def gone(self):
        self.process.wait()
        said = "" if self.process.stdout.closed else self.process.stdout.read().strip()
        return "the AT-SPI reader (%s %s) ended with exit code %d%s" % (
            sys.executable, READER, self.process.returncode, ": " + said[-600:] if said else "")

    def close(self):
        if self.process.poll() is None:
            self.process.stdin.close()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.process.stdout.close()
