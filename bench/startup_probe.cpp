// One start-up run for bench/startup.sh: starts a program, waits until its
// window is first drawn, asks the window manager to close it, waits for the
// program to end and prints what the run cost on one line:
//
//   wall_s=… user_s=… sys_s=… cpu_s=… maxrss_kb=… minflt=… map_s=… paint_s=… exit=…
//
// The window is the one whose _NET_WM_PID is the started process and whose
// title is the one asked for. "First drawn" is the first DAMAGE report on
// it: Qt creates its windows without a background, so the server draws
// nothing into them itself and the first damage is the program's own first
// frame reaching the server. Neither program has to cooperate, and both are
// watched and closed in exactly the same way.
//
// Times are taken here rather than by an outside timer so that they have
// microsecond resolution: a start-up is a few tens of milliseconds.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
  std::string title;
  int windowTimeoutMs = 15000;
  int exitTimeoutMs = 10000;
  int settleMs = 0;
  std::string log = "/dev/null";
  std::vector<char*> command;
};

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "startup_probe: %s\n", message.c_str());
  std::exit(2);
}

[[noreturn]] void Usage() {
  std::fprintf(stderr,
               "usage: startup_probe --title TITLE [--window-timeout-ms N] [--exit-timeout-ms N]\n"
               "                     [--settle-ms N] [--log FILE] -- PROGRAM [ARG...]\n");
  std::exit(2);
}

int ToInt(const char* text) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (!*text || *end || value < 0 || value > 3600000) Usage();
  return static_cast<int>(value);
}

Options Parse(int argc, char** argv) {
  Options o;
  int i = 1;
  for (; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--") {
      ++i;
      break;
    }
    if (i + 1 >= argc) Usage();
    if (arg == "--title")
      o.title = argv[++i];
    else if (arg == "--window-timeout-ms")
      o.windowTimeoutMs = ToInt(argv[++i]);
    else if (arg == "--exit-timeout-ms")
      o.exitTimeoutMs = ToInt(argv[++i]);
    else if (arg == "--settle-ms")
      o.settleMs = ToInt(argv[++i]);
    else if (arg == "--log")
      o.log = argv[++i];
    else
      Usage();
  }
  if (o.title.empty() || i >= argc) Usage();
  for (; i < argc; ++i) o.command.push_back(argv[i]);
  o.command.push_back(nullptr);
  return o;
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; }

