"""A real web server for the tests (nginx_site.py, apache_site.py): started
in the foreground on the loopback at a free port, its configuration, pid,
logs and lock files in a folder of its own, ended (with every process it
started) and the folder removed with the block.

The site configuration we ship is used as shipped but for what an admin
changes too: the folder it serves and the port; the main configuration
around it is the test's.
"""
import os
import signal
import socket
import subprocess
import tempfile
import time
from contextlib import contextmanager

TIMEOUT = 10  # seconds for the server to listen, or to end
ATTEMPTS = 5  # ports to try, in case another program takes the one picked first
PACKAGING = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "packaging", "web"))


def has_ipv6_loopback():
    try:
        with socket.socket(socket.AF_INET6) as s:
            s.bind(("::1", 0))
        return True
    except OSError:
        return False


def free_port(ipv6):
    """A port free on 127.0.0.1 (and on [::1] if `ipv6`) as of now."""
    while True:
        with socket.socket() as s:
            s.bind(("127.0.0.1", 0))
            port = s.getsockname()[1]
        if not ipv6:
            return port
        try:
            with socket.socket(socket.AF_INET6) as s:
                s.bind(("::1", port))
            return port
        except OSError:
            continue


class Server:
    """The running server: its address, the answers it logged, stop()."""

    def __init__(self, name, folder, process, port):
        self.name = name
        self.folder = folder
        self.process = process
        self.url = "http://127.0.0.1:%d/" % port

    def read(self, name):
        try:
            with open(os.path.join(self.folder, name), encoding="utf-8", errors="replace") as f:
                return f.read()
        except FileNotFoundError:
            return ""

    @property
    def sent(self):
        """One entry for each answer logged so far."""
        return self.read("access.log").splitlines()

    def error_log(self):
        """What the server said: its own output before it had a log, and its log."""
        return self.read("output.log") + self.read("error.log")

    def stop(self):
        """Ends the server and every process it started (its process group)."""
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(TIMEOUT)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        try:
            os.killpg(self.process.pid, signal.SIGKILL)  # a worker its main process left behind
        except ProcessLookupError:
            pass

    def listening(self, port):
        deadline = time.monotonic() + TIMEOUT
        while time.monotonic() < deadline and self.process.poll() is None:
            try:
                with socket.create_connection(("127.0.0.1", port), timeout=1):
                    return True
            except OSError:
                time.sleep(0.05)  # the interval of polling for the port
        return False


@contextmanager
def serving(name, command, configure):
    """Runs `command(folder)` with the configuration that `configure(folder,
    port, ipv6)` writes into the folder, until the port answers; retries
    with another port if that one was taken meanwhile."""
    with tempfile.TemporaryDirectory(prefix="caesar-%s-" % name) as folder:
        os.chmod(folder, 0o755)  # for workers that run as another user
        ipv6 = has_ipv6_loopback()
        server = None
        for _ in range(ATTEMPTS):
            port = free_port(ipv6)
            configure(folder, port, ipv6)
            with open(os.path.join(folder, "output.log"), "wb") as output:
                process = subprocess.Popen(command(folder), stdin=subprocess.DEVNULL, stdout=output, stderr=output,
                                           start_new_session=True)
            server = Server(name, folder, process, port)
            if server.listening(port):
                break
            server.stop()
            log = server.error_log()
            if "Address already in use" not in log:
                raise RuntimeError("%s did not start:\n%s" % (name, log))
            server = None
        if server is None:
            raise RuntimeError("%s found no free port in %d attempts" % (name, ATTEMPTS))
        try:
            yield server
        finally:
            server.stop()
