/* Click-to-repaint probe: clicks windows through the X server's XTEST
 * extension, as a mouse would, and times each click from the moment the
 * press is sent to the first DAMAGE report that touches a given box of the
 * clicked window (the letter box), that is, to the letter reaching the
 * screen. Clicks alternate between two points (the up and the down arrow),
 * so that every click changes the letter and none runs into the end of the
 * range. Before each click it waits until the screen has been quiet for a
 * while.
 *
 *   click_probe UP_X UP_Y DOWN_X DOWN_Y BOX_X BOX_Y BOX_W BOX_H CLICKS BLOCK WINDOW...
 *
 * With several windows it clicks them in turn, BLOCK clicks at a time, each
 * block after WARMUP unmeasured clicks (the first of which brings the
 * window to the front), until each window has had CLICKS measured clicks:
 * windows compared with each other are then measured seconds apart, not
 * minutes, whatever the machine does meanwhile.
 * Coordinates are relative to each X window WINDOW (as xdotool finds it);
 * damage to any window below it counts, moved into its coordinates. Prints
 * one line per click: the window's place in the list (from 0), the block
 * (from 0), "w" for an unmeasured click or "m" for a measured one, and the
 * latency in microseconds; exits 1 if a click got no repaint of the box
 * within 2 s. With CLICK_PROBE_TRACE set in the environment it also writes
 * every damage report to standard error, with its time after the press.
 */
#define _POSIX_C_SOURCE 200809L
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#define MAX_WINDOWS 256
#define MAX_TOPS 8
#define WARMUP 3
#define QUIET_US 40000
#define TIMEOUT_US 2000000

static xcb_connection_t* c;
static xcb_window_t watched[MAX_WINDOWS];
static int dx[MAX_WINDOWS], dy[MAX_WINDOWS], top_of[MAX_WINDOWS];
static int count;
static uint8_t damage_event;
static long long trace_from = -1; /* CLICK_PROBE_TRACE: every report to stderr */

static long long now_us(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000000LL + t.tv_nsec / 1000;
}

/* The window and every window below it, each with its offset and the
 * place of its top window in the list. */
static void watch(int place, xcb_window_t top, xcb_window_t w) {
  if (count == MAX_WINDOWS) return;
  xcb_translate_coordinates_reply_t* t =
      xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, w, top, 0, 0), NULL);
  if (!t) return;
  watched[count] = w;
  top_of[count] = place;
  dx[count] = t->dst_x;
  dy[count] = t->dst_y;
  free(t);
  xcb_damage_create(c, xcb_generate_id(c), w, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
  ++count;
  xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, w), NULL);
  if (!tree) return;
  xcb_window_t* children = xcb_query_tree_children(tree);
  for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) watch(place, top, children[i]);
  free(tree);
}

/* Waits for events until `deadline`; returns 1 when a damage report meets
 * the box of the window at `place` (if box_w > 0), 0 when the time is up.
 * Any damage at all moves a quiet deadline on (quiet != 0). */
static int wait_events(long long deadline, int quiet, int place, int bx, int by, int bw, int bh) {
  for (;;) {
    xcb_generic_event_t* e;
    while ((e = xcb_poll_for_event(c))) {
      if ((e->response_type & 0x7f) == damage_event + XCB_DAMAGE_NOTIFY) {
        xcb_damage_notify_event_t* d = (xcb_damage_notify_event_t*)e;
        if (quiet) deadline = now_us() + QUIET_US;
        for (int i = 0; i < count; ++i) {
          if (watched[i] != d->drawable) continue;
          int x = d->area.x + dx[i], y = d->area.y + dy[i];
          if (trace_from >= 0)
            fprintf(stderr, "  %8lld us: damage %d,%d %dx%d\n", now_us() - trace_from, x, y, d->area.width,
                    d->area.height);
          if (bw > 0 && top_of[i] == place && x < bx + bw && bx < x + d->area.width && y < by + bh &&
              by < y + d->area.height) {
            free(e);
            return 1;
          }
        }
      }
      free(e);
    }
    if (xcb_connection_has_error(c)) {
      fprintf(stderr, "click_probe: the X connection broke\n");
      exit(2);
    }
    long long left = deadline - now_us();
    if (left <= 0) return 0;
    struct pollfd p = {xcb_get_file_descriptor(c), POLLIN, 0};
    poll(&p, 1, (int)((left + 999) / 1000));
  }
}