class Display {
 public:
  Display() {
    int screenNumber = 0;
    FConnection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(FConnection)) Fail("cannot connect to the X display (DISPLAY is unset or wrong)");
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(FConnection));
    for (int n = 0; n < screenNumber && it.rem; ++n) xcb_screen_next(&it);
    if (!it.rem) Fail("the X display has no such screen");
    FRoot = it.data->root;
    // The probe's socket must not leak into the program it starts.
    fcntl(xcb_get_file_descriptor(FConnection), F_SETFD, FD_CLOEXEC);

    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(FConnection, &xcb_damage_id);
    if (!damage || !damage->present) Fail("the X server has no DAMAGE extension");
    FDamageEvent = damage->first_event + XCB_DAMAGE_NOTIFY;
    // The extension answers nothing before its version has been asked.
    free(xcb_damage_query_version_reply(FConnection, xcb_damage_query_version(FConnection, 1, 1), nullptr));

    FPidAtom = Atom("_NET_WM_PID");
    FNameAtom = Atom("_NET_WM_NAME");
    FUtf8Atom = Atom("UTF8_STRING");
    FCloseAtom = Atom("_NET_CLOSE_WINDOW");
    FWmCheckAtom = Atom("_NET_SUPPORTING_WM_CHECK");
  }
  ~Display() { xcb_disconnect(FConnection); }
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  xcb_connection_t* Connection() const { return FConnection; }
  xcb_window_t Root() const { return FRoot; }
  uint8_t DamageEvent() const { return FDamageEvent; }

  bool HasWindowManager() { return Property(FRoot, FWmCheckAtom, XCB_ATOM_WINDOW).size() >= 4; }

  // Top-level windows are created as children of the root; hearing of each
  // one before the program starts means none can be drawn unseen.
  void WatchTopLevels() {
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_generic_error_t* error = xcb_request_check(
        FConnection, xcb_change_window_attributes_checked(FConnection, FRoot, XCB_CW_EVENT_MASK, &mask));
    if (error) {
      free(error);
      Fail("cannot watch the root window");
    }
  }

  // A window may already be gone again; the error that then comes back is
  // ignored with the other errors.
  void Watch(xcb_window_t window) {
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(FConnection, window, XCB_CW_EVENT_MASK, &mask);
    const xcb_damage_damage_t damage = xcb_generate_id(FConnection);
    xcb_damage_create(FConnection, damage, window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
    FDamages[window] = damage;
    xcb_flush(FConnection);
  }

  void Unwatch(xcb_window_t window) {
    const auto it = FDamages.find(window);
    if (it == FDamages.end()) return;
    xcb_damage_destroy(FConnection, it->second);
    FDamages.erase(it);
    xcb_flush(FConnection);
  }

  std::optional<uint32_t> Pid(xcb_window_t window) {
    const std::string value = Property(window, FPidAtom, XCB_ATOM_CARDINAL);
    if (value.size() < 4) return std::nullopt;
    uint32_t pid = 0;
    std::memcpy(&pid, value.data(), sizeof pid);
    return pid;
  }

  std::string Title(xcb_window_t window) {
    std::string title = Property(window, FNameAtom, FUtf8Atom);
    return title.empty() ? Property(window, XCB_ATOM_WM_NAME, XCB_ATOM_ANY) : title;
  }

  // What a pager does to close a window: the window manager then asks the
  // program, as for a click on the close box.
  void RequestClose(xcb_window_t window) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = FCloseAtom;
    message.data.data32[0] = XCB_CURRENT_TIME;
    message.data.data32[1] = 2;  // source: a pager or similar tool
    xcb_send_event(FConnection, 0, FRoot, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(FConnection);
  }

 private:
  xcb_atom_t Atom(const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        FConnection, xcb_intern_atom(FConnection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    if (!reply) Fail(std::string("cannot intern the atom ") + name);
    const xcb_atom_t atom = reply->atom;
    free(reply);
    return atom;
  }

  std::string Property(xcb_window_t window, xcb_atom_t property, xcb_atom_t type) {
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(FConnection, xcb_get_property(FConnection, 0, window, property, type, 0, 1024), nullptr);
    if (!reply) return {};
    std::string value(static_cast<const char*>(xcb_get_property_value(reply)),
                      static_cast<size_t>(xcb_get_property_value_length(reply)));
    free(reply);
    return value;
  }

  xcb_connection_t* FConnection = nullptr;
  xcb_window_t FRoot = 0;
  uint8_t FDamageEvent = 0;
  xcb_atom_t FPidAtom = 0, FNameAtom = 0, FUtf8Atom = 0, FCloseAtom = 0, FWmCheckAtom = 0;
  std::map<xcb_window_t, xcb_damage_damage_t> FDamages;
};

struct Child {
  pid_t pid = -1;
  int pidfd = -1;
};

Child Start(const Options& o) {
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) Fail("pipe2 failed");
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid < 0) Fail("fork failed");
  if (pid == 0) {
    // Never outlive the probe, whatever ends it; its own group, so that a
    // wrapper's children (strace, time, …) go down with it on a timeout.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    setpgid(0, 0);
    if (getppid() != parent) _exit(127);
    const int in = open("/dev/null", O_RDONLY);
    const int out = open(o.log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (in < 0 || out < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(out, 2) < 0) {
      const int error = errno;
      (void)!write(report[1], &error, sizeof error);
      _exit(127);
    }
    execvp(o.command[0], o.command.data());
    const int error = errno;
    (void)!write(report[1], &error, sizeof error);
    _exit(127);
  }
  close(report[1]);
  int error = 0;
  // Nothing comes through if the program was started: the pipe closes on exec.
  const ssize_t got = read(report[0], &error, sizeof error);
  close(report[0]);
  if (got == sizeof error) {
    waitpid(pid, nullptr, 0);
    Fail(std::string("cannot start ") + o.command[0] + ": " + std::strerror(error));
  }
  // Through syscall(): glibc 2.36 declares pidfd_open without C linkage.
  const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  if (pidfd < 0) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    Fail("pidfd_open failed");
  }
  return {pid, pidfd};
}

std::string Describe(int status) {
  if (WIFEXITED(status)) return "exit code " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return std::string("signal ") + strsignal(WTERMSIG(status));
  return "status " + std::to_string(status);
}

}  // namespace

