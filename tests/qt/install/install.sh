#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks that exactly the program,
# its menu entry, its icons and the desktop data land there, that the
# program carries no debug info, and that the files refer to each other.
#
# usage: install.sh BUILD_DIR SOURCE_DIR APPSTREAM_ID PACKAGE_NAME
set -u -o pipefail

build=${1:?usage: install.sh BUILD_DIR SOURCE_DIR APPSTREAM_ID PACKAGE_NAME}
source=${2:?usage: install.sh BUILD_DIR SOURCE_DIR APPSTREAM_ID PACKAGE_NAME}
appstream_id=${3:?usage: install.sh BUILD_DIR SOURCE_DIR APPSTREAM_ID PACKAGE_NAME}
package=${4:?usage: install.sh BUILD_DIR SOURCE_DIR APPSTREAM_ID PACKAGE_NAME}
prefix=$(mktemp -d "${TMPDIR:-/tmp}/caesar-install.XXXXXX")
trap 'rm -rf "$prefix"' EXIT

# shellcheck source=tests/support/checks.sh
. "$(dirname "$0")/../../support/checks.sh"

# No --strip: installing strips by default.
if ! cmake --install "$build" --prefix "$prefix" >"$prefix.log" 2>&1; then
  cat "$prefix.log"; rm -f "$prefix.log"
  echo "FAIL: cmake --install $build --prefix $prefix"; exit 1
fi
rm -f "$prefix.log"

sizes=(16 24 32 48 64 128 256)
bin=bin/caesar
desktop=share/applications/caesar.desktop
svg=share/icons/hicolor/scalable/apps/caesar.svg
metainfo=share/metainfo/$appstream_id.metainfo.xml
screenshot=share/$package/screenshots/main-window.png
pngs=()
for n in "${sizes[@]}"; do pngs+=("share/icons/hicolor/${n}x${n}/apps/caesar.png"); done

installed=$(cd "$prefix" && find . \( -type f -o -type l \) | sed 's|^\./||' | sort)
expected=$(printf '%s\n' "$bin" "$desktop" "$svg" "${pngs[@]}" "$metainfo" "$screenshot" \
  share/man/man1/caesar.1.gz "share/doc/$package/copyright" "share/doc/$package/changelog.gz" | sort)
if [ "$installed" = "$expected" ]; then
  pass "installed exactly the $(echo "$expected" | wc -l) expected files"
else
  fail "installed files differ from those expected (< missing, > unexpected)"
  diff <(echo "$expected") <(echo "$installed") | sed -n 's/^[<>]/  &/p'
fi

if [ -x "$prefix/$bin" ] && [ "$(head -c4 "$prefix/$bin" | od -An -c | tr -d ' ')" = '177ELF' ]; then
  pass "$bin is an executable program"
  sections=$(readelf -S -W "$prefix/$bin" | grep -o -E '\.(debug_[a-z_]+|symtab)' | sort -u | tr '\n' ' ')
  if [ -z "$sections" ]; then pass "$bin is stripped: no debug sections, no symbol table"
  else fail "$bin is not stripped; it has $sections"; fi
else
  fail "$bin is not an executable ELF file"
fi
for f in "$desktop:app/caesar.desktop" "$svg:app/caesar.svg"; do
  if cmp -s "$prefix/${f%%:*}" "$source/${f#*:}"; then pass "${f%%:*} is ${f#*:}"
  else fail "${f%%:*} is missing or differs from ${f#*:}"; fi
done
for i in "${!sizes[@]}"; do
  n=${sizes[$i]} f=$prefix/${pngs[$i]}
  got=$(identify -format '%m %wx%h' "$f" 2>/dev/null)
  if [ "$got" = "PNG ${n}x${n}" ]; then pass "${pngs[$i]} is a ${n}x${n} PNG"
  else fail "${pngs[$i]} should be a ${n}x${n} PNG, is '${got:-unreadable}'"; fi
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
  missing=$(for n in "${sizes[@]}"; do
    [ -f "$prefix/share/icons/hicolor/${n}x${n}/apps/$icon_name.png" ] || echo "${n}x${n}"
  done; [ -f "$prefix/share/icons/hicolor/scalable/apps/$icon_name.svg" ] || echo scalable)
  # shellcheck disable=SC2086,SC2116  # echo puts the sizes on one line
  if [ -n "$icon_name" ] && [ -z "$missing" ]; then
    pass "Icon=$icon_name is in the hicolor theme at every size"
  else fail "Icon=$icon_name is missing from the hicolor theme at: $(echo $missing)"; fi
fi

# The AppStream data launches the installed menu entry.
if [ -f "$prefix/$metainfo" ]; then
  launchable=$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$prefix/$metainfo")
  if [ -n "$launchable" ] && [ -f "$prefix/share/applications/$launchable" ]; then
    pass "$metainfo launches share/applications/$launchable"
  else fail "$metainfo launches '$launchable', which is not installed"; fi
fi

verdict install
