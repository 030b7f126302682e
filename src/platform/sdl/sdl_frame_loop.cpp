#include "platform/sdl/sdl_frame_loop.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/core/clock.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/sdl/sdl_events.h"
#include "platform/sdl/sdl_window.h"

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

double FramePeriod(const Engine& engine) {
  const int rate = engine.TargetFrameRate();
  return rate > 0 ? 1.0 / rate : kHeadlessFrameSeconds;
}

}  // namespace

long long RunFrameLoop(Engine& engine, Window& window, const FrameLoopOptions& options) {
  const SteadyClock clock;
  EventTranslator translator(engine.GetInput());
  engine.SetDrawHook([&window] { window.Clear(kBackgroundColor); });

  long long frames = 0;
  bool running = true;
  double frameStart = clock.Now() - FramePeriod(engine);  // the first frame is one ordinary frame long
  while (running && (options.maxFrames <= 0 || frames < options.maxFrames)) {
    SDL_Event event;
    if (!window.IsVisible()) {
      // Nothing is on screen: block until something happens instead of spinning.
      if (SDL_WaitEvent(&event) != 0) {
        running = Apply(translator.Translate(event, window.View()), window);
      } else {
        SDL_Delay(100);  // the event queue failed; try again later rather than spin
      }
      frameStart = clock.Now() - FramePeriod(engine);
      continue;
    }
    // The view is read per event: a resize earlier in the same batch changes where later clicks land.
    while (running && SDL_PollEvent(&event) != 0) running = Apply(translator.Translate(event, window.View()), window);
    if (!running) break;

    const double now = clock.Now();
    engine.Step(now - frameStart);
    frameStart = now;
    window.Present();
    ++frames;

    if (!window.HasVsync()) {
      const double spare = FramePeriod(engine) - (clock.Now() - frameStart);
      if (spare > 0.0) SDL_Delay(Uint32(std::lround(spare * 1000.0)));
    }
  }
  engine.SetDrawHook({});
  return frames;
}

}  // namespace engine::sdl
