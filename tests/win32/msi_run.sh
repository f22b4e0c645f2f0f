#!/usr/bin/env bash
# The Windows installer as a school's deployment runs it, under Wine's
# msiexec, silently: the installer made from this build's 64-bit program is
# installed; its files, its Start-menu shortcut, its entry under Apps and
# its registration are checked, and the program is started from the
# shortcut's target and closed (exit code 0). Then an installer of a higher
# version replaces it, the older one is refused over the newer with its
# message, and the uninstall leaves nothing behind. With the 32-bit program
# given, its installer is installed and uninstalled too (the program itself
# cannot run here).
#
# usage: xsession.py run --wine-from PREFIX -- msi_run.sh CAESAR_X86_64.EXE VERSION WINDOW_PROBE_EXE
#            INSTALLER_PROBE_EXE [CAESAR_I686.EXE]
#   (tests/support/xsession.py: the X server, openbox and a Wine prefix of
#   this test's own)
set -u -o pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
usage="usage: msi_run.sh EXE64 VERSION WINDOW_PROBE_EXE INSTALLER_PROBE_EXE [EXE32]"
exe64=${1:?$usage} version=${2:?$usage} window_probe=${3:?$usage} installer_probe=${4:?$usage} exe32=${5:-}
# shellcheck source=tests/win32/session_lib.sh
. "$here/session_lib.sh" msi-run
# Wine's shell would write a host menu entry for each shortcut.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:+$WINEDLLOVERRIDES;}winemenubuilder.exe=d"
readonly DRIVE_C=$WINEPREFIX/drive_c