static void fake(uint8_t type, uint8_t detail, xcb_window_t root, int x, int y) {
  xcb_test_fake_input(c, type, detail, XCB_CURRENT_TIME, root, (int16_t)x, (int16_t)y, 0);
}

int main(int argc, char** argv) {
  if (argc < 12 || argc - 11 > MAX_TOPS) {
    fprintf(stderr, "usage: click_probe UP_X UP_Y DOWN_X DOWN_Y BOX_X BOX_Y BOX_W BOX_H CLICKS BLOCK WINDOW...\n");
    return 2;
  }
  int a[10];
  for (int i = 0; i < 10; ++i) a[i] = atoi(argv[i + 1]);
  const int clicks = a[8], block = a[9] > 0 ? a[9] : clicks, tops = argc - 11;
  xcb_window_t top[MAX_TOPS];
  for (int t = 0; t < tops; ++t) top[t] = (xcb_window_t)strtoul(argv[11 + t], NULL, 0);
  c = xcb_connect(NULL, NULL);
  if (xcb_connection_has_error(c)) {
    fprintf(stderr, "click_probe: no X display\n");
    return 2;
  }
  const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_damage_id);
  if (!ext || !ext->present) {
    fprintf(stderr, "click_probe: the X server has no DAMAGE\n");
    return 2;
  }
  damage_event = ext->first_event;
  free(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), NULL));
  ext = xcb_get_extension_data(c, &xcb_test_id);
  if (!ext || !ext->present) {
    fprintf(stderr, "click_probe: the X server has no XTEST\n");
    return 2;
  }
  xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  int ox[MAX_TOPS], oy[MAX_TOPS];
  for (int t = 0; t < tops; ++t) {
    xcb_translate_coordinates_reply_t* origin =
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, top[t], root, 0, 0), NULL);
    if (!origin) {
      fprintf(stderr, "click_probe: no window 0x%x\n", top[t]);
      return 2;
    }
    ox[t] = origin->dst_x;
    oy[t] = origin->dst_y;
    free(origin);
    watch(t, top[t], top[t]);
  }
  xcb_flush(c);

  /* A single window is its own block: no unmeasured clicks between. */
  const int warmup = tops > 1 ? WARMUP : 0;
  int failed = 0, done = 0;
  for (int b = 0; done < clicks && !failed; ++b) {
    const int measured = clicks - done < block ? clicks - done : block;
    for (int t = 0; t < tops && !failed; ++t) {
      for (int i = 0; i < warmup + measured; ++i) {
        int x = i % 2 ? a[2] : a[0], y = i % 2 ? a[3] : a[1];
        fake(XCB_MOTION_NOTIFY, 0, root, ox[t] + x, oy[t] + y);
        xcb_flush(c);
        /* Quiet first: nothing of the last click or the move still drawing. */
        wait_events(now_us() + QUIET_US, 1, t, 0, 0, 0, 0);
        long long start = now_us();
        if (getenv("CLICK_PROBE_TRACE")) {
          trace_from = start;
          fprintf(stderr, "window %d block %d click %d\n", t, b, i + 1);
        }
        fake(XCB_BUTTON_PRESS, 1, root, 0, 0);
        fake(XCB_BUTTON_RELEASE, 1, root, 0, 0);
        xcb_flush(c);
        if (!wait_events(start + TIMEOUT_US, 0, t, a[4], a[5], a[6], a[7])) {
          fprintf(stderr, "click_probe: click %d of block %d on window %d did not repaint the box within 2 s\n", i + 1,
                  b + 1, t);
          failed = 1;
          break;
        }
        printf("%d %d %c %lld\n", t, b, i < warmup ? 'w' : 'm', now_us() - start);
      }
    }
    done += measured;
  }
  fflush(stdout);
  xcb_disconnect(c);
  return failed;
}
