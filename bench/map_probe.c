/* Start-up probe: starts a program and times it from its start to the
 * moment a window of a given title is shown on the X server, as the X
 * server reports it (a window mapped at the top, with the titled window in
 * it: under a window manager, the frame around the program's window).
 * Being told rather than asking again and again, it takes no processor
 * time from the program it times.
 *
 *   map_probe TITLE PROGRAM [ARGUMENT...]
 *
 * Prints one line, the milliseconds to the window shown and the program's
 * process id, as soon as the window shows; then waits for the program to
 * end and exits with its status. Exits 1 if the program ended without
 * showing the window, or showed none within 30 s (it is then ended).
 */
#define _POSIX_C_SOURCE 200809L
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <xcb/xcb.h>

#define TIMEOUT_MS 30000

static xcb_connection_t* c;
static xcb_atom_t net_wm_name, utf8_string;

static long long now_us(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000000LL + t.tv_nsec / 1000;
}

static xcb_atom_t atom(const char* name) {
  xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, (uint16_t)strlen(name), name), NULL);
  xcb_atom_t a = r ? r->atom : XCB_ATOM_NONE;
  free(r);
  return a;
}

static int titled(xcb_window_t w, const char* title) {
  xcb_get_property_reply_t* p =
      xcb_get_property_reply(c, xcb_get_property(c, 0, w, net_wm_name, utf8_string, 0, 256), NULL);
  int same = p && (size_t)xcb_get_property_value_length(p) == strlen(title) &&
             memcmp(xcb_get_property_value(p), title, strlen(title)) == 0;
  free(p);
  return same;
}

/* Whether `w` or a window below it, down to `depth` levels, has the title. */
static int holds_title(xcb_window_t w, const char* title, int depth) {
  if (titled(w, title)) return 1;
  if (depth == 0) return 0;
  xcb_query_tree_reply_t* t = xcb_query_tree_reply(c, xcb_query_tree(c, w), NULL);
  if (!t) return 0;
  const xcb_window_t* children = xcb_query_tree_children(t);
  int found = 0;
  for (int i = 0; !found && i < xcb_query_tree_children_length(t); ++i)
    found = holds_title(children[i], title, depth - 1);
  free(t);
  return found;
}

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: map_probe TITLE PROGRAM [ARGUMENT...]\n");
    return 2;
  }
  const char* title = argv[1];
  c = xcb_connect(NULL, NULL);
  if (xcb_connection_has_error(c)) {
    fprintf(stderr, "map_probe: no X display\n");
    return 2;
  }
  net_wm_name = atom("_NET_WM_NAME");
  utf8_string = atom("UTF8_STRING");
  xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
  free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), NULL)); /* the mask is in place */

  const long long start = now_us();
  const pid_t child = fork();
  if (child < 0) return 2;
  if (child == 0) {
    execvp(argv[2], argv + 2);
    _exit(127);
  }
  struct pollfd fd = {xcb_get_file_descriptor(c), POLLIN, 0};
  int shown = 0, status = 0;
  while (!shown) {
    if (waitpid(child, &status, WNOHANG) == child) {
      fprintf(stderr, "map_probe: %s ended without showing \"%s\"\n", argv[2], title);
      return 1;
    }
    if ((now_us() - start) / 1000 > TIMEOUT_MS) {
      fprintf(stderr, "map_probe: %s showed no \"%s\" in %d s\n", argv[2], title, TIMEOUT_MS / 1000);
      kill(child, SIGTERM);
      waitpid(child, &status, 0);
      return 1;
    }
    /* Woken by the X server, or every 50 ms to see whether the program has ended. */
    poll(&fd, 1, 50);
    xcb_generic_event_t* e;
    while (!shown && (e = xcb_poll_for_event(c))) {
      if ((e->response_type & 0x7f) == XCB_MAP_NOTIFY) {
        const long long at = now_us();
        const xcb_map_notify_event_t* m = (const xcb_map_notify_event_t*)e;
        if (holds_title(m->window, title, 3)) {
          printf("%.3f %d\n", (at - start) / 1000.0, (int)child);
          fflush(stdout);
          shown = 1;
        }
      }
      free(e);
    }
    if (xcb_connection_has_error(c)) return 2;
  }
  xcb_disconnect(c);
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}
