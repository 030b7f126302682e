// aimwatch SECONDS [press]: finds the largest viewable top-level window on the display, counts how often its
// picture changes (X Damage reports, one per presented frame when each report is taken at once) for SECONDS,
// and with "press" holds the left button down at the lower middle of the window and sweeps the pointer left
// and right across its upper half at 60 moves a second meanwhile, as a player aiming does. Prints
// "FRAMES <n> SECONDS <s> MOVES <m>". With a third argument, the window's picture halfway through is written
// there as a PPM file, to check that the aim really shows.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/XTest.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static double now_s(void) { struct timespec t; clock_gettime(CLOCK_MONOTONIC, &t); return t.tv_sec + t.tv_nsec / 1e9; }

static Window largest_window(Display* d, int* x, int* y, int* w, int* h) {
  Window root = DefaultRootWindow(d), parent, *kids = NULL, best = 0;
  unsigned n = 0;
  long best_area = 0;
  if (!XQueryTree(d, root, &root, &parent, &kids, &n)) return 0;
  for (unsigned i = 0; i < n; ++i) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, kids[i], &a) || a.map_state != IsViewable) continue;
    if ((long)a.width * a.height > best_area) {
      best_area = (long)a.width * a.height; best = kids[i]; *x = a.x; *y = a.y; *w = a.width; *h = a.height;
    }
  }
  if (kids) XFree(kids);
  return best;
}

int main(int argc, char** argv) {
  if (argc < 2) { fprintf(stderr, "usage: aimwatch SECONDS [press]\n"); return 2; }
  const double seconds = atof(argv[1]);
  const int press = argc > 2 && strcmp(argv[2], "press") == 0;
  Display* d = XOpenDisplay(NULL);
  if (!d) { fprintf(stderr, "aimwatch: no display\n"); return 1; }
  int ev, err, x = 0, y = 0, w = 0, h = 0;
  if (!XDamageQueryExtension(d, &ev, &err)) { fprintf(stderr, "aimwatch: no Damage extension\n"); return 1; }
  Window win = largest_window(d, &x, &y, &w, &h);
  if (!win) { fprintf(stderr, "aimwatch: no window\n"); return 1; }
  Damage damage = XDamageCreate(d, win, XDamageReportNonEmpty);
  XSync(d, False);
  while (XPending(d)) { XEvent e; XNextEvent(d, &e); }  // the window's existing damage is not a frame
  XDamageSubtract(d, damage, None, None);
  if (press) {
    XTestFakeMotionEvent(d, -1, x + w / 2, y + h * 3 / 4, 0);
    XTestFakeButtonEvent(d, 1, True, 0);
    XFlush(d);
  }
  const char* snap = argc > 3 ? argv[3] : NULL;
  long frames = 0, moves = 0;
  const double start = now_s();
  double next_move = start;
  for (;;) {
    const double t = now_s();
    if (t - start >= seconds) break;
    while (XPending(d)) {
      XEvent e; XNextEvent(d, &e);
      if (e.type == ev + XDamageNotify) { ++frames; XDamageSubtract(d, damage, None, None); }
    }
    if (press && t >= next_move) {
      const double phase = (t - start) * 1.3;
      XTestFakeMotionEvent(d, -1, x + w / 2 + (int)(w * 0.35 * sin(phase)), y + h / 3 + (int)(h * 0.05 * cos(phase)), 0);
      XFlush(d);
      ++moves;
      next_move += 1.0 / 60.0;
    }
    if (snap && t - start >= seconds / 2) {
      XImage* im = XGetImage(d, win, 0, 0, w, h, AllPlanes, ZPixmap);
      FILE* f = im ? fopen(snap, "wb") : NULL;
      if (f) {
        fprintf(f, "P6\n%d %d\n255\n", w, h);
        for (int py = 0; py < h; ++py)
          for (int px = 0; px < w; ++px) {
            const unsigned long p = XGetPixel(im, px, py);
            fputc((p >> 16) & 255, f); fputc((p >> 8) & 255, f); fputc(p & 255, f);
          }
        fclose(f);
      }
      if (im) XDestroyImage(im);
      snap = NULL;
    }
    usleep(2000);
  }
  const double took = now_s() - start;
  if (press) {
    // Back to the press point before letting go, so the release does not read as a shot across the board.
    XTestFakeMotionEvent(d, -1, x + w / 2, y + h * 3 / 4, 0);
    XTestFakeButtonEvent(d, 1, False, 0);
    XFlush(d);
  }
  printf("FRAMES %ld SECONDS %.2f MOVES %ld\n", frames, took, moves);
  XDamageDestroy(d, damage);
  XCloseDisplay(d);
  return 0;
}
