#pragma once
// An engine with the game's scenes registered, a wall clock set by hand, stepped at the headless frame length,
// and readers of what the scenes made.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/wall_clock.h"
#include "platform/engine/engine.h"
#include "platform/host/headless_host.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "progression/data_manager.h"
#include "progression/game_scenes.h"

namespace Popvale::testing {

// 2024-03-05 10:00:00 UTC, shown one hour ahead (local 11:00).
inline constexpr int64_t kScenesTestNow = 1709632800;
inline constexpr int32_t kScenesTestUtcOffset = 3600;

// A headless host installed while it lives (the one installed before comes back after).
struct InstalledHeadlessHost {
  InstalledHeadlessHost()
      : host(std::make_shared<engine::host::HeadlessHost>(engine::host::HeadlessHostOptions{})),
        previous(engine::host::InstallHost(host)) {}
  ~InstalledHeadlessHost() { engine::host::InstallHost(previous); }
  InstalledHeadlessHost(const InstalledHeadlessHost&) = delete;
  InstalledHeadlessHost& operator=(const InstalledHeadlessHost&) = delete;

  // The calls of `method` the host received.
  int CallsOf(std::string_view method) const {
    int count = 0;
    for (const auto& call : host->Calls()) count += call.method == method;
    return count;
  }

  std::shared_ptr<engine::host::HeadlessHost> host;
  std::shared_ptr<engine::host::HostSdk> previous;
};

struct ScenesFixture {
  // `assetsRoot`: the shipped assets, or a changed copy of them.
  explicit ScenesFixture(GameScenesOptions options = {}, std::string assetsRoot = POPVALE_TEST_ASSETS)
      : host(),
        clock(std::make_shared<engine::ManualWallClock>(kScenesTestNow, kScenesTestUtcOffset)),
        engine(Options(clock, std::move(assetsRoot))) {
    RegisterGameScenes(engine, std::move(options));
  }

  static engine::EngineOptions Options(std::shared_ptr<engine::WallClock> wallClock,
                                       std::string assetsRoot = POPVALE_TEST_ASSETS) {
    engine::EngineOptions options;
    options.assetsRoot = std::move(assetsRoot);
    options.wallClock = std::move(wallClock);
    return options;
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
  // Until the scene is active and live (a scene built over frames is Building before that).
  bool StepUntilScene(const std::string& name, int maxFrames) {
    return StepUntil([&] { return SceneName() == name && !engine.GetWorld().ActiveScene().Building(); }, maxFrames);
  }
  // The analytics events sent so far.
  std::vector<std::string> Events() const {
    const DataManager* data = DataManager::Instance();
    return data ? data->Analytics.SentEvents() : std::vector<std::string>{};
  }

  InstalledHeadlessHost host;
  std::shared_ptr<engine::ManualWallClock> clock;
  engine::Engine engine;
};

}  // namespace Popvale::testing
