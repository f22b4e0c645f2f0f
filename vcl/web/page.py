#!/usr/bin/python3
"""Makes a program's page from its script and module and the site's files:
the hosted page, for any web server (also one with a strict
Content-Security-Policy), and the single-file page, which runs opened from a
file.

The hosted page (OUT/): index.html, which names each of its loader, the
program's script and module and the stylesheet with a hash of its content
(loader.HASH.js, PROGRAM.HASH.js, PROGRAM.HASH.wasm, vcl.HASH.css; the
script names its module, so its hash covers the module's too, and a cached
old script never meets a new module); the web app manifest
manifest.webmanifest; the service worker sw.js, which keeps every file the
page needs; and the site's files (pictures, faces, icons). No inline script
or style and no data: address, so the page runs under
`default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'`.

The single-file page (OUT/PROGRAM.html) holds the same page with
everything inline: the stylesheet with its faces, the pictures, the icon,
the loader, the script and the module (base64); and a policy of its own
(a <meta> Content-Security-Policy) that runs just those scripts and that
style, by their hashes, and fetches nothing.

The page's name (its title and its manifest's name) is --name, or else the
caption of the program's form: the one resource that is a form description.

usage: page.py --program P.js --module P.wasm --site DIR --template page.html
               --loader loader.js --worker sw.js [--resource NAME=PATH ...]
               [--name NAME] --out DIR
"""
import argparse
import base64
import hashlib
import html
import json
import os
import re
import shutil
import sys

# The page's colours as vcl.css draws them: the desktop and the title bar.
BACKGROUND = "#2f5f7f"
THEME = "#0a246a"
# The program icon at the sizes the CMake rules make (site/icons).
ICONS = [("icons/icon-192.png", "192x192", "any"), ("icons/icon-512.png", "512x512", "any"),
         ("icons/icon-maskable-512.png", "512x512", "maskable")]
FAVICON = "icons/icon-32.png"
TYPES = {".png": "image/png", ".woff2": "font/woff2", ".css": "text/css"}


def digest(data):
    return hashlib.sha256(data).hexdigest()[:12]


def hashed_name(name, data):
    stem, ext = os.path.splitext(name)
    return "%s.%s%s" % (stem, digest(data), ext)


def data_url(path):
    with open(path, "rb") as f:
        data = f.read()
    return "data:%s;base64,%s" % (TYPES[os.path.splitext(path)[1]], base64.b64encode(data).decode("ascii"))


def form_caption(text):
    """The Caption of a form description's outermost object, or None."""
    lines = text.splitlines()
    if not lines or not re.match(r"\s*(object|inherited)\s", lines[0], re.I):
        return None
    for line in lines[1:]:
        if re.match(r"\s*(object|inherited|inline)\s", line, re.I):
            return None  # its children begin: it has no caption of its own
        match = re.match(r"\s*caption\s*=\s*(.*?)\s*$", line, re.I)
        if match:
            return dfm_string(match.group(1))
    return None


def dfm_string(value):
    """A form description's string: quoted runs ('' a quote) and #codes."""
    out = []
    for quoted, code in re.findall(r"'((?:[^']|'')*)'|#(\d+)", value):
        if code:
            n = int(code)
            out.append(bytes([n]).decode("cp1252") if n < 256 else chr(n))
        else:
            out.append(quoted.replace("''", "'"))
    return "".join(out)


def page_name(options):
    if options.name:
        return options.name
    captions = []
    for resource in options.resource:
        _, _, path = resource.partition("=")
        try:
            with open(path, encoding="utf-8") as f:
                caption = form_caption(f.read())
        except UnicodeDecodeError:
            continue
        if caption is not None:
            captions.append(caption)
    if len(captions) != 1:
        sys.exit("page.py: %d forms with a caption among the resources: give the page's name (--name)"
                 % len(captions))
    return captions[0]


def source_hash(text):
    """A Content-Security-Policy source for an inline script or style."""
    return "'sha256-%s'" % base64.b64encode(hashlib.sha256(text.encode("utf-8")).digest()).decode("ascii")


