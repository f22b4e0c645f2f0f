#!/usr/bin/env python3
"""Checks that the core's files include only their own layer and those
below it, and that no header includes itself round a cycle. The layers are
the table under "The core's layers" in docs/design.md, so that the design
and this check cannot disagree. One row may stand for the controls with
`*`: each file named in no row whose header derives from a control, by
including vcl/control.h or vcl/win_control.h, is in that row's layer.

usage: layers.py VCL_DIR DESIGN_MD
"""
import pathlib
import re
import sys

HEADING = "## The core's layers"
NAME = re.compile(r"`([a-z_]+)(?:\.h|\.cpp)?`")
CONTROLS = "`*`"
CONTROL_BASES = {"control", "win_control"}


def read_layers(design):
    """The table's rows as (layer, [stems], for_controls), lowest first; a
    file may include files of its own layer or of any layer before it."""
    lines = design.read_text().splitlines()
    if HEADING not in lines:
        raise ValueError(f'{design}: no heading "{HEADING}"')
    rows = []
    for line in lines[lines.index(HEADING) + 1:]:
        if not line.startswith("|"):
            if rows:
                break
            continue
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if len(cells) < 2 or set(cells[0]) <= set("-: ") or cells[0] == "layer":
            continue
        rows.append((cells[0], NAME.findall(cells[1]), CONTROLS in cells[1]))
    if not rows:
        raise ValueError(f'{design}: no table of layers under "{HEADING}"')
    return rows


INCLUDE = re.compile(r'^\s*#\s*include\s+"vcl/([a-z_]+)\.h"', re.M)


def main():
    vcl = pathlib.Path(sys.argv[1])
    design = pathlib.Path(sys.argv[2])
    try:
        layers = read_layers(design)
    except (OSError, ValueError) as e:
        print(f"FAIL: {e}")
        return 1
    faults = []
    level = {}
    controls_level = None
    for i, (layer, stems, for_controls) in enumerate(layers):
        if for_controls:
            if controls_level is not None:
                faults.append(f"{design.name}: layers {layers[controls_level][0]} and {layer} both hold the controls")
            controls_level = i
        elif not stems:
            faults.append(f"{design.name}: layer {layer} names no file")
        for stem in stems:
            if stem in level:
                faults.append(f"{design.name}: {stem} is in layer {layers[level[stem]][0]} and in layer {layer}")
            level.setdefault(stem, i)
    graph = {}
    files = sorted(p for p in vcl.iterdir() if p.suffix in (".h", ".cpp"))
    if not files:
        faults.append(f"no sources in {vcl}")
    named = set(level)
    if controls_level is not None:
        for path in files:
            if path.suffix == ".h" and path.stem not in named and CONTROL_BASES & set(INCLUDE.findall(path.read_text())):
                level[path.stem] = controls_level
    for path in files:
        stem = path.stem
        if stem not in level:
            faults.append(f"{path.name}: in no layer (add it to the table in {design.name})")
            continue
        included = INCLUDE.findall(path.read_text())
        if path.suffix == ".h":
            graph.setdefault(stem, set()).update(included)
        for name in included:
            if name not in level:
                faults.append(f"{path.name}: includes vcl/{name}.h, which is in no layer")
            elif level[name] > level[stem]:
                faults.append(f"{path.name} ({layers[level[stem]][0]}) includes vcl/{name}.h "
                              f"({layers[level[name]][0]}), a higher layer")

    present = {p.stem for p in files}
    for stem in sorted(named - present):
        faults.append(f"{design.name}: names {stem}, which is not in {vcl}")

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
