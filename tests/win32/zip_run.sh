#!/usr/bin/env bash
# The Windows download as a user gets it: the zip made from this build's
# programs, unpacked, its contents checked, and its 64-bit program started
# under Wine on an X server of its own, its window found, closed by the
# window manager's close request, exit code 0.
#
# usage: xsession.py run --wine-from PREFIX -- zip_run.sh CAESAR_X86_64.EXE CAESAR_I686.EXE WINDOW_PROBE_EXE
#   (tests/support/xsession.py: the X server, openbox and a Wine prefix of
#   this test's own)
set -u -o pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
exe64=${1:?usage: zip_run.sh EXE64 EXE32 WINDOW_PROBE_EXE}
exe32=${2:?} probe_exe=${3:?}
# shellcheck source=tests/win32/session_lib.sh
. "$here/session_lib.sh" zip-run

bash "$root/packaging/windows/make_zip.sh" "$tmp/caesar.zip" "$exe64" "$exe32" >/dev/null ||
  { echo "FAIL: the zip could not be made"; exit 1; }
(cd "$tmp" && unzip -q caesar.zip) || { echo "FAIL: the zip does not unpack"; exit 1; }
dir=$tmp/caesar-chiffrierung
# shellcheck disable=SC2012  # the zip's names are plain
listing=$(cd "$dir" && ls | sort | tr '\n' ' ')
if [ "$listing" = "LICENSE.txt LIESMICH-README.txt caesar-i686.exe caesar-x86_64.exe " ]; then
  ok "the zip holds the two programs, the read-me and the licence"; else fail "the zip holds: $listing"; fi
if file -b "$dir/caesar-x86_64.exe" | grep '^PE32+ executable (GUI)' >/dev/null; then ok "caesar-x86_64.exe is a 64-bit GUI program"; else
  fail "caesar-x86_64.exe is $(file -b "$dir/caesar-x86_64.exe")"; fi
if file -b "$dir/caesar-i686.exe" | grep '^PE32 executable (GUI)' >/dev/null; then ok "caesar-i686.exe is a 32-bit GUI program"; else
  fail "caesar-i686.exe is $(file -b "$dir/caesar-i686.exe")"; fi
if grep -q 'MIT' "$dir/LICENSE.txt"; then ok "the licence is there"; else fail "LICENSE.txt is not the MIT licence"; fi
if grep -q 'Installation' "$dir/LIESMICH-README.txt" && grep -q 'installation' "$dir/LIESMICH-README.txt"; then
  ok "the read-me speaks German and English"; else fail "the read-me lacks its German or English part"; fi

# Started from the unpacked folder, as a double click would.
opens_and_closes "$probe_exe" "$dir" ./caesar-x86_64.exe
[ $failed -eq 0 ] && echo "windows zip: all passed"
exit $failed
