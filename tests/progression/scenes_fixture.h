#pragma once
// An engine with the game's scenes registered, stepped at the headless frame length, and readers of what the
// scenes made.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "progression/game_scenes.h"

namespace Popvale::testing {

inline engine::EngineOptions TestEngineOptions() {
  engine::EngineOptions options;
  options.assetsRoot = POPVALE_TEST_ASSETS;
  return options;
}

struct ScenesFixture {
  explicit ScenesFixture(GameScenesOptions options = {}) : engine(TestEngineOptions()) {
    options.sendEvent = [this](std::string_view name) { events.emplace_back(name); };
    RegisterGameScenes(engine, std::move(options));
  }

  std::string SceneName() { return engine.Scenes().ActiveSceneName(); }
  // Steps until `done` holds; false after maxFrames frames.
  bool StepUntil(const std::function<bool()>& done, int maxFrames) {
    for (int frame = 0; frame < maxFrames; ++frame) {
      if (done()) return true;
      engine.Step();
    }
    return done();
  }
  bool StepUntilScene(const std::string& name, int maxFrames) {
    return StepUntil([&] { return SceneName() == name; }, maxFrames);
  }

  engine::Engine engine;
  std::vector<std::string> events;
};

}  // namespace Popvale::testing
