#!/usr/bin/python3
"""Reads the program's window through its accessibility tree (AT-SPI), as a
screen reader does, for the tests that drive the real program.

usage: atspi_read.py [--pid PID] [--timeout SECONDS] dump
       atspi_read.py [--pid PID] [--timeout SECONDS] wait PATH FIELD VALUE [PATH FIELD VALUE ...]
       atspi_read.py [--pid PID] is PATH FIELD VALUE [PATH FIELD VALUE ...]
       atspi_read.py [--pid PID] get PATH FIELD
       atspi_read.py [--pid PID] do PATH ACTION
       atspi_read.py [--pid PID] set PATH NUMBER
       atspi_read.py [--pid PID] relations PATH
       atspi_read.py [--pid PID] [--timeout SECONDS] event EVENT PATH then do|set PATH ARG
       atspi_read.py serve

`wait` looks again and again until every condition holds at the same look,
or fails after the timeout (default 10 s); `is` looks once. Both exit 1 with
what was seen instead. `dump` prints the tree of the application.

`do` runs the named action of the Action interface ("Increase", "Toggle",
"Press") and fails if the object has no such action or it reports failure;
`set` sets the Value interface's current value. Both act as assistive
technology does, and return at once: wait for their effect with `wait`.
`relations` prints the object's relations, "TYPE ROLE:NAME" a line.
`event` listens for EVENT (e.g. object:property-change:accessible-value)
from the object at PATH, then runs the `do` or `set` after "then", and
waits (timeout) for that event; it prints the source's text, or its value
for a value event, as it reads when the event comes.

`serve` answers many requests in one process, for a test that reads the
tree again and again (atspi_client.py): each line on standard input is a
JSON list of the words of one of the commands above, options included; each
answer is one JSON line {"code": EXIT_CODE, "out": OUTPUT}.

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
import contextlib
import io
import json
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
FIELDS = ("text", "value", "name", "description") + tuple(STATES)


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


def pump():
    """Hands libatspi the bus's pending messages: a long-lived reader
    (serve) learns of applications that came or went only through them."""
    from gi.repository import GLib

    context = GLib.MainContext.default()
    while context.iteration(False):
        pass


def find_app(pid):
    pump()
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
    if field == "description":
        return acc.description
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


def act(app, path, command, arg):
    """Runs one `do` or `set` on the object at PATH."""
    acc = resolve(app, path)
    if command == "do":
        try:
            action = acc.queryAction()
        except NotImplementedError:
            raise NotFound(f"'{path}' has no actions")
        names = [action.getName(i) for i in range(action.nActions)]
        if arg not in names:
            raise NotFound(f"'{path}' has no action '{arg}' (it has: {', '.join(names) or 'none'})")
        if not action.doAction(names.index(arg)):
            raise NotFound(f"'{path}' reported failure for '{arg}'")
    elif command == "set":
        try:
            acc.queryValue().currentValue = float(arg)
        except NotImplementedError:
            raise NotFound(f"'{path}' has no value interface")
    else:
        raise SystemExit(f"atspi_read.py: 'then' takes do or set, not '{command}'")


def relations(acc):
    for rel in acc.getRelationSet():
        for i in range(rel.getNTargets()):
            target = rel.getTarget(i)
            yield f"{rel.getRelationType().value_nick} {target.getRoleName()}:{target.name}"


def await_event(app, kind, path, command, target, arg, timeout):
    """Listens for `kind` from the object at `path` while `command` runs.
    The path "notification" stands for any notification that appears: its
    name is what it announces."""
    from gi.repository import GLib

    any_notification = path == "notification"
    source = None if any_notification else resolve(app, path)
    seen, got = [], []

    def on_event(event):
        seen.append(f"{event.type} from {event.source.getRoleName()}:{event.source.name}")
        if event.type != kind:
            return
        if any_notification:
            if event.source.getRoleName() == "notification" and event.detail1:
                got.append(event.source.name)
        elif event.source == source:
            got.append(read(source, "value" if "value" in kind else "text"))

    pyatspi.Registry.registerEventListener(on_event, kind)
    try:
        act(app, target, command, arg)
        context = GLib.MainContext.default()
        deadline = time.monotonic() + timeout
        while not got and time.monotonic() < deadline:
            if not context.iteration(False):
                time.sleep(0.01)
    finally:
        pyatspi.Registry.deregisterEventListener(on_event, kind)
    if not got:
        raise NotFound(f"no {kind} from '{path}' within {timeout:g} s (seen: {'; '.join(seen) or 'nothing'})")
    return got[0]


def conditions_of(words):
    if not words or len(words) % 3:
        raise SystemExit("atspi_read.py: conditions come in threes: PATH FIELD VALUE")
    conds = [tuple(words[i:i + 3]) for i in range(0, len(words), 3)]
    for _, field, _ in conds:
        if field not in FIELDS:
            raise SystemExit(f"atspi_read.py: unknown field '{field}' (known: {', '.join(FIELDS)})")
    return conds


def serve():
    for line in sys.stdin:
        out = io.StringIO()
        try:
            words = json.loads(line)
            with contextlib.redirect_stdout(out), contextlib.redirect_stderr(out):
                code = run(words)
        except NotFound as e:
            code = 1
            out.write(f"atspi_read.py: {e}\n")
        except SystemExit as e:
            code = e.code if isinstance(e.code, int) else 2
            if isinstance(e.code, str):
                out.write(e.code + "\n")
        except Exception as e:  # a broken request, or the bus gone: answered, not fatal
            code = 3
            out.write(f"atspi_read.py: {type(e).__name__}: {e}\n")
        print(json.dumps({"code": code, "out": out.getvalue()}), flush=True)
    return 0


def main(argv=None):
    args = sys.argv[1:] if argv is None else argv
    if args == ["serve"]:
        return serve()
    return run(args)


def run(argv):
    parser = argparse.ArgumentParser(prog="atspi_read.py", description="Reads a window through AT-SPI.")
    parser.add_argument("--pid", type=int, help="the application's process id")
    parser.add_argument("--timeout", type=float, default=10.0, help="seconds that wait waits")
    parser.add_argument("command", choices=("dump", "wait", "is", "get", "do", "set", "relations", "event"))
    parser.add_argument("words", nargs="*")
    args = parser.parse_args(argv)

    if args.command == "dump":
        dump(find_app(args.pid))
        return 0
    if args.command == "get":
        if len(args.words) != 2 or args.words[1] not in FIELDS:
            parser.error("get takes PATH FIELD")
        print(read(resolve(find_app(args.pid), args.words[0]), args.words[1]))
        return 0

    if args.command in ("do", "set"):
        if len(args.words) != 2:
            parser.error(f"{args.command} takes PATH {'ACTION' if args.command == 'do' else 'NUMBER'}")
        act(find_app(args.pid), args.words[0], args.command, args.words[1])
        return 0
    if args.command == "relations":
        if len(args.words) != 1:
            parser.error("relations takes PATH")
        for line in relations(resolve(find_app(args.pid), args.words[0])):
            print(line)
        return 0
    if args.command == "event":
        if len(args.words) != 6 or args.words[2] != "then":
            parser.error("event takes EVENT PATH then do|set PATH ARG")
        kind, path, _, command, target, arg = args.words
        print(await_event(find_app(args.pid), kind, path, command, target, arg, args.timeout))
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
