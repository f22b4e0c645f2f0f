#!/usr/bin/env bash
# Installs the Debian packages named on the command line that are not
# installed yet, from Debian's archive. Runs as root, or through sudo.
#
# usage: install_packages.sh PACKAGE|@SET...
#
# `@SET` is a set of tools/packages.sh (`@run`, `@test`, `@windows`, ...).
# A name written `command:NAME` is the package NAME only where no program
# NAME is on the PATH: npm, which Debian packages apart from nodejs, but
# which a Node.js from elsewhere (NodeSource's, say) bundles and conflicts
# with.
#
# Waits for apt's lock, which another part of the tests may hold, rather
# than failing at once.
set -euo pipefail
# shellcheck source=tools/packages.sh
. "$(dirname "$0")/packages.sh"

wanted=()
for p in "$@"; do
  if [ "${p#@}" != "$p" ]; then
    set_name=packages_${p#@}
    if ! declare -p "$set_name" >/dev/null 2>&1; then
      echo "install_packages.sh: no package set '${p#@}' in tools/packages.sh" >&2
      exit 2
    fi
    declare -n set_of=$set_name
    wanted+=("${set_of[@]}")
    unset -n set_of
  else
    wanted+=("$p")
  fi
done

missing=()
for p in ${wanted[@]+"${wanted[@]}"}; do
  if [ "${p#command:}" != "$p" ]; then
    p=${p#command:}
    command -v "$p" >/dev/null && continue
  fi
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep "install ok installed" >/dev/null || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
