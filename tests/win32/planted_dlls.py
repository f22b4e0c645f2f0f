#!/usr/bin/python3
"""The program beside planted DLLs: stand-ins for system DLLs copied into
the program's folder, with Wine told to prefer a DLL it finds over its
own (native first), so that it searches the program's folder first as
Windows does for DLLs that are not the system's known ones. First a
program that loads each by bare name from that folder does load the
stand-in (it leaves its trace file), so that the plant works; then the
program, driven to load each (comctl32, which it imports, at its start;
oleacc on a screen reader's query; uiautomationcore on OK's
announcement), has the system's copy loaded, leaves no trace, and still
names its controls.

usage: xsession.py run --wine-from PREFIX -- planted_dlls.py CAESAR_EXE WINDOW_PROBE_EXE BARE_NAME_LOAD_EXE PLANTED_DLL...
  (tests/support/xsession.py: the X server, openbox and a Wine prefix of
  this test's own)
"""

import os
import re
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from wine_desktop import TITLE, WineTest, until  # noqa: E402

# Each DLL that may be planted, what makes the program load it, and where
# the system's copy is (comctl32 of version 6, which the manifest asks for,
# in the side-by-side store).
TRIGGER = {
    "comctl32.dll": "the start",
    "oleacc.dll": "a screen reader's query",
    "uiautomationcore.dll": "OK's announcement",
}
SYSTEM_COPY = {
    "comctl32.dll": re.compile(r"^c:\\windows\\winsxs\\[^\\]*common-controls[^\\]*\\comctl32\.dll$", re.I),
    "oleacc.dll": re.compile(r"^c:\\windows\\system32\\oleacc\.dll$", re.I),
    "uiautomationcore.dll": re.compile(r"^c:\\windows\\system32\\uiautomationcore\.dll$", re.I),
}


def main(argv):
    if len(argv) < 5:
        print("usage: planted_dlls.py CAESAR_EXE WINDOW_PROBE_EXE BARE_NAME_LOAD_EXE PLANTED_DLL...", file=sys.stderr)
        return 2
    exe, probe_exe, loader = argv[1:4]
    with WineTest("planted DLLs") as t:
        folder, trace = os.path.join(t.tmp, "program"), os.path.join(t.tmp, "trace")
        os.makedirs(folder)
        os.makedirs(trace)
        shutil.copy(exe, os.path.join(folder, "caesar.exe"))
        shutil.copy(loader, os.path.join(folder, "bare_name_load.exe"))
        dlls = []
        for dll in argv[4:]:
            name = os.path.basename(dll)
            if name not in TRIGGER:
                t.fail("no way of making the program load %s" % name)
                return t.verdict()
            shutil.copy(dll, folder)
            dlls.append(name)
        # Wine's names for the overrides: the DLLs without ".dll", native first.
        overrides = os.environ.get("WINEDLLOVERRIDES", "")
        native = ",".join(name[:-len(".dll")] for name in dlls) + "=n,b"
        env = dict(os.environ, WINEDLLOVERRIDES=(overrides + ";" if overrides else "") + native,
                   CAESAR_PLANT_TRACE="Z:" + trace.replace("/", "\\"))

        def traced(name):
            return os.path.join(trace, name + ".loaded")

        print("== the plant works", flush=True)
        for name in dlls:
            _, said = t.wine("./bare_name_load.exe", name, cwd=folder, env=env)

            def took():
                try:
                    with open(traced(name), errors="replace") as f:
                        lines = f.read().splitlines()
                except OSError:
                    return False
                return any(line.strip().lower().endswith("bare_name_load.exe") for line in lines)

            if until(took, 10, 0.1):
                t.ok("a load of %s by bare name takes the planted one (%s)" % (name, said.strip()))
            else:
                t.fail("a load of %s by bare name did not take the planted one (%s): nothing below could fail"
                       % (name, said.strip()))
        if t.checks.failed:
            return t.verdict()
        for left in os.listdir(trace):
            os.remove(os.path.join(trace, left))

        print("== the program beside them", flush=True)

        def probe(*options):
            return t.probe(probe_exe, *options)

        def systems_copy(name):
            """The program's process has the system's copy of NAME loaded."""
            return any(SYSTEM_COPY[name].search(line) for line in probe("--modules"))

        def loaded(name):
            return "|".join(line for line in probe("--modules") if name.lower() in line.lower()) or "not loaded"

        def no_trace(when):
            left = [name for name in dlls if os.path.exists(traced(name))]
            for name in left:
                with open(traced(name), errors="replace") as f:
                    t.fail("%s: the planted %s was loaded by %s" % (when, name, f.read().strip()))
            if not left:
                t.ok("%s: no planted DLL was loaded" % when)

        program = t.start(["./caesar.exe"], cwd=folder, env=env)
        if not until(lambda: "Button 224 32 1 OK" in probe(), 60, 0.1):
            t.fail("the program beside the planted DLLs showed no window with OK (output: %s)" % program.output()[:300])
            return t.verdict()
        if systems_copy("comctl32.dll"):
            t.ok("comctl32.dll, which the program imports, is the system's")
        else:
            t.fail("comctl32.dll: %s" % loaded("comctl32.dll"))
        no_trace("after " + TRIGGER["comctl32.dll"])

        # What a screen reader reads (through oleacc, from another process)
        # is what the program's own objects say: it loaded the system's oleacc.
        if until(lambda: "Edit 80 16 42 Plaintext = A" in probe("--accessible"), 10, 0.1) and \
                "msctls_updown32 104 16 52 Plaintext = A" in probe("--accessible"):
            t.ok("through oleacc: the box and its arrow pair named Plaintext, with the letter A")
        else:
            t.fail("through oleacc: %s" % "|".join(line for line in probe("--accessible")
                                                  if re.match(r"^(Edit|msctls)", line)))
        if until(lambda: systems_copy("oleacc.dll"), 10, 0.1):
            t.ok("oleacc.dll loaded from the system folder")
        else:
            t.fail("no oleacc.dll from the system folder: %s" % loaded("oleacc.dll"))
        no_trace("after " + TRIGGER["oleacc.dll"])

        # Enter presses OK, which greys itself and announces the result.
        t.key("Return")
        if until(lambda: "Button 224 32 0 OK" in probe(), 10, 0.1):
            t.ok("Enter pressed OK")
        else:
            t.fail("Enter: %s" % "|".join(line for line in probe() if line.endswith("OK")))
        if until(lambda: systems_copy("uiautomationcore.dll"), 10, 0.1):
            t.ok("uiautomationcore.dll loaded from the system folder")
        else:
            t.fail("no uiautomationcore.dll from the system folder: %s" % loaded("uiautomationcore.dll"))
        no_trace("after " + TRIGGER["uiautomationcore.dll"])

        t.x.close_titled(TITLE)
        t.ends(program, "closed, exit code 0", 30, "the program did not end on the close request")
    return t.verdict()


if __name__ == "__main__":
    sys.exit(main(sys.argv))
