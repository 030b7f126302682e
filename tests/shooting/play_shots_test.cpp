// Shots played from aim to Aim_2 through the real input path: a press above the launcher, a drag, a release,
// the flight, the landing, the destruction ring by ring, the falling islands, the score and the launcher's refill.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "board/bubble_factory.h"
#include "board/bubbles/falling.h"
#include "game/game_loop_state.h"
#include "game/play_manager.h"
#include "level/game_loop_manager.h"
#include "rules/game_logic.h"
#include "shooting/aim_line.h"
#include "shooting/play_helpers.h"
#include "shooting/player_bubbles.h"
#include "shooting/predict_future.h"
#include "shooting/shooter.h"
#include "support/cell_codes.h"
#include "support/level_play.h"
#include "support/level_text.h"

namespace Popvale {
namespace {

using play::AimChoice;
using play::ShotRecord;

bool SameCell(const LevelTileInfo& a, const LevelTileInfo& b) { return a.Row == b.Row && a.Column == b.Column; }

std::set<Bubble*> AsSet(const std::vector<Bubble*>& bubbles) { return {bubbles.begin(), bubbles.end()}; }

// Checks what every resolved match must show: the group left its cells one by one, in ring order around the shot,
// about 0.04 s (2 or 3 frames) apart, starting shortly after the landing.
void ExpectRingDestruction(const ShotRecord& record) {
  ASSERT_GE(record.group.size(), 3u);
  EXPECT_EQ(record.removed, record.expectedOrder) << "the group left in another order than ring by ring";
  ASSERT_EQ(record.removedFrames.size(), record.group.size());
  EXPECT_LE(record.removedFrames.front() - record.landingFrame, 8) << "the first explosion came late";
  for (size_t i = 1; i < record.removedFrames.size(); ++i) {
    const long long gap = record.removedFrames[i] - record.removedFrames[i - 1];
    EXPECT_TRUE(gap == 2 || gap == 3) << "explosion " << i << " came " << gap << " frames after the previous one";
  }
}

// --- a shipped level, several shots ------------------------------------------------------------------------------

TEST(PlayShippedLevel, SeveralShotsMatchAdvanceTheLauncherAndCountDown) {
  LevelHarness harness(support::ShippedLevel(1, 11));
  ASSERT_TRUE(harness.StartPlay());
  PlayerBubbles& launcher = *harness.Scene().playerBubbles;
  GameLogic& rules = *harness.Scene().gameLogic;

  int matches = 0;
  for (int shot = 0; shot < 6; ++shot) {
    SCOPED_TRACE("shot " + std::to_string(shot));
    const std::optional<ColorBubbleType> colour = play::CurrentColour(harness);
    ASSERT_TRUE(colour);
    // Prefer an aim that completes a group; fall back to any landing.
    std::optional<AimChoice> aim = play::FindAim(
        harness, [&](const LevelTileInfo& cell) { return play::GroupAt(harness, cell, *colour).size() >= 2; });
    const bool expectMatch = aim.has_value();
    if (!aim) aim = play::FindAim(harness, [](const LevelTileInfo&) { return true; });
    ASSERT_TRUE(aim);
    // What the landing joins: the groups of two or more around the cell (a lone neighbour of the colour joins too).
    const std::vector<Bubble*> joined =
        expectMatch ? play::GroupAt(harness, aim->cell, *colour) : std::vector<Bubble*>{};

    const int shotsLeft = launcher.NumBubblesLeft;
    Bubble* primary = support::BubbleOf(launcher.primaryBubble);
    engine::GameObject* secondary = launcher.secondaryBubble.Get();
    const int scoreBefore = rules.GameState().Score;

    const ShotRecord record = play::PlayShot(harness, aim->degrees);
    ASSERT_EQ(record.shot, primary) << "the release did not launch the primary bubble";
    EXPECT_TRUE(SameCell(record.stored, aim->cell)) << "the drag stored another landing than the board promised";
    ASSERT_TRUE(record.handedOver);
    EXPECT_TRUE(record.landedInStoredCell);
    ASSERT_TRUE(record.settled) << "no return to Aim_2";

    EXPECT_EQ(launcher.NumBubblesLeft, shotsLeft - 1);
    // The secondary moved up, unless its colour left the board and the refresh replaced it.
    const auto* movedUp = secondary->GetComponent<ColorBubble>();
    const auto& onBoard = harness.Scene().factory->ShootingColorTypes;
    if (movedUp && std::find(onBoard.begin(), onBoard.end(), movedUp->Type) != onBoard.end()) {
      EXPECT_EQ(launcher.CurrentBubble.Get(), secondary);
      EXPECT_EQ(launcher.primaryBubble.Get(), secondary);
    }
    EXPECT_NE(launcher.secondaryBubble.Get(), secondary) << "a new secondary should have arrived";

    if (expectMatch) {
      ++matches;
      for (Bubble* member : joined) {
        EXPECT_NE(std::find(record.group.begin(), record.group.end(), member), record.group.end())
            << "a bubble the aim promised to join is not in the shot's group";
      }
      ExpectRingDestruction(record);
      EXPECT_EQ(int(record.dropped.size()), record.droppedFalling) << "a bubble cut loose did not fall";
      const int perBubble = 50 + (rules.numCombos - 1) * 10;
      EXPECT_EQ(rules.GameState().Score - scoreBefore,
                int(record.group.size()) * perBubble + int(record.dropped.size()) * (perBubble + 20));
    } else {
      EXPECT_EQ(rules.GameState().Score, scoreBefore);
      EXPECT_EQ(rules.numCombos, 0);
    }
    EXPECT_EQ(support::CheckBoardBookkeeping(harness), "");
  }
  EXPECT_GE(matches, 3) << "level 1 should offer a match to most shots";
}

// --- a hand-made board: score, islands, combos --------------------------------------------------------------------

// Red is the shot colour (the candidate list deals only red while red is on the board).
//   A (left):   a red pair (1,1) (2,1) under a black anchor (0,1), holding a green island (2,2) (2,3) (3,2)
//   B (middle): a red pair (0,5) (0,6) in the top row
//   D (right):  a red pair (1,7) (1,8) under two white anchors (0,8) (0,9)
constexpr int R = cells::kRed;
constexpr int X = cells::kBlack;
constexpr int G = cells::kGreen;
constexpr int W = cells::kWhite;

std::string ScoringLevel() {
  return support::LevelText(10,
                            {
                                {0, X, 0, 0, 0, R, R, 0, W, W},
                                {0, R, 0, 0, 0, 0, 0, R, R},
                                {0, R, G, G, 0, 0, 0, 0, 0, 0},
                                {0, 0, G, 0, 0, 0, 0, 0, 0},
                            },
                            10, "8,8,8,8,8,8,8,8,8,8");
}

std::set<std::pair<int, int>> CellsOf(const std::vector<Bubble*>& bubbles) {
  std::set<std::pair<int, int>> cells;
  for (const Bubble* bubble : bubbles) cells.insert({bubble->Row, bubble->Column});
  return cells;
}

// An aim whose landing joins exactly the red bubbles at `cells`.
std::optional<AimChoice> AimJoining(LevelHarness& harness, const std::set<std::pair<int, int>>& cells) {
  return play::FindAim(harness, [&](const LevelTileInfo& cell) {
    return CellsOf(play::GroupAt(harness, cell, ColorBubbleType::Red)) == cells;
  });
}

TEST(PlayHandMadeBoard, ScoreFallingIslandAndCombosFollowTheRules) {
  LevelHarness harness(support::TextLevel(ScoringLevel(), 3));
  ASSERT_TRUE(harness.StartPlay());
  GameLogic& rules = *harness.Scene().gameLogic;
  Level& level = support::Board(harness);
  ASSERT_EQ(play::CurrentColour(harness), ColorBubbleType::Red);

  // Shot 1 (first match): the A pair and the shot go (3 x 50), the green island falls (3 x 70).
  std::vector<Bubble*> island = {level.GetTile(2, 2), level.GetTile(2, 3), level.GetTile(3, 2)};
  std::optional<AimChoice> aim = AimJoining(harness, {{1, 1}, {2, 1}});
  ASSERT_TRUE(aim);
  ShotRecord record = play::PlayShot(harness, aim->degrees);
  ASSERT_TRUE(record.settled);
  ExpectRingDestruction(record);
  EXPECT_EQ(AsSet(record.dropped), AsSet(island));
  EXPECT_EQ(record.droppedFalling, 3);
  EXPECT_EQ(rules.numCombos, 1);
  EXPECT_EQ(rules.GameState().Score, 3 * 50 + 3 * 70);
  EXPECT_EQ(rules.GameState().ExplodedBubbles[size_t(ColorBubbleType::Red)], 3);
  EXPECT_EQ(rules.GameState().ExplodedBubbles[size_t(ColorBubbleType::Green)], 3) << "fallen bubbles count too";
  EXPECT_NE(level.GetTile(0, 1), nullptr) << "the anchor stays";
  EXPECT_EQ(support::CheckBoardBookkeeping(harness), "");
  // The island's bubbles go back to their pools once their fall is over.
  harness.StepFrames(int(Falling::kReturnToPoolSeconds * 60.0f) + 5);
  for (Bubble* bubble : island) EXPECT_FALSE(bubble->GetGameObject()->ActiveInHierarchy());

  // Shot 2 (second match in a row): 3 x 60.
  aim = AimJoining(harness, {{0, 5}, {0, 6}});
  ASSERT_TRUE(aim);
  record = play::PlayShot(harness, aim->degrees);
  ASSERT_TRUE(record.settled);
  ExpectRingDestruction(record);
  EXPECT_TRUE(record.dropped.empty());
  EXPECT_EQ(rules.numCombos, 2);
  EXPECT_EQ(rules.GameState().Score, 360 + 3 * 60);

  // Shot 3 (a miss, touching no red bubble): no score, the combo run ends.
  aim = play::FindAim(harness, [&](const LevelTileInfo& cell) {
    for (Bubble* near : LevelUtils::GetNeighbours(level, cell.Row, cell.Column)) {
      const auto* colour = dynamic_cast<ColorBubble*>(near);
      if (colour && colour->Type == ColorBubbleType::Red) return false;
    }
    return true;
  });
  ASSERT_TRUE(aim);
  record = play::PlayShot(harness, aim->degrees);
  ASSERT_TRUE(record.settled);
  EXPECT_TRUE(record.landedInStoredCell);
  EXPECT_TRUE(record.group.empty());
  EXPECT_EQ(rules.numCombos, 0);
  EXPECT_EQ(rules.GameState().Score, 540);

  // Shot 4 (a match after the miss): back to the base value, 3 x 50.
  aim = AimJoining(harness, {{1, 7}, {1, 8}});
  ASSERT_TRUE(aim);
  record = play::PlayShot(harness, aim->degrees);
  ASSERT_TRUE(record.settled);
  ExpectRingDestruction(record);
  EXPECT_EQ(rules.numCombos, 1);
  EXPECT_EQ(rules.GameState().Score, 540 + 3 * 50);
  EXPECT_EQ(rules.GameState().ExplodedBubbles[size_t(ColorBubbleType::Red)], 9);
  EXPECT_EQ(harness.Scene().playerBubbles->NumBubblesLeft, 6);
  EXPECT_EQ(support::CheckBoardBookkeeping(harness), "");
}

// --- the launcher: swap by a tap ---------------------------------------------------------------------------------

struct TapCase {
  const char* name;
  bool onSwapIcon;
  bool byFinger;  // a touch instead of a mouse click
};

class PlaySwap : public ::testing::TestWithParam<TapCase> {};

TEST_P(PlaySwap, ATapSwapsTheQueueAndTheNextShotFiresTheOtherBubble) {
  LevelHarness harness(support::ShippedLevel(2, 5));
  ASSERT_TRUE(harness.StartPlay());
  LevelScene& scene = harness.Scene();
  PlayerBubbles& launcher = *scene.playerBubbles;
  engine::GameObject* primary = launcher.primaryBubble.Get();
  engine::GameObject* secondary = launcher.secondaryBubble.Get();
  ASSERT_TRUE(primary && secondary);

  const engine::Vec3 tap =
      GetParam().onSwapIcon ? scene.swapBubblesIcon->GetTransform().Position() : secondary->GetTransform().Position();
  ASSERT_TRUE(GetParam().byFinger ? harness.Runner().TapAtWorld(tap) : harness.Runner().ClickAtWorld(tap));
  harness.StepFrames(30);

  EXPECT_EQ(launcher.primaryBubble.Get(), secondary);
  EXPECT_EQ(launcher.secondaryBubble.Get(), primary);
  EXPECT_EQ(launcher.CurrentBubble.Get(), secondary);
  EXPECT_LT((secondary->GetTransform().Position() - scene.primaryPivot->Position()).Magnitude(), 1e-3f);
  EXPECT_LT((primary->GetTransform().Position() - scene.secondaryPivot->Position()).Magnitude(), 1e-3f);
  EXPECT_EQ(launcher.NumBubblesLeft, launcher.currentLevelInfo->NumBubbles) << "a swap costs no shot";

  const ShotRecord record = play::PlayShot(harness, 90.0f);
  EXPECT_EQ(record.shot, secondary->GetComponent<Bubble>()) << "the shot should fire the swapped-in bubble";
  EXPECT_TRUE(record.settled);
}

INSTANTIATE_TEST_SUITE_P(Taps, PlaySwap, ::testing::Values(TapCase{"Secondary", false, false}, TapCase{"SwapIcon", true, false},
                                                           TapCase{"SecondaryByFinger", false, true},
                                                           TapCase{"SwapIconByFinger", true, true}),
                         [](const ::testing::TestParamInfo<TapCase>& info) { return std::string(info.param.name); });

// --- input that must not shoot -------------------------------------------------------------------------------------

// Nothing left the launcher: the same current bubble, the same count, nothing flying.
void ExpectNoShot(LevelHarness& harness, engine::GameObject* current, int shotsLeft, const Bubble* lastShot) {
  PlayerBubbles& launcher = *harness.Scene().playerBubbles;
  EXPECT_EQ(launcher.CurrentBubble.Get(), current);
  EXPECT_EQ(launcher.NumBubblesLeft, shotsLeft);
  EXPECT_EQ(launcher.LastShotBubble.Get(), lastShot);
  EXPECT_FALSE(current->GetComponent<Bubble>()->shooting);
}

TEST(PlayInput, AimsOutsideTheBandDoNotShoot) {
  LevelHarness harness(support::ShippedLevel(3, 2));
  ASSERT_TRUE(harness.StartPlay());
  PlayerBubbles& launcher = *harness.Scene().playerBubbles;
  engine::GameObject* current = launcher.CurrentBubble.Get();
  const int shotsLeft = launcher.NumBubblesLeft;

  for (float degrees : {5.0f, 20.0f, 29.0f, 151.0f, 160.0f, 175.0f}) {
    SCOPED_TRACE(degrees);
    harness.Aim(harness.AimPointAt(degrees));
    EXPECT_FALSE(harness.Scene().aimLine->Shown()) << "no line for an aim outside the band";
    play::ReleaseAt(harness, harness.AimPointAt(degrees));
    harness.StepFrames(40);
    ExpectNoShot(harness, current, shotsLeft, nullptr);
  }
  // Inside the band the same gesture shoots.
  const ShotRecord record = play::PlayShot(harness, 100.0f);
  EXPECT_EQ(record.shot, current->GetComponent<Bubble>());
  EXPECT_EQ(launcher.NumBubblesLeft, shotsLeft - 1);
}

TEST(PlayInput, NoShotWhileAPopupHoldsThePhaseInWait) {
  LevelHarness harness(support::ShippedLevel(4, 2));
  ASSERT_TRUE(harness.StartPlay());
  LevelScene& scene = harness.Scene();
  engine::GameObject* current = scene.playerBubbles->CurrentBubble.Get();
  const int shotsLeft = scene.playerBubbles->NumBubblesLeft;

  scene.playManager->SetIsCanShoot(false);
  ASSERT_EQ(harness.Phase(), GameLoopState::Wait);
  harness.Shoot(harness.AimPointAt(90.0f));
  harness.StepFrames(40);
  ExpectNoShot(harness, current, shotsLeft, nullptr);
  EXPECT_FALSE(scene.shooter->isMouseDown) << "input must not even be read outside Aim_2";

  scene.playManager->SetIsCanShoot(true);
  ASSERT_EQ(harness.Phase(), GameLoopState::Aim_2);
  const ShotRecord record = play::PlayShot(harness, 90.0f);
  EXPECT_EQ(record.shot, current->GetComponent<Bubble>());
  EXPECT_TRUE(record.settled);
}

// Two full red rows: one red shot blows up a group of 20, which takes longer than the launcher's refill, so the
// launcher holds a ready bubble while the phase is still Match_5.
TEST(PlayInput, NoShotDuringALongMatchEvenWithABubbleReady) {
  const std::string text =
      support::LevelText(10, {{R, R, R, R, R, R, R, R, R, R}, {R, R, R, R, R, R, R, R, R}}, 10, "8,8,8,8,8,8,8,8,8,8");
  LevelHarness harness(support::TextLevel(text, 4));
  ASSERT_TRUE(harness.StartPlay());
  LevelScene& scene = harness.Scene();
  PlayerBubbles& launcher = *scene.playerBubbles;

  harness.Shoot(harness.AimPointAt(90.0f));
  Bubble* first = launcher.LastShotBubble.Get();
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(harness.StepUntil(
      [&] { return harness.Phase() == GameLoopState::Match_5 && launcher.CurrentBubble && !launcher.IsShotInFlight(); },
      300));
  engine::GameObject* current = launcher.CurrentBubble.Get();
  const int shotsLeft = launcher.NumBubblesLeft;

  harness.Shoot(harness.AimPointAt(90.0f));
  ASSERT_EQ(harness.Phase(), GameLoopState::Match_5) << "the match ended before the gesture did: test is void";
  ExpectNoShot(harness, current, shotsLeft, first);
  EXPECT_FALSE(scene.shooter->isMouseDown);

  ASSERT_TRUE(harness.StepUntilAim());
  EXPECT_EQ(support::CountBoardBubbles(harness), 0) << "the whole red board should have gone";
  const ShotRecord record = play::PlayShot(harness, 90.0f);
  EXPECT_EQ(record.shot, current->GetComponent<Bubble>());
  EXPECT_EQ(launcher.NumBubblesLeft, shotsLeft - 1);
}

}  // namespace
}  // namespace Popvale
