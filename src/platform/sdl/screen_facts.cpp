/*
 * Asks the X server itself for a window's size and for signs of a window manager, then judges a
 * fullscreen request by the answer. When X cannot be asked, the facts stay unknown and the request
 * counts as having worked.
 */
#include "platform/sdl/screen_facts.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(POPVALE_HAS_X11) && defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#define POPVALE_ASK_X11 1
#endif

namespace engine::sdl {

ScreenFacts ReadScreenFacts([[maybe_unused]] SDL_Window* window) {
  ScreenFacts facts;
#ifdef POPVALE_ASK_X11
  SDL_SysWMinfo info;
  // SDL reads this version to know which struct layout the caller was built with, so it must be
  // set before the query.
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return facts;
  Display* display = info.info.x11.display;
  // Waits until the server has handled the requests already sent, so the size read next reflects
  // them. False leaves queued events in place for SDL.
  XSync(display, False);
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, info.info.x11.window, &attributes)) return facts;
  facts.known = true;
  facts.onScreen = {attributes.width, attributes.height};
  // A window manager that follows the common desktop conventions names its check window on the root window.
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check != None) {
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* value = nullptr;
    if (XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type, &format, &items,
                           &after, &value) == Success) {
      facts.windowManager = type == XA_WINDOW && items == 1;
      if (value) XFree(value);
    }
  }
#endif
  return facts;
}

// With no window manager, 540 x 960 on screen against a reported 1920 x 1080 gives false.
bool FullscreenTookEffect(const ScreenFacts& facts, PixelSize reported) {
  return !facts.known || facts.windowManager || facts.onScreen == reported;
}

}  // namespace engine::sdl
