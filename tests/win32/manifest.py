#!/usr/bin/env python3
"""Reads the manifest a Windows program file carries (resource type 24,
id 1) and checks it: well-formed XML (Windows refuses to start a program
whose manifest is not; Wine starts it all the same), the program's own
identity for its processor, the common controls of version 6, asInvoker,
Windows 10/11 among the supported systems, and the awareness of each
monitor's DPI: dpiAwareness PerMonitorV2 with PerMonitor after it (Windows
10), and dpiAware true/pm for the systems before (per monitor on 8.1, the
system's DPI on 7 and 8), each in its own namespace inside the asm.v3
application's windowsSettings, where Windows looks for them (an entry in
another namespace or place is ignored, and the program is then stretched
as a bitmap).

usage: manifest.py EXE x86|amd64
"""
import sys
import xml.etree.ElementTree as ET

from pe_resources import RT_MANIFEST, resource

ASM1 = "{urn:schemas-microsoft-com:asm.v1}"
ASM3 = "{urn:schemas-microsoft-com:asm.v3}"
COMPAT = "{urn:schemas-microsoft-com:compatibility.v1}"
WINDOWS_10 = "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"
SETTINGS_2005 = "{http://schemas.microsoft.com/SMI/2005/WindowsSettings}"
SETTINGS_2016 = "{http://schemas.microsoft.com/SMI/2016/WindowsSettings}"


def main():
    exe, arch = sys.argv[1], sys.argv[2]
    with open(exe, "rb") as f:
        data = f.read()
    faults = []
    text = resource(data, RT_MANIFEST, 1)
    if text is None:
        print(f"FAIL: {exe} carries no manifest (resource 24, id 1)")
        return 1
    try:
        root = ET.fromstring(text)
    except ET.ParseError as e:
        print(f"FAIL: the manifest of {exe} is not well-formed XML: {e}")
        return 1
    print(f"ok:   {exe} carries a well-formed manifest ({len(text)} bytes)")

    def check(what, ok):
        print(f"{'ok:  ' if ok else 'FAIL:'} {what}")
        if not ok:
            faults.append(what)

    check("the root is an assembly of manifest version 1.0",
          root.tag == ASM1 + "assembly" and root.get("manifestVersion") == "1.0")
    own = root.find(ASM1 + "assemblyIdentity")
    check("it names the program's own assembly", own is not None and bool(own.get("name")))
    if own is not None:
        version = own.get("version", "")
        check(f"with a four-part version ({version})",
              len(version.split(".")) == 4 and all(p.isdigit() for p in version.split(".")))
        check(f"for the processor {arch} (says {own.get('processorArchitecture')})",
              own.get("processorArchitecture") == arch)
    controls = [a for a in root.iter(ASM1 + "assemblyIdentity")
                if a.get("name") == "Microsoft.Windows.Common-Controls"]
    check("it asks for the common controls of version 6",
          len(controls) == 1 and controls[0].get("version") == "6.0.0.0"
          and controls[0].get("publicKeyToken") == "6595b64144ccf1df")
    levels = [e.get("level") for e in root.iter(ASM3 + "requestedExecutionLevel")]
    check(f"it runs as whoever starts it (asInvoker; says {levels})", levels == ["asInvoker"])
    supported = [e.get("Id") for e in root.iter(COMPAT + "supportedOS")]
    check("Windows 10 and 11 are among the supported systems", WINDOWS_10 in supported)
    settings = [s for a in root.findall(ASM3 + "application") for s in a.findall(ASM3 + "windowsSettings")]
    check("there is one asm.v3 application with its windowsSettings", len(settings) == 1)
    aware = [e.text for e in root.iter(SETTINGS_2005 + "dpiAware")]
    awareness = [e.text for e in root.iter(SETTINGS_2016 + "dpiAwareness")]
    placed = settings[0] if settings else ET.Element("none")
    check(f"dpiAware (2005 settings) says true/pm (says {aware})",
          [(e.text or "").strip() for e in placed.findall(SETTINGS_2005 + "dpiAware")] == ["true/pm"]
          and len(aware) == 1)
    check(f"dpiAwareness (2016 settings) says PerMonitorV2, then PerMonitor (says {awareness})",
          [[v.strip() for v in (e.text or "").split(",")] for e in placed.findall(SETTINGS_2016 + "dpiAwareness")]
          == [["PerMonitorV2", "PerMonitor"]] and len(awareness) == 1)
    # The same names in another namespace are no settings at all.
    strays = [e.tag for e in root.iter() if e.tag.endswith(("}dpiAware", "}dpiAwareness", "}windowsSettings"))
              and e.tag not in (SETTINGS_2005 + "dpiAware", SETTINGS_2016 + "dpiAwareness", ASM3 + "windowsSettings")]
    check(f"no DPI setting in a namespace Windows does not read ({strays})", not strays)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
