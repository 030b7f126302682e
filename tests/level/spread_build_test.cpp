// The level scene built over frames (the engine's asynchronous load, one step a frame) is the scene built at once:
// the same objects, components and placements, and the same play shot for shot.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <typeinfo>
#include <vector>

#include "level/level_harness.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "rules/game_logic.h"
#include "support/level_play.h"

namespace Popvale {
namespace {

void DumpTree(const engine::GameObject& object, const std::string& parentPath, std::string& out) {
  // Destroyed, waiting for the end of the frame.
  if (object.IsPendingDestroy()) return;
  const std::string path = parentPath + "/" + object.Name();
  const engine::Vec3 p = object.GetTransform().Position();
  const engine::Vec3 s = object.GetTransform().LocalScale();
  char place[160];
  std::snprintf(place, sizeof place, " %a %a %a | %a %a %a", double(p.x), double(p.y), double(p.z), double(s.x),
                double(s.y), double(s.z));
  out += path + (object.ActiveSelf() ? " on " : " off ") + object.Tag() + place;
  for (const auto& component : object.Components()) {
    out += std::string(" ") + typeid(*component).name() + (component->Enabled() ? "+" : "-");
  }
  out += "\n";
  const engine::Transform& transform = object.GetTransform();
  for (int i = 0; i < transform.ChildCount(); ++i) DumpTree(transform.GetChild(i)->GetGameObject(), path, out);
}

// Every object of the active and the persistent scene, in creation order, with its placement and components.
std::string DumpWorld(engine::World& world) {
  std::string out;
  for (const engine::Scene* scene : {&world.ActiveScene(), &world.PersistentScene()}) {
    for (const engine::GameObject* root : world.RootObjects(*scene)) DumpTree(*root, "", out);
  }
  return out;
}

std::string PlayState(LevelHarness& harness) {
  GameLogic& rules = *harness.Scene().gameLogic;
  return "score " + std::to_string(rules.GameState().Score) + " bubbles " +
         std::to_string(support::CountBoardBubbles(harness)) + "\n" + DumpWorld(harness.GetEngine().GetWorld());
}

// The world once built, then after each of a few shots. One harness at a time: the level's singletons belong to
// the engine that made them.
std::vector<std::string> Play(const LevelHarnessOptions& options, long long* buildFrames) {
  LevelHarness harness(options);
  *buildFrames = harness.Runner().FramesStepped();
  EXPECT_TRUE(harness.Scene().ok()) << harness.Scene().error;
  if (!harness.Scene().ok()) return {};
  EXPECT_FALSE(harness.GetEngine().GetWorld().ActiveScene().Building());
  std::vector<std::string> states = {DumpWorld(harness.GetEngine().GetWorld())};
  EXPECT_TRUE(harness.StartPlay());
  for (const float degrees : {100.0f, 70.0f, 125.0f, 88.0f}) {
    harness.Shoot(harness.AimPointAt(degrees));
    EXPECT_TRUE(harness.StepUntilAim());
    states.push_back(PlayState(harness));
  }
  return states;
}

TEST(SpreadBuild, TheLevelBuiltOverFramesIsTheLevelBuiltAtOnceAndPlaysTheSame) {
  // The smallest board, one with another kind of goal, the tallest.
  for (const int levelNumber : {1, 3, 10}) {
    SCOPED_TRACE("level " + std::to_string(levelNumber));
    LevelHarnessOptions spread = support::ShippedLevel(levelNumber, 7);
    spread.buildOverFrames = true;
    long long spreadFrames = 0;
    const std::vector<std::string> b = Play(spread, &spreadFrames);
    // It was spread: one step a frame, the rows two a step.
    EXPECT_GT(spreadFrames, 6);
    // Built at once at the same moment of the clock.
    LevelHarnessOptions once = support::ShippedLevel(levelNumber, 7);
    once.framesBeforeBuild = int(spreadFrames);
    long long onceFrames = 0;
    const std::vector<std::string> a = Play(once, &onceFrames);
    EXPECT_EQ(onceFrames, spreadFrames);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]) << "state " << i;
  }
}

}  // namespace
}  // namespace Popvale
