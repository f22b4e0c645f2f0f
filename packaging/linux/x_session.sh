# shellcheck shell=bash
# Shell functions that run the program in a real window, find its window by
# title and close it through the window manager, on the X server and window
# manager that tests/support/xsession.py started (DISPLAY). Source this file;
# everything started here is ended by xs_cleanup, which the caller puts in
# its EXIT trap.
#
#   xs_init WORKDIR          checks the tools and the display; a private
#                            configuration for the program
#   xs_start_app CMD...      CMD under its own session bus (xsession.py bus)
#   xs_find_window TITLE     prints the id of the visible window of that title
#   xs_close_and_wait ID     asks the window manager to close it; sets xs_status
#   xs_cleanup

# Job control puts each background job in a process group of its own, so
# that cleanup can end a job together with what it started.
set -m
xs_work='' xs_app_pid='' xs_status=''
xs_session=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../tests/support" && pwd)/xsession.py
xs_timeout=${XS_TIMEOUT:-30}  # seconds for any one thing to happen

# Window titles are UTF-8; wmctrl prints them in the locale's encoding.
export LC_ALL=C.UTF-8

xs_stop_group() {
  local pid=$1
  [ -n "$pid" ] || return 0
  kill -TERM -- "-$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  return 0
}

xs_cleanup() {
  xs_stop_group "$xs_app_pid"; xs_app_pid=''
}

# xs_until SECONDS COMMAND...: runs COMMAND every 0.1 s until it succeeds.
xs_until() {
  local tries=$(($1 * 10)); shift
  for _ in $(seq "$tries"); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

xs_init() {
  xs_work=$1
  local tool
  for tool in wmctrl xprop dbus-daemon; do
    command -v "$tool" >/dev/null ||
      { echo "error: $tool is missing (bash tools/setup.sh installs it)" >&2; return 1; }
  done
  [ -n "${DISPLAY:-}" ] ||
    { echo "error: no DISPLAY (run this under tests/support/xsession.py run)" >&2; return 1; }
  # An empty private configuration for the program.
  mkdir -p "$xs_work/config" "$xs_work/cache"
  export XDG_CONFIG_HOME=$xs_work/config XDG_CACHE_HOME=$xs_work/cache
}

xs_start_app() {
  QT_QPA_PLATFORM=xcb /usr/bin/python3 "$xs_session" bus --log "$xs_work/bus.log" -- "$@" \
    >"$xs_work/app.out" 2>"$xs_work/app.err" &
  xs_app_pid=$!
}

xs_app_running() {
  case $(ps -o stat= -p "$xs_app_pid" 2>/dev/null) in
    '' | Z*) return 1 ;;
  esac
}

# The id of the visible window titled exactly $1, if there is one.
xs_window_titled() {
  wmctrl -l 2>/dev/null | awk -v t="$1" '{ id = $1; $1 = $2 = $3 = ""; sub(/^ +/, ""); if ($0 == t) print id }' | head -n1
}

xs_find_window() {
  local title=$1 id=''
  for _ in $(seq $((xs_timeout * 10))); do
    id=$(xs_window_titled "$title")
    [ -n "$id" ] && { echo "$id"; return 0; }
    xs_app_running || break
    sleep 0.1
  done
  echo "error: no window titled '$title' appeared within ${xs_timeout} s; windows there: $(wmctrl -l 2>&1 | cut -c1-200)" >&2
  xs_app_running || echo "error: the program has ended" >&2
  cat "$xs_work/app.err" >&2
  return 1
}

xs_close_and_wait() {
  wmctrl -i -c "$1"
  if ! xs_until "$xs_timeout" eval '! xs_app_running'; then
    echo "error: the program did not end within ${xs_timeout} s of the close request" >&2
    return 1
  fi
  wait "$xs_app_pid"
  # shellcheck disable=SC2034  # xs_status is the caller's
  xs_status=$?
  xs_app_pid=''
}
