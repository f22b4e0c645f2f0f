#!/usr/bin/env bash
# Writes the Windows installer of one program, for central deployment
# (Group Policy, Intune, SCCM) as well as a double click: built by wixl from
# caesar.wxs, with the read-me and the licence as in the zip.
#
# usage: make_msi.sh OUT.msi CAESAR.EXE ARCH VERSION
#   ARCH     x86_64 or i686, the program's
#   VERSION  up to three numbers, the first two at most 255, the third at
#            most 65535 (what Windows Installer compares)
#
# The same inputs give the same tables and the same package code; wixl
# stamps the time of the build into the summary information, so the files
# differ in those bytes.
set -euo pipefail
usage="usage: make_msi.sh OUT.msi CAESAR.EXE ARCH VERSION"
out=${1:?$usage} exe=${2:?$usage} arch=${3:?$usage} version=${4:?$usage}
here=$(cd "$(dirname "$0")" && pwd)
die() { echo "make_msi.sh: $*" >&2; exit 1; }

[ -f "$exe" ] || die "$exe does not exist (run bash tools/windows.sh)"
case $arch in
  x86_64) platform=x64 template=x64 ;;
  i686) platform=x86 template=Intel ;;
  *) die "ARCH must be x86_64 or i686, not '$arch'" ;;
esac
{ [[ $version =~ ^([0-9]+)(\.([0-9]+))?(\.([0-9]+))?$ ]] &&
  [ "${BASH_REMATCH[1]}" -le 255 ] && [ "${BASH_REMATCH[3]:-0}" -le 255 ] && [ "${BASH_REMATCH[5]:-0}" -le 65535 ]; } ||
  die "VERSION must be up to three numbers (at most 255.255.65535), not '$version'"
for tool in wixl msibuild; do
  command -v $tool >/dev/null || die "$tool is not installed (bash tools/windows.sh installs it)"
done

stage=$(mktemp -d "${TMPDIR:-/tmp}/caesar-msi.XXXXXX")
trap 'rm -rf "$stage"' EXIT
cp "$exe" "$stage/caesar.exe"
bash "$here/documents.sh" "$stage"

# Each version of each program is a product of its own (its product code);
# each different package a package of its own (its package code). Both are
# derived, not drawn at random, so that building again gives the same.
namespace=D80E959C-CFA2-45F2-B194-5C8A52FD54F9
guid() { python3 -c 'import sys, uuid; print(str(uuid.uuid5(uuid.UUID(sys.argv[1]), sys.argv[2])).upper())' "$namespace" "$1"; }
product_code=$(guid "product $arch $version")
inputs=$( (cd "$stage" && sha256sum caesar.exe LIESMICH-README.txt LICENSE.txt) && sha256sum <"$here/caesar.wxs")
package_code=$(guid "package $arch $version $inputs")

# wixl reads the files named in the source from the folder it runs in.
cp "$here/caesar.wxs" "$stage/"
(cd "$stage" && wixl -a $platform -o caesar.msi -D Arch="$arch" -D Version="$version" -D ProductCode="$product_code" \
  caesar.wxs) || die "wixl could not build $out"
msi=$stage/caesar.msi
# wixl writes a random package code, and the template without the
# product's language; the rest is the product's, as caesar.wxs has it.
property() { msiinfo export "$msi" Property | tr -d '\r' | awk -F '\t' -v p="$1" '$1 == p { print $2 }'; }
msibuild "$msi" -s "$(property ProductName)" "$(property Manufacturer)" "$template;$(property ProductLanguage)" \
  "{$package_code}" ||
  die "msibuild could not write the summary information of $out"
mkdir -p "$(dirname "$out")"
mv -f "$msi" "$out"
echo "$out"
