/*
 * Opens an SDL window together with a renderer for the requested drawing path and owns both until
 * destruction. Opening runs in a fixed order: size, surface hint, window, renderer with its
 * fallbacks, then the fullscreen check, which needs the finished object. The path that really came
 * about is stored, and both the surface access and the partial present branch on it. Fullscreen
 * changes go through SDL first and are then compared with what the screen shows.
 */
#include "platform/sdl/sdl_window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/log.h"
#include "platform/sdl/screen_facts.h"

namespace engine::sdl {

namespace {

// Display 0 is asked because no window exists yet to tell which display it will be on. A failed
// query yields 0 x 0, which goes on to DefaultWindowSize like any other area.
PixelSize UsableAreaOfFirstDisplay() {
  SDL_Rect usable = {0, 0, 0, 0};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
    Log::Warning(std::string("cannot read the display's size, using a small window: ") + SDL_GetError());
    return {0, 0};
  }
  return {usable.w, usable.h};
}

// Clamping comes first, since a value outside 0..255 would wrap in the Uint8: 1.2 becomes 255, and
// 0.5 gives 127.5, rounded to 128.
Uint8 Channel(float value) { return Uint8(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowConfig& config) {
  PixelSize size = config.size;
  // One missing side replaces both, so a request of 800 x 0 does not keep its 800.
  if (size.width <= 0 || size.height <= 0) size = DefaultWindowSize(UsableAreaOfFirstDisplay());
  // Read when the window's surface is first made: a plain surface in memory, not a GL texture behind it.
  if (config.path == DrawingPath::WindowSurface) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        size.width, size.height, flags);
  if (!window) {
    Log::Error(std::string("cannot open the game window: ") + SDL_GetError());
    return nullptr;
  }
  // With the 1080 x 1920 design this is 135 x 240.
  SDL_SetWindowMinimumSize(window, kDesignWidth / 8, kDesignHeight / 8);

  DrawingPath path = config.path;
  SDL_Renderer* renderer = nullptr;
  if (path == DrawingPath::Accelerated) {
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) {
      Log::Debug(std::string("no accelerated renderer opens, drawing into the window's surface: ") + SDL_GetError());
      // Changing the path here makes the next block run as the fallback.
      path = DrawingPath::WindowSurface;
    }
  }
  if (path == DrawingPath::WindowSurface) {
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    // Only a direct request for the surface gets this last try; after a failed accelerated
    // attempt, a failed software renderer ends in the error below.
    if (!renderer && config.path == DrawingPath::WindowSurface) {
      // A window system without a surface of its own (SDL has none for some): then whatever renderer opens.
      Log::Debug(std::string("the window's surface cannot be drawn into: ") + SDL_GetError());
      renderer = SDL_CreateRenderer(window, -1, 0);
      // Whatever renderer opened, the window must no longer count as surface-drawn: DrawingSurface
      // then returns nullptr and PresentRegion presents whole frames.
      path = DrawingPath::Accelerated;
    }
  }
  if (!renderer) {
    Log::Error(std::string("cannot draw into the game window: ") + SDL_GetError());
    // No Window owns the handle yet, so it has to be destroyed by hand.
    SDL_DestroyWindow(window);
    return nullptr;
  }
  SDL_RendererInfo info;
  // Zeroed so that a failed query leaves no flags set and vsync comes out false.
  SDL_zero(info);
  SDL_GetRendererInfo(renderer, &info);
  // The software renderer reports vsync but presents at once; only a hardware swap really waits.
  const bool vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && (info.flags & SDL_RENDERER_SOFTWARE) == 0;
  // The constructor is private, which rules out std::make_unique. From here on the destructor
  // releases both handles.
  std::unique_ptr<Window> opened(new Window(window, renderer, vsync, path));
  if (config.fullscreen) opened->UndoUnhonouredFullscreen();
  return opened;
}

Window::Window(SDL_Window* window, SDL_Renderer* renderer, bool vsync, DrawingPath path)
    : window_(window), renderer_(renderer), vsync_(vsync), path_(path) {}

// The renderer goes first because it draws into the window.
Window::~Window() {
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
}

uint32_t Window::Id() const { return SDL_GetWindowID(window_); }

PixelSize Window::Size() const {
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  return {width, height};
}

bool Window::IsVisible() const {
  return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) == 0;
}

// SDL's desktop constant includes the plain fullscreen bit, so this holds for either kind of
// fullscreen.
bool Window::IsFullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

void Window::ToggleFullscreen() {
  const Uint32 mode = IsFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (SDL_SetWindowFullscreen(window_, mode) != 0) {
    Log::Warning(std::string("cannot switch fullscreen: ") + SDL_GetError());
    return;
  }
  // Only entering fullscreen can go unhonoured, so leaving it needs no check.
  if (mode != 0) UndoUnhonouredFullscreen();
}

void Window::UndoUnhonouredFullscreen() {
  const ScreenFacts facts = ReadScreenFacts(window_);
  if (!IsFullscreen() || FullscreenTookEffect(facts, Size())) return;
  Log::Warning("fullscreen is not available here (no window manager to grant it): the game stays in its window");
  // Fullscreen is dropped before the size is set, because a size given while fullscreen would not
  // take effect at once.
  SDL_SetWindowFullscreen(window_, 0);
  // SDL still reports the desktop's size, waiting for a change the X server never makes: tell it the real one.
  SDL_SetWindowSize(window_, facts.onScreen.width, facts.onScreen.height);
}

std::string Window::RendererName() const {
  SDL_RendererInfo info;
  SDL_zero(info);
  if (SDL_GetRendererInfo(renderer_, &info) != 0 || !info.name) return "unknown";
  return info.name;
}

SDL_Surface* Window::DrawingSurface() const {
  return path_ == DrawingPath::WindowSurface ? SDL_GetWindowSurface(window_) : nullptr;
}

void Window::Clear(Color color) {
  // The colour stays the renderer's draw colour after the clear.
  SDL_SetRenderDrawColor(renderer_, Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a));
  SDL_RenderClear(renderer_);
}

void Window::Present() { SDL_RenderPresent(renderer_); }

void Window::PresentRegion(int x, int y, int width, int height) {
  if (path_ != DrawingPath::WindowSurface) {
    Present();
    return;
  }
  // The software renderer's present would send the whole surface: draw what is queued, then send the region.
  SDL_RenderFlush(renderer_);
  // The region is cut to the output: x = -10 with width 50 becomes x = 0 with width 40. If nothing
  // remains, or the size cannot be read, nothing is sent, though the flushed drawing is already in
  // the surface.
  SDL_Rect whole = {0, 0, 0, 0};
  if (SDL_GetRendererOutputSize(renderer_, &whole.w, &whole.h) != 0) return;
  const SDL_Rect asked = {x, y, width, height};
  SDL_Rect region;
  if (SDL_IntersectRect(&asked, &whole, &region)) SDL_UpdateWindowSurfaceRects(window_, &region, 1);
}

}  // namespace engine::sdl
