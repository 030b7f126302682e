// The managers made once in their order, the colour fade's timing and the asynchronous load.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/prefs/prefs_store.h"
#include "platform/routine/routine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/ui/ui_component.h"
#include "platform/ui/ui_graph.h"
#include "platform/ui/ui_root.h"
#include "progression/managers.h"
#include "progression/scenes_fixture.h"
#include "progression/scenes_manager.h"
#include "progression/transition.h"

namespace Popvale {
namespace {

using testing::ScenesFixture;

std::vector<std::string> ManagerChildren(engine::World& world) {
  std::vector<std::string> names;
  for (engine::GameObject* object : world.FindAllWithTag(Managers::kTag)) {
    const engine::Transform& transform = object->GetTransform();
    for (int i = 0; i < transform.ChildCount(); ++i) names.push_back(transform.GetChild(i)->GetGameObject().Name());
  }
  return names;
}

TEST(Managers, MadeOnceInTheirOrderAndKeptAcrossSceneLoads) {
  ScenesFixture game;
  game.engine.Prefs().SetInt("AcceptTerms", 1);
  OpenFirstScene(game.engine);
  game.engine.Step();
  engine::World& world = game.engine.GetWorld();
  const std::vector<std::string> order = ManagerChildren(world);
  EXPECT_EQ(order, (std::vector<std::string>{"DataManager", "ScenesManager", "PopupManager", "PlayManager",
                                             "AnalyticsConnection", "AdvertsConnection",
                                             "HostReceiverObject"}));
  ASSERT_NE(Managers::GlobalInstance(), nullptr);
  ScenesManager* loader = ScenesManager::Instance();
  ASSERT_NE(loader, nullptr);

  // The loading screen moves on to the level list; the level list's start calls Init again.
  ASSERT_TRUE(game.StepUntilScene(kLevelScreenScene, 3));
  game.engine.Step();
  Managers::Init(world);
  EXPECT_EQ(world.FindAllWithTag(Managers::kTag).size(), 1u);
  EXPECT_EQ(ManagerChildren(world), order);
  EXPECT_EQ(ScenesManager::Instance(), loader);
}

// Two empty scenes and the managers, for the fade and the loader alone.
struct TwoScenes : ScenesFixture {
  TwoScenes() {
    engine.Scenes().Register("A", [](engine::Engine&) {});
    // B is built in four steps, and goes live once.
    engine.Scenes().RegisterSteps("B", [this](engine::Engine&, engine::SceneSteps& steps) {
      for (int i = 0; i < 4; ++i) steps.Add([] {});
      steps.AtActivation([this] { ++builtB; });
    });
    engine.Scenes().LoadScene("A");
    Managers::Init(engine.GetWorld());
  }
  int builtB = 0;
};

TEST(Transition, FadesInForHalfTheDurationLoadsThenFadesOutAndEndsOnce) {
  TwoScenes game;
  int ended = 0;
  Transition* fade = Transition::LoadLevel(game.engine.GetWorld(), "B", 1.0f, engine::Color::Black(), [&] { ++ended; });
  engine::ui::UiRoot& ui = game.engine.GetUi();
  ASSERT_NE(fade->Overlay(), nullptr);
  EXPECT_TRUE(Transition::IsRunning(game.engine.GetWorld()));

  struct Frame {
    double time;
    float alpha;
    std::string scene;
  };
  std::vector<Frame> frames;
  bool popupAdded = false;
  for (int frame = 0; frame < 120 && Transition::IsRunning(game.engine.GetWorld()); ++frame) {
    game.engine.Step();
    if (!Transition::IsRunning(game.engine.GetWorld())) break;
    frames.push_back({game.engine.GetTime().time, fade->Alpha(), game.SceneName()});
    if (frame == 10 && !popupAdded) {
      // A view opened during the fade goes under it.
      ui.AddView(std::make_unique<engine::ui::UiComponent>());
      popupAdded = true;
    }
    if (frame == 11) {
      EXPECT_EQ(ui.ViewAt(ui.ViewCount() - 1), static_cast<engine::ui::UiObject*>(fade->Overlay()));
    }
  }
  ASSERT_FALSE(frames.empty());
  // Alpha reaches 1 at 0.5 s; the scene is still A then and B right after.
  size_t full = 0;
  while (full < frames.size() && frames[full].alpha < 1.0f) ++full;
  ASSERT_LT(full, frames.size());
  EXPECT_NEAR(frames[full].time, 0.5, 1.5 / 60.0);
  EXPECT_EQ(frames[full].scene, "A");
  for (size_t i = 1; i < full; ++i) EXPECT_GE(frames[i].alpha, frames[i - 1].alpha);
  size_t loaded = 0;
  while (loaded < frames.size() && frames[loaded].scene != "B") ++loaded;
  ASSERT_LT(loaded, frames.size());
  EXPECT_LE(loaded, full + 2);
  EXPECT_EQ(game.builtB, 1);
  // Back to 0 about 0.5 s after the load, then the end callback once and the canvas is gone.
  size_t clear = loaded;
  while (clear < frames.size() && frames[clear].alpha > 0.0f) ++clear;
  ASSERT_LT(clear, frames.size());
  EXPECT_NEAR(frames[clear].time - frames[loaded].time, 0.5, 2.5 / 60.0);
  EXPECT_NEAR(frames.back().time, 1.0, 4.5 / 60.0);
  EXPECT_EQ(ended, 1);
  game.engine.Step();
  EXPECT_FALSE(Transition::canvasObject);
  EXPECT_EQ(ui.ViewCount(), 1u);  // only the view opened during the fade
  EXPECT_EQ(ended, 1);
}

TEST(ScenesManager, AsyncLoadReportsProgressActivatesAtNinetyPercentAndRunsTheEndRoutineAfterTheLoad) {
  TwoScenes game;
  ScenesManager* loader = ScenesManager::Instance();
  ASSERT_NE(loader, nullptr);
  std::vector<std::string> calls;
  int endFrames = 0;
  auto onEnd = [&]() -> engine::Routine {
    calls.push_back("end:" + game.SceneName());
    co_await engine::NextFrame{};
    ++endFrames;
    co_await engine::NextFrame{};
    ++endFrames;
  };
  loader->LoadSceneASync(
      "B", [&] { calls.push_back("start:" + game.SceneName()); }, onEnd);
  EXPECT_EQ(calls, (std::vector<std::string>{"start:A"}));
  EXPECT_TRUE(loader->IsLoadingAsync());
  std::vector<float> progress;
  for (int frame = 0; frame < 20 && loader->IsLoadingAsync(); ++frame) {
    game.engine.Step();
    if (loader->IsLoadingAsync()) progress.push_back(loader->LoadProgress());
  }
  EXPECT_FALSE(loader->IsLoadingAsync());
  EXPECT_EQ(game.builtB, 1);
  EXPECT_EQ(calls, (std::vector<std::string>{"start:A", "end:B"}));
  EXPECT_EQ(endFrames, 2);
  // The progress climbs to 0.9 over the four building frames (one step each headless) before the scene is live.
  ASSERT_GE(progress.size(), 5u);
  EXPECT_NEAR(progress[0], 0.9f / 4.0f, 1e-5);
  EXPECT_NEAR(progress[3], 0.9f, 1e-5);
  for (size_t i = 1; i < progress.size(); ++i) EXPECT_GE(progress[i], progress[i - 1]);
}

}  // namespace
}  // namespace Popvale
