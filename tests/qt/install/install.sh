#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks that exactly the program,
# its menu entry and its icon land there, and that they refer to each other.
#
# usage: install.sh BUILD_DIR SOURCE_DIR
set -u -o pipefail

build=${1:?usage: install.sh BUILD_DIR SOURCE_DIR}
source=${2:?usage: install.sh BUILD_DIR SOURCE_DIR}
prefix=$(mktemp -d "${TMPDIR:-/tmp}/caesar-install.XXXXXX")
trap 'rm -rf "$prefix"' EXIT

failed=0
fail() { failed=$((failed + 1)); echo "FAIL: $*"; }
pass() { echo "ok:   $*"; }

if ! cmake --install "$build" --prefix "$prefix" >"$prefix.log" 2>&1; then
  cat "$prefix.log"; rm -f "$prefix.log"
  echo "FAIL: cmake --install $build --prefix $prefix"; exit 1
fi
rm -f "$prefix.log"

bin=bin/caesar
desktop=share/applications/caesar.desktop
icon=share/icons/hicolor/32x32/apps/caesar.png

installed=$(cd "$prefix" && find . \( -type f -o -type l \) | sed 's|^\./||' | sort)
expected=$(printf '%s\n' "$bin" "$desktop" "$icon" | sort)
if [ "$installed" = "$expected" ]; then
  pass "installed exactly: $(echo $installed)"
else
  fail "installed files differ from the three expected"
  diff <(echo "$expected") <(echo "$installed") | sed -n 's/^[<>]/  &/p'
fi

if [ -x "$prefix/$bin" ] && [ "$(head -c4 "$prefix/$bin" | od -An -c | tr -d ' ')" = '177ELF' ]; then
  pass "$bin is an executable program"
else
  fail "$bin is not an executable ELF file"
fi
for f in "$desktop:app/caesar.desktop" "$icon:app/caesar.png"; do
  if cmp -s "$prefix/${f%%:*}" "$source/${f#*:}"; then pass "${f%%:*} is ${f#*:}"
  else fail "${f%%:*} is missing or differs from ${f#*:}"; fi
done

if [ -f "$prefix/$desktop" ]; then
  out=$(desktop-file-validate "$prefix/$desktop" 2>&1); rc=$?
  if [ "$rc" -eq 0 ] && [ -z "$out" ]; then pass "desktop-file-validate has nothing to say"
  else fail "desktop-file-validate (exit $rc):"; echo "$out"; fi

  # The entry must start the installed program and name the installed icon.
  exec_cmd=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$prefix/$desktop")
  icon_name=$(sed -n 's/^Icon=//p' "$prefix/$desktop")
  if [ -n "$exec_cmd" ] && [ -x "$prefix/bin/$exec_cmd" ]; then pass "Exec=$exec_cmd is in bin/"
  else fail "Exec=$exec_cmd does not name a program in bin/"; fi
  if [ -n "$icon_name" ] && [ -f "$prefix/share/icons/hicolor/32x32/apps/$icon_name.png" ]; then
    pass "Icon=$icon_name is in the hicolor theme"
  else fail "Icon=$icon_name does not name an icon in share/icons/hicolor/32x32/apps"; fi
fi

[ "$failed" -eq 0 ]
