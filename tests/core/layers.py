#!/usr/bin/env python3
"""Checks that the core's files include only their own layer and those
below it, and that no header includes itself round a cycle.

usage: layers.py VCL_DIR
"""
import pathlib
import re
import sys

# Lowest first; a file may include files of its own layer or of any
# layer before it.
LAYERS = [
    ("values", ["types", "font", "color", "contrast", "geometry"]),
    ("peers", ["control_peer"]),
    ("tree", ["component", "control", "win_control"]),
    ("controls", ["accelerator", "edit", "label", "static_text", "panel", "group_box", "up_down", "bit_btn",
                  "radio_group", "controls"]),
    ("meaning", ["accessibility"]),
    ("window", ["form", "window_error"]),
    ("program", ["backend", "application"]),
    ("streaming", ["form_text", "form_error", "class_registry", "standard_classes", "form_reader"]),
    ("tools", ["headless_backend", "headless_entry"]),
]
LEVEL = {stem: i for i, (_, stems) in enumerate(LAYERS) for stem in stems}
INCLUDE = re.compile(r'^\s*#\s*include\s+"vcl/([a-z_]+)\.h"', re.M)


def main():
    vcl = pathlib.Path(sys.argv[1])
    faults = []
    graph = {}
    files = sorted(p for p in vcl.iterdir() if p.suffix in (".h", ".cpp"))
    if not files:
        faults.append(f"no sources in {vcl}")
    for path in files:
        stem = path.stem
        if stem not in LEVEL:
            faults.append(f"{path.name}: in no layer (add it to {pathlib.Path(__file__).name})")
            continue
        included = INCLUDE.findall(path.read_text())
        if path.suffix == ".h":
            graph.setdefault(stem, set()).update(included)
        for name in included:
            if name not in LEVEL:
                faults.append(f"{path.name}: includes vcl/{name}.h, which is in no layer")
            elif LEVEL[name] > LEVEL[stem]:
                faults.append(f"{path.name} ({LAYERS[LEVEL[stem]][0]}) includes vcl/{name}.h "
                              f"({LAYERS[LEVEL[name]][0]}), a higher layer")

    # Within a layer the headers may include each other, but never in a
    # circle.
    def visit(node, trail):
        if node in trail:
            cycle = trail[trail.index(node):] + [node]
            faults.append("include cycle: " + " -> ".join(cycle))
            return True
        for nxt in sorted(graph.get(node, ())):
            if visit(nxt, trail + [node]):
                return True
        return False

    for start in sorted(graph):
        if visit(start, []):
            break
    for f in faults:
        print(f"FAIL: {f}")
    if not faults:
        print(f"ok: {len(files)} files of vcl/ include only their own layer and those below it, without cycles")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
