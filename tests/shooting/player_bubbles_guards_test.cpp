// The guards that keep the launcher's operations apart: shots against swaps and against a shot still flying,
// overlapping refills, stale flight targets and a shot that could land nowhere.

#include <optional>
#include <ostream>
#include <string>

#include "board/level.h"
#include "board/tile_info.h"
#include "level/game_screen.h"
#include "platform/engine/engine.h"
#include "platform/tween/tween_manager.h"
#include "rules/game_logic.h"
#include "shooting/player_bubbles_fixture.h"

namespace Popvale::launcher_test {
namespace {

bool InAnySlot(PlayerBubbles& pb, const engine::GameObject* bubble) {
  return pb.primaryBubble == bubble || pb.secondaryBubble == bubble || pb.thirdBubble == bubble ||
         pb.CurrentBubble == bubble;
}

TEST(PlayerBubblesGuards, ShotDuringASwapIsRefusedAndALaunchedBubbleLeavesTheSlots) {
  Launcher l(6);
  ASSERT_TRUE(l.Start());
  PlayerBubbles& pb = l.pb();
  const engine::Ref<engine::GameObject> primary = pb.primaryBubble;

  pb.SwapBubbles();
  l.Fire();  // released in the frame of the tap
  EXPECT_FALSE(pb.LastShotBubble) << "no shot while the swap runs";
  EXPECT_EQ(pb.NumBubblesLeft, 6);
  l.StepSeconds(0.1f);
  l.Fire();  // and half-way through it
  EXPECT_FALSE(pb.LastShotBubble);
  ASSERT_TRUE(l.Settle(60));
  ASSERT_TRUE(pb.secondaryBubble == primary);

  const engine::Ref<engine::GameObject> launched = pb.CurrentBubble;
  l.Fire();
  ASSERT_TRUE(pb.LastShotBubble);
  EXPECT_FALSE(InAnySlot(pb, launched.Get())) << "the launched bubble is in no slot from its launch on";
  pb.SwapBubbles();
  EXPECT_FALSE(pb.isSwappingBubbles) << "no swap without a primary in place";
  ASSERT_TRUE(l.Settle());
  EXPECT_FALSE(InAnySlot(pb, launched.Get()));
  EXPECT_EQ(pb.NumBubblesLeft, 5);
}

TEST(PlayerBubblesGuards, SecondShotWaitsUntilTheFirstHasLanded) {
  Launcher l(6);
  ASSERT_TRUE(l.Start());
  PlayerBubbles& pb = l.pb();
  // A shallow shot bounces between the side walls for a long time, climbing slowly.
  l.Fire({1.0f, 0.05f});
  const engine::Ref<Bubble> first = pb.LastShotBubble;
  ASSERT_TRUE(first);
  ASSERT_TRUE(l.harness->StepUntil([&] { return bool(pb.CurrentBubble); }, 120));
  ASSERT_TRUE(first->shooting) << "the first shot must still fly for this test";
  ASSERT_TRUE(pb.IsShotInFlight());

  const engine::Ref<engine::GameObject> waiting = pb.CurrentBubble;
  l.Fire();
  EXPECT_TRUE(pb.LastShotBubble == first.Get());
  EXPECT_TRUE(pb.CurrentBubble == waiting);
  EXPECT_FALSE(BubbleOf(waiting)->shooting);
  EXPECT_EQ(pb.NumBubblesLeft, 5);

  ASSERT_TRUE(l.harness->StepUntil([&] { return !pb.IsShotInFlight(); }, 60 * 12));
  l.Fire();
  EXPECT_TRUE(pb.LastShotBubble == BubbleOf(waiting));
  EXPECT_EQ(pb.NumBubblesLeft, 4);
}

TEST(PlayerBubblesGuards, RefillStateLastsUntilTheLastOfOverlappingRefillsEnds) {
  Launcher l(6);
  ASSERT_TRUE(l.Start());
  PlayerBubbles& pb = l.pb();
  // Shot A ends at once (it could land nowhere), so shot B can follow while A's refill still deals the secondary.
  l.Fire();
  pb.ReturnLostShot(pb.LastShotBubble.Get());
  ASSERT_TRUE(l.harness->StepUntil([&] { return bool(pb.CurrentBubble); }, 120));
  ASSERT_TRUE(pb.isSpawningNextBubbles()) << "A's secondary is still arriving";
  l.Fire();
  const engine::Ref<engine::GameObject> movingUp = pb.secondaryBubble;
  ASSERT_TRUE(movingUp);

  // Frame by frame until B's refill has ended, the refill state never drops.
  bool droppedEarly = false;
  bool movedUp = false;
  for (int frame = 0; frame < 120 && !movedUp; ++frame) {
    l.harness->StepFrames(1);
    movedUp = pb.primaryBubble == movingUp.Get() && Near(PositionOf(movingUp), l.P());
    if (!movedUp && !pb.isSpawningNextBubbles()) droppedEarly = true;
  }
  EXPECT_TRUE(movedUp);
  EXPECT_FALSE(droppedEarly) << "an earlier refill's end cleared the state of one still running";
}

TEST(PlayerBubblesGuards, RefreshLeavesABubbleOnItsWayAlone) {
  const std::string red = std::to_string(cells::kRed);
  Launcher l(6, false, red + "," + red + "," + red);
  ASSERT_TRUE(l.Start());
  PlayerBubbles& pb = l.pb();
  l.Fire();
  pb.ReturnLostShot(pb.LastShotBubble.Get());
  l.StepSeconds(0.45f);  // the red secondary is on its way to the primary slot
  const engine::Ref<engine::GameObject> moving = pb.secondaryBubble;
  ASSERT_TRUE(moving && pb.isSpawningNextBubbles());

  Level& board = *l.harness->Scene().gameScreen->level;
  for (auto& row : board.Tiles) {
    for (auto& cell : row) {
      const auto* color = cell ? dynamic_cast<const ColorBubble*>(cell.Get()) : nullptr;
      if (color && color->Type == ColorBubbleType::Red) cell.Reset();
    }
  }
  pb.UpdateCreatedBubbles();
  EXPECT_TRUE(moving->ActiveSelf()) << "a bubble on its way is never replaced";
  EXPECT_TRUE(pb.secondaryBubble == moving);

  // It arrives; the unlock at the end of the refill replaces it, red being gone from the board.
  ASSERT_TRUE(l.harness->StepUntil([&] { return pb.primaryBubble == moving.Get(); }, 60));
  ASSERT_TRUE(l.Settle());
  EXPECT_FALSE(moving->ActiveSelf());
  EXPECT_TRUE(pb.primaryBubble && pb.primaryBubble->GetComponent<ColorBubble>()->Type == ColorBubbleType::Blue);
}

TEST(PlayerBubblesGuards, SlotBubblesCarryNoFlightTarget) {
  Launcher l(6);
  ASSERT_TRUE(l.Start());
  PlayerBubbles& pb = l.pb();
  const std::optional<LevelTileInfo> cell = l.harness->Scene().gameLogic->FindNearestLegalCell({0.0f, 0.0f});
  ASSERT_TRUE(cell);

  // An aim stored a target in the primary; a swap puts it into the secondary slot.
  BubbleOf(pb.primaryBubble)->setTarget(*cell, nullptr);
  const engine::Ref<engine::GameObject> aimed = pb.primaryBubble;
  pb.SwapBubbles();
  ASSERT_TRUE(l.Settle(60));
  ASSERT_TRUE(pb.secondaryBubble == aimed);
  EXPECT_FALSE(BubbleOf(aimed)->hasTarget);

  // A target left in the secondary does not come along into the primary slot.
  BubbleOf(pb.secondaryBubble)->setTarget(*cell, nullptr);
  l.Fire();
  ASSERT_TRUE(l.Settle());
  ASSERT_TRUE(pb.primaryBubble == aimed);
  EXPECT_FALSE(BubbleOf(aimed)->hasTarget);
}

TEST(PlayerBubblesGuards, LostShotComesBackAndTheLauncherCanShootAgain) {
  struct Case {
    const char* name;
    int numBubbles;
    bool afterRefill;  // returned once the refill has ended rather than in flight
  };
  const Case cases[] = {{"last shot", 1, false}, {"during the refill", 5, false}, {"after the refill", 2, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Launcher l(c.numBubbles);
    ASSERT_TRUE(l.Start());
    PlayerBubbles& pb = l.pb();
    l.Fire();
    const engine::Ref<Bubble> shot = pb.LastShotBubble;
    ASSERT_TRUE(shot);
    if (c.afterRefill) {
      ASSERT_TRUE(l.harness->StepUntil([&] { return !pb.isSpawningNextBubbles(); }, 120));
    }
    pb.ReturnLostShot(shot.Get());
    EXPECT_FALSE(shot->GetGameObject()->ActiveSelf()) << "back in its pool";
    EXPECT_EQ(pb.NumBubblesLeft, c.numBubbles);
    ASSERT_TRUE(l.Settle());
    ASSERT_TRUE(pb.CurrentBubble);
    EXPECT_TRUE(pb.CurrentBubble == pb.primaryBubble);
    EXPECT_TRUE(Near(PositionOf(pb.primaryBubble), l.P()));
    EXPECT_EQ(bool(pb.secondaryBubble), c.numBubbles >= 2) << "a secondary for every shot beyond the first";
    EXPECT_TRUE(pb.HasBubblesLeftToShoot());
    l.Fire();
    EXPECT_EQ(pb.NumBubblesLeft, c.numBubbles - 1);
  }
}

// Ending the attempt in the middle of a refill's rise, of its arrival or of a swap stops it where it is: the kills
// run the final steps, which then neither deal, move nor rearrange a bubble, and no sequence of the launcher is
// left running.
struct CutShort {
  const char* moment;
  bool swap;
  int frames;  // after the shot or the tap
};

void PrintTo(const CutShort& cut, std::ostream* out) { *out << cut.moment; }

class PlayerBubblesEndAttempt : public ::testing::TestWithParam<CutShort> {};

TEST_P(PlayerBubblesEndAttempt, StopsTheStepWhereItIsAndDealsNothing) {
  const CutShort& cut = GetParam();
  Launcher l(6);
  ASSERT_TRUE(l.Start());
  PlayerBubbles& pb = l.pb();
  if (cut.swap) {
    pb.SwapBubbles();
    ASSERT_TRUE(pb.isSwappingBubbles);
  } else {
    l.Fire();
  }
  l.harness->StepFrames(cut.frames);
  ASSERT_TRUE(pb.isSwappingBubbles || pb.isSpawningNextBubbles()) << "the step still runs";
  const engine::Ref<engine::GameObject> slots[] = {pb.primaryBubble, pb.secondaryBubble, pb.thirdBubble,
                                                   pb.CurrentBubble};

  pb.EndAttempt();
  EXPECT_FALSE(l.harness->GetEngine().Tweens().IsTweening(&pb)) << "a sequence of the launcher still runs";
  EXPECT_FALSE(pb.isSwappingBubbles || pb.isSpawningNextBubbles());
  EXPECT_TRUE(pb.primaryBubble == slots[0] && pb.secondaryBubble == slots[1] && pb.thirdBubble == slots[2] &&
              pb.CurrentBubble == slots[3])
      << "the slots are as the step left them";
}

INSTANTIATE_TEST_SUITE_P(Moments, PlayerBubblesEndAttempt,
                         ::testing::Values(CutShort{"RefillRise", false, 30}, CutShort{"RefillArrival", false, 42},
                                           CutShort{"Swap", true, 5}),
                         [](const ::testing::TestParamInfo<CutShort>& info) { return std::string(info.param.moment); });

}  // namespace
}  // namespace Popvale::launcher_test
