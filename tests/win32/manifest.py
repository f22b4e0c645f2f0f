#!/usr/bin/env python3
"""Reads the manifest a Windows program file carries (resource type 24,
id 1) and checks it: well-formed XML (Windows refuses to start a program
whose manifest is not; Wine starts it all the same), the program's own
identity for its processor, the common controls of version 6, asInvoker,
and Windows 10/11 among the supported systems.

usage: manifest.py EXE x86|amd64
"""
import struct
import sys
import xml.etree.ElementTree as ET

ASM1 = "{urn:schemas-microsoft-com:asm.v1}"
ASM3 = "{urn:schemas-microsoft-com:asm.v3}"
COMPAT = "{urn:schemas-microsoft-com:compatibility.v1}"
WINDOWS_10 = "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"


def resource(data, type_id, name_id):
    """The bytes of resource `type_id`/`name_id` (any language), or None."""
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        raise ValueError("not a PE file")
    sections, optional_size = struct.unpack_from("<H12xH", data, pe + 6)
    optional = pe + 24
    magic = struct.unpack_from("<H", data, optional)[0]
    directories = optional + (96 if magic == 0x10B else 112)
    rsrc_rva, rsrc_size = struct.unpack_from("<II", data, directories + 2 * 8)
    if not rsrc_size:
        return None
    table = optional + optional_size
    spans = []
    for i in range(sections):
        size, rva, raw_size, raw = struct.unpack_from("<IIII", data, table + i * 40 + 8)
        spans.append((rva, max(size, raw_size), raw))

    def offset(rva):
        for start, size, raw in spans:
            if start <= rva < start + size:
                return raw + rva - start
        raise ValueError(f"RVA {rva:#x} lies in no section")

    base = offset(rsrc_rva)

    def entries(directory):
        named, ids = struct.unpack_from("<HH", data, base + directory + 12)
        for k in range(named + ids):
            name, target = struct.unpack_from("<II", data, base + directory + 16 + 8 * k)
            yield name, target

    def find(directory, wanted):
        for name, target in entries(directory):
            if not name & 0x80000000 and name == wanted and target & 0x80000000:
                return target & 0x7FFFFFFF
        return None

    types = find(0, type_id)
    names = find(types, name_id) if types is not None else None
    if names is None:
        return None
    for _, target in entries(names):  # the first language
        if target & 0x80000000:
            continue
        data_rva, size = struct.unpack_from("<II", data, base + target)
        start = offset(data_rva)
        return data[start:start + size]
    return None


def main():
    exe, arch = sys.argv[1], sys.argv[2]
    with open(exe, "rb") as f:
        data = f.read()
    faults = []
    text = resource(data, 24, 1)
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
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
