#!/usr/bin/env bash
# The Debian package holds what the install rules install, under /usr, with
# the control fields the project sets and computed library dependencies;
# its desktop entry and AppStream data pass their validators, and the
# screenshot is a picture of the window.
#
# usage: contents.sh DEB BUILD_DIR PACKAGE VERSION MAINTAINER APPSTREAM_ID
set -u -o pipefail
usage='usage: contents.sh DEB BUILD_DIR PACKAGE VERSION MAINTAINER APPSTREAM_ID'
deb=${1:?$usage} build=${2:?$usage} package=${3:?$usage} version=${4:?$usage}
maintainer=${5:?$usage} appstream_id=${6:?$usage}
[ -f "$deb" ] || { echo "FAIL: $deb is missing (the package_deb test makes it)"; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/caesar-deb.XXXXXX")
trap 'rm -rf "$work"' EXIT

# shellcheck source=tests/support/checks.sh
. "$(dirname "$0")/../support/checks.sh"

field() { dpkg-deb -f "$deb" "$1"; }
for f in "Package:$package" "Version:$version" "Maintainer:$maintainer" "Section:education"; do
  got=$(field "${f%%:*}")
  if [ "$got" = "${f#*:}" ]; then pass "${f%%:*}: $got"
  else fail "${f%%:*} is '$got', expected '${f#*:}'"; fi
done
# shlibdeps must have found the Qt and C++ libraries (libqt6gui6 holds the
# xcb platform plugin too); the fonts are named by hand.
depends=$(field Depends)
names=$(echo "$depends" | tr ',' '\n' | sed 's/^ *//; s/[ (].*//')
for d in libqt6widgets6 libqt6gui6 libqt6core6 libstdc++6 libc6 fonts-liberation2; do
  # grep reads all of its input (no -q) here and below: under pipefail, a
  # writer cut off by an early exit would fail the pipeline.
  if echo "$names" | grep -x -F "$d" >/dev/null; then pass "depends on $d"
  else fail "Depends lacks $d: $depends"; fi
done

# Wayland's platform plugin is recommended, not required: X needs none of it.
recommends=$(field Recommends)
if echo "$recommends" | tr ',' '\n' | sed 's/^ *//; s/[ (].*//' | grep -x -F qt6-wayland >/dev/null; then
  pass "recommends qt6-wayland"
else fail "Recommends lacks qt6-wayland: '$recommends'"; fi
if echo "$names" | grep -x -F qt6-wayland >/dev/null; then fail "Depends names qt6-wayland: $depends"
else pass "qt6-wayland is no dependency"; fi

# The same files as a plain install, moved under /usr.
cmake --install "$build" --prefix "$work/install" >/dev/null 2>&1 || { fail "cmake --install $build"; exit 1; }
expected=$(cd "$work/install" && find . -type f | sed 's|^\.|/usr|' | sort)
dpkg-deb -x "$deb" "$work/root"
got=$(cd "$work/root" && find . -type f | sed 's|^\.||' | sort)
if [ "$got" = "$expected" ]; then pass "holds the $(echo "$got" | wc -l) installed files under /usr"
else fail "files differ from a plain install (< install only, > package only)"
  diff <(echo "$expected") <(echo "$got") | sed -n 's/^[<>]/  &/p'; fi

bin=$work/root/usr/bin/caesar
if [ -f "$bin" ] && ! readelf -S -W "$bin" | grep -E '\.debug_|\.symtab' >/dev/null; then pass "/usr/bin/caesar is stripped"
else fail "/usr/bin/caesar is missing or carries debug info or symbols"; fi

desktop=$work/root/usr/share/applications/caesar.desktop
out=$(desktop-file-validate "$desktop" 2>&1); rc=$?
if [ "$rc" -eq 0 ] && [ -z "$out" ]; then pass "desktop-file-validate passes caesar.desktop"
else fail "desktop-file-validate (exit $rc): $out"; fi

metainfo=$work/root/usr/share/metainfo/$appstream_id.metainfo.xml
out=$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1); rc=$?
if [ "$rc" -eq 0 ]; then pass "appstreamcli validate --no-net --pedantic: $(echo "$out" | tail -n1)"
else fail "appstreamcli validate (exit $rc):"; echo "$out"; fi
id=$(sed -n 's|.*<id>\(.*\)</id>.*|\1|p' "$metainfo")
if [ "$id" = "$appstream_id" ]; then pass "AppStream id $id names the file"; else fail "AppStream id is '$id', file says $appstream_id"; fi
release=$(sed -n 's|.*<release version="\([^"]*\)".*|\1|p' "$metainfo")
if [ "$release" = "$version" ]; then pass "AppStream release $release"; else fail "AppStream release is '$release', package is $version"; fi

# The screenshot URL names the shipped file; the shipped file shows the
# window (its size, and not one flat colour).
url=$(sed -n 's|.*<image>\(.*\)</image>.*|\1|p' "$metainfo")
shot=$work/root/usr/share/$package/screenshots/${url##*/}
if [ -f "$shot" ]; then
  info=$(identify -format '%m %w %h %k' "$shot")
  read -r kind w h colours <<<"$info"
  if [ "$kind" = PNG ] && [ "$w" -ge 300 ] && [ "$h" -ge 300 ] && [ "$colours" -gt 8 ]; then
    pass "screenshot ${url##*/}: PNG ${w}x${h}, $colours colours"
  else fail "screenshot ${url##*/} is not a picture of the window: $info"; fi
else fail "the screenshot URL $url names no file in /usr/share/$package/screenshots"; fi

verdict "package contents"
