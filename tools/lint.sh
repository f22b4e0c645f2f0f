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
bash tools/install_packages.sh @lint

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
# check WHAT COUNT COMMAND...: runs one checker over COUNT files (a checker
# given none would read its standard input), its findings shown as they come.
check() {
  local what=$1 count=$2 name=$3
  shift 2
  echo "$name: $count $what"
  if [ "$count" -eq 0 ]; then
    echo "$name: FAILED, no $what found (is this a git checkout?)"
    status=1
  elif "$@" </dev/null 2>&1; then
    echo "$name: clean"
  else
    echo "$name: FINDINGS above"
    status=1
  fi
}

check "C/C++ files" "${#cpp[@]}" clang-format --dry-run -Werror "${cpp[@]}"
check "shell scripts" "${#shell[@]}" shellcheck -x -f gcc "${shell[@]}"
check "Python files" "${#python[@]}" pyflakes3 "${python[@]}"
exit "$status"
