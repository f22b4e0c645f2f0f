#!/usr/bin/env bash
# Takes the AppStream screenshot from the real program: its window as it is
# after the start, on a private X server under openbox, then closes it.
#
# usage: tests/support/xsession.py run -- screenshot.sh PATH_TO_CAESAR OUTPUT.png
set -u -o pipefail
app=${1:?usage: screenshot.sh PATH_TO_CAESAR OUTPUT.png}
out=${2:?usage: screenshot.sh PATH_TO_CAESAR OUTPUT.png}
# shellcheck source=packaging/linux/x_session.sh
. "$(dirname "$0")/x_session.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/caesar-shot.XXXXXX")
trap 'xs_cleanup; rm -rf "$work"' EXIT
trap 'exit 1' INT TERM HUP

# The window is painted once it shows more than a blank fill and two shots
# in a row are the same.
painted() {
  import -window "$win" "$work/b.png" 2>/dev/null || return 1
  local colours; colours=$(identify -format '%k' "$work/b.png")
  if [ "$colours" -gt 8 ] && [ -e "$work/a.png" ] &&
     compare -metric AE "$work/a.png" "$work/b.png" null: 2>/dev/null; then
    return 0
  fi
  mv "$work/b.png" "$work/a.png"
  return 1
}

xs_init "$work" || exit 1
# A sanitizer build's leak report at exit is the tests' business, not this.
ASAN_OPTIONS=detect_leaks=0 xs_start_app "$app"
win=$(xs_find_window 'CÄSAR-Chiffrierung') || exit 1
if ! xs_until "$xs_timeout" painted; then
  echo "error: the window of $app did not settle into a painted picture within ${xs_timeout} s" >&2
  exit 1
fi
xs_close_and_wait "$win" || exit 1
if [ "$xs_status" -ne 0 ]; then
  echo "error: $app exited with $xs_status after the close request:" >&2
  cat "$work/app.err" >&2
  exit 1
fi
convert "$work/b.png" -strip "$out"
