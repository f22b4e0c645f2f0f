"""Debian's nginx serving a folder with the page's site configuration
(packaging/web/nginx.conf), for the tests (web_server.py).

The site configuration is included as shipped but for its root, which
becomes the folder, and each listen address, which becomes the loopback's
(127.0.0.1, [::1]) at the port picked. Around it, the test's main
configuration gives it what Debian's /etc/nginx/nginx.conf gives its sites:
the types of /etc/nginx/mime.types.
"""
import grp
import os
import pwd
import re

import web_server

NGINX = "/usr/sbin/nginx"
SITE_CONFIG = os.path.join(web_server.PACKAGING, "nginx.conf")

MAIN = """\
daemon off;
master_process on;
worker_processes 1;
{user}
pid {folder}/nginx.pid;
error_log {folder}/error.log notice;
events {{
    worker_connections 64;
}}
http {{
    sendfile on;
    include /etc/nginx/mime.types;
    default_type application/octet-stream;
    access_log {folder}/access.log;
    client_body_temp_path {folder}/client_body;
    proxy_temp_path {folder}/proxy;
    fastcgi_temp_path {folder}/fastcgi;
    uwsgi_temp_path {folder}/uwsgi;
    scgi_temp_path {folder}/scgi;
    include {folder}/site.conf;
}}
"""
LISTEN = re.compile(r"^(\s*listen\s+)(\S+?)(\s[^;]*)?;", re.M)
ROOT = re.compile(r"^(\s*root\s+)[^;]+;", re.M)


def site_config(text, root, port, ipv6):
    """The shipped site configuration with its root and listen addresses
    replaced; fails if it has no root or no listen of its own."""
    if len(ROOT.findall(text)) != 1:
        raise AssertionError("%s has %d root directives, not one" % (SITE_CONFIG, len(ROOT.findall(text))))
    if not LISTEN.search(text):
        raise AssertionError("%s has no listen directive" % SITE_CONFIG)

    def local(match):
        if match.group(2).startswith("["):
            if not ipv6:
                return "# (no IPv6 loopback here) " + match.group(0).strip()
            address = "[::1]:%d" % port
        else:
            address = "127.0.0.1:%d" % port
        return match.group(1) + address + (match.group(3) or "") + ";"

    return ROOT.sub(lambda m: m.group(1) + root + ";", LISTEN.sub(local, text))


def serving(root):
    """nginx serving the folder `root`, ended with the block."""
    def configure(folder, port, ipv6):
        user = ""
        if os.geteuid() == 0:  # workers that may read the test's folders
            user = "user %s %s;" % (pwd.getpwuid(os.getuid()).pw_name, grp.getgrgid(os.getgid()).gr_name)
        with open(os.path.join(folder, "nginx.conf"), "w", encoding="utf-8") as f:
            f.write(MAIN.format(folder=folder, user=user))
        with open(SITE_CONFIG, encoding="utf-8") as f:
            shipped = f.read()
        with open(os.path.join(folder, "site.conf"), "w", encoding="utf-8") as f:
            f.write(site_config(shipped, os.path.abspath(root), port, ipv6))

    def command(folder):
        return [NGINX, "-p", folder + "/", "-e", os.path.join(folder, "error.log"),
                "-c", os.path.join(folder, "nginx.conf")]

    return web_server.serving("nginx", command, configure)
