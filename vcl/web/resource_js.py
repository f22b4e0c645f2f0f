#!/usr/bin/python3
"""Writes one resource of a program as a script that runs before the
program (--pre-js): its bytes, base64-encoded, under its name in
Module.vclResources, where TWebBackend::Resource reads them. A script rather
than emscripten's embedded file system: the file system's code alone was
about a third of the program's script.

usage: resource_js.py NAME FILE OUT.js
"""
import base64
import json
import sys


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    name, source, out = sys.argv[1:]
    with open(source, "rb") as f:
        data = base64.b64encode(f.read()).decode("ascii")
    text = ("Module.vclResources = Module.vclResources || {};\n"
            "Module.vclResources[%s] = %s;\n" % (json.dumps(name), json.dumps(data)))
    try:
        with open(out, encoding="utf-8") as f:
            if f.read() == text:
                return
    except FileNotFoundError:
        pass
    with open(out, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