# A higher version: the last of its numbers one more.
newer=${version%.*}.$((${version##*.} + 1))
[ "$newer" != "$version" ] || { echo "FAIL: no version above $version"; exit 1; }

windows_path() { printf 'Z:%s' "${1//\//\\}"; }
unix_path() { "$WINE" winepath -u "$1" 2>/dev/null | tr -d '\r'; }
probe() { "$WINE" "$installer_probe" "$@" 2>/dev/null | tr -d '\r'; }
# What the package itself says, so that the checks follow caesar.wxs.
msi_property() { msiinfo export "$1" Property | tr -d '\r' | awk -F '\t' -v p="$2" '$1 == p { print $2 }'; }

build() {  # build NAME EXE ARCH VERSION
  bash "$root/packaging/windows/make_msi.sh" "$tmp/$1" "$2" "$3" "$4" >"$tmp/$1.out" 2>&1 ||
    { echo "FAIL: make_msi.sh $3 $4: $(cat "$tmp/$1.out")"; exit 1; }
}
# msiexec OPTION MSI LOG: runs it silently with a verbose log (Wine writes
# it in the ANSI code page; kept as UTF-8 in LOG.txt); its exit code.
msiexec() {
  local code
  "$WINE" msiexec "$1" "$(windows_path "$tmp/$2")" /qn /l*v "$(windows_path "$tmp/$3")" >/dev/null 2>&1
  code=$?
  iconv -f CP1252 -t UTF-8 "$tmp/$3" >"$tmp/$3.txt" 2>/dev/null
  return $code
}
show_log() { echo "     log of $1 (last lines):"; tail -n 15 "$tmp/$1.txt" 2>/dev/null | sed 's/^/     | /'; }
log_property() { sed -n "s/^Property(S): $2 = //p" "$tmp/$1.txt" | tail -1; }

build caesar-old-x86_64.msi "$exe64" x86_64 "$version"
build caesar-new-x86_64.msi "$exe64" x86_64 "$newer"
old_msi=$tmp/caesar-old-x86_64.msi
name=$(msi_property "$old_msi" ProductName)
publisher=$(msi_property "$old_msi" Manufacturer)
upgrade_code=$(msi_property "$old_msi" UpgradeCode)
refusal=$(msiinfo export "$old_msi" LaunchCondition | tr -d '\r' | awk -F '\t' '$1 == "NOT WIX_DOWNGRADE_DETECTED" { print $2 }')
if [ "$name" = "$TITLE" ]; then ok "the package is named $TITLE"; else fail "the package is named '$name'"; fi
[ -n "$refusal" ] || fail "the package carries no message for a downgrade"

# installed ARCH VERSION LOG: the program's folder, its files, the
# shortcut, the entry under Apps and the product, for that version.
installed() {
  local arch=$1 ver=$2 log=$3 folder other exe
  if [ "$arch" = x86_64 ]; then folder="Program Files" other="Program Files (x86)" exe=$exe64; else
    folder="Program Files (x86)" other="Program Files" exe=$exe32
  fi
  local dir="$DRIVE_C/$folder/$TITLE" windir="C:\\$folder\\$TITLE"
  local listing
  # shellcheck disable=SC2012  # the installed names are plain
  listing=$(cd "$dir" 2>/dev/null && ls | tr '\n' ' ')
  if [ "$listing" = "LICENSE.txt LIESMICH-README.txt caesar.exe " ]; then
    ok "$arch: $windir holds the program, the read-me and the licence"; else fail "$arch: $windir holds '$listing'"; fi
  if cmp -s "$dir/caesar.exe" "$exe" && cmp -s "$dir/LIESMICH-README.txt" "$root/packaging/windows/LIESMICH-README.txt" &&
    grep -q $'MIT License\r$' "$dir/LICENSE.txt"; then ok "$arch: they are this build's program and documents"; else
    fail "$arch: the installed files differ from this build's"; fi
  if [ ! -e "$DRIVE_C/$other/$TITLE" ]; then ok "$arch: nothing in $other"; else fail "$arch: a folder in $other too"; fi

  # Where the installer puts the Start menu; Wine 8 gives the user's even
  # for a per-machine install (Windows the all-users one).
  menu=$(log_property "$log" ProgramMenuFolder)
  if [ "$(log_property "$log" ALLUSERS)" = 1 ]; then ok "$arch: installed per machine (ALLUSERS 1)"; else
    fail "$arch: ALLUSERS is '$(log_property "$log" ALLUSERS)'"; fi
  lnk_win="${menu}$TITLE.lnk"
  lnk=$(unix_path "$lnk_win")
  if [ -n "$menu" ] && [ -f "$lnk" ]; then
    ok "$arch: the Start menu has $TITLE ($lnk_win)"
    probe shortcut "$lnk_win" >"$tmp/lnk"
    target=$(sed -n 's/^target //p' "$tmp/lnk")
    if [ "$target" = "$windir\\caesar.exe" ]; then ok "$arch: the shortcut opens $target"; else
      fail "$arch: the shortcut's target is '$target'"; fi
    if [ "$(sed -n 's/^workdir //p' "$tmp/lnk" | sed 's/\\$//')" = "$windir" ]; then ok "$arch: it starts in $windir"; else
      fail "$arch: its working folder is '$(sed -n 's/^workdir //p' "$tmp/lnk")'"; fi
    # No icon of its own: the shell shows the target's, the program icon.
    if grep -qx 'icon ,0' "$tmp/lnk"; then ok "$arch: it shows the program's own icon"; else
      fail "$arch: it carries the icon '$(grep '^icon' "$tmp/lnk")'"; fi
  else
    fail "$arch: no shortcut $lnk_win"
  fi
  desktop=$(find "$DRIVE_C/users" -ipath '*/Desktop/*' -name '*.lnk' 2>/dev/null)
  if [ -z "$desktop" ]; then ok "$arch: nothing on a desktop"; else fail "$arch: on a desktop: $desktop"; fi

  probe uninstall "$TITLE" >"$tmp/entries"
  local entries
  entries=$(grep -c '^entry ' "$tmp/entries")
  if [ "$entries" = 1 ] && grep -qxF "DisplayVersion $ver" "$tmp/entries" &&
    grep -qxF "Publisher $publisher" "$tmp/entries"; then
    ok "$arch: one entry under Apps, $TITLE $ver by $publisher ($(sed -n 's/^entry //p' "$tmp/entries"))"
  else
    fail "$arch: the Uninstall entries: $(tr '\n' '|' <"$tmp/entries")"
  fi
  probe products "$upgrade_code" >"$tmp/products"
  icon=$(sed -n 's/^ProductIcon //p' "$tmp/products")
  if [ "$(grep -c '^product ' "$tmp/products")" = 1 ] && grep -qxF "VersionString $ver" "$tmp/products"; then
    ok "$arch: Windows Installer has one product of the upgrade code, version $ver"
  else
    fail "$arch: the products of the upgrade code: $(tr '\n' '|' <"$tmp/products")"
  fi
  if [ -n "$icon" ] && cmp -s "$(unix_path "$icon")" "$exe"; then ok "$arch: Apps shows the program's icon ($icon)"; else
    fail "$arch: the product's icon is '$icon'"; fi
}

# removed ARCH: nothing of the program is left.
removed() {
  local left
  # The installer's own cache (the package, the icon) goes with the product.
  left=$(find "$DRIVE_C" -iname "*$TITLE*" 2>/dev/null; find "$DRIVE_C/windows/Installer" -mindepth 1 2>/dev/null)
  if [ -z "$left" ]; then ok "$1: no file or folder left"; else fail "$1: left behind: $left"; fi
  probe uninstall "$TITLE" >"$tmp/entries"
  if [ ! -s "$tmp/entries" ]; then ok "$1: no entry under Apps"; else fail "$1: entries left: $(tr '\n' '|' <"$tmp/entries")"; fi
  probe products "$upgrade_code" >"$tmp/products"
  if [ ! -s "$tmp/products" ]; then ok "$1: no product registered"; else fail "$1: products left: $(tr '\n' '|' <"$tmp/products")"; fi
}

# install MSI LOG ARCH VERSION: msiexec /i /qn succeeds, and leaves it
# installed.
install() {
  if msiexec /i "$1" "$2"; then
    ok "msiexec /i /qn installs $4"
    installed "$3" "$4" "$2"
  else
    fail "msiexec /i /qn $1: exit code $?"
    show_log "$2"
  fi
}

# uninstall MSI LOG ARCH: msiexec /x /qn succeeds, and leaves nothing.
uninstall() {
  if msiexec /x "$1" "$2"; then ok "msiexec /x /qn uninstalls it"; else
    fail "msiexec /x /qn $1: exit code $?"
    show_log "$2"
  fi
  removed "$3"
}

echo "== install $version (x86_64)"
install caesar-old-x86_64.msi install.log x86_64 "$version"

echo "== the installed program, from its shortcut"
if [ -n "${target:-}" ]; then
  opens_and_closes "$window_probe" "$(unix_path "$(sed -n 's/^workdir //p' "$tmp/lnk")")" "$target"
else
  fail "no shortcut target to start"
fi

echo "== upgrade to $newer"
install caesar-new-x86_64.msi upgrade.log x86_64 "$newer"

echo "== downgrade to $version"
if msiexec /i caesar-old-x86_64.msi downgrade.log; then
  fail "msiexec installed $version over $newer"
else
  ok "msiexec /qn refuses $version over $newer (exit code $?)"
fi
if probe products "$upgrade_code" | grep -qxF "VersionString $newer"; then ok "$newer is still installed"; else
  fail "after the refused downgrade: $(probe products "$upgrade_code" | tr '\n' '|')"; fi
# Silent, the refusal's message goes to the log on Windows; Wine's msiexec
# logs none. With the basic interface, as a person installing sees it, it
# shows it in a box of its own.
rm -f "$tmp/exit"
( "$WINE" msiexec /i "$(windows_path "$old_msi")" /qb >/dev/null 2>&1; echo $? >"$tmp/exit" ) &
# The box that says it: msiexec may show its progress window first.
box='' box_title='' seen=''
# shellcheck disable=SC2317  # called through wait_for
refusal_shown() {
  local w title text
  for w in $(xdotool search --onlyvisible --name . 2>/dev/null); do
    title=$(xdotool getwindowname "$w" 2>/dev/null) || continue
    text=$("$WINE" "$window_probe" "$title" 2>/dev/null | tr -d '\r' | tr '\n' '|')
    seen="$title: $text"
    if echo "$text" | grep -F " $refusal" >/dev/null; then box=$w box_title=$title; return 0; fi
  done
  return 1
}
if wait_for 60 refusal_shown; then
  ok "msiexec /qb says in a box ($box_title): $refusal"
  xdotool windowactivate --sync "$box" key Return 2>/dev/null
else
  fail "msiexec /qb showed no box with its message; the last window seen: ${seen:-none}"
fi
if wait_for 30 test -s "$tmp/exit"; then
  if [ "$(cat "$tmp/exit")" != 0 ]; then ok "and refuses it too (exit code $(cat "$tmp/exit"))"; else
    fail "msiexec /qb installed $version over $newer"; fi
else
  fail "msiexec /qb did not end once its message was closed"
fi

echo "== uninstall"
uninstall caesar-new-x86_64.msi uninstall.log x86_64

if [ -n "$exe32" ]; then
  echo "== the 32-bit installer (installed and removed only: the program cannot run here)"
  build caesar-i686.msi "$exe32" i686 "$version"
  install caesar-i686.msi install32.log i686 "$version"
  uninstall caesar-i686.msi uninstall32.log i686
fi

[ $failed -eq 0 ] && echo "windows installer: all passed" || echo "windows installer: FAILED"
exit $failed
