#!/usr/bin/env bash
# The Windows part of the tests: installs what is missing, cross-builds both
# programs and the test programs, checks that each program is a GUI program
# importing system DLLs only, and runs the tests of the 64-bit build under
# Wine (the 32-bit one cannot run on this kernel).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/windows.sh --with-tests

status=0
# The DLLs a program may import: the system's own.
allowed='^(kernel32|user32|gdi32|comctl32|msvcrt|advapi32|shell32|ole32|version|ucrtbase|api-ms-win-.*)\.dll$'
for arch in i686 x86_64; do
  exe=build-win-$arch/app/caesar.exe
  kind=$(file -b "$exe")
  want=$([ $arch = i686 ] && echo "PE32 executable (GUI)" || echo "PE32+ executable (GUI)")
  if [[ $kind == "$want"* ]]; then echo "ok:   $exe is a $want"; else echo "FAIL: $exe is $kind"; status=1; fi
  dlls=$(x86_64-w64-mingw32-objdump -p "$exe" | awk '/DLL Name:/{print tolower($3)}' | sort -u)
  foreign=$(grep -Ev "$allowed" <<<"$dlls" || true)
  if [ -z "$foreign" ]; then echo "ok:   $exe imports only $(echo $dlls)"; else echo "FAIL: $exe imports $foreign"; status=1; fi
done

ctest --test-dir build-win-x86_64 --output-on-failure || status=1
exit $status
