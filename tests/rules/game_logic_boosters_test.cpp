// Board boosters set off by a landing and by explosions, launcher boosters that land, the missile's run, and the
// score of what they destroy. Boards are small fixtures; bubbles land through the rules as a flight hands over.

#include <algorithm>

#include "board/bubbles/booster_bubble.h"
#include "board/bubbles/purchasable_booster_bubble.h"
#include "board/pools/bubble_pool.h"
#include "board/pools/object_pool.h"
#include "board/tile_info.h"
#include "game/sound_player.h"
#include "level/game_screen.h"
#include "platform/scene/transform.h"
#include "rules/rules_fixture.h"
#include "shooting/shooter.h"
#include "support/level_play.h"

namespace Popvale::rules_test {
namespace {

constexpr int kBomb = 20;
constexpr int kLineBomb = 21;

class BoostersTest : public RulesTest {
 protected:
  void SetUp() override { SoundPlayer::ClearRequestedClips(); }

  // A launcher booster from its pool, handed to the rules as a flight arriving at (row, column) would.
  Bubble* LandBooster(PurchasableBoosterBubbleType type, int row, int column, Bubble* touched) {
    Bubble* booster = NewLauncherBooster(type);
    if (booster) Rules().SetMatches(booster, row, column, touched);
    return booster;
  }
  Bubble* NewLauncherBooster(PurchasableBoosterBubbleType type) {
    ObjectPool* pool = Harness().Scene().pools.bubblePool->GetPurchasableBoosterBubblePool(type);
    engine::GameObject* object = pool ? pool->GetObject() : nullptr;
    if (!object) return nullptr;
    object->GetTransform().SetPosition(Harness().LauncherPosition());
    auto* bubble = object->GetComponent<Bubble>();
    bubble->GameLogic = &Rules();
    return bubble;
  }
  // A board colour bomb written straight into a cell (the level text has no code for one).
  Bubble* PutColorBomb(int row, int column) {
    const BoosterTileInfo tile(BoosterBubbleType::ColorBomb);
    engine::GameObject* object = Harness().Scene().factory->CreateBubble(&tile);
    auto* bubble = object->GetComponent<Bubble>();
    const engine::Vec2 at = Rules().GetEmptyTile(row, column).Position;
    object->GetTransform().SetPosition({at.x, at.y, 0.0f});
    Board().Tiles[size_t(row)][size_t(column)] = bubble;
    bubble->Row = row;
    bubble->Column = column;
    return bubble;
  }
  // Steps past a landing's own timers, then until no work is pending and the phase is back in Aim_2.
  bool Settle() {
    Step(FramesFor(0.4) + 1);
    return Harness().StepUntil(
        [&] { return Harness().Scene().work->IsIdle() && Phase() == GameLoopState::Aim_2 && Rules().isMatchEnd; },
        3000);
  }
  int Occupied() {
    int count = 0;
    for (int row = 0; row < Board().Rows; ++row) {
      for (int column = 0; column < Board().WidthOfRow(row); ++column) count += At(row, column) ? 1 : 0;
    }
    return count;
  }
};

// A red shot that does not match lands under a board booster: the booster's area, the booster and the shot go,
// each scoring 50 - 10 (no combo after a miss), with the booster's own sound once.
TEST_F(BoostersTest, ABoardBoosterTouchedByAMissedShotDestroysItsArea) {
  struct Case {
    const char* name;
    int code;
    const char* sound;
    std::vector<std::pair<int, int>> gone;  // besides the booster (1,2) and the shot (2,2)
    std::vector<std::pair<int, int>> kept;
  };
  const std::vector<Case> cases = {
      {"bomb: its neighbours", kBomb, "Bomb", {{0, 2}, {0, 3}, {1, 1}, {1, 3}}, {{0, 1}, {0, 4}, {1, 0}, {1, 4}}},
      {"horizontal bomb: its row", kLineBomb, "BombHorizontal", {{1, 0}, {1, 1}, {1, 3}, {1, 4}}, {{0, 2}, {0, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SoundPlayer::ClearRequestedClips();
    Play({{kB, kB, kB, kB, kB, kB}, {kY, kG, c.code, kG, kY}, {0, 0, 0, 0, 0, 0}});
    Bubble* shot = Land(ColorBubbleType::Red, 2, 2, At(1, 2));
    ASSERT_TRUE(Settle());
    for (auto [row, column] : c.gone) EXPECT_EQ(At(row, column), nullptr) << row << "," << column;
    for (auto [row, column] : c.kept) EXPECT_NE(At(row, column), nullptr) << row << "," << column;
    EXPECT_EQ(At(1, 2), nullptr);
    EXPECT_EQ(At(2, 2), nullptr);
    EXPECT_FALSE(Active(shot));
    EXPECT_EQ(Rules().numCombos, 0);
    EXPECT_EQ(Rules().GameState().Score, 40 * int(c.gone.size() + 2));
    EXPECT_EQ(SoundPlayer::CountOf(c.sound), 1);
    EXPECT_EQ(SoundPlayer::CountOf("Explode"), int(c.gone.size()) + 1);
    EXPECT_EQ(Phase(), GameLoopState::Aim_2);
  }
}

// A colour bomb takes the on-screen bubbles of the colour that set it off and itself; one reached by the
// explosion of a launcher booster takes only itself.
TEST_F(BoostersTest, AColourBombTakesTheVisibleBubblesOfTheShotsColour) {
  Play({{kB, kR, kB, kR, kB, kR}, {kY, kY, 0, kY, kY}, {0, 0, 0, 0, 0, 0}});
  Bubble* bomb = PutColorBomb(1, 2);
  Bubble* hidden = At(0, 5);
  // Scrolled out of view.
  hidden->GetTransform().SetPosition({100.0f, 100.0f, 0.0f});
  ASSERT_FALSE(BubbleAs<ColorBubble>(hidden)->Visible());
  ASSERT_TRUE(BubbleAs<ColorBubble>(At(0, 1))->Visible());
  Land(ColorBubbleType::Red, 2, 2, bomb);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(At(0, 1), nullptr);
  EXPECT_EQ(At(0, 3), nullptr);
  EXPECT_EQ(At(0, 5), hidden) << "out of view: spared";
  EXPECT_EQ(At(1, 2), nullptr);
  EXPECT_NE(At(0, 0), nullptr);
  EXPECT_NE(At(1, 1), nullptr);
  EXPECT_EQ(Exploded(ColorBubbleType::Red), 3) << "two on the board and the shot";

  // Set off by a circle bomb's explosion: the colour of a launcher booster is none.
  Play({{kB, kR, kB, kR, kB, kR}, {kY, kY, 0, kY, kY}, {0, 0, 0, 0, 0, 0}});
  PutColorBomb(1, 2);
  LandBooster(PurchasableBoosterBubbleType::CircleBomb, 2, 4, At(1, 3));
  ASSERT_TRUE(Settle());
  EXPECT_EQ(At(1, 2), nullptr);
  EXPECT_NE(At(0, 1), nullptr) << "a red outside the circle stays";
  EXPECT_EQ(Exploded(ColorBubbleType::Red), 2) << "only the reds inside the circle, (0,3) and (0,5)";
}

// Bombs setting off bombs: three rows of bombs under a full top row all go off from one touch, each once, and
// the resolution ends back in Aim_2 with no work left.
TEST_F(BoostersTest, AChainOfBombsEndsAndEveryBombGoesOnce) {
  const std::vector<int> bombs6 = {kBomb, kBomb, kBomb, kBomb, kBomb, kBomb};
  Play({{kB, kB, kB, kB, kB, kB}, bombs6, bombs6, bombs6, {0, 0, 0, 0, 0, 0}}, 6);
  const int bombCount = 5 + 6 + 5;
  Land(ColorBubbleType::Red, 4, 0, At(3, 0));
  ASSERT_TRUE(Settle());
  EXPECT_EQ(SoundPlayer::CountOf("Bomb"), bombCount);
  EXPECT_EQ(Occupied(), 0) << "the bombs take the top row with them";
  EXPECT_EQ(Phase(), GameLoopState::Aim_2);
  EXPECT_TRUE(Harness().Scene().work->IsIdle());
  EXPECT_EQ(Harness().Scene().loop->AimReturnsWithWorkPending(), 0);
  // 16 bombs, 6 top-row blues, the shot: each once, at 40.
  EXPECT_EQ(Rules().GameState().Score, 40 * (bombCount + 6 + 1));
}

// Launcher boosters that land: the rainbow takes its neighbours' groups of any size, the circle bomb two steps
// through occupied cells, the horizontal bomb the touched bubble's row; each goes itself, with its sound.
TEST_F(BoostersTest, LandingLauncherBoostersTakeTheirAreas) {
  // Rainbow at (2,2): blue (1,1) alone, green (1,2) in a group of four along row 1 and (2,3).
  Play({{kY, kY, kY, kY, kY, kY}, {kR, kB, kG, kG, kG}, {0, 0, 0, kG, 0, 0}});
  LandBooster(PurchasableBoosterBubbleType::RainbowBubble, 2, 2, At(1, 2));
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Exploded(ColorBubbleType::Blue), 1);
  EXPECT_EQ(Exploded(ColorBubbleType::Green), 4);
  EXPECT_EQ(Exploded(ColorBubbleType::Yellow), 0);
  EXPECT_NE(At(1, 0), nullptr);
  EXPECT_EQ(SoundPlayer::CountOf("Windmill"), 0) << "its sound is the launch's";
  EXPECT_EQ(Occupied(), 7);

  // Circle bomb in open board: itself, 6 neighbours, 12 at two steps.
  SoundPlayer::ClearRequestedClips();
  const std::vector<int> reds = {kR, kR, kR, kR, kR, kR, kR};
  const std::vector<int> blues = {kB, kB, kB, kB, kB, kB};
  Play({reds, blues, reds, blues, {kR, kR, kR, 0, kR, kR, kR}, blues, reds, {}}, 7);
  const int before = Occupied();
  LandBooster(PurchasableBoosterBubbleType::CircleBomb, 4, 3, At(3, 3));
  ASSERT_TRUE(Settle());
  EXPECT_EQ(SoundPlayer::CountOf("BigBomb"), 1);
  EXPECT_EQ(Exploded(ColorBubbleType::Red) + Exploded(ColorBubbleType::Blue), 18);
  EXPECT_NE(At(4, 0), nullptr) << "three steps away";
  EXPECT_NE(At(1, 2), nullptr) << "three rows up";
  // Whatever hung only through the blast falls; the rest stays.
  EXPECT_LE(Occupied(), before - 18);

  // Horizontal bomb landing under (1,3): row 1 goes, row 0 stays.
  SoundPlayer::ClearRequestedClips();
  Play({{kY, kY, kY, kY, kY, kY}, {kR, kB, kG, kB, kR}, {0, 0, 0, 0, 0, 0}});
  LandBooster(PurchasableBoosterBubbleType::HorizontalBomb, 2, 3, At(1, 3));
  ASSERT_TRUE(Settle());
  EXPECT_EQ(SoundPlayer::CountOf("BombHorizontal"), 1);
  for (int column = 0; column < 5; ++column) EXPECT_EQ(At(1, column), nullptr) << column;
  EXPECT_EQ(Occupied(), 6);
  EXPECT_EQ(Phase(), GameLoopState::Aim_2);
}

// A launcher booster landing on a board bomb: the bomb goes off inside the booster's blast and its own area is
// destroyed too, once.
TEST_F(BoostersTest, ALauncherBoosterLandingOnABoardBombSetsItOff) {
  Play({{kY, kY, kY, kY, kY, kY}, {kR, kB, kBomb, kB, kR}, {0, 0, 0, 0, 0, 0}});
  LandBooster(PurchasableBoosterBubbleType::HorizontalBomb, 2, 2, At(1, 2));
  ASSERT_TRUE(Settle());
  EXPECT_EQ(SoundPlayer::CountOf("Bomb"), 1);
  EXPECT_EQ(SoundPlayer::CountOf("BombHorizontal"), 1);
  // The row, and the bomb's top neighbours (0,2), (0,3).
  EXPECT_EQ(At(0, 2), nullptr);
  EXPECT_EQ(At(0, 3), nullptr);
  EXPECT_EQ(Occupied(), 4);
  EXPECT_EQ(Phase(), GameLoopState::Aim_2);
}

// The game screen's booster entry: the four bubbles load into the launcher, super aim marks the aim.
TEST_F(BoostersTest, ApplyBoosterLoadsTheLauncherOrTheAim) {
  Play({{kY, kY, kY, kY, kY, kY}});
  GameScreen& screen = *Harness().Scene().gameScreen;
  PlayerBubbles& launcher = *Harness().Scene().playerBubbles;
  screen.ApplyBooster(PurchasableBoosterBubbleType::Missile);
  EXPECT_TRUE(IsLauncherBooster(support::CurrentBubble(Harness()), PurchasableBoosterBubbleType::Missile));
  // The same button again takes it back.
  screen.ApplyBooster(PurchasableBoosterBubbleType::Missile);
  EXPECT_FALSE(launcher.IsSpecialBubbleActive);
  screen.ApplyBooster(PurchasableBoosterBubbleType::SuperAim);
  EXPECT_TRUE(Harness().Scene().shooter->IsSuperAimEnabled());
  EXPECT_FALSE(launcher.IsSpecialBubbleActive);
  screen.ApplyBooster(PurchasableBoosterBubbleType(9));
  EXPECT_FALSE(launcher.IsSpecialBubbleActive);
}

// The missile flies straight up through the board: an iced bubble on its path is destroyed outright, a board bomb
// on it goes off with its area, and the run ends at the top with the launcher's primary back and Aim_2.
TEST_F(BoostersTest, TheMissileDestroysItsPathIcedBubblesAndBombsIncluded) {
  constexpr int kIcedRed = 100 + kR;
  Play({{kY, kY, kY, kY, kY, kY}, {kG, kG, kIcedRed, kG, kG}, {0, 0, kBomb, kBomb, 0, 0}, {}}, 6);
  Bubble* iced = At(1, 2);
  ASSERT_EQ(BubbleAs<ColorBubble>(iced)->CoverType, CoverType::Ice);
  Harness().Scene().gameScreen->ApplyBooster(PurchasableBoosterBubbleType::Missile);
  Harness().Shoot(Harness().AimPointAt(90.0f));
  ASSERT_TRUE(Settle());
  ASSERT_TRUE(Harness().StepUntil([&] { return !Harness().Scene().playerBubbles->IsShotInFlight(); }, 600));
  ASSERT_TRUE(Settle());
  EXPECT_FALSE(Active(iced)) << "destroyed, not only melted";
  EXPECT_EQ(At(1, 2), nullptr);
  EXPECT_EQ(At(2, 2), nullptr);
  EXPECT_EQ(At(2, 3), nullptr);
  EXPECT_GE(SoundPlayer::CountOf("Bomb"), 1);
  EXPECT_EQ(SoundPlayer::CountOf("Missile"), 1);
  EXPECT_NE(At(1, 0), nullptr) << "off the path";
  EXPECT_FALSE(Harness().Scene().playerBubbles->IsSpecialBubbleActive);
  EXPECT_EQ(Phase(), GameLoopState::Aim_2);
}

// The missile's path through rows 0 to 1 takes (1,1) to (1,3). The voids beside it at (1,0) and (1,4) turn green;
// the new green at (1,0) makes a group of three with (2,0) and (2,1), so the run ends in a void chain that takes
// them a second later, while the lone new green at (1,4) stays.
TEST_F(BoostersTest, TheMissileTurnsTheVoidsBesideItsPathIntoItsColourAndStartsTheirChain) {
  Play({{kY, kY, kY, kY, kY, kY}, {cells::kVoid, kG, kG, kG, cells::kVoid}, {kG, kG, 0, 0, 0, 0}, {}}, 6);
  const int voids = SoundPlayer::CountOf("Void");
  Harness().Scene().gameScreen->ApplyBooster(PurchasableBoosterBubbleType::Missile);
  Harness().Shoot(Harness().AimPointAt(90.0f));
  ASSERT_TRUE(Harness().StepUntil([&] { return !Harness().Scene().playerBubbles->IsShotInFlight(); }, 600));
  Step(2);
  EXPECT_EQ(At(1, 2), nullptr) << "on the path";
  for (const int column : {0, 4}) {
    SCOPED_TRACE(column);
    const auto* made = BubbleAs<ColorBubble>(At(1, column));
    ASSERT_NE(made, nullptr) << "the void became a colour bubble";
    EXPECT_EQ(made->Type, ColorBubbleType::Green);
  }
  EXPECT_EQ(SoundPlayer::CountOf("Void"), voids + 2);
  EXPECT_TRUE(Rules().IsChainingVoids) << "the new group of three chains";

  ASSERT_TRUE(Settle());
  EXPECT_FALSE(Rules().IsChainingVoids);
  EXPECT_EQ(At(1, 0), nullptr);
  EXPECT_EQ(At(2, 0), nullptr);
  EXPECT_EQ(At(2, 1), nullptr);
  ASSERT_NE(BubbleAs<ColorBubble>(At(1, 4)), nullptr);
  EXPECT_EQ(Exploded(ColorBubbleType::Green), 6) << "three on the path, three in the chain";
}

// A missile aimed low leaves through the side wall: it ends there, and the board beyond its path stays.
TEST_F(BoostersTest, AMissileLeavingThroughASideWallEndsThere) {
  Play({{kY, kY, kY, kY, kY, kY}, {kG, kG, kG, kG, kG}, {}}, 6);
  const int before = Occupied();
  Harness().Scene().gameScreen->ApplyBooster(PurchasableBoosterBubbleType::Missile);
  Harness().Shoot(Harness().AimPointAt(35.0f));
  ASSERT_TRUE(Harness().StepUntil([&] { return !Harness().Scene().playerBubbles->IsShotInFlight(); }, 600));
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Occupied(), before) << "the path below the board meets nothing";
  EXPECT_FALSE(Harness().Scene().playerBubbles->IsSpecialBubbleActive);
  EXPECT_TRUE(Harness().Scene().playerBubbles->CurrentBubble);
  EXPECT_EQ(Phase(), GameLoopState::Aim_2);
}

// Through play: a shot flies straight up under a horizontal bomb; no colour the launcher can deal matches there.
// The row goes at 40 each, and the green hanging only from it falls at 60.
TEST_F(BoostersTest, AfterAMissedShotBoostedBubblesScoreFortyAndFallenOnesSixty) {
  Play({{kY, kY, kY, kY, kY, kY}, {kG, kB, kLineBomb, kB, kG}, {kG, 0, 0, 0, 0, 0}, {}}, 6);
  Bubble* fallen = At(2, 0);
  Harness().Shoot(Harness().AimPointAt(90.0f));
  ASSERT_TRUE(Harness().StepUntil([&] { return !Harness().Scene().playerBubbles->IsShotInFlight(); }, 600));
  ASSERT_TRUE(Settle());
  EXPECT_EQ(At(1, 2), nullptr);
  EXPECT_EQ(At(2, 0), nullptr);
  EXPECT_TRUE(fallen->IsBeingDestroyed);
  EXPECT_EQ(Rules().numCombos, 0);
  // Row 1 (five, the bomb included) and the shot at 40, the fallen green at 60.
  EXPECT_EQ(Rules().GameState().Score, 6 * 40 + 60);
}

}  // namespace
}  // namespace Popvale::rules_test
