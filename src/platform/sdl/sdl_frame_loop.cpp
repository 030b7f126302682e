#include "platform/sdl/sdl_frame_loop.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "platform/core/clock.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/sdl/sdl_events.h"
#include "platform/sdl/sdl_region_redraw.h"
#include "platform/sdl/sdl_window.h"
#include "platform/ui/ui_root.h"

namespace engine::sdl {

namespace {

// Handles one request; false when the loop should end.
bool Apply(FrameRequest request, Window& window) {
  switch (request) {
    case FrameRequest::Quit: return false;
    case FrameRequest::ToggleFullscreen: window.ToggleFullscreen(); return true;
    case FrameRequest::None: return true;
  }
  return true;
}

// Events after which the window's picture is not known to be the last one presented.
bool AsksForRepaint(const SDL_Event& event) {
  if (event.type != SDL_WINDOWEVENT) return false;
  switch (event.window.event) {
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED: return true;
    default: return false;
  }
}

// The renderer's whole output, in its own pixels.
PixelBox TargetBox(const Window& window) {
  int width = 0;
  int height = 0;
  if (SDL_GetRendererOutputSize(window.Renderer(), &width, &height) != 0) {
    const PixelSize size = window.Size();
    width = size.width;
    height = size.height;
  }
  return {0, 0, width, height};
}

double FramePeriod(const Engine& engine) {
  const int rate = engine.TargetFrameRate();
  return rate > 0 ? 1.0 / rate : kHeadlessFrameSeconds;
}

}  // namespace

long long RunFrameLoop(Engine& firstEngine, Window& window, const FrameLoopOptions& options) {
  const SteadyClock clock;
  Engine* current = &firstEngine;
  std::unique_ptr<EventTranslator> translator = std::make_unique<EventTranslator>(current->GetInput());

  RedrawPlanner planner;
  FrameSignature described;
  bool presentedThisFrame = false;
  PixelBox presentedRegion;
  const auto drawStep = [&] {
    presentedThisFrame = false;
    const PixelBox whole = TargetBox(window);
    PixelBox region = whole;
    if (options.describe) {
      described.Clear();
      options.describe(described);
      region = planner.Plan(described, whole);
      if (region.Empty()) return;
    }
    if (region != whole && window.KeepsPicture()) {
      RedrawRegion(window.Renderer(), region, kBackgroundColor, options.draw);
    } else {
      region = whole;
      window.Clear(kBackgroundColor);
      if (options.draw) options.draw();
    }
    presentedThisFrame = true;
    presentedRegion = region;
  };
  current->SetDrawHook(drawStep);
  const auto translate = [&](const SDL_Event& event) {
    if (AsksForRepaint(event)) planner.Invalidate();
    return Apply(translator->Translate(event, window.View()), window);
  };

  // The UI root lays out for the window's shape: told the size whenever it changes, and again for a new engine.
  PixelSize rootWindow;
  const auto feedWindowSize = [&] {
    const PixelSize size = window.Size();
    if (size == rootWindow || size.width <= 0 || size.height <= 0) return;
    current->GetUi().SetWindowSize(size.width, size.height);
    rootWindow = size;
    planner.Invalidate();
  };

  long long frames = 0;
  bool running = true;
  double frameStart = clock.Now() - FramePeriod(*current);  // the first frame is one ordinary frame long
  while (running && (options.maxFrames <= 0 || frames < options.maxFrames)) {
    SDL_Event event;
    if (!window.IsVisible()) {
      // Nothing is on screen: block until something happens instead of spinning.
      if (SDL_WaitEvent(&event) != 0) {
        running = translate(event);
      } else {
        SDL_Delay(100);  // the event queue failed; try again later rather than spin
      }
      frameStart = clock.Now() - FramePeriod(*current);
      planner.Invalidate();
      continue;
    }
    translator->SetEscapeQuits(!options.escapeQuits || options.escapeQuits());
    // The view is read per event: a resize earlier in the same batch changes where later clicks land.
    while (running && SDL_PollEvent(&event) != 0) running = translate(event);
    if (!running) break;

    feedWindowSize();
    const double now = clock.Now();
    current->Step(now - frameStart);
    frameStart = now;
    if (presentedThisFrame) {
      const PixelBox whole = TargetBox(window);
      if (presentedRegion == whole) {
        window.Present();
      } else {
        window.PresentRegion(presentedRegion.x0, presentedRegion.y0, presentedRegion.Width(), presentedRegion.Height());
      }
      if (options.presented) options.presented(presentedRegion);
    }
    ++frames;

    if (options.afterFrame) {
      Engine* next = options.afterFrame();
      if (next) {
        // Bound anew even at the same address: a fresh engine may reuse the memory of the one it replaced, which
        // may be gone by now and is not touched again.
        current = next;
        rootWindow = {};
        current->SetDrawHook(drawStep);
        translator = std::make_unique<EventTranslator>(current->GetInput());
        planner.Invalidate();
      }
    }

    const double period = FramePeriod(*current);
    const double due = presentedThisFrame ? 0.0 : current->SecondsUntilDue();
    if (due > period) {
      // Nothing changed and nothing is due soon: sleep until an event, the due time or the bounded wake-up.
      const double left = std::min(due, options.idleWakeSeconds) - (clock.Now() - frameStart);
      if (left > 0.0) SDL_WaitEventTimeout(nullptr, int(std::lround(left * 1000.0)));
    } else if (!presentedThisFrame || !window.HasVsync()) {
      // Without a present to wait on the display, the loop keeps the frame period itself.
      const double spare = period - (clock.Now() - frameStart);
      if (spare > 0.0) SDL_Delay(Uint32(std::lround(spare * 1000.0)));
    }
  }
  current->SetDrawHook({});
  return frames;
}

}  // namespace engine::sdl

