#!/usr/bin/python3
"""Reads the program's window through its accessibility tree (AT-SPI), as a
screen reader does, for session.sh.

usage: atspi_read.py [--pid PID] [--timeout SECONDS] dump
       atspi_read.py [--pid PID] [--timeout SECONDS] wait PATH FIELD VALUE [PATH FIELD VALUE ...]
       atspi_read.py [--pid PID] is PATH FIELD VALUE [PATH FIELD VALUE ...]
       atspi_read.py [--pid PID] get PATH FIELD

`wait` looks again and again until every condition holds at the same look,
or fails after the timeout (default 10 s); `is` looks once. Both exit 1 with
what was seen instead. `dump` prints the tree of the application.

PATH is a chain of steps separated by "/", each "ROLE:NAME" or, for a name
without a colon, just "NAME"; each step is matched against the descendants
of the previous one, e.g. "Eingabeseite/text:Plaintext" is the text box
named Plaintext inside the group named Eingabeseite. A path must name
exactly one object.

FIELD is "text" (the Text interface), "value" (the Value interface, as a
whole number), "name", or a state: "enabled", "checked", "focused",
"focusable", "default", "showing"; states read "yes" or "no".

Runs on the accessibility bus of the session bus in DBUS_SESSION_BUS_ADDRESS
(or AT_SPI_BUS_ADDRESS). Written for Debian's python3-pyatspi, hence
/usr/bin/python3 rather than whichever python3 comes first on PATH.
"""

import argparse
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
import pyatspi  # noqa: E402  (after the version pin above)

STATES = {
    "enabled": pyatspi.STATE_ENABLED,
    "checked": pyatspi.STATE_CHECKED,
    "focused": pyatspi.STATE_FOCUSED,
    "focusable": pyatspi.STATE_FOCUSABLE,
    "default": pyatspi.STATE_IS_DEFAULT,
    "showing": pyatspi.STATE_SHOWING,
}
FIELDS = ("text", "value", "name") + tuple(STATES)


class NotFound(Exception):
    pass


def children(acc):
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        if child is not None:
            yield child


def descendants(acc):
    for child in children(acc):
        yield child
        yield from descendants(child)


def find_app(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    apps = list(children(desktop))
    if pid is not None:
        apps = [a for a in apps if a.get_process_id() == pid]
    if len(apps) != 1:
        seen = ", ".join(f"{a.name} (pid {a.get_process_id()})" for a in children(desktop)) or "none"
        raise NotFound(f"no single application{'' if pid is None else f' with pid {pid}'} on the accessibility bus (there: {seen})")
    app = apps[0]
    # Read everything live: nothing here listens to the change events that
    # would keep a cache up to date, so a cached state could be stale.
    app.setCacheMask(pyatspi.cache.NONE)
    return app


def step_matches(acc, step):
    # Role names hold no colon; accessible names may ("Arbeitsstand:").
    role, sep, name = step.partition(":")
    if not sep:
        role, name = None, step
    if role is not None and acc.getRoleName() != role:
        return False
    return acc.name == name


def resolve(app, path):
    found = [app]
    for step in path.split("/"):
        found = [d for f in found for d in descendants(f) if step_matches(d, step)]
        if not found:
            raise NotFound(f"nothing matches '{step}' of '{path}'")
    if len(found) > 1:
        raise NotFound(f"'{path}' names {len(found)} objects, not one")
    return found[0]


def read(acc, field):
    if field == "text":
        try:
            return acc.queryText().getText(0, -1)
        except NotImplementedError:
            return "(no text interface)"
    if field == "value":
        try:
            return str(round(acc.queryValue().currentValue))
        except NotImplementedError:
            return "(no value interface)"
    if field == "name":
        return acc.name
    return "yes" if acc.getState().contains(STATES[field]) else "no"


def look(pid, conditions):
    """One look at every condition: (all hold, what was seen)."""
    try:
        app = find_app(pid)
    except NotFound as e:
        return False, [str(e)]
    seen, ok = [], True
    for path, field, want in conditions:
        try:
            got = read(resolve(app, path), field)
        except NotFound as e:
            got, ok = None, False
            seen.append(str(e))
            continue
        if got != want:
            ok = False
            seen.append(f"{path} {field} is '{got}', expected '{want}'")
    return ok, seen


def dump(acc, depth=0):
    states = sorted(f for f, s in STATES.items() if acc.getState().contains(s))
    extra = []
    for field in ("text", "value"):
        got = read(acc, field)
        if not got.startswith("(no "):
            extra.append(f"{field}={got!r}")
    print("  " * depth + f"{acc.getRoleName()}:{acc.name}", *extra, f"[{','.join(states)}]")
    for child in children(acc):
        dump(child, depth + 1)


def conditions_of(words):
    if not words or len(words) % 3:
        raise SystemExit("atspi_read.py: conditions come in threes: PATH FIELD VALUE")
    conds = [tuple(words[i:i + 3]) for i in range(0, len(words), 3)]
    for _, field, _ in conds:
        if field not in FIELDS:
            raise SystemExit(f"atspi_read.py: unknown field '{field}' (known: {', '.join(FIELDS)})")
    return conds


def main():
    parser = argparse.ArgumentParser(description="Reads a window through AT-SPI.")
    parser.add_argument("--pid", type=int, help="the application's process id")
    parser.add_argument("--timeout", type=float, default=10.0, help="seconds that wait waits")
    parser.add_argument("command", choices=("dump", "wait", "is", "get"))
    parser.add_argument("words", nargs="*")
    args = parser.parse_args()

    if args.command == "dump":
        dump(find_app(args.pid))
        return 0
    if args.command == "get":
        if len(args.words) != 2 or args.words[1] not in FIELDS:
            parser.error("get takes PATH FIELD")
        print(read(resolve(find_app(args.pid), args.words[0]), args.words[1]))
        return 0

    conds = conditions_of(args.words)
    deadline = time.monotonic() + (args.timeout if args.command == "wait" else 0)
    while True:
        ok, seen = look(args.pid, conds)
        if ok:
            return 0
        if time.monotonic() >= deadline:
            after = f" after {args.timeout:g} s" if args.command == "wait" else ""
            print(f"accessibility tree{after}: " + "; ".join(seen), file=sys.stderr)
            return 1
        time.sleep(0.05)


if __name__ == "__main__":
    try:
        sys.exit(main())
    except NotFound as e:
        print(f"atspi_read.py: {e}", file=sys.stderr)
        sys.exit(1)
