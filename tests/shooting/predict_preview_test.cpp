// The landing preview: when ghosts and markers are drawn again, what each bubble kind shows, and the missile.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "board/board_templates.h"
#include "board/bubbles/color_bubble.h"
#include "board/bubbles/purchasable_booster_bubble.h"
#include "board/pools/object_pool.h"
#include "platform/engine/engine.h"
#include "platform/scene/world.h"
#include "platform/tween/tween_manager.h"
#include "shooting/predict_helpers.h"

namespace Popvale {
namespace {

using namespace predict_test;

constexpr int R = kRed;
constexpr int G = kGreen;
constexpr int _ = kEmpty;

// Three rows of green; the lowest row (y 0.74 above the screen's middle, within a 6.0 path of the launcher) holds
// reds where asked.
std::string Board(const std::vector<int>& lowest) {
  return LevelText(10, {std::vector<int>(10, G), std::vector<int>(9, G), lowest}, "8");
}

// The aim passing 0.2 right of (row, column), 0.59 below it: that bubble is touched and the cell below to its
// right, (row + 1, column) on an even row, is the landing.
float AimUnder(PlayedLevel& level, int row, int column) {
  const engine::Vec2 cell = level.Scene().gameLogic->GetEmptyTile(row, column).Position;
  const engine::Vec2 from = level.Launcher();
  return std::atan2(cell.y - 0.59f - from.y, cell.x + 0.2f - from.x) * engine::kRad2Deg;
}

std::vector<engine::GameObject*> Objects(const std::vector<engine::Ref<engine::GameObject>>& refs) {
  std::vector<engine::GameObject*> objects;
  for (const auto& ref : refs) objects.push_back(ref.Get());
  return objects;
}

TEST(PredictPreview, SameCellKeepsTheDrawingAnotherCellRedraws) {
  PlayedLevel level(Board({G, G, R, G, G, R, R, G, G, G}));
  ASSERT_TRUE(level.started);
  level.ScrollDown(PlayedLevel::kPreviewScroll);
  PredictFuture& predict = level.Predict();
  const float aim = AimUnder(level, 2, 5);
  level.Aim(aim);
  ASSERT_EQ(level.Current()->targetInfo.Row, 3);
  ASSERT_EQ(level.Current()->targetInfo.Column, 5);
  ASSERT_EQ(predict.previewBubbles.size(), 1u);
  ASSERT_EQ(predict.matchesBubbles.size(), 2u) << "the red pair (2, 5), (2, 6)";
  const std::vector<engine::GameObject*> ghosts = Objects(predict.previewBubbles);
  const std::vector<engine::GameObject*> markers = Objects(predict.matchesBubbles);
  const int lines = predict.context->aimLine->DrawCount();

  // A little to the side: the same landing cell. The line follows, the preview objects stay where they are (a
  // redraw would take the next objects of the pools' queues).
  level.Aim(aim + 0.3f);
  ASSERT_EQ(level.Current()->targetInfo.Column, 5);
  EXPECT_GT(predict.context->aimLine->DrawCount(), lines);
  EXPECT_EQ(Objects(predict.previewBubbles), ghosts);
  EXPECT_EQ(Objects(predict.matchesBubbles), markers);

  // Under (2, 2): another cell, drawn anew there.
  level.Aim(AimUnder(level, 2, 2));
  ASSERT_EQ(level.Current()->targetInfo.Column, 2);
  ASSERT_EQ(predict.previewBubbles.size(), 1u);
  EXPECT_NE(predict.previewBubbles.front().Get(), ghosts.front());
  const engine::Vec3 at = predict.previewBubbles.front()->GetTransform().Position();
  EXPECT_FLOAT_EQ(at.x, level.Current()->targetInfo.Position.x);
  EXPECT_FLOAT_EQ(at.y, level.Current()->targetInfo.Position.y);
  EXPECT_TRUE(predict.matchesBubbles.empty()) << "(2, 2) is a red on its own";
}

// Once hidden (a release, an aim outside the band), the preview comes back on the next aim even when it lands on
// the same cell as the last prediction.
TEST(PredictPreview, HiddenPreviewIsDrawnAgainOnTheSameCell) {
  PlayedLevel level(Board({G, G, G, G, G, R, R, G, G, G}));
  ASSERT_TRUE(level.started);
  level.ScrollDown(PlayedLevel::kPreviewScroll);
  PredictFuture& predict = level.Predict();
  ObjectPool& ghostPool = *predict.context->previewBubblePool;
  const float aim = AimUnder(level, 2, 5);
  level.Aim(aim);
  ASSERT_EQ(predict.previewBubbles.size(), 1u);
  const int idleWhileShown = ghostPool.IdleCount();

  for (int round = 0; round < 2; ++round) {
    level.Release();
    EXPECT_TRUE(predict.previewBubbles.empty());
    EXPECT_TRUE(predict.matchesBubbles.empty());
    EXPECT_FALSE(predict.context->aimLine->Shown());
    EXPECT_EQ(ghostPool.IdleCount(), idleWhileShown + 1) << "the ghost went back to its pool";

    level.Aim(aim, /*isAimLineHidden=*/true);
    EXPECT_EQ(level.Current()->targetInfo.Column, 5);
    EXPECT_TRUE(predict.context->aimLine->Shown());
    EXPECT_EQ(predict.previewBubbles.size(), 1u) << "round " << round;
    EXPECT_EQ(predict.matchesBubbles.size(), 2u) << "round " << round;
    EXPECT_TRUE(predict.previewBubbles.front()->ActiveSelf());
  }
}

// A colour shot marks the group it would complete only when two or more of its colour wait there.
TEST(PredictPreview, MarkersOnlyForAGroupOfTwoOrMore) {
  struct Case {
    std::vector<int> lowest;
    size_t markers;
  };
  for (const Case& c : {Case{{G, G, G, G, G, R, G, G, G, G}, 0u}, Case{{G, G, G, G, G, R, R, G, G, G}, 2u},
                        Case{{G, G, G, G, R, R, R, G, G, G}, 3u}}) {
    PlayedLevel level(Board(c.lowest));
    ASSERT_TRUE(level.started);
    level.ScrollDown(PlayedLevel::kPreviewScroll);
    level.Aim(AimUnder(level, 2, 5));
    ASSERT_EQ(level.Current()->targetInfo.Row, 3);
    EXPECT_EQ(level.Predict().previewBubbles.size(), 1u);
    ASSERT_EQ(level.Predict().matchesBubbles.size(), c.markers);
    for (const auto& marker : level.Predict().matchesBubbles) {
      const engine::Vec3 at = marker->GetTransform().Position();
      const Bubble* under = nullptr;
      for (int column = 0; column < 10; ++column) {
        const Bubble* bubble = level.At(2, column);
        if (bubble && engine::Distance(bubble->GetTransform().Position(), at) < 1e-4f) under = bubble;
      }
      ASSERT_NE(under, nullptr) << "a marker sits on a bubble of the lowest row";
      EXPECT_TRUE(dynamic_cast<const ColorBubble*>(under)->Type == ColorBubbleType::Red);
    }
  }
}

// A launcher booster bubble made from its template, aimed in place of the launcher's own bubble.
TEST(PredictPreview, BoosterKindsShowTheirOwnPreview) {
  PlayedLevel level(Board({G, G, G, G, G, R, R, G, G, G}));
  ASSERT_TRUE(level.started);
  level.ScrollDown(PlayedLevel::kPreviewScroll);
  PredictFuture& predict = level.Predict();
  engine::TweenManager& tweens = level.harness->GetEngine().Tweens();
  const float aim = AimUnder(level, 2, 5);
  const engine::Vec2 dir = Direction(aim) * 4.0f;
  GameLogic& rules = *level.Scene().gameLogic;

  // The colour bubble: one blinking ghost.
  level.Aim(aim);
  ASSERT_EQ(predict.previewBubbles.size(), 1u);
  EXPECT_TRUE(tweens.IsTweening(PredictFuture::kGhostBlinkTweenId));
  const LevelTileInfo landing = level.Current()->targetInfo;

  // Circle bomb: a ghost on every free cell within two steps, standing still; markers within two rings.
  Bubble* bomb = MakeBooster(level, PurchasableBoosterBubbleType::CircleBomb);
  predict.PredictFutureMatches(dir, level.Launcher(), bomb, true);
  ASSERT_EQ(bomb->targetInfo.Column, landing.Column);
  const size_t freeCells = rules.GetEmptyTiles(landing.Row, landing.Column, 2).size();
  EXPECT_GT(freeCells, 1u);
  EXPECT_EQ(predict.previewBubbles.size(), freeCells);
  EXPECT_FALSE(tweens.IsTweening(PredictFuture::kGhostBlinkTweenId)) << "several ghosts do not blink";
  EXPECT_EQ(predict.matchesBubbles.size(), rules.GetBubbleInRadius(landing.Row, landing.Column, 2).size());
  EXPECT_FALSE(predict.matchesBubbles.empty());

  // Horizontal bomb: ghosts on the free cells of the touched bubble's row (none: row 2 is full), markers on all
  // ten of its bubbles.
  Bubble* line = MakeBooster(level, PurchasableBoosterBubbleType::HorizontalBomb);
  predict.PredictFutureMatches(dir, level.Launcher(), line, true);
  ASSERT_EQ(line->touchedBubble, level.At(2, 5));
  EXPECT_TRUE(predict.previewBubbles.empty());
  EXPECT_EQ(predict.matchesBubbles.size(), 10u);

  // Rainbow: one ghost; the whole group of every colour next to the landing cell. Only the red pair touches
  // (3, 5), so the greens stay unmarked.
  Bubble* rainbow = MakeBooster(level, PurchasableBoosterBubbleType::RainbowBubble);
  predict.PredictFutureMatches(dir, level.Launcher(), rainbow, true);
  EXPECT_EQ(predict.previewBubbles.size(), 1u);
  EXPECT_EQ(predict.matchesBubbles.size(), 2u);
}

TEST(PredictPreview, MissileMarksItsPathAndKeepsMarkersThroughEmptySpace) {
  PlayedLevel level(Board({G, G, G, G, G, R, R, G, G, G}));
  ASSERT_TRUE(level.started);
  level.ScrollDown(PlayedLevel::kPreviewScroll);
  PredictFuture& predict = level.Predict();
  Bubble* missile = MakeBooster(level, PurchasableBoosterBubbleType::Missile);
  const engine::Vec2 from = level.Launcher();
  const float reach = 2.0f * predict.bubbleRadius;

  // Straight up through the board: every bubble within 2r of the line is marked, bottom rows first.
  predict.PredictFutureMatches({0.0f, 4.0f}, from, missile, false);
  const std::vector<Bubble*> listed = predict.missileBombBoosterTriggeredBubbles;
  ASSERT_FALSE(listed.empty());
  EXPECT_EQ(predict.matchesBubbles.size(), listed.size());
  int expected = 0;
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < level.Board().WidthOfRow(row); ++column) {
      if (std::fabs(level.At(row, column)->GetTransform().Position().x - from.x) <= reach) ++expected;
    }
  }
  EXPECT_EQ(int(listed.size()), expected);
  EXPECT_EQ(listed.front()->Row, 2) << "the lowest row comes first";
  EXPECT_FLOAT_EQ(missile->GetTransform().LocalEulerAngles().z, 0.0f) << "pointing up";
  ASSERT_EQ(predict.context->aimLine->Points().size(), 2u);
  EXPECT_TRUE(predict.context->aimLine->Shown());
  EXPECT_FALSE(predict.lastPredictionLanded);