int main(int argc, char** argv) {
  const Options o = Parse(argc, argv);
  signal(SIGPIPE, SIG_IGN);

  Display display;
  if (!display.HasWindowManager()) Fail("no window manager runs on this display; the close request needs one");
  display.WatchTopLevels();
  xcb_connection_t* const c = display.Connection();

  const Clock::time_point started = Clock::now();
  const Child child = Start(o);
  const auto killChild = [&] {
    kill(-child.pid, SIGKILL);
    kill(child.pid, SIGKILL);
    waitpid(child.pid, nullptr, 0);
  };

  // What is known of each top-level window: nothing yet, the target, or not.
  enum class Kind { Unknown, Target, Other };
  std::map<xcb_window_t, Kind> kinds;
  // For the error message: the program's other windows, and windows with the
  // title that belong to another process (a wrapper started the program).
  std::vector<std::string> seen, strangers;
  const auto classify = [&](xcb_window_t w) {
    Kind& kind = kinds[w];
    if (kind != Kind::Unknown) return kind;
    const std::optional<uint32_t> pid = display.Pid(w);
    if (!pid) return Kind::Unknown;  // not yet told: ask again at its next event
    const std::string title = display.Title(w);
    kind = (*pid == static_cast<uint32_t>(child.pid) && title == o.title) ? Kind::Target : Kind::Other;
    if (kind == Kind::Other) {
      if (*pid == static_cast<uint32_t>(child.pid))
        seen.push_back('"' + title + '"');
      else if (title == o.title)
        strangers.push_back(std::to_string(*pid));
      display.Unwatch(w);
    }
    return kind;
  };

  std::optional<Clock::time_point> mapped, painted;
  xcb_window_t target = 0;
  const Clock::time_point windowDeadline = started + std::chrono::milliseconds(o.windowTimeoutMs);
  while (!painted) {
    while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
      const uint8_t type = event->response_type & 0x7f;
      const Clock::time_point now = Clock::now();
      if (type == XCB_CREATE_NOTIFY) {
        const auto* e = reinterpret_cast<xcb_create_notify_event_t*>(event);
        if (e->parent == display.Root()) display.Watch(e->window);
      } else if (type == XCB_MAP_NOTIFY) {
        const auto* e = reinterpret_cast<xcb_map_notify_event_t*>(event);
        if (e->event == e->window && classify(e->window) == Kind::Target && !mapped) mapped = now;
      } else if (type == display.DamageEvent()) {
        const auto* e = reinterpret_cast<xcb_damage_notify_event_t*>(event);
        if (!painted && classify(e->drawable) == Kind::Target) {
          painted = now;
          target = e->drawable;
          if (!mapped) mapped = now;
        }
      }
      free(event);
    }
    if (painted) break;
    if (xcb_connection_has_error(c)) {
      killChild();
      Fail("lost the X display");
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(windowDeadline - Clock::now()).count();
    if (left <= 0) {
      killChild();
      std::string message = "no window titled \"" + o.title + "\" of " + o.command[0] + " was " +
                            (mapped ? "painted" : "shown") + " within " + std::to_string(o.windowTimeoutMs) + " ms";
      if (!seen.empty()) {
        message += "; its windows were titled";
        for (const std::string& t : seen) message += ' ' + t;
      }
      if (!strangers.empty()) {
        message += "; a window of that title came from process";
        for (const std::string& p : strangers) message += ' ' + p;
        message += " instead of " + std::to_string(child.pid) + " (a wrapper?)";
      }
      Fail(message);
    }
    pollfd fds[2] = {{xcb_get_file_descriptor(c), POLLIN, 0}, {child.pidfd, POLLIN, 0}};
    if (poll(fds, 2, static_cast<int>(left)) < 0 && errno != EINTR) {
      killChild();
      Fail("poll failed");
    }
    if (fds[1].revents & POLLIN) {
      int status = 0;
      waitpid(child.pid, &status, 0);
      kill(-child.pid, SIGKILL);  // whatever it left behind
      Fail(std::string(o.command[0]) + " ended (" + Describe(status) + ") before its window was painted; see " + o.log);
    }
  }

  if (o.settleMs > 0) usleep(static_cast<useconds_t>(o.settleMs) * 1000);
  display.RequestClose(target);

  pollfd exitFd{child.pidfd, POLLIN, 0};
  int ready = 0;
  do ready = poll(&exitFd, 1, o.exitTimeoutMs);
  while (ready < 0 && errno == EINTR);
  if (ready <= 0) {
    killChild();
    Fail(std::string(o.command[0]) + " did not end within " + std::to_string(o.exitTimeoutMs) +
         " ms of the close request");
  }
  int status = 0;
  rusage usage{};
  if (wait4(child.pid, &status, 0, &usage) != child.pid) Fail("wait4 failed");
  const Clock::time_point ended = Clock::now();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    Fail(std::string(o.command[0]) + " ended with " + Describe(status) + " after the close request; see " + o.log);

  const double user = Seconds(usage.ru_utime), sys = Seconds(usage.ru_stime);
  std::printf(
      "wall_s=%.6f user_s=%.6f sys_s=%.6f cpu_s=%.6f maxrss_kb=%ld minflt=%ld map_s=%.6f paint_s=%.6f exit=%d\n",
      Seconds(ended - started), user, sys, user + sys, usage.ru_maxrss, usage.ru_minflt, Seconds(*mapped - started),
      Seconds(*painted - started), WEXITSTATUS(status));
  return 0;
}
