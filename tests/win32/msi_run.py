#!/usr/bin/python3
"""The Windows installer as a school's deployment runs it, under Wine's
msiexec, silently: the installer made from this build's 64-bit program is
installed; its files, its Start-menu shortcut, its entry under Apps and
its registration are checked, and the program is started from the
shortcut's target and closed (exit code 0). Then an installer of a higher
version replaces it, the older one is refused over the newer with its
message, and the uninstall leaves nothing behind. With the 32-bit program
given, its installer is installed and uninstalled too (the program itself
cannot run here).

usage: xsession.py run --wine-from PREFIX -- msi_run.py CAESAR_X86_64.EXE VERSION WINDOW_PROBE_EXE
           INSTALLER_PROBE_EXE [CAESAR_I686.EXE]
  (tests/support/xsession.py: the X server, openbox and a Wine prefix of
  this test's own)
"""

import filecmp
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from wine_desktop import TITLE, WineTest, until  # noqa: E402

ROOT = os.path.join(HERE, "..", "..")


class Abort(Exception):
    pass


class Installer:
    def __init__(self, t, exe64, exe32, window_probe, installer_probe):
        self.t, self.exe64, self.exe32 = t, exe64, exe32
        self.window_probe, self.installer_probe = window_probe, installer_probe
        self.drive_c = os.path.join(os.environ["WINEPREFIX"], "drive_c")
        # Wine's shell would write a host menu entry for each shortcut.
        overrides = os.environ.get("WINEDLLOVERRIDES", "")
        self.env = dict(os.environ, WINEDLLOVERRIDES=(overrides + ";" if overrides else "") + "winemenubuilder.exe=d")
        self.target = self.workdir = None

    def path(self, name):
        return os.path.join(self.t.tmp, name)

    @staticmethod
    def windows_path(path):
        return "Z:" + path.replace("/", "\\")

    def unix_path(self, path):
        return self.t.wine("winepath", "-u", path, env=self.env)[1].strip()

    def probe(self, *argv):
        """The installer probe's report, as lines."""
        return self.t.wine(self.installer_probe, *argv, env=self.env)[1].splitlines()

    def build(self, name, exe, arch, version):
        made = subprocess.run(["bash", os.path.join(ROOT, "packaging", "windows", "make_msi.sh"), self.path(name), exe,
                               arch, version], capture_output=True, text=True)
        if made.returncode != 0:
            self.t.fail("make_msi.sh %s %s: %s" % (arch, version, made.stdout + made.stderr))
            raise Abort()

    @staticmethod
    def msi_table(msi, table):
        out = subprocess.run(["msiinfo", "export", msi, table], capture_output=True, text=True).stdout
        return [line.replace("\r", "").split("\t") for line in out.splitlines()]

    def msi_property(self, msi, name):
        """What the package itself says, so that the checks follow caesar.wxs."""
        return next((row[1] for row in self.msi_table(msi, "Property") if len(row) > 1 and row[0] == name), "")

    def msiexec(self, option, msi, log):
        """msiexec silently with a verbose log (Wine writes it in the ANSI
        code page; kept as UTF-8 in LOG.txt); whether it succeeded, its code."""
        code, _ = self.t.wine("msiexec", option, self.windows_path(self.path(msi)), "/qn", "/l*v",
                              self.windows_path(self.path(log)), env=self.env)
        try:
            with open(self.path(log), encoding="cp1252", errors="replace") as f, \
                    open(self.path(log + ".txt"), "w") as out:
                out.write(f.read())
        except OSError:
            pass
        return code == 0, code

    def log_lines(self, log):
        try:
            with open(self.path(log + ".txt"), errors="replace") as f:
                return f.read().splitlines()
        except OSError:
            return []

    def show_log(self, log):
        print("     log of %s (last lines):" % log)
        for line in self.log_lines(log)[-15:]:
            print("     | " + line)

    def log_property(self, log, name):
        found = [line[len("Property(S): %s = " % name):] for line in self.log_lines(log)
                 if line.startswith("Property(S): %s = " % name)]
        return found[-1] if found else ""

    # --- the checks ----------------------------------------------------------

    def installed(self, arch, version, log):
        """The program's folder, its files, the shortcut, the entry under Apps
        and the product, for that version."""
        t, check = self.t, self.t.checks.check
        if arch == "x86_64":
            folder, other, exe = "Program Files", "Program Files (x86)", self.exe64
        else:
            folder, other, exe = "Program Files (x86)", "Program Files", self.exe32
        where = os.path.join(self.drive_c, folder, TITLE)
        windir = "C:\\%s\\%s" % (folder, TITLE)
        listing = sorted(os.listdir(where)) if os.path.isdir(where) else []
        check("%s: %s holds the program, the read-me and the licence" % (arch, windir),
              listing == ["LICENSE.txt", "LIESMICH-README.txt", "caesar.exe"], "it holds '%s'" % " ".join(listing))

        def same(a, b):
            return os.path.isfile(a) and filecmp.cmp(a, b, shallow=False)

        licence = os.path.join(where, "LICENSE.txt")
        mit = os.path.isfile(licence) and any(line == b"MIT License\r\n" for line in open(licence, "rb"))
        check("%s: they are this build's program and documents" % arch,
              same(os.path.join(where, "caesar.exe"), exe) and mit and
              same(os.path.join(where, "LIESMICH-README.txt"), os.path.join(ROOT, "packaging", "windows",
                                                                            "LIESMICH-README.txt")))
        check("%s: nothing in %s" % (arch, other), not os.path.exists(os.path.join(self.drive_c, other, TITLE)))

        # Where the installer puts the Start menu; Wine 8 gives the user's
        # even for a per-machine install (Windows the all-users one).
        menu = self.log_property(log, "ProgramMenuFolder")
        all_users = self.log_property(log, "ALLUSERS")
        check("%s: installed per machine (ALLUSERS 1)" % arch, all_users == "1", "ALLUSERS is '%s'" % all_users)
        lnk_win = menu + TITLE + ".lnk"
        lnk = self.unix_path(lnk_win) if menu else ""
        self.target = None
        if menu and os.path.isfile(lnk):
            t.ok("%s: the Start menu has %s (%s)" % (arch, TITLE, lnk_win))
            shortcut = self.probe("shortcut", lnk_win)
            field = {}
            for line in shortcut:
                key, _, value = line.partition(" ")
                field.setdefault(key, value)
            target, workdir = field.get("target", ""), field.get("workdir", "")
            check("%s: the shortcut opens %s" % (arch, target), target == windir + "\\caesar.exe",
                  "its target is '%s'" % target)
            check("%s: it starts in %s" % (arch, windir), workdir.rstrip("\\") == windir,
                  "its working folder is '%s'" % workdir)
            # No icon of its own: the shell shows the target's, the program icon.
            check("%s: it shows the program's own icon" % arch, "icon ,0" in shortcut,
                  "it carries the icon '%s'" % field.get("icon", ""))
            self.target, self.workdir = target, workdir
        else:
            t.fail("%s: no shortcut %s" % (arch, lnk_win))
        desktop = [os.path.join(d, n) for d, _, files in os.walk(os.path.join(self.drive_c, "users")) for n in files
                   if n.lower().endswith(".lnk") and "/desktop/" in os.path.join(d, n).lower()]
        check("%s: nothing on a desktop" % arch, not desktop, "on a desktop: %s" % " ".join(desktop) if desktop else None)

        entries = self.probe("uninstall", TITLE)
        names = [line[len("entry "):] for line in entries if line.startswith("entry ")]
        publisher = self.msi_property(self.old_msi, "Manufacturer")
        if len(names) == 1 and "DisplayVersion " + version in entries and "Publisher " + publisher in entries:
            t.ok("%s: one entry under Apps, %s %s by %s (%s)" % (arch, TITLE, version, publisher, names[0]))
        else:
            t.fail("%s: the Uninstall entries: %s" % (arch, "|".join(entries)))
        products = self.probe("products", self.upgrade_code)
        icon = next((line[len("ProductIcon "):] for line in products if line.startswith("ProductIcon ")), "")
        if sum(line.startswith("product ") for line in products) == 1 and "VersionString " + version in products:
            t.ok("%s: Windows Installer has one product of the upgrade code, version %s" % (arch, version))
        else:
            t.fail("%s: the products of the upgrade code: %s" % (arch, "|".join(products)))
        check("%s: Apps shows the program's icon (%s)" % (arch, icon), icon and same(self.unix_path(icon), exe),
              None if icon else "the product's icon is ''")

    def removed(self, arch):
        """Nothing of the program is left."""
        check = self.t.checks.check
        # The installer's own cache (the package, the icon) goes with the product.
        left = [os.path.join(d, n) for d, dirs, files in os.walk(self.drive_c) for n in dirs + files
                if TITLE.lower() in n.lower()]
        cache = os.path.join(self.drive_c, "windows", "Installer")
        if os.path.isdir(cache):
            left += [os.path.join(cache, n) for n in os.listdir(cache)]
        check("%s: no file or folder left" % arch, not left, "left behind: %s" % " ".join(left) if left else None)
        entries = self.probe("uninstall", TITLE)
        check("%s: no entry under Apps" % arch, not entries, "entries left: %s" % "|".join(entries) if entries else None)
        products = self.probe("products", self.upgrade_code)
        check("%s: no product registered" % arch, not products,
              "products left: %s" % "|".join(products) if products else None)

    def install(self, msi, log, arch, version):
        """msiexec /i /qn succeeds, and leaves it installed."""
        done, code = self.msiexec("/i", msi, log)
        if done:
            self.t.ok("msiexec /i /qn installs %s" % version)
            self.installed(arch, version, log)
        else:
            self.t.fail("msiexec /i /qn %s: exit code %s" % (msi, code))
            self.show_log(log)

    def uninstall(self, msi, log, arch):
        """msiexec /x /qn succeeds, and leaves nothing."""
        done, code = self.msiexec("/x", msi, log)
        if done:
            self.t.ok("msiexec /x /qn uninstalls it")
        else:
            self.t.fail("msiexec /x /qn %s: exit code %s" % (msi, code))
            self.show_log(log)
        self.removed(arch)

    def refusal_box(self, refusal):
        """With the basic interface, as a person installing sees it, msiexec
        shows the refusal in a box of its own (silent, the message goes to
        the log on Windows; Wine's msiexec logs none)."""
        t = self.t
        shown = t.start(["msiexec", "/i", self.windows_path(self.old_msi), "/qb"], env=self.env, name="qb.out")
        seen = ["none"]

        def box():
            # The box that says it: msiexec may show its progress window first.
            for win in self.visible_windows():
                title = t.x.title(win)
                if title is None:
                    continue
                text = "|".join(t.probe(self.window_probe, title=title))
                seen[0] = "%s: %s" % (title, text)
                if " " + refusal in text:
                    return win, title
            return None

        found = until(box, 60, 0.2)
        if found:
            t.ok("msiexec /qb says in a box (%s): %s" % (found[1], refusal))
            t.x.tool("xdotool", "windowactivate", "--sync", str(found[0]), "key", "Return")
        else:
            t.fail("msiexec /qb showed no box with its message; the last window seen: %s" % seen[0])
        code = shown.wait(30)
        if code is None:
            t.fail("msiexec /qb did not end once its message was closed")
            shown.stop()
        elif code != 0:
            t.ok("and refuses it too (exit code %d)" % code)
        else:
            t.fail("msiexec /qb installed %s over %s" % (self.version, self.newer))

    def visible_windows(self):
        out = self.t.x.tool("xdotool", "search", "--onlyvisible", "--name", ".")
        return [int(w) for w in out.split()] if out else []

    def run(self, version):
        t = self.t
        self.version = version
        # A higher version: the last of its numbers one more.
        head, _, last = version.rpartition(".")
        self.newer = "%s.%d" % (head, int(last) + 1) if last.isdigit() and head else version
        if self.newer == version:
            t.fail("no version above %s" % version)
            raise Abort()
        self.build("caesar-old-x86_64.msi", self.exe64, "x86_64", version)
        self.build("caesar-new-x86_64.msi", self.exe64, "x86_64", self.newer)
        self.old_msi = self.path("caesar-old-x86_64.msi")
        name = self.msi_property(self.old_msi, "ProductName")
        self.upgrade_code = self.msi_property(self.old_msi, "UpgradeCode")
        refusal = next((row[1] for row in self.msi_table(self.old_msi, "LaunchCondition")
                        if len(row) > 1 and row[0] == "NOT WIX_DOWNGRADE_DETECTED"), "")
        t.checks.check("the package is named %s" % TITLE, name == TITLE, "it is named '%s'" % name)
        if not refusal:
            t.fail("the package carries no message for a downgrade")

        print("== install %s (x86_64)" % version, flush=True)
        self.install("caesar-old-x86_64.msi", "install.log", "x86_64", version)

        print("== the installed program, from its shortcut", flush=True)
        if self.target:
            t.opens_and_closes(self.window_probe, self.unix_path(self.workdir), self.target)
        else:
            t.fail("no shortcut target to start")

        print("== upgrade to %s" % self.newer, flush=True)
        self.install("caesar-new-x86_64.msi", "upgrade.log", "x86_64", self.newer)

        print("== downgrade to %s" % version, flush=True)
        done, code = self.msiexec("/i", "caesar-old-x86_64.msi", "downgrade.log")
        if done:
            t.fail("msiexec installed %s over %s" % (version, self.newer))
        else:
            t.ok("msiexec /qn refuses %s over %s (exit code %s)" % (version, self.newer, code))
        products = self.probe("products", self.upgrade_code)
        t.checks.check("%s is still installed" % self.newer, "VersionString " + self.newer in products,
                       None if "VersionString " + self.newer in products else "after the refused downgrade: "
                       + "|".join(products))
        self.refusal_box(refusal)

        print("== uninstall", flush=True)
        self.uninstall("caesar-new-x86_64.msi", "uninstall.log", "x86_64")

        if self.exe32:
            print("== the 32-bit installer (installed and removed only: the program cannot run here)", flush=True)
            self.build("caesar-i686.msi", self.exe32, "i686", version)
            self.install("caesar-i686.msi", "install32.log", "i686", version)
            self.uninstall("caesar-i686.msi", "uninstall32.log", "i686")


def main(argv):
    if len(argv) not in (5, 6):
        print("usage: msi_run.py EXE64 VERSION WINDOW_PROBE_EXE INSTALLER_PROBE_EXE [EXE32]", file=sys.stderr)
        return 2
    exe64, version, window_probe, installer_probe = argv[1:5]
    exe32 = argv[5] if len(argv) == 6 else ""
    with WineTest("windows installer", tools=("xdotool", "wmctrl", "xwininfo", "msiinfo", "wixl")) as t:
        try:
            Installer(t, exe64, exe32, window_probe, installer_probe).run(version)
        except Abort:
            pass
    return t.verdict()


if __name__ == "__main__":
    sys.exit(main(sys.argv))
