#!/usr/bin/env bash
# A Windows program file is a GUI program of the expected kind (PE32 or
# PE32+) and imports DLLs of the system alone.
#
# usage: imports.sh OBJDUMP EXE "PE32 executable (GUI)"|"PE32+ executable (GUI)"
set -u -o pipefail
objdump=${1:?usage: imports.sh OBJDUMP EXE KIND}
exe=${2:?} want=${3:?}
# The DLLs a program may import: the system's own.
allowed='^(kernel32|user32|gdi32|comctl32|msvcrt|advapi32|shell32|ole32|version|ucrtbase|api-ms-win-.*)\.dll$'
[ -f "$exe" ] || { echo "FAIL: no $exe"; exit 1; }
failed=0
kind=$(file -b "$exe")
if [[ $kind == "$want"* ]]; then echo "ok:   $exe is a $want"; else echo "FAIL: $exe is $kind, not a $want"; failed=1; fi
dlls=$("$objdump" -p "$exe" | awk '/DLL Name:/ {print tolower($3)}' | sort -u)
if [ -z "$dlls" ]; then
  echo "FAIL: $objdump lists no imported DLL of $exe"; failed=1
elif foreign=$(grep -Ev "$allowed" <<<"$dlls"); then
  # shellcheck disable=SC2086,SC2116  # echo puts the names on one line
  echo "FAIL: $exe imports $(echo $foreign)"; failed=1
else
  # shellcheck disable=SC2086,SC2116  # echo puts the names on one line
  echo "ok:   $exe imports only $(echo $dlls)"
fi
exit "$failed"
