#!/usr/bin/env bash
# Runs COMMAND with the Wine prefix set to DPI dots per inch, as a user's
# display setting sets it: LogPixels in HKCU\Control Panel\Desktop, which
# Wine 8 reads for the system's DPI (before the machine-wide key under
# HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts,
# which it falls back to). Programs started afterwards see it.
#
# usage: xsession.py run --wine-from PREFIX -- at_dpi.sh DPI COMMAND [ARG ...]
set -euo pipefail
dpi=${1:?usage: at_dpi.sh DPI COMMAND [ARG ...]}
shift
readonly WINE=${CAESAR_WINE64:-/usr/lib/wine/wine64}
[ -n "${WINEPREFIX:-}" ] || { echo "FAIL: no WINEPREFIX (run it under tests/support/xsession.py run --wine-from)"; exit 1; }
"$WINE" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1 ||
  { echo "FAIL: could not set LogPixels to $dpi"; exit 1; }
exec "$@"
