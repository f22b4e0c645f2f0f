# shellcheck shell=bash
# How many compile jobs a build started by tools/ runs: at most two, since
# the test command's parts build side by side and other builds share the
# machine. CAESAR_JOBS overrides it.
build_jobs=$(nproc)
[ "$build_jobs" -gt 2 ] && build_jobs=2
build_jobs=${CAESAR_JOBS:-$build_jobs}
