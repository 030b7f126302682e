#include "app/run_command.h"

#include <memory>
#include <utility>

#include "platform/core/clock.h"
#include "platform/engine/engine.h"
#include "platform/prefs/prefs_path.h"
#include "platform/sdl/sdl_frame_loop.h"
#include "platform/sdl/sdl_system.h"
#include "platform/sdl/sdl_window.h"

namespace app {

namespace {

// A new game each run unless the player asks for a seed: the seed comes from the wall clock.
uint64_t PlaySeed(const AppOptions& options) {
  return options.seed ? *options.seed : uint64_t(engine::UnixTimeSeconds());
}

}  // namespace

int RunPlay(const AppOptions& options) {
  const std::unique_ptr<engine::sdl::SdlSystem> sdl = engine::sdl::SdlSystem::Start();
  if (!sdl) return 1;

  engine::sdl::WindowConfig config;
  if (options.size) config.size = {options.size->width, options.size->height};
  config.fullscreen = options.fullscreen;
  const std::unique_ptr<engine::sdl::Window> window = engine::sdl::Window::Open(config);
  if (!window) return 1;

  engine::EngineOptions engineOptions;
  engineOptions.seed = PlaySeed(options);
  engineOptions.assetsRoot = options.assetsDir;  // empty: the engine's default assets folder
  engineOptions.prefsPath = options.savePath.empty() ? engine::DefaultPrefsPath() : options.savePath;
  engineOptions.clock = std::make_shared<engine::SteadyClock>();
  engine::Engine engine(std::move(engineOptions));

  engine::sdl::FrameLoopOptions loop;
  loop.maxFrames = options.frames.value_or(0);
  engine::sdl::RunFrameLoop(engine, *window, loop);
  return 0;
}

}  // namespace app
