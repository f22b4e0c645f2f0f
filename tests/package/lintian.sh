#!/usr/bin/env bash
# lintian on the Debian package: no error, and no warning but those the
# README's "Packages" section explains.
#
# usage: lintian.sh DEB
set -u -o pipefail
deb=${1:?usage: lintian.sh DEB}
[ -f "$deb" ] || { echo "FAIL: $deb is missing (the package_deb test makes it)"; exit 1; }

# tag: why it stays (also in the README)
declare -A explained=(
)

out=$(lintian --no-cfg --display-level '>=warning' --tag-display-limit 0 "$deb" 2>&1); rc=$?
echo "$out"
failed=0
while read -r kind _ tag _; do
  case $kind in
    E:) echo "FAIL: lintian error $tag"; failed=1 ;;
    W:) if [ -n "${explained[$tag]:-}" ]; then echo "ok:   warning $tag stays: ${explained[$tag]}"
        else echo "FAIL: lintian warning $tag is not one the README explains"; failed=1; fi ;;
  esac
done <<<"$out"
# lintian's own exit code is 1 on errors only; 2 and more mean it failed to run.
[ "$rc" -le 1 ] || { echo "FAIL: lintian exit $rc"; failed=1; }
[ "$failed" -eq 0 ] && echo "ok:   lintian: no errors, no unexplained warnings"
exit "$failed"
