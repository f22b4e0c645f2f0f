#!/usr/bin/env bash
# The Windows installer's identity, read from its tables with msitools:
# built twice from the same files it has the same tables and package code;
# another version or architecture is another product under the same upgrade
# code (so that it replaces the installed one), and another program file is
# another package of the same product.
#
# usage: msi_tables.sh CAESAR_X86_64.EXE CAESAR_I686.EXE VERSION
set -u -o pipefail
here=$(cd "$(dirname "$0")" && pwd)
exe64=${1:?usage: msi_tables.sh EXE64 EXE32 VERSION} exe32=${2:?} version=${3:?}
tmp=$(mktemp -d "${TMPDIR:-/tmp}/caesar-msi-tables.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
# shellcheck source=tests/support/checks.sh
. "$(dirname "$0")/../support/checks.sh"

build() {  # build NAME EXE ARCH VERSION
  bash "$here/../../packaging/windows/make_msi.sh" "$tmp/$1.msi" "$2" "$3" "$4" >"$tmp/$1.out" 2>&1 ||
    { echo "FAIL: make_msi.sh $3 $4: $(cat "$tmp/$1.out")"; exit 1; }
}
property() { msiinfo export "$tmp/$1.msi" Property | tr -d '\r' | awk -F '\t' -v p="$2" '$1 == p { print $2 }'; }
summary() { msiinfo suminfo "$tmp/$1.msi" | sed -n "s/^$2: //p"; }
# Every table but the summary information, which holds the build's time.
# (msiinfo writes a table's streams into a folder of the table's name, here
# one of this test's own.)
tables() (
  mkdir -p "$tmp/$1.streams" && cd "$tmp/$1.streams" || exit 1
  for t in $(msiinfo tables "$tmp/$1.msi" | grep -vx _SummaryInformation | sort); do
    echo "== $t"
    msiinfo export "$tmp/$1.msi" "$t"
    [ ! -d "$t" ] || (cd "$t" && sha256sum -- *)
  done
)

newer=${version%.*}.$((${version##*.} + 1))
build base "$exe64" x86_64 "$version"
build again "$exe64" x86_64 "$version"
build newer "$exe64" x86_64 "$newer"
build i686 "$exe32" i686 "$version"
build other_file "$exe32" x86_64 "$version"

tables base >"$tmp/base.tables"
tables again >"$tmp/again.tables"
if [ -s "$tmp/base.tables" ] && cmp -s "$tmp/base.tables" "$tmp/again.tables"; then
  pass "built twice, the same tables ($(msiinfo tables "$tmp/base.msi" | wc -l) with the summary)"
else
  fail "built twice, the tables differ: $(diff -a "$tmp/base.tables" "$tmp/again.tables" | head -5 | tr '\n' '|')"
fi
if [ "$(summary base 'Revision number (UUID)')" = "$(summary again 'Revision number (UUID)')" ]; then
  pass "and the same package code $(summary base 'Revision number (UUID)')"; else fail "built twice, another package code"; fi
echo "     (bytes that differ between the two: $(cmp -l "$tmp/base.msi" "$tmp/again.msi" | wc -l), wixl's time of the build)"

upgrade=$(property base UpgradeCode)
if [[ $upgrade =~ ^\{[0-9A-F-]{36}\}$ ]]; then pass "upgrade code $upgrade"; else fail "upgrade code '$upgrade'"; fi
# NAME  PRODUCT_CODE(same|other)  PACKAGE_CODE(same|other)  TEMPLATE
while read -r name product package template; do
  [ "$(property "$name" UpgradeCode)" = "$upgrade" ] || fail "$name: upgrade code $(property "$name" UpgradeCode)"
  got_product=$([ "$(property "$name" ProductCode)" = "$(property base ProductCode)" ] && echo same || echo other)
  got_package=$([ "$(summary "$name" 'Revision number (UUID)')" = "$(summary base 'Revision number (UUID)')" ] &&
    echo same || echo other)
  got_template=$(summary "$name" Template)
  if [ "$got_product $got_package $got_template" = "$product $package $template" ]; then
    pass "$name: the same upgrade code, $product product code, $package package code, template $template"
  else
    fail "$name: $got_product product code, $got_package package code, template $got_template" \
      "(expected $product, $package, $template)"
  fi
done <<EOF
base        same  same  x64;1031
newer       other other x64;1031
i686        other other Intel;1031
other_file  same  other x64;1031
EOF
if [ "$(property newer ProductVersion)" = "$newer" ]; then pass "newer: version $newer"; else
  fail "newer: version $(property newer ProductVersion)"; fi

verdict "installer tables"
