#!/usr/bin/python3
"""The installed page within its download budget: everything a visitor's
browser may fetch for it, each file as gzip sends it, 150 KB (153,600
bytes) at most in total.

What counts is every file of the installed site, whatever its name (a name
that carries a content hash included), but for other pages of their own
(HTML files beside index.html, which a visitor does not load with it) and
licence texts. Deterministic: gzip at its best level over the files as
installed.

usage: page_budget.py SITE [LIMIT_BYTES]
"""
import gzip
import os
import sys

LIMIT = 150 * 1024


def counted(relative):
    name = os.path.basename(relative)
    if name.upper().startswith(("LICENSE", "COPYING")):
        return False
    if name.lower().endswith((".html", ".htm")) and relative != "index.html":
        return False
    return True


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    site = sys.argv[1]
    limit = int(sys.argv[2]) if len(sys.argv) == 3 else LIMIT
    if not os.path.isfile(os.path.join(site, "index.html")):
        print("FAIL: %s has no index.html: the page is not installed" % site)
        return 1
    rows = []
    for folder, _, files in os.walk(site):
        for name in files:
            path = os.path.join(folder, name)
            relative = os.path.relpath(path, site).replace(os.sep, "/")
            if not counted(relative):
                continue
            with open(path, "rb") as f:
                data = f.read()
            rows.append((relative, len(data), len(gzip.compress(data, 9))))
    rows.sort(key=lambda r: -r[2])
    for relative, raw, packed in rows:
        print("%8d %8d  %s" % (raw, packed, relative))
    raw = sum(r[1] for r in rows)
    packed = sum(r[2] for r in rows)
    print("%8d %8d  in all (bytes as installed, gzipped)" % (raw, packed))
    if packed > limit:
        print("FAIL: the page is %d bytes gzipped, %d over the budget of %d" % (packed, packed - limit, limit))
        return 1
    print("ok:   %d bytes within the budget of %d" % (limit - packed, limit))
    return 0


if __name__ == "__main__":
    sys.exit(main())
