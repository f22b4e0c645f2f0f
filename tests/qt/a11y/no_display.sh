#!/usr/bin/env bash
# Started where there is no display, the program says so in one line on
# standard error, naming what it tried, and ends with exit code 1, without
# aborting (no core dump).
#
# usage: no_display.sh PATH_TO_CAESAR
set -u -o pipefail
app=${1:?usage: no_display.sh PATH_TO_CAESAR}
xsession=$(dirname "$0")/../../support/xsession.py
readonly xsession
work=$(mktemp -d "${TMPDIR:-/tmp}/caesar-nodisplay.XXXXXX")
trap 'rm -rf "$work"' EXIT
passed=0 failed=0
check() { local m=$1; shift; if "$@"; then passed=$((passed + 1)); echo "ok:   $m"; else failed=$((failed + 1)); echo "FAIL: $m"; fi; }

# run NAME VAR=VALUE ...: the program with no display in reach, on its own
# session bus, with these settings.
run() {
  local name=$1; shift
  env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_SESSION_TYPE "$@" \
    /usr/bin/python3 "$xsession" bus --log "$work/$name.bus" -- "$app" >"$work/$name.out" 2>"$work/$name.err" </dev/null
  echo $?
}
program_err() { cat "$work/$1.err"; }

rc=$(run unset QT_QPA_PLATFORM=xcb)
err=$(program_err unset)
check "no DISPLAY: exit code 1 (got $rc)" [ "$rc" = 1 ]
check "no DISPLAY: one line on standard error (got $(wc -l <<<"$err"))" [ "$(wc -l <<<"$err")" = 1 ]
check "no DISPLAY: it says what went wrong and what was tried (got: $err)" \
  grep -q '^caesar: cannot open the display (tried Qt platform "xcb", DISPLAY not set)' <<<"$err"
check "nothing on standard output" [ ! -s "$work/unset.out" ]

rc=$(run gone QT_QPA_PLATFORM=xcb DISPLAY=:9876)
err=$(program_err gone)
check "a DISPLAY with no server: exit code 1 (got $rc)" [ "$rc" = 1 ]
check "a DISPLAY with no server: one line naming it (got: $err)" \
  [ "$(wc -l <<<"$err")" = 1 ] && grep -q '^caesar: cannot open the display (tried Qt platform "xcb", DISPLAY=":9876")' <<<"$err"

# A platform plugin that is not installed is named, with the package that
# brings it, and not blamed on the display: the program copied beside a
# qt.conf whose plugin folder is empty, so that Qt finds none of its own
# (QT_PLUGIN_PATH and QT_QPA_PLATFORM_PLUGIN_PATH only add folders). A
# display is set for each, so that only the plugin is missing.
bare=$work/bare
mkdir -p "$bare/plugins"
cp "$app" "$bare/caesar"
printf '[Paths]\nPlugins=%s\n' "$bare/plugins" >"$bare/qt.conf"
app=$bare/caesar
while read -r platform package; do
  rc=$(run "bare-$platform" QT_QPA_PLATFORM="$platform" WAYLAND_DISPLAY=wayland-0 DISPLAY=:0 timeout 60)
  err=$(program_err "bare-$platform")
  check "no $platform plugin: exit code 1, within a minute (got $rc)" [ "$rc" = 1 ]
  check "no $platform plugin: one line naming it, where Qt looked and $package (got: $err)" \
    [ "$(wc -l <<<"$err")" = 1 ] && grep -q -F -x "caesar: Qt's platform plugin \"$platform\" is not installed (not in $bare/plugins/platforms; the Debian package $package brings it)" <<<"$err"
done <<'CASES'
wayland qt6-wayland
xcb libqt6gui6
CASES

echo "no_display.sh: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
