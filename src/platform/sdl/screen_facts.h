#pragma once
// What the window system says about a window, past what SDL reports. Under X without a window manager a
// fullscreen request changes nothing on screen, yet SDL reports the window at the desktop's size at once (and
// sends size events for it), so the picture would be drawn for a window the player does not have.

#include "platform/sdl/design_view.h"

struct SDL_Window;

namespace engine::sdl {

struct ScreenFacts {
  // False where the window system cannot be asked (not X, or no X library in this build): nothing to compare.
  bool known = false;
  bool windowManager = false;
  PixelSize onScreen;  // the window's size as the X server has it
};

ScreenFacts ReadScreenFacts(SDL_Window* window);

// Whether a fullscreen request took effect, given the size SDL reports afterwards. With a window manager the
// request is its to grant (and SDL follows its answer); without one the window is fullscreen only if it already
// had the size SDL reports.
bool FullscreenTookEffect(const ScreenFacts& facts, PixelSize reported);

}  // namespace engine::sdl
