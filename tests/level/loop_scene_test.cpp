// The level scene: the camera fits the board, the launcher sits below it inside the view, the level comes from
// the text or the stored selection, and a level that cannot be read is reported without a half-built board.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "board/board_view.h"
#include "board/level.h"
#include "board/screen_layout_info.h"
#include "game/game_loop_state.h"
#include "level/game_screen.h"
#include "level/level_harness.h"
#include "level/level_scene.h"
#include "platform/prefs/prefs_store.h"
#include "platform/render/camera.h"
#include "platform/scene/world.h"
#include "rules/game_logic.h"
#include "support/level_play.h"
#include "support/level_text.h"

namespace Popvale {
namespace {

class LoopSceneLayout : public ::testing::TestWithParam<int> {};

TEST_P(LoopSceneLayout, TheBoardFitsTheViewAndTheLauncherSitsBelowItInView) {
  LevelHarnessOptions options;
  options.scene.levelNumber = GetParam();
  LevelHarness harness(options);
  LevelScene& scene = harness.Scene();
  ASSERT_TRUE(scene.ok()) << scene.error;
  const GameScreen& screen = *scene.gameScreen;
  const engine::Camera& camera = *scene.camera;

  // The view holds at least the board's width plus 2 % (more when its rows, kept under the HUD's band, need it).
  const float viewWidth = camera.OrthographicSize() * 2.0f * camera.Aspect();
  EXPECT_GE(viewWidth, screen.totalWidth * 1.02f - 1e-4f);

  // Every bubble sits on the cell the rules compute for it later.
  const ScreenLayoutInfo layout =
      ScreenLayoutInfo::FromTiles(screen.tileWidth, screen.tileHeight, screen.level->Rows, screen.level->Columns);
  const BoardOffsets offsets = BoardView{&harness.GetEngine()}.Resolve();
  float lowestBubbleY = 1e9f;
  int bubbles = 0;
  for (int row = 0; row < screen.level->Rows; ++row) {
    for (int column = 0; column < screen.level->WidthOfRow(row); ++column) {
      const Bubble* bubble = screen.level->GetTile(row, column);
      if (!bubble) continue;
      ++bubbles;
      const engine::Vec3 at = bubble->GetTransform().Position();
      const engine::Vec2 cell = CalculatePosition(layout, offsets, row, column);
      EXPECT_EQ(at.x, cell.x);
      EXPECT_EQ(at.y, cell.y);
      lowestBubbleY = std::min(lowestBubbleY, at.y);
    }
  }
  ASSERT_GT(bubbles, 0);

  // P in the middle near the bottom, S lower left, T lower right, all inside the view and below the board.
  const engine::Vec3 p = scene.primaryPivot->Position();
  const engine::Vec3 s = scene.secondaryPivot->Position();
  const engine::Vec3 t = scene.thirdPivot->Position();
  const float bottom = camera.ViewportToWorldPoint({0.5f, 0.0f, 10.0f}).y;
  const float halfWidth = viewWidth * 0.5f;
  EXPECT_FLOAT_EQ(p.x, 0.0f);
  EXPECT_LT(s.x, p.x);
  EXPECT_LT(s.y, p.y);
  EXPECT_GT(t.x, p.x);
  EXPECT_LT(t.y, p.y);
  for (const engine::Vec3 at :
       {p, s, t, scene.swapBubblesIcon->GetTransform().Position(), scene.energyOrb->GetTransform().Position()}) {
    EXPECT_GT(at.y, bottom + 0.5f);
    EXPECT_LT(std::abs(at.x), halfWidth - 0.4f);
  }
  EXPECT_LT(p.y + 3.0f, lowestBubbleY) << "the launcher is too close to the board";

  ASSERT_TRUE(harness.StartPlay());
  EXPECT_EQ(harness.LauncherPosition().y, p.y);
}

// A ten-column and an eleven-column level.
INSTANTIATE_TEST_SUITE_P(ShippedLevels, LoopSceneLayout, ::testing::Values(1, 3));

TEST(LoopScene, TheStoredSelectionIsPlayedWhenNoNumberIsGiven) {
  LevelHarnessOptions options;
  options.scene.levelNumber = 0;
  {
    LevelHarness harness(options);
    ASSERT_TRUE(harness.Scene().ok());
    EXPECT_EQ(harness.Scene().gameScreen->levelInfo->Number, 1) << "no selection plays level 1";
  }
  options.scene.levelNumber = 4;
  LevelHarness harness(options);
  ASSERT_TRUE(harness.Scene().ok());
  EXPECT_EQ(harness.Scene().gameScreen->levelInfo->Number, 4);
  EXPECT_EQ(harness.GetEngine().Prefs().GetInt(GameScreen::kLastSelectedLevelKey), 4);
}

struct BadLevelCase {
  const char* name;
  LevelSceneOptions options;
};

class LoopSceneBadLevel : public ::testing::TestWithParam<BadLevelCase> {};

TEST_P(LoopSceneBadLevel, IsReportedWithNothingHalfBuilt) {
  LevelHarness harness(GetParam().options);
  LevelScene& scene = harness.Scene();
  EXPECT_FALSE(scene.ok());
  EXPECT_FALSE(scene.error.empty());
  EXPECT_EQ(scene.gameScreen->levelInfo, nullptr);
  EXPECT_TRUE(scene.gameScreen->tilePositions.empty());
  EXPECT_FALSE(harness.StartPlay(30));
  harness.StepFrames(60);  // the empty scene runs quietly
  harness.Runner().ClickAtWorld({0.0f, 0.0f, 0.0f});
  harness.StepFrames(2);
  EXPECT_EQ(harness.Phase(), GameLoopState::Idle_1);
}

LevelSceneOptions TextOptions(std::string text) {
  LevelSceneOptions options;
  options.levelText = std::move(text);
  return options;
}

LevelSceneOptions NumberOptions(int number) {
  LevelSceneOptions options;
  options.levelNumber = number;
  return options;
}

INSTANTIATE_TEST_SUITE_P(Cases, LoopSceneBadLevel,
                         ::testing::Values(BadLevelCase{"NotJson", TextOptions("{ this is not a level")},
                                           BadLevelCase{"NoRows", TextOptions(support::LevelText(10, {}, 10, "8"))},
                                           BadLevelCase{"MissingLevel", NumberOptions(9999)}),
                         [](const ::testing::TestParamInfo<BadLevelCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(LoopScene, AnUnreadableLevelLeavesTheRunningOneAlone) {
  LevelHarness harness(support::TextLevel(support::RedRowsLevel()));
  ASSERT_TRUE(harness.StartPlay());
  GameScreen& screen = *harness.Scene().gameScreen;
  const Level* board = screen.level.get();
  const Bubble* corner = board->GetTile(0, 0);
  ASSERT_NE(corner, nullptr);

  screen.LoadLevelText("{\"Rows\": \"nine\"}");
  EXPECT_FALSE(screen.InitializeLevel());
  EXPECT_FALSE(screen.loadError.empty());
  EXPECT_EQ(screen.level.get(), board);
  EXPECT_EQ(board->GetTile(0, 0), corner);
  EXPECT_EQ(harness.Scene().gameLogic->level(), board);
  EXPECT_TRUE(harness.StepUntilAim(120)) << "the level in play stopped working";
}

// Between a landing and its resolution (0.05 s later) every busy flag still reads idle: the harness must not
// call that settled, or the next shot would be aimed while the match is about to start.
TEST(LoopHarness, StepUntilAimWaitsForTheResolutionOfALanding) {
  LevelHarness harness(support::TextLevel(support::RedRowsLevel()));
  ASSERT_TRUE(harness.StartPlay());
  const GameLogic& rules = *harness.Scene().gameLogic;
  for (int shot = 0; shot < 3; ++shot) {
    SCOPED_TRACE("shot " + std::to_string(shot));
    // Shallow aims bounce off the walls: the flight outlasts the refill, so the launcher is ready at the landing.
    harness.Shoot(harness.AimPointAt(shot % 2 == 0 ? 33.0f : 147.0f));
    ASSERT_TRUE(harness.StepUntilAim());
    for (int frame = 0; frame < 40; ++frame) {
      harness.StepFrames(1);
      ASSERT_EQ(harness.Phase(), GameLoopState::Aim_2) << frame << " frames after the harness called it settled";
      ASSERT_TRUE(rules.isMatchEnd);
    }
  }
}

// A restart lays the same level out again from the pools, with nothing of the first layout left on the board.
TEST(LoopScene, ALevelLaidOutAgainReusesThePools) {
  LevelHarness harness(support::TextLevel(support::RedRowsLevel()));
  ASSERT_TRUE(harness.StartPlay());
  LevelScene& scene = harness.Scene();
  const int objects = harness.GetEngine().GetWorld().ObjectCount();
  for (int again = 0; again < 3; ++again) {
    ASSERT_TRUE(scene.gameScreen->InitializeLevel()) << scene.gameScreen->loadError;
    harness.StepFrames(30);
  }
  EXPECT_EQ(scene.gameScreen->level->GetGround(), 1);
  EXPECT_EQ(harness.GetEngine().GetWorld().ObjectCount(), objects) << "a rebuild made objects instead of reusing them";
}

}  // namespace
}  // namespace Popvale
