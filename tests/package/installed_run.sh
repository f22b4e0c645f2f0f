#!/usr/bin/env bash
# Installs the Debian package onto this machine with dpkg, starts the
# installed program on its own X server under openbox, finds its window by
# title, closes it through the window manager (exit code 0, no output), and
# purges the package again, leaving nothing of it behind.
#
# It touches no install it did not make: when the package, or a file of it,
# is on the machine already (dpkg would overwrite the file), it fails and
# says so. Not root, it skips (exit 77).
#
# usage: tests/support/xsession.py run -- installed_run.sh DEB PACKAGE SOURCE_DIR
set -u -o pipefail
usage='usage: installed_run.sh DEB PACKAGE SOURCE_DIR'
deb=${1:?$usage} package=${2:?$usage} source=${3:?$usage}
[ -f "$deb" ] || { echo "FAIL: $deb is missing (the package_deb test makes it)"; exit 1; }
# shellcheck source=packaging/linux/x_session.sh
. "$source/packaging/linux/x_session.sh"

skip() { echo "SKIP: $*"; exit 77; }
[ "$(id -u)" -eq 0 ] || skip "dpkg -i needs root; run as root to test the installed package"
refuse() { echo "FAIL: $*; this test installs and purges the package itself and leaves other installs alone"; exit 1; }
status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null)
case $status in
  '' | not-installed) ;;
  *) refuse "$package is on this machine already ($status); remove it (dpkg --purge $package) to run this test" ;;
esac
files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\./, "", $6); print $6 }')
for f in $files; do
  [ -e "$f" ] && refuse "$f is on this machine already, not from $package; installing would overwrite it"
done

work=$(mktemp -d "${TMPDIR:-/tmp}/caesar-installed.XXXXXX")
installed=''
failed=0
fail() { failed=$((failed + 1)); echo "FAIL: $*"; }
pass() { echo "ok:   $*"; }

# dpkg has no lock timeout: try again while another package manager holds it.
dpkg_locked() {
  "$@" >"$work/dpkg.log" 2>&1 && return 0
  grep -q 'lock' "$work/dpkg.log" && return 1
  return 2
}
run_dpkg() {
  local rc
  for _ in $(seq 300); do
    dpkg_locked "$@"; rc=$?
    [ "$rc" -ne 1 ] && break
    sleep 1
  done
  [ "$rc" -eq 0 ] || { cat "$work/dpkg.log"; return 1; }
}
purge() {
  [ -n "$installed" ] || return 0
  installed=''
  run_dpkg dpkg --purge "$package"
}
trap 'xs_cleanup; purge; rm -rf "$work"' EXIT
trap 'exit 1' INT TERM HUP

if run_dpkg dpkg -i "$deb"; then
  installed=1
  pass "dpkg -i $(basename "$deb")"
else
  installed=1  # whatever dpkg left half done is purged too
  fail "dpkg -i $deb"; exit 1
fi
if [ "$(command -v caesar)" = /usr/bin/caesar ]; then pass "caesar is /usr/bin/caesar"; else
  fail "caesar on PATH is '$(command -v caesar)', not /usr/bin/caesar"; fi

xs_init "$work" || { fail "no X session"; exit 1; }
# From a neutral folder with a plain PATH, as a menu would start it.
cd /
PATH=/usr/bin:/bin xs_start_app caesar
if win=$(xs_find_window 'CÄSAR-Chiffrierung'); then
  pass "window 'CÄSAR-Chiffrierung' is shown ($win)"
  if xs_close_and_wait "$win"; then
    if [ "$xs_status" -eq 0 ]; then pass "closed by the window manager's close request, exit code 0"; else
      fail "exit code $xs_status after the close request"; fi
    printed=$(cat "$work/app.out" "$work/app.err")
    if [ -n "$printed" ]; then
      fail "the program printed:"; echo "$printed"
    else pass "the program printed nothing"; fi
  else fail "the window did not close"; fi
else fail "the installed program showed no window"; fi
xs_cleanup

if purge; then pass "dpkg --purge $package"; else fail "dpkg --purge $package"; fi
status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null)
case $status in
  '' | not-installed) pass "$package is no longer known to dpkg" ;;
  *) fail "$package is still $status after the purge" ;;
esac
left=$(for f in $files /usr/share/doc/$package /usr/share/$package; do [ -e "$f" ] && echo "$f"; done)
# shellcheck disable=SC2086,SC2116  # echo puts the paths on one line
if [ -z "$left" ]; then pass "none of its files is left"; else fail "left behind: $(echo $left)"; fi

[ "$failed" -eq 0 ]
