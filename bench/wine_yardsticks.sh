# shellcheck shell=bash
# The Win32 programs the Wine benchmarks hold the program against, built
# into OUT when missing or older than their sources; sourced by
# wine_startup.sh and wine_click.sh. Each function prints the program's
# path.
#
#   yardstick_plain OUT     the cipher window's controls written by hand
#                           (wine_plain_controls.cpp), with common controls 6
#   yardstick_bare OUT [manifest|controls MANIFEST]
#                           a bare window of the same title, place and size
#                           (wine_bare_window.cpp); with the program's
#                           manifest (MANIFEST, the one the build made); or
#                           with it and the common controls initialised as
#                           the program does, no control made

_yardstick_build() {  # OUT NAME SOURCE [COMPILER ARGUMENT...]
  local out=$1 name=$2 source=$3
  shift 3
  if [ ! -f "$out/$name.exe" ] || [ "$source" -nt "$out/$name.exe" ]; then
    x86_64-w64-mingw32-g++-posix -std=c++20 -Os -municode -mwindows -static -s "$source" "$@" -o "$out/$name.exe" >&2
  fi
  echo "$out/$name.exe"
}

yardstick_plain() {
  local out=$1
  if [ ! -f "$out/wine_plain_controls.res" ] || [ bench/wine_plain_controls.rc -nt "$out/wine_plain_controls.res" ] ||
     [ bench/wine_plain_controls.manifest -nt "$out/wine_plain_controls.res" ]; then
    x86_64-w64-mingw32-windres -I bench bench/wine_plain_controls.rc -O coff -o "$out/wine_plain_controls.res" >&2
    rm -f "$out/wine_plain_controls.exe"
  fi
  _yardstick_build "$out" wine_plain_controls bench/wine_plain_controls.cpp "$out/wine_plain_controls.res" -lcomctl32
}

yardstick_bare() {
  local out=$1 kind=${2:-} manifest=${3:-}
  [ -z "$kind" ] && { _yardstick_build "$out" wine_bare_window bench/wine_bare_window.cpp; return; }
  [ -f "$manifest" ] || { echo "wine_yardsticks.sh: no manifest $manifest" >&2; return 1; }
  # The manifest as resource 1 of type 24, as the program carries it.
  if [ ! -f "$out/wine_bare_manifest.res" ] || [ "$manifest" -nt "$out/wine_bare_manifest.res" ]; then
    cp "$manifest" "$out/wine_bare.manifest"
    printf '1 24 "wine_bare.manifest"\n' >"$out/wine_bare_manifest.rc"
    x86_64-w64-mingw32-windres -I "$out" "$out/wine_bare_manifest.rc" -O coff -o "$out/wine_bare_manifest.res" >&2
    rm -f "$out/wine_bare_manifest.exe" "$out/wine_bare_controls.exe"
  fi
  case $kind in
    manifest) _yardstick_build "$out" wine_bare_manifest bench/wine_bare_window.cpp "$out/wine_bare_manifest.res" ;;
    controls) _yardstick_build "$out" wine_bare_controls bench/wine_bare_window.cpp -DBARE_COMMON_CONTROLS \
                "$out/wine_bare_manifest.res" -lcomctl32 ;;
    *) echo "wine_yardsticks.sh: no bare window of kind $kind" >&2; return 1 ;;
  esac
}
