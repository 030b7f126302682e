// The game's start and its scene changes, through the path `build/popvale` takes without --level (RunPlay's
// flow), under SDL's dummy video and audio drivers, and the frames of a fade headless.
//
//   BM_StartToTermsPopup   SDL's start, window, fonts, sounds, the loading screen and its terms popup (a first
//                          run: a fresh save) drawn and presented once, and back down
//   BM_StartToLevelList    the same for a later run (the terms accepted): two frames, the second draws the list
//   BM_FadeFromLevelToList one scene change by fade from a level to the list, headless: reports the slowest
//                          frame's work (max_frame_ms, the frame that destroys the level and builds the list
//                          among them) and the frames it took
//   BM_AsyncLoadOfALevel   from the list to a level through the asynchronous load under a real clock: the
//                          slowest frame's work and the slowest frame's building steps while the level builds

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/command_line.h"
#include "app/run_command.h"
#include "board/config/table_source.h"
#include "platform/core/clock.h"
#include "platform/engine/engine.h"
#include "platform/scene/scene.h"
#include "platform/prefs/prefs_store.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "platform/ui/ui_button.h"
#include "progression/game_scenes.h"
#include "progression/game_screen_flow.h"
#include "progression/level_screen.h"
#include "progression/transition.h"

namespace {

void UseDummyDrivers() {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
}

std::string SavePath() {
  return (std::filesystem::temp_directory_path() / ("popvale-bench-scenes-" + std::to_string(getpid()) + ".dat"))
      .string();
}

app::AppOptions FlowOptions(int frames, const std::string& save) {
  app::AppOptions options;
  options.frames = frames;
  options.seed = 1;
  options.assetsDir = POPVALE_TEST_ASSETS;
  options.savePath = save;
  return options;
}

void BM_StartToTermsPopup(benchmark::State& state) {
  UseDummyDrivers();
  const std::string save = SavePath();
  for (auto _ : state) {
    std::filesystem::remove(save);
    benchmark::DoNotOptimize(app::RunPlay(FlowOptions(1, save)));
  }
  std::filesystem::remove(save);
}
BENCHMARK(BM_StartToTermsPopup)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_StartToLevelList(benchmark::State& state) {
  UseDummyDrivers();
  const std::string save = SavePath();
  {
    engine::PrefsStore prefs(save);
    prefs.SetInt("AcceptTerms", 1);
    prefs.Save();
  }
  for (auto _ : state) benchmark::DoNotOptimize(app::RunPlay(FlowOptions(2, save)));
  std::filesystem::remove(save);
}
BENCHMARK(BM_StartToLevelList)->Unit(benchmark::kMillisecond)->Iterations(10);

// An engine on the game's scenes with the terms accepted, its first scene opened.
std::unique_ptr<engine::Engine> GameOnItsScenes(engine::EngineOptions options) {
  options.assetsRoot = POPVALE_TEST_ASSETS;
  auto engine = std::make_unique<engine::Engine>(options);
  Popvale::SetTableSource(std::make_shared<Popvale::ResourcesTableSource>(engine->GetResources()));
  engine->Prefs().SetInt("AcceptTerms", 1);
  Popvale::RegisterGameScenes(*engine);
  Popvale::OpenFirstScene(*engine);
  return engine;
}

// Steps until `done` says so, 600 frames at most.
template <class Done>
void StepUntil(engine::Engine& engine, const Done& done) {
  for (int frame = 0; frame < 600 && !done(); ++frame) engine.Step();
}

// One engine frame; its wall time in milliseconds.
double TimedStep(engine::Engine& engine) {
  const auto start = std::chrono::steady_clock::now();
  engine.Step();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BM_FadeFromLevelToList(benchmark::State& state) {
  const std::unique_ptr<engine::Engine> game = GameOnItsScenes({});
  engine::Engine& engine = *game;
  const auto stepUntil = [&engine](const auto& done) { StepUntil(engine, done); };
  const auto scene = [&engine] { return engine.Scenes().ActiveSceneName(); };
  double slowest = 0.0;
  int frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    stepUntil([&] { return scene() == Popvale::kLevelScreenScene && !Popvale::Transition::IsRunning(engine.GetWorld()); });
    engine.GetWorld().FindObjectOfType<Popvale::LevelScreen>()->LevelButtons().at(0)->Click();
    stepUntil([&] {
      auto* flow = engine.GetWorld().FindObjectOfType<Popvale::GameScreenFlow>();
      return flow && flow->Started();
    });
    Popvale::Transition::LoadLevel(engine.GetWorld(), Popvale::kLevelScreenScene);
    state.ResumeTiming();
    frames = 0;
    while (Popvale::Transition::IsRunning(engine.GetWorld())) {
      slowest = std::max(slowest, TimedStep(engine));
      ++frames;
    }
  }
  state.counters["max_frame_ms"] = slowest;
  state.counters["frames"] = frames;
}
BENCHMARK(BM_FadeFromLevelToList)->Unit(benchmark::kMillisecond)->Iterations(20);

// From the list to a level through the asynchronous load, timed by a real clock (so the building runs under the
// per-frame budget): the slowest frame's whole work from the click until the level is live (max_frame_ms), the
// slowest frame's building steps alone (max_build_ms) and the frames it took. The argument is the level.
void BM_AsyncLoadOfALevel(benchmark::State& state) {
  engine::EngineOptions options;
  options.clock = std::make_shared<engine::SteadyClock>();
  const std::unique_ptr<engine::Engine> game = GameOnItsScenes(options);
  engine::Engine& engine = *game;
  const auto stepUntil = [&engine](const auto& done) { StepUntil(engine, done); };
  const auto live = [&engine](const char* name) {
    return engine.Scenes().ActiveSceneName() == name && !engine.GetWorld().ActiveScene().Building() &&
           !Popvale::Transition::IsRunning(engine.GetWorld());
  };
  double slowest = 0.0;
  int frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!live(Popvale::kLevelScreenScene)) Popvale::Transition::LoadLevel(engine.GetWorld(), Popvale::kLevelScreenScene);
    stepUntil([&] { return live(Popvale::kLevelScreenScene); });
    engine.GetWorld().FindObjectOfType<Popvale::LevelScreen>()->LevelButtons().at(size_t(state.range(0) - 1))->Click();
    state.ResumeTiming();
    frames = 0;
    while (!engine.GetWorld().FindObjectOfType<Popvale::GameScreenFlow>() && frames < 600) {
      slowest = std::max(slowest, TimedStep(engine));
      ++frames;
    }
  }
  state.counters["max_frame_ms"] = slowest;
  state.counters["max_build_ms"] = engine.Scenes().LongestBuildFrameSeconds() * 1000.0;
  state.counters["frames"] = frames;
}
BENCHMARK(BM_AsyncLoadOfALevel)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
