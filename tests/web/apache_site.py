"""Debian's Apache serving a folder with the page's site configuration
(packaging/web/apache.conf), for the tests (web_server.py).

The site configuration is included as shipped but for its root (the value
of its Define CAESAR_ROOT), which becomes the folder, and its virtual
host's port, which becomes the one picked. Around it, the test's main
configuration loads the modules Debian enables for a site like it (and
headers, which its instructions enable) and listens on the loopback.
"""
import os
import re

import web_server

APACHE = "/usr/sbin/apache2"
MODULES = "/usr/lib/apache2/modules"
SITE_CONFIG = os.path.join(web_server.PACKAGING, "apache.conf")

MAIN = """\
ServerRoot /etc/apache2
ServerName 127.0.0.1
{listen}
{user}
PidFile {folder}/apache2.pid
DefaultRuntimeDir {folder}
Mutex file:{folder} default
ErrorLog {folder}/error.log
LogLevel warn
LogFormat "%h %t \\"%r\\" %>s %b" common
CustomLog {folder}/access.log common
{modules}
TypesConfig /etc/mime.types
<Directory />
    AllowOverride None
    Require all denied
</Directory>
Include {folder}/site.conf
"""
LOADED = ["mpm_event", "authz_core", "mime", "dir", "filter", "deflate", "headers"]
ROOT = re.compile(r"^(\s*Define\s+CAESAR_ROOT\s+)\S.*$", re.M)
HOST = re.compile(r"^(\s*<VirtualHost\s+\*:)\d+>", re.M)


def site_config(text, root, port):
    for pattern, what in ((ROOT, "Define CAESAR_ROOT"), (HOST, "<VirtualHost *:PORT>")):
        if len(pattern.findall(text)) != 1:
            raise AssertionError("%s has %d %s, not one" % (SITE_CONFIG, len(pattern.findall(text)), what))
    text = ROOT.sub(lambda m: m.group(1) + root, text)
    return HOST.sub(lambda m: m.group(1) + "%d>" % port, text)


def serving(root):
    """Apache serving the folder `root`, ended with the block."""
    def configure(folder, port, ipv6):
        listen = "Listen 127.0.0.1:%d" % port + ("\nListen [::1]:%d" % port if ipv6 else "")
        # Apache does not serve as root: its workers then run as Debian's www-data.
        user = "User www-data\nGroup www-data" if os.geteuid() == 0 else ""
        modules = "\n".join("LoadModule %s_module %s/mod_%s.so" % (m, MODULES, m) for m in LOADED)
        with open(os.path.join(folder, "apache2.conf"), "w", encoding="utf-8") as f:
            f.write(MAIN.format(folder=folder, listen=listen, user=user, modules=modules))
        with open(SITE_CONFIG, encoding="utf-8") as f:
            shipped = f.read()
        with open(os.path.join(folder, "site.conf"), "w", encoding="utf-8") as f:
            f.write(site_config(shipped, os.path.abspath(root), port))

    def command(folder):
        return [APACHE, "-f", os.path.join(folder, "apache2.conf"), "-D", "FOREGROUND",
                "-E", os.path.join(folder, "output.log")]

    return web_server.serving("apache", command, configure)
