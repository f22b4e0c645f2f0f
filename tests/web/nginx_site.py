"""Debian's nginx serving a folder with the page's site configuration
(packaging/web/nginx.conf), for the tests: in the foreground, on the
loopback at a free port, its pid, logs and temporary files in a folder of
its own, ended with the block.

The site configuration is included as shipped but for two things an admin
changes too: its root is the folder, and each listen address becomes the
loopback's (127.0.0.1, [::1]) at the port picked here. The main
configuration around it is a small one of the test's, with what Debian's
/etc/nginx/nginx.conf gives its sites: the types of /etc/nginx/mime.types.
"""
import grp
import os
import pwd
import re
import signal
import socket
import subprocess
import tempfile
import time
from contextlib import contextmanager

NGINX = "/usr/sbin/nginx"
SITE_CONFIG = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                            "..", "..", "packaging", "web", "nginx.conf"))
START_TIMEOUT = 10  # seconds for nginx to listen, or to end
ATTEMPTS = 5  # ports to try, in case another program takes the one picked first

MAIN = """\
daemon off;
master_process on;
worker_processes 1;
{user}
pid {folder}/nginx.pid;
error_log {folder}/error.log notice;
events {{
    worker_connections 64;
}}
http {{
    sendfile on;
    include /etc/nginx/mime.types;
    default_type application/octet-stream;
    access_log {folder}/access.log;
    client_body_temp_path {folder}/client_body;
    proxy_temp_path {folder}/proxy;
    fastcgi_temp_path {folder}/fastcgi;
    uwsgi_temp_path {folder}/uwsgi;
    scgi_temp_path {folder}/scgi;
    include {folder}/site.conf;
}}
"""
LISTEN = re.compile(r"^(\s*listen\s+)(\S+?)(\s[^;]*)?;", re.M)
ROOT = re.compile(r"^(\s*root\s+)[^;]+;", re.M)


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


def site_config(text, root, port, ipv6):
    """The shipped site configuration with its root and listen addresses
    replaced; fails if it has no root or no listen of its own."""
    if len(ROOT.findall(text)) != 1:
        raise AssertionError("%s has %d root directives, not one" % (SITE_CONFIG, len(ROOT.findall(text))))
    if not LISTEN.search(text):
        raise AssertionError("%s has no listen directive" % SITE_CONFIG)

    def local(match):
        address = match.group(2)
        if address.startswith("["):
            if not ipv6:
                return "# (no IPv6 loopback here) " + match.group(0).strip()
            address = "[::1]:%d" % port
        else:
            address = "127.0.0.1:%d" % port
        return match.group(1) + address + (match.group(3) or "") + ";"

    text = LISTEN.sub(local, text)
    return ROOT.sub(lambda m: m.group(1) + root + ";", text)


class Nginx:
    """The running server: its address, the files it sent, stop()."""

    def __init__(self, folder, process, port):
        self.folder = folder
        self.process = process
        self.url = "http://127.0.0.1:%d/" % port

    @property
    def sent(self):
        """One entry for each answer logged so far."""
        try:
            with open(os.path.join(self.folder, "access.log"), encoding="utf-8", errors="replace") as f:
                return f.read().splitlines()
        except FileNotFoundError:
            return []

    def error_log(self):
        """What nginx said: its error log, and its own output before it had one."""
        text = ""
        for name in ("stderr.log", "error.log"):
            try:
                with open(os.path.join(self.folder, name), encoding="utf-8", errors="replace") as f:
                    text += f.read()
            except FileNotFoundError:
                pass
        return text

    def stop(self):
        """Ends nginx (master and workers, by its process group) and waits for it."""
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(START_TIMEOUT)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        # A worker its master left behind.
        try:
            os.killpg(self.process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass


def listening(port, process, deadline):
    while time.monotonic() < deadline and process.poll() is None:
        try:
            with socket.create_connection(("127.0.0.1", port), timeout=1):
                return True
        except OSError:
            time.sleep(0.05)  # polling for the port, not waiting for an outcome
    return False


@contextmanager
def serving(root):
    """nginx serving the folder `root`, ended with the block."""
    with tempfile.TemporaryDirectory(prefix="caesar-nginx-") as folder:
        user = ""
        if os.geteuid() == 0:  # workers that may read the test's folders
            user = "user %s %s;" % (pwd.getpwuid(os.getuid()).pw_name, grp.getgrgid(os.getgid()).gr_name)
        with open(os.path.join(folder, "nginx.conf"), "w", encoding="utf-8") as f:
            f.write(MAIN.format(folder=folder, user=user))
        with open(SITE_CONFIG, encoding="utf-8") as f:
            shipped = f.read()
        ipv6 = has_ipv6_loopback()
        server = None
        for _ in range(ATTEMPTS):
            port = free_port(ipv6)
            with open(os.path.join(folder, "site.conf"), "w", encoding="utf-8") as f:
                f.write(site_config(shipped, os.path.abspath(root), port, ipv6))
            with open(os.path.join(folder, "stderr.log"), "wb") as stderr:
                process = subprocess.Popen([NGINX, "-p", folder + "/", "-e", os.path.join(folder, "error.log"),
                                            "-c", os.path.join(folder, "nginx.conf")],
                                           stdin=subprocess.DEVNULL, stdout=stderr, stderr=stderr,
                                           start_new_session=True)
            server = Nginx(folder, process, port)
            if listening(port, process, time.monotonic() + START_TIMEOUT):
                break
            server.stop()
            log = server.error_log()
            if "Address already in use" not in log:
                raise RuntimeError("nginx did not start with %s:\n%s" % (SITE_CONFIG, log))
            server = None
        if server is None:
            raise RuntimeError("nginx found no free port in %d attempts" % ATTEMPTS)
        try:
            yield server
        finally:
            server.stop()
