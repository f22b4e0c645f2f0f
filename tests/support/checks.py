"""The verdict of a test that makes many checks: each printed as it is made
("ok:   ..." or "FAIL: ..."), counted, and a summary line at the end.

    checks = Checks("x11 session", on_fail=keep_screenshot)
    checks.check("the title is right", title == TITLE, "got %r" % title)
    ...
    sys.exit(checks.verdict())

A test that made no check at all has not shown anything and fails too.
"""

import sys


class Checks:
    def __init__(self, name, on_fail=None):
        self.name = name
        self.on_fail = on_fail
        self.tag = ""
        self.passed = self.failed = 0

    def _line(self, word, message):
        tag = "[%s] " % self.tag if self.tag else ""
        print("%s %s%s" % (word, tag, message), flush=True)

    def ok(self, message):
        self.passed += 1
        self._line("ok:  ", message)

    def fail(self, message):
        self.failed += 1
        self._line("FAIL:", message)
        if self.on_fail:
            self.on_fail(self)

    def check(self, message, condition, detail=None):
        """Passes if `condition` holds; `detail` (what was seen) is added to
        the message either way."""
        text = "%s (%s)" % (message, detail) if detail else message
        if condition:
            self.ok(text)
        else:
            self.fail(text)
        return bool(condition)

    def verdict(self):
        """The exit code: 0 when every check passed and there was one."""
        print("%s: %d passed, %d failed" % (self.name, self.passed, self.failed), flush=True)
        return 0 if self.failed == 0 and self.passed > 0 else 1


def show(title, text, out=sys.stdout):
    """A program's output, fenced, when there is any."""
    if text:
        print("----- %s -----\n%s%s----- end -----" % (title, text, "" if text.endswith("\n") else "\n"),
              file=out, flush=True)
