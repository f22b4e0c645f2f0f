"""A headless sway (wlroots' headless backend, software rendering, no input
devices, no XWayland) in a runtime folder of its own, started and ended
again; its state read and its outputs set through its IPC (swaymsg).

sway refuses to run as root, so under root it runs as the user nobody, in a
runtime folder that user owns; the programs of the test, as root, reach it
by the socket's full path (WAYLAND_DISPLAY may name one).

    with Sway(config_lines) as sway:
        sway.env               # WAYLAND_DISPLAY for a client
        sway.msg("output", "HEADLESS-1", "scale", "2")
        sway.tree()            # swaymsg -t get_tree, parsed
"""

import json
import os
import shutil
import signal
import subprocess
import tempfile

from xsession import until  # tests/support, on the path of the test

NOBODY = 65534


class SwayError(Exception):
    pass


class Sway:
    def __init__(self, config_lines, log=None):
        self.config_lines = config_lines
        self.log_path = log
        self.work = None
        self.process = None
        self.socket = None
        self.ipc = None

    def __enter__(self):
        try:
            self.start()
        except BaseException:
            self.stop()
            raise
        return self

    def __exit__(self, *exc):
        self.stop()
        return False

    def start(self):
        self.work = tempfile.mkdtemp(prefix="caesar-sway-")
        os.chmod(self.work, 0o755)  # nobody must reach its runtime folder inside
        runtime = os.path.join(self.work, "runtime")
        os.mkdir(runtime, 0o700)
        config = os.path.join(self.work, "config")
        with open(config, "w") as f:
            f.write("\n".join(self.config_lines) + "\n")
        os.chmod(config, 0o644)
        env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": runtime,
            "XDG_RUNTIME_DIR": runtime,
            "XDG_CONFIG_HOME": runtime,
            "XDG_CACHE_HOME": runtime,
            "WLR_BACKENDS": "headless",
            "WLR_LIBINPUT_NO_DEVICES": "1",
            "WLR_RENDERER": "pixman",
        }
        argv = ["sway", "--config", config]
        if os.geteuid() == 0:
            os.chown(runtime, NOBODY, NOBODY)
            argv = ["setpriv", "--reuid=%d" % NOBODY, "--regid=%d" % NOBODY, "--clear-groups", "--"] + argv
        self.log = open(self.log_path or os.path.join(self.work, "sway.log"), "w")
        # In a process session of its own, so that whatever it starts ends
        # with it.
        self.process = subprocess.Popen(argv, env=env, stdin=subprocess.DEVNULL, stdout=self.log,
                                        stderr=subprocess.STDOUT, start_new_session=True)

        def sockets():
            if self.process.poll() is not None:
                return True
            names = os.listdir(runtime)
            wayland = [n for n in names if n.startswith("wayland-") and not n.endswith(".lock")]
            ipc = [n for n in names if n.startswith("sway-ipc.")]
            if wayland and ipc:
                self.socket = os.path.join(runtime, wayland[0])
                self.ipc = os.path.join(runtime, ipc[0])
                return True
            return False

        until(sockets, 20)
        if self.process.poll() is not None or not self.ipc:
            raise SwayError("sway did not start: " + self.server_log())
        # Ready once its IPC answers.
        if not until(lambda: self.try_msg("-t", "get_version"), 20):
            raise SwayError("sway's IPC does not answer: " + self.server_log())

    @property
    def env(self):
        return {"WAYLAND_DISPLAY": self.socket}

    def try_msg(self, *args):
        done = subprocess.run(["swaymsg", "--socket", self.ipc, "--raw"] + list(args), capture_output=True,
                              text=True, timeout=20)
        return done.stdout if done.returncode == 0 else None

    def msg(self, *args):
        """swaymsg ARGS; the reply, parsed. Fails unless every command succeeded."""
        out = self.try_msg(*args)
        if out is None:
            raise SwayError("swaymsg %s failed" % " ".join(args))
        reply = json.loads(out)
        # A command's reply is a list of results; a query's is its answer.
        results = [r for r in reply if isinstance(r, dict) and "success" in r] if isinstance(reply, list) else []
        if not all(r["success"] for r in results):
            raise SwayError("swaymsg %s: %s" % (" ".join(args), reply))
        return reply

    def tree(self):
        return self.msg("-t", "get_tree")

    def outputs(self):
        return self.msg("-t", "get_outputs")

    def window_of(self, pid):
        """The container of the window of process `pid`, if it has one."""
        def walk(node):
            if node.get("pid") == pid and node.get("type") in ("con", "floating_con"):
                return node
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                found = walk(child)
                if found:
                    return found
            return None
        return walk(self.tree())

    def server_log(self):
        try:
            self.log.flush()
            with open(self.log.name) as f:
                return f.read()[-2000:]
        except (OSError, AttributeError):
            return ""

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        if self.process:
            # What it started and left in its process session.
            try:
                os.killpg(self.process.pid, signal.SIGKILL)
            except (ProcessLookupError, PermissionError):
                pass
        if getattr(self, "log", None):
            self.log.close()
        if self.work:
            shutil.rmtree(self.work, ignore_errors=True)
        self.work = self.process = None