def inline_script(code, what):
    """A script's text as it may stand between <script> and </script>."""
    if "<!--" in code:
        sys.exit("page.py: %s holds '<!--', which would end an inline script early" % what)
    return re.sub(r"</(script)", r"<\\/\1", code, flags=re.I)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    for option in ("program", "module", "site", "template", "loader", "worker", "out"):
        parser.add_argument("--" + option, required=True)
    parser.add_argument("--resource", action="append", default=[])
    parser.add_argument("--name")
    options = parser.parse_args()

    def read(path, mode="rb"):
        with open(path, mode) as f:
            return f.read()

    program = os.path.splitext(os.path.basename(options.program))[0]
    name = page_name(options)
    site = options.site
    out = options.out

    # The hashed files: the module first, since the script names it.
    module = read(options.module)
    module_name = hashed_name(program + ".wasm", module)
    script = read(options.program).decode("utf-8")
    plain = '"%s.wasm"' % program
    if script.count(plain) != 1:
        sys.exit("page.py: %s names its module %s %d times, not once" % (options.program, plain, script.count(plain)))
    script = script.replace(plain, '"%s"' % module_name).encode("utf-8")
    script_name = hashed_name(program + ".js", script)
    css = read(os.path.join(site, "vcl.css"))
    css_name = hashed_name("vcl.css", css)
    loader = read(options.loader)
    loader_name = hashed_name("loader.js", loader)
    single_name = program + ".html"

    if os.path.isdir(out):
        shutil.rmtree(out)
    os.makedirs(out)
    # The site's files as they are (vcl.css goes by its hashed name).
    fixed = []
    for folder, _, files in os.walk(site):
        for file in sorted(files):
            source = os.path.join(folder, file)
            relative = os.path.relpath(source, site).replace(os.sep, "/")
            if relative == "vcl.css":
                continue
            target = os.path.join(out, relative)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            shutil.copyfile(source, target)
            if relative != "fonts/LICENSE":
                fixed.append(relative)
    for file, data in ((module_name, module), (script_name, script), (css_name, css), (loader_name, loader)):
        with open(os.path.join(out, file), "wb") as f:
            f.write(data)
    for icon, _, _ in ICONS + [(FAVICON, None, None)]:
        if icon not in fixed:
            sys.exit("page.py: the site has no %s" % icon)

    manifest = {
        "name": name,
        "lang": "de",
        "id": "./",
        "start_url": "./",
        "scope": "./",
        "display": "standalone",
        "background_color": BACKGROUND,
        "theme_color": THEME,
        "icons": [{"src": src, "sizes": sizes, "type": "image/png", "purpose": purpose}
                  for src, sizes, purpose in ICONS],
    }
    with open(os.path.join(out, "manifest.webmanifest"), "w", encoding="utf-8") as f:
        json.dump(manifest, f, ensure_ascii=False, indent=1)
        f.write("\n")
    fixed.append("manifest.webmanifest")

    template = read(options.template, "r")
    title = html.escape(name)
    fonts = sorted(f for f in fixed if f.startswith("fonts/") and f.endswith(".woff2"))

    # The hosted page: every file by address, the loader the only script.
    head = ['<meta name="theme-color" content="%s">' % THEME,
            '<link rel="manifest" href="manifest.webmanifest">',
            '<link rel="icon" href="%s" type="image/png">' % FAVICON]
    # Everything the first frame needs starts downloading with the page,
    # not one file behind another. The loader first and at high priority:
    # a deferred script is otherwise asked for last, after the preloads,
    # and the program starts only once it has run. The module is no
    # preload: the loader asks for it (loader.js), since WebKit would not
    # match a preload to the program's fetch and download it twice.
    head += ['<script src="%s" data-program="%s" data-module="%s" data-single="%s" defer fetchpriority="high">'
             '</script>' % (loader_name, script_name, module_name, single_name),
             '<link rel="preload" href="%s" as="script">' % script_name]
    head += ['<link rel="preload" href="%s" as="font" type="font/woff2" crossorigin>' % f for f in fonts]
    head += ['<link rel="stylesheet" href="%s">' % css_name]
    index = (template.replace("@TITLE@", title).replace("@HEAD@", "\n".join(head)).replace("@SCRIPTS@\n", ""))
    with open(os.path.join(out, "index.html"), "w", encoding="utf-8") as f:
        f.write(index)
    fixed.insert(0, "index.html")

    # The service worker: what it keeps, and a cache named after all of it.
    hashed = [loader_name, script_name, module_name, css_name]
    version = hashlib.sha256()
    for file in hashed + fixed:
        version.update(file.encode("utf-8") + b"\0" + read(os.path.join(out, file)))
    worker = (read(options.worker, "r").replace("@VERSION@", version.hexdigest()[:12])
              .replace("@HASHED@", json.dumps(hashed)).replace("@FIXED@", json.dumps(fixed)))
    with open(os.path.join(out, "sw.js"), "w", encoding="utf-8") as f:
        f.write(worker)

    # The single-file page: the stylesheet with its faces, the pictures, the
    # module and the script inline; the loader there offers no other page.
    def inline_url(match):
        path = os.path.join(site, match.group(1))
        return "url(%s)" % data_url(path) if os.path.isfile(path) else match.group(0)

    style = re.sub(r"url\(([^):]+)\)", inline_url, css.decode("utf-8"))
    if "</style" in style.lower():
        sys.exit("page.py: vcl.css holds '</style'")
    assets = {f: data_url(os.path.join(site, f)) for f in fixed if f.startswith("glyphs/")}
    setup = ("Module.thisProgram = location.href;\n"
             "Module.vclAssets = %s;\n"
             "Module.wasmBinary = Uint8Array.from(atob(\"%s\"), function (c) { return c.charCodeAt(0); });\n"
             % (json.dumps(assets), base64.b64encode(module).decode("ascii")))
    # The parser reads a CR as a line's end: the texts as it reads them, so
    # that their hashes match.
    style = "\n" + style.replace("\r\n", "\n").replace("\r", "\n")
    scripts = ["\n" + inline_script(loader.decode("utf-8"), options.loader), "\n" + setup,
               "\n" + inline_script(script.decode("utf-8"), options.program) + "\n"]
    scripts = [text.replace("\r\n", "\n").replace("\r", "\n") for text in scripts]
    policy = ("default-src 'none'; script-src %s 'wasm-unsafe-eval'; style-src %s; img-src data:; font-src data:; "
              "base-uri 'none'" % (" ".join(source_hash(text) for text in scripts), source_hash(style)))
    single_head = ['<meta http-equiv="Content-Security-Policy" content="%s">' % policy,
                   '<link rel="icon" href="%s" type="image/png">' % data_url(os.path.join(site, FAVICON)),
                   "<style>%s</style>" % style]
    scripts = ["<script>%s</script>" % text for text in scripts]
    single = (template.replace("@TITLE@", title).replace("@HEAD@", "\n".join(single_head))
              .replace("@SCRIPTS@", "\n".join(scripts)))
    with open(os.path.join(out, single_name), "w", encoding="utf-8") as f:
        f.write(single)


if __name__ == "__main__":
    main()
