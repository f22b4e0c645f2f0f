#!/usr/bin/env bash
# Checks the tracked files without building anything: every C/C++ file
# against .clang-format (clang-format), every shell script (shellcheck,
# following the files it sources) and every Python file (pyflakes3). Prints
# what it checked and each finding as FILE:LINE; the exit status is 1 if
# there was any finding.
#
#   bash tools/lint.sh
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install_packages.sh clang-format shellcheck pyflakes3

mapfile -t cpp < <(git ls-files '*.cpp' '*.h' '*.c')
mapfile -t python < <(git ls-files '*.py')
# Shell scripts: by their suffix, and those without it by a shell's shebang.
shell=()
while IFS= read -r f; do
  case ${f##*/} in
    *.sh) shell+=("$f") ;;
    *.*) ;;
    *) [ -f "$f" ] && head -n 1 "$f" | grep -Eq '^#!.*[/ ](ba)?sh( |$)' && shell+=("$f") ;;
  esac
done < <(git ls-files)

status=0
# check NAME COMMAND...: runs one checker, its findings shown as they come.
check() {
  local name=$1
  shift
  if "$@"; then
    echo "$name: clean"
  else
    echo "$name: FINDINGS above"
    status=1
  fi
}

echo "clang-format: ${#cpp[@]} C/C++ files"
check clang-format clang-format --dry-run -Werror "${cpp[@]}"
echo "shellcheck: ${#shell[@]} shell scripts"
check shellcheck shellcheck -x -f gcc "${shell[@]}"
echo "pyflakes3: ${#python[@]} Python files"
check pyflakes3 pyflakes3 "${python[@]}"
exit "$status"
