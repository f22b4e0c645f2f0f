#!/usr/bin/env bash
# The program beside planted DLLs: stand-ins for system DLLs copied into
# the program's folder, with Wine told to prefer a DLL it finds over its
# own (native first), so that it searches the program's folder first as
# Windows does for DLLs that are not the system's known ones. First a
# program that loads each by bare name from that folder does load the
# stand-in (it leaves its trace file), so that the plant works; then the
# program, driven to load each (comctl32, which it imports, at its start;
# oleacc on a screen reader's query; uiautomationcore on OK's
# announcement), has the system's copy loaded, leaves no trace, and still
# names its controls.
#
# usage: xsession.py run --wine-from PREFIX -- planted_dlls.sh CAESAR_EXE WINDOW_PROBE_EXE BARE_NAME_LOAD_EXE PLANTED_DLL...
#   (tests/support/xsession.py: the X server, openbox and a Wine prefix of
#   this test's own)
set -u -o pipefail
exe=${1:?usage: planted_dlls.sh CAESAR_EXE WINDOW_PROBE_EXE BARE_NAME_LOAD_EXE PLANTED_DLL...}
probe_exe=${2:?} loader=${3:?}
shift 3
[ $# -gt 0 ] || { echo "FAIL: no planted DLL given"; exit 1; }
# shellcheck source=tests/win32/session_lib.sh
. "$(dirname "$0")/session_lib.sh" planted-dlls

# Each DLL that may be planted, what makes the program load it, and where
# the system's copy is (comctl32 of version 6, which the manifest asks for,
# in the side-by-side store).
declare -A trigger=(
  [comctl32.dll]="the start"
  [oleacc.dll]="a screen reader's query"
  [uiautomationcore.dll]="OK's announcement"
)
declare -A system_copy=(
  [comctl32.dll]='^c:\\windows\\winsxs\\[^\\]*common-controls[^\\]*\\comctl32\.dll$'
  [oleacc.dll]='^c:\\windows\\system32\\oleacc\.dll$'
  [uiautomationcore.dll]='^c:\\windows\\system32\\uiautomationcore\.dll$'
)
dir=$tmp/program trace=$tmp/trace
mkdir -p "$dir" "$trace"
cp "$exe" "$dir/caesar.exe"
cp "$loader" "$dir/bare_name_load.exe"
dlls=()
for dll in "$@"; do
  name=$(basename "$dll")
  [ -n "${trigger[$name]:-}" ] || { echo "FAIL: no way of making the program load $name"; exit 1; }
  cp "$dll" "$dir/"
  dlls+=("$name")
done
# Wine's names for the overrides: the DLLs without ".dll", native first.
native=$(printf '%s\n' "${dlls[@]%.dll}" | paste -sd,)
# shellcheck disable=SC1003  # tr reads '\\' as one backslash
planted_env=(env "WINEDLLOVERRIDES=${WINEDLLOVERRIDES:+$WINEDLLOVERRIDES;}$native=n,b"
  "CAESAR_PLANT_TRACE=Z:$(tr / '\\' <<<"$trace")")

echo "== the plant works"
for name in "${dlls[@]}"; do
  # Into a file: the first program in a prefix starts Wine's services,
  # which would hold a pipe open.
  (cd "$dir" && "${planted_env[@]}" "$WINE" ./bare_name_load.exe "$name" >"$tmp/load.out" 2>&1)
  got=$(tr -d '\r' <"$tmp/load.out")
  if wait_for 10 test -s "$trace/$name.loaded" && grep -qi 'bare_name_load.exe$' "$trace/$name.loaded"; then
    ok "a load of $name by bare name takes the planted one ($got)"
  else
    fail "a load of $name by bare name did not take the planted one ($got): nothing below could fail"
  fi
done
[ $failed -eq 0 ] || exit 1
rm -f "$trace"/*

echo "== the program beside them"
probe() { "$WINE" "$probe_exe" "$@" "$TITLE" 2>/dev/null | tr -d '\r'; }
# shellcheck disable=SC2317  # called through wait_for
shows() { probe | grep -xF "$1" >/dev/null; }
reads() { probe --accessible | grep -xF "$1" >/dev/null; }
# systems_copy NAME: the program's process has the system's copy of NAME
# loaded.
systems_copy() { probe --modules | grep -iE "${system_copy[$1]}" >/dev/null; }
# loaded NAME: the program's process has NAME loaded, from wherever.
loaded() { probe --modules | grep -iF "$1"; }
no_trace() {
  local name left=0
  for name in "${dlls[@]}"; do
    if [ -e "$trace/$name.loaded" ]; then
      fail "$1: the planted $name was loaded by $(cat "$trace/$name.loaded")"
      left=1
    fi
  done
  [ $left -eq 1 ] || ok "$1: no planted DLL was loaded"
}

( cd "$dir" && "${planted_env[@]}" "$WINE" ./caesar.exe >"$tmp/out" 2>&1; echo $? >"$tmp/exit" ) &
if ! wait_for 60 shows "Button 224 32 1 OK"; then
  fail "the program beside the planted DLLs showed no window with OK (output: $(head -c 300 "$tmp/out"))"
  exit 1
fi
if systems_copy comctl32.dll; then ok "comctl32.dll, which the program imports, is the system's"; else
  fail "comctl32.dll: $(loaded comctl32.dll)"
fi
no_trace "after ${trigger[comctl32.dll]}"

# What a screen reader reads (through oleacc, from another process) is
# what the program's own objects say: it loaded the system's oleacc.
if wait_for 10 reads "Edit 80 16 42 Plaintext = A" && reads "msctls_updown32 104 16 52 Plaintext = A"; then
  ok "through oleacc: the box and its arrow pair named Plaintext, with the letter A"
else
  fail "through oleacc: $(probe --accessible | grep -E '^(Edit|msctls)')"
fi
if wait_for 10 systems_copy oleacc.dll; then ok "oleacc.dll loaded from the system folder"; else
  fail "no oleacc.dll from the system folder: $(loaded oleacc.dll)"
fi
no_trace "after ${trigger[oleacc.dll]}"

# Enter presses OK, which greys itself and announces the result.
xdotool windowactivate --sync "$(window_id)" key Return 2>/dev/null || xdotool key Return
if wait_for 10 shows "Button 224 32 0 OK"; then ok "Enter pressed OK"; else fail "Enter: $(probe | grep 'OK$')"; fi
if wait_for 10 systems_copy uiautomationcore.dll; then ok "uiautomationcore.dll loaded from the system folder"; else
  fail "no uiautomationcore.dll from the system folder: $(loaded uiautomationcore.dll)"
fi
no_trace "after ${trigger[uiautomationcore.dll]}"

wmctrl -c "$TITLE"
if wait_for 30 test -s "$tmp/exit"; then
  code=$(cat "$tmp/exit")
  if [ "$code" = 0 ]; then ok "closed, exit code 0"; else fail "exit code $code, output: $(head -c 300 "$tmp/out")"; fi
else
  fail "the program did not end on the close request"
fi
[ $failed -eq 0 ] && echo "planted DLLs: all passed"
exit $failed
