#!/usr/bin/python3
"""The Windows download as a user gets it: the zip made from this build's
programs, unpacked, its contents checked, and its 64-bit program started
under Wine on an X server of its own, its window found, closed by the
window manager's close request, exit code 0.

usage: xsession.py run --wine-from PREFIX -- zip_run.py CAESAR_X86_64.EXE CAESAR_I686.EXE WINDOW_PROBE_EXE
  (tests/support/xsession.py: the X server, openbox and a Wine prefix of
  this test's own)
"""

import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from wine_desktop import WineTest  # noqa: E402

ROOT = os.path.join(HERE, "..", "..")


def file_kind(path):
    return subprocess.run(["file", "-b", path], capture_output=True, text=True).stdout.strip()


def main(argv):
    if len(argv) != 4:
        print("usage: zip_run.py EXE64 EXE32 WINDOW_PROBE_EXE", file=sys.stderr)
        return 2
    exe64, exe32, probe_exe = argv[1:]
    with WineTest("windows zip") as t:
        archive = os.path.join(t.tmp, "caesar.zip")
        made = subprocess.run(["bash", os.path.join(ROOT, "packaging", "windows", "make_zip.sh"), archive, exe64, exe32],
                              capture_output=True, text=True)
        if made.returncode != 0:
            t.fail("the zip could not be made: " + made.stderr.strip())
            return t.verdict()
        if subprocess.run(["unzip", "-q", archive], cwd=t.tmp).returncode != 0:
            t.fail("the zip does not unpack")
            return t.verdict()
        folder = os.path.join(t.tmp, "caesar-chiffrierung")
        listing = sorted(os.listdir(folder))
        t.checks.check("the zip holds the two programs, the read-me and the licence",
                       listing == ["LICENSE.txt", "LIESMICH-README.txt", "caesar-i686.exe", "caesar-x86_64.exe"],
                       "it holds: " + " ".join(listing))
        for name, kind, what in (("caesar-x86_64.exe", "PE32+ executable (GUI)", "a 64-bit GUI program"),
                                 ("caesar-i686.exe", "PE32 executable (GUI)", "a 32-bit GUI program")):
            got = file_kind(os.path.join(folder, name))
            t.checks.check("%s is %s" % (name, what), got.startswith(kind), "file says: " + got)
        with open(os.path.join(folder, "LICENSE.txt"), errors="replace") as f:
            t.checks.check("the licence is there", "MIT" in f.read())
        with open(os.path.join(folder, "LIESMICH-README.txt"), errors="replace") as f:
            readme = f.read()
        t.checks.check("the read-me speaks German and English", "Installation" in readme and "installation" in readme)

        # Started from the unpacked folder, as a double click would.
        t.opens_and_closes(probe_exe, folder, "./caesar-x86_64.exe")
    return t.verdict()


if __name__ == "__main__":
    sys.exit(main(sys.argv))