namespace engine::sdl {

std::string WatchSpeed::Label() const {
  return shift_ >= 0 ? std::to_string(1 << shift_) + "x" : "1/" + std::to_string(1 << -shift_) + "x";
}

WatchLoop::WatchLoop(Window& window, WatchLoopOptions options) : window_(window), options_(std::move(options)) {}

bool WatchLoop::AfterGameFrame() {
  if (stopped_) return false;
  ++gameFrames_;
  if (++sincePresent_ < speed_.GameFramesPerPresent()) return true;
  sincePresent_ = 0;
  const int presents = speed_.PresentsPerGameFrame();
  for (int i = 0; i < presents && !stopped_; ++i) PresentOne();
  return !stopped_;
}

void WatchLoop::PresentOne() {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    if (event.type == SDL_QUIT || (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)) {
      stopped_ = true;
    } else if (event.type == SDL_KEYDOWN && event.key.repeat == 0) {
      switch (event.key.keysym.sym) {
        case SDLK_ESCAPE: stopped_ = true; break;
        case SDLK_PLUS:
        case SDLK_EQUALS:
        case SDLK_KP_PLUS: speed_.Faster(); break;
        case SDLK_MINUS:
        case SDLK_KP_MINUS: speed_.Slower(); break;
        case SDLK_F11: window_.ToggleFullscreen(); break;
        default: break;
      }
    }
  }
  if (stopped_) return;
  window_.Clear(kBackgroundColor);
  if (options_.draw) options_.draw();
  window_.Present();
  ++presented_;
  if (options_.maxFrames > 0 && presented_ >= options_.maxFrames) stopped_ = true;

  if (!window_.HasVsync()) {
    const double now = clock_.Now();
    const double spare = lastPresent_ < 0.0 ? 0.0 : kHeadlessFrameSeconds - (now - lastPresent_);
    if (spare > 0.0) SDL_Delay(Uint32(std::lround(spare * 1000.0)));
  }
  lastPresent_ = clock_.Now();
}

}  // namespace engine::sdl