  // Low to the right, off the screen before the board: the markers stay, the line runs to the right wall.
  const std::vector<engine::GameObject*> markers = Objects(predict.matchesBubbles);
  predict.PredictFutureMatches(Direction(31.0f) * 4.0f, from, missile, false);
  EXPECT_TRUE(predict.missileBombBoosterTriggeredBubbles.empty());
  EXPECT_EQ(Objects(predict.matchesBubbles), markers);
  ASSERT_EQ(predict.context->aimLine->Points().size(), 2u);
  EXPECT_FLOAT_EQ(predict.context->aimLine->Points()[1].x, from.x + predict.RightEdgeX() - predict.bubbleRadius);
  EXPECT_NEAR(missile->GetTransform().LocalEulerAngles().z, 31.0f - 90.0f, 1e-3f);

  // The missile hands each listed bubble over once, as it passes it.
  predict.PredictFutureMatches({0.0f, 4.0f}, from, missile, false);
  const size_t total = predict.missileBombBoosterTriggeredBubbles.size();
  size_t handed = 0;
  for (float y = from.y; y < 5.0f; y += 0.1f) {
    missile->GetTransform().SetPosition({from.x, y, 0.0f});
    handed += predict.checkMissileBombBoosterRunMatchesBubbles(missile).size();
  }
  EXPECT_EQ(handed, total);
  EXPECT_TRUE(predict.missileBombBoosterTriggeredBubbles.empty());
}

}  // namespace
}  // namespace Popvale
