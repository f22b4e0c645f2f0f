#!/usr/bin/env bash
# The downloads tools/package.sh wrote: each kind is there, SHA256SUMS names
# every one of them and nothing else, and its sums match the files; a file
# changed after the sums were written is caught.
#
# usage: downloads.sh DIST
set -u -o pipefail
dist=${1:?usage: downloads.sh DIST}
# shellcheck source=tests/support/checks.sh
. "$(dirname "$0")/../support/checks.sh"

sums=$dist/SHA256SUMS
[ -s "$sums" ] || { echo "FAIL: $sums is missing or empty (tools/package.sh writes it)"; exit 1; }

# Each download a user or an admin is offered.
for pattern in '*_*.deb' '*-windows.zip' '*-x86_64.msi' '*-i686.msi'; do
  found=$(cd "$dist" && compgen -G "$pattern" | head -n 1)
  if [ -n "$found" ]; then pass "download $found"; else fail "no download $pattern in $dist"; fi
done

listed=$(sed -E 's/^[0-9a-f]{64}  //' "$sums" | LC_ALL=C sort)
present=$(cd "$dist" && find . -maxdepth 1 -type f ! -name SHA256SUMS ! -name '.*' -printf '%f\n' | LC_ALL=C sort)
if [ "$listed" = "$present" ]; then pass "SHA256SUMS lists exactly the $(echo "$present" | wc -l) downloads"
else fail "SHA256SUMS lists other files than $dist holds:"; diff <(echo "$listed") <(echo "$present"); fi
bad=$(grep -cvE '^[0-9a-f]{64}  [^/ ]+$' "$sums")
if [ "$bad" -eq 0 ]; then pass "every line is a sum and a bare file name"; else fail "$bad lines of $sums are not 'SUM  NAME'"; fi

if out=$(cd "$dist" && sha256sum --strict -c SHA256SUMS 2>&1); then pass "sha256sum -c: every sum matches"
else fail "sha256sum -c:"; echo "$out"; fi

# The same check on a copy with one byte of one download changed.
work=$(mktemp -d "${TMPDIR:-/tmp}/caesar-dist.XXXXXX")
trap 'rm -rf "$work"' EXIT
cp -- "$sums" "$work/"
first=$(echo "$present" | head -n 1)
cp -- "$dist/$first" "$work/"
byte=$(od -An -tu1 -j100 -N1 "$work/$first" | tr -d ' ')
# shellcheck disable=SC2059  # the format is the changed byte, as an octal escape
printf "\\$(printf %o $(((byte + 1) % 256)))" | dd of="$work/$first" bs=1 seek=100 conv=notrunc status=none
if (cd "$work" && sha256sum -c --ignore-missing SHA256SUMS >/dev/null 2>&1); then fail "a changed $first still matches its sum"
else pass "a changed $first no longer matches its sum"; fi

verdict downloads
