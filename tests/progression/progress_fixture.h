#pragma once
// An engine with a hand-set wall clock and a DataManager on a manager object, optionally saving to a file, so a
// test can stop the program (destroy the engine, which saves) and start it again on the same save.

#include <memory>
#include <string>

#include "platform/core/wall_clock.h"
#include "platform/engine/engine.h"
#include "platform/prefs/prefs_store.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"
#include "progression/data_manager.h"

namespace Popvale::testing {

// 2026-03-14 12:00:00 UTC.
inline constexpr int64_t kTestNow = 1773489600;

struct ProgressRun {
  explicit ProgressRun(std::shared_ptr<engine::ManualWallClock> clock, std::string savePath = {})
      : wallClock(std::move(clock)) {
    engine::EngineOptions options;
    options.wallClock = wallClock;
    options.prefsPath = std::move(savePath);
    game = std::make_unique<engine::Engine>(std::move(options));
    managers = game->GetWorld().CreateObject("DataManager");
    data = managers->AddComponent<DataManager>();
  }

  engine::PrefsStore& Prefs() { return game->Prefs(); }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) game->Step();
  }

  std::shared_ptr<engine::ManualWallClock> wallClock;
  std::unique_ptr<engine::Engine> game;
  engine::GameObject* managers = nullptr;
  DataManager* data = nullptr;
};

}  // namespace Popvale::testing
