// The launcher queue: the initial spawn, shots and refills by count and launcher kind, swaps, the candidate list,
// the colour refresh, boosters and the energy bubble.

#include <cmath>
#include <string>
#include <vector>

#include "board/bubble_factory.h"
#include "board/bubbles/purchasable_booster_bubble.h"
#include "board/bubbles/special_bubble.h"
#include "board/level.h"
#include "board/level_info.h"
#include "board/pools/bubble_pool.h"
#include "board/pools/fx_pool.h"
#include "board/pools/object_pool.h"
#include "level/game_screen.h"
#include "level/level_harness.h"
#include "platform/physics/circle_collider_2d.h"
#include "rules/game_logic.h"
#include "shooting/player_bubbles_fixture.h"
#include "shooting/shooter.h"

namespace Popvale::launcher_test {
namespace {

// Drives the launcher through its public calls and checks which bubble sits in which slot, where
// it stands and how large it is. Most cases start a fixture launcher, keep references to the slot
// bubbles, then fire, swap, load a booster or refresh, and settle before comparing. Comparing
// object identity tells a bubble that moved from a new one dealt in its place. The shot count
// links the cases: it decides how many slots are refilled and whether a swap is possible, while
// boosters and the energy bubble leave it unchanged.
ColorBubbleType ColorOf(const engine::Ref<engine::GameObject>& bubble) {
  const auto* color = bubble ? bubble->GetComponent<ColorBubble>() : nullptr;
  return color ? color->Type : ColorBubbleType(-1);
}

// Counts the active direct children of the pool's object. Objects waiting in the pool are
// inactive, so the result is how many are in use; a test compares it before and after an action.
int ActiveObjectsOf(const ObjectPool* pool) {
  int active = 0;
  for (engine::Transform* child : pool->GetGameObject()->GetTransform().Children()) {
    if (child->GetGameObject().ActiveSelf()) ++active;
  }
  return active;
}

// The first deal ignores the count: even a level with one shot starts with a secondary. Only the
// refills after a shot follow the number of shots left.
TEST(PlayerBubblesSpawn, InitialSpawnFillsPrimaryAndSecondaryWhateverTheCount) {
  for (const int numBubbles : {1, 2, 12}) {
    SCOPED_TRACE("NumBubbles " + std::to_string(numBubbles));
    Launcher l(numBubbles);
    ASSERT_TRUE(l.Start());
    PlayerBubbles& pb = l.pb();
    EXPECT_EQ(pb.NumBubblesLeft, numBubbles);
    ASSERT_TRUE(pb.primaryBubble);
    ASSERT_TRUE(pb.secondaryBubble);
    EXPECT_FALSE(pb.thirdBubble);
    EXPECT_TRUE(pb.CurrentBubble == pb.primaryBubble);
    EXPECT_TRUE(Near(PositionOf(pb.primaryBubble), l.P()));
    EXPECT_TRUE(Near(PositionOf(pb.secondaryBubble), l.S()));
    EXPECT_FLOAT_EQ(ScaleOf(pb.primaryBubble), 1.0f);
    EXPECT_FLOAT_EQ(ScaleOf(pb.secondaryBubble), 0.7f);
    // The shooter must stand at P as well, or shots would start beside the bubble shown.
    EXPECT_TRUE(Near(pb.context->shooter->GetTransform().Position(), l.P()));
    for (const auto* slot : {&pb.primaryBubble, &pb.secondaryBubble}) {
      const Bubble* bubble = BubbleOf(*slot);
      ASSERT_NE(bubble, nullptr);
      // The bubble holds a pointer to the GameRules base, so the scene's logic is cast to that
      // type before comparing addresses.
      EXPECT_EQ(bubble->GameLogic, static_cast<GameRules*>(l.harness->Scene().gameLogic));
      EXPECT_FALSE(bubble->hasTarget);
    }
  }
}

// Three shots on a three-bubble launcher with three bubbles: after each the slots hold no more bubbles than shots.
TEST(PlayerBubblesRefill, SlotsFollowTheShotsLeftOnTheThreeBubbleLauncher) {
  // The count runs 3, 2, 1, 0, and the slots filled after each shot are two, one and none. A third
  // bubble needs more than two shots left, so this launcher never gets one here.
  Launcher l(3, /*superLauncher=*/true);
  ASSERT_TRUE(l.Start());
  PlayerBubbles& pb = l.pb();

  ASSERT_TRUE(l.FireAndSettle());
  EXPECT_EQ(pb.NumBubblesLeft, 2);
  EXPECT_TRUE(pb.primaryBubble && pb.secondaryBubble);
  EXPECT_FALSE(pb.thirdBubble) << "two shots left show no third bubble";
  EXPECT_TRUE(Near(PositionOf(pb.secondaryBubble), l.S()));
  EXPECT_FLOAT_EQ(ScaleOf(pb.secondaryBubble), 0.7f);

  ASSERT_TRUE(l.FireAndSettle());
  EXPECT_EQ(pb.NumBubblesLeft, 1);
  EXPECT_TRUE(pb.primaryBubble);
  EXPECT_FALSE(pb.secondaryBubble) << "one shot left shows only the primary";
  EXPECT_FALSE(pb.thirdBubble);
  const engine::Ref<engine::GameObject> last = pb.primaryBubble;
  pb.SwapBubbles();
  // Long enough for a swap to have visibly moved the bubbles if one had begun.
  l.StepSeconds(0.3f);
  EXPECT_TRUE(pb.primaryBubble == last) << "no swap with one shot left";
  // The fixture clears the recorded clips on construction, so zero means that the swap was refused
  // before it made a sound, not started and undone.
  EXPECT_EQ(SoundPlayer::CountOf("Switch"), 0);
  EXPECT_TRUE(pb.HasBubblesLeftToShoot());

  // Settle accepts an empty launcher once the count is 0; with shots left it waits for a current
  // bubble.
  ASSERT_TRUE(l.FireAndSettle());
  EXPECT_EQ(pb.NumBubblesLeft, 0);
  EXPECT_FALSE(pb.primaryBubble);
  EXPECT_FALSE(pb.CurrentBubble);
  EXPECT_FALSE(pb.HasBubblesLeftToShoot());
}

TEST(PlayerBubblesRefill, ThreeBubbleLauncherDealsAThirdWhileMoreThanTwoShotsAreLeft) {
  Launcher l(6, /*superLauncher=*/true);
  ASSERT_TRUE(l.Start());
  PlayerBubbles& pb = l.pb();
  // Kept to show that the refill moves this same object up into the primary slot instead of
  // dealing a new one there.
  const engine::Ref<engine::GameObject> secondary = pb.secondaryBubble;
  l.Fire();
  // Checked with no frame stepped: the launch itself empties CurrentBubble, which keeps a second
  // shot from going out before the refill.
  EXPECT_FALSE(pb.CurrentBubble) << "nothing to shoot until the next bubble is in place";
  ASSERT_TRUE(l.Settle());
  EXPECT_TRUE(pb.primaryBubble == secondary);
  EXPECT_TRUE(Near(PositionOf(pb.primaryBubble), l.P()));
  EXPECT_FLOAT_EQ(ScaleOf(pb.primaryBubble), 1.0f);
  // The shot leaves 5 of 6, more than two, so both a new secondary and a third bubble are dealt.
  ASSERT_TRUE(pb.secondaryBubble && pb.thirdBubble);
  EXPECT_TRUE(Near(PositionOf(pb.secondaryBubble), l.S()));
  EXPECT_TRUE(Near(PositionOf(pb.thirdBubble), l.T()));
  EXPECT_FLOAT_EQ(ScaleOf(pb.thirdBubble), 0.7f);
}

TEST(PlayerBubblesSwap, TwoBubbleLauncherExchangesThePair) {
  Launcher l(5);
  ASSERT_TRUE(l.Start());
  PlayerBubbles& pb = l.pb();
  const engine::Ref<engine::GameObject> primary = pb.primaryBubble;
  const engine::Ref<engine::GameObject> secondary = pb.secondaryBubble;

  pb.ProcessInput(secondary.Get());  // a tap on the secondary bubble
  EXPECT_TRUE(pb.isSwappingBubbles);
  EXPECT_EQ(SoundPlayer::CountOf("Switch"), 1);
  // The clip count stays at 1, which shows that the second tap did not restart the running swap.
  pb.ProcessInput(secondary.Get());  // a second tap during the swap is refused
  EXPECT_EQ(SoundPlayer::CountOf("Switch"), 1);
  ASSERT_TRUE(l.Settle(60));

  EXPECT_TRUE(pb.primaryBubble == secondary);
  EXPECT_TRUE(pb.secondaryBubble == primary);
  EXPECT_TRUE(pb.CurrentBubble == secondary);
  EXPECT_TRUE(Near(PositionOf(secondary), l.P()));
  EXPECT_TRUE(Near(PositionOf(primary), l.S()));
  EXPECT_FLOAT_EQ(ScaleOf(secondary), 1.0f);
  EXPECT_FLOAT_EQ(ScaleOf(primary), 0.7f);
  EXPECT_FALSE(pb.thirdBubble);

  // The icon and the secondary bubble lead to the same swap, so a second exchange restores the
  // original order.
  pb.ProcessInput(pb.context->swapBubblesIcon);  // the swap icon swaps back
  ASSERT_TRUE(l.Settle(60));
  EXPECT_TRUE(pb.primaryBubble == primary);
  EXPECT_EQ(SoundPlayer::CountOf("Switch"), 2);
}

// The slots move round by one: the secondary goes to the primary slot, the third to the secondary
// and the old primary to the third.
TEST(PlayerBubblesSwap, ThreeBubbleLauncherRotatesAllSlots) {
  Launcher l(5, /*superLauncher=*/true);
  ASSERT_TRUE(l.Start());
  PlayerBubbles& pb = l.pb();
  const engine::Ref<engine::GameObject> primary = pb.primaryBubble;
  const engine::Ref<engine::GameObject> secondary = pb.secondaryBubble;
  // With five shots left there is still no third bubble, because the first deal fills two slots;
  // the swap has to deal the missing one itself.
  ASSERT_FALSE(pb.thirdBubble);

  pb.SwapBubbles();
  // Taken before any frame is stepped, since by the end of the rotation this bubble has moved on
  // to the secondary slot.
  const engine::Ref<engine::GameObject> third = pb.thirdBubble;
  ASSERT_TRUE(third) << "the rotation deals a third bubble";
  ASSERT_TRUE(l.Settle(60));

  EXPECT_TRUE(pb.primaryBubble == secondary);
  EXPECT_TRUE(pb.secondaryBubble == third);
  EXPECT_TRUE(pb.thirdBubble == primary);
  EXPECT_TRUE(pb.CurrentBubble == secondary);
  EXPECT_TRUE(Near(PositionOf(secondary), l.P()));
  EXPECT_TRUE(Near(PositionOf(third), l.S()));
  EXPECT_TRUE(Near(PositionOf(primary), l.T()));
  EXPECT_FLOAT_EQ(ScaleOf(primary), 0.7f);
  EXPECT_FLOAT_EQ(ScaleOf(secondary), 1.0f);
}

// The launcher kind alone does not decide the swap: with two shots left a rotation would show more
// bubbles than shots, so the pair is exchanged as on the ordinary launcher.
TEST(PlayerBubblesSwap, ThreeBubbleLauncherWithTwoShotsLeftExchangesThePair) {
  Launcher l(2, /*superLauncher=*/true);
  ASSERT_TRUE(l.Start());
  PlayerBubbles& pb = l.pb();
  const engine::Ref<engine::GameObject> primary = pb.primaryBubble;
  pb.SwapBubbles();
  ASSERT_TRUE(l.Settle(60));
  EXPECT_FALSE(pb.thirdBubble) << "no third bubble for two shots";
  EXPECT_TRUE(pb.secondaryBubble == primary);
}

// The warning sounds when the count reaches 5, not on each shot below it.
TEST(PlayerBubblesSound, LowCountWarningPlaysOncePerLauncherEvenAfterARestart) {
  Launcher l(7);
  ASSERT_TRUE(l.Start());
  PlayerBubbles& pb = l.pb();
  ASSERT_TRUE(l.FireAndSettle());  // 6 left
  EXPECT_EQ(SoundPlayer::CountOf("5Move"), 0);
  ASSERT_TRUE(l.FireAndSettle());  // 5 left
  EXPECT_EQ(SoundPlayer::CountOf("5Move"), 1);
  ASSERT_TRUE(l.FireAndSettle());  // 4 left
  EXPECT_EQ(SoundPlayer::CountOf("5Move"), 1);

  // A restart lays the level out again on the same launcher object.
  ASSERT_TRUE(l.harness->Scene().gameScreen->InitializeLevel());
  ASSERT_TRUE(l.Settle());
  EXPECT_EQ(pb.NumBubblesLeft, 7);
  // The count passes 5 a second time, 7 to 6 to 5 to 4. The recorded clips are not cleared between
  // the rounds, so a total of 1 proves that the second pass was silent.
  for (int shot = 0; shot < 3; ++shot) ASSERT_TRUE(l.FireAndSettle());
  EXPECT_EQ(pb.NumBubblesLeft, 4);
  EXPECT_EQ(SoundPlayer::CountOf("5Move"), 1);
}

TEST(PlayerBubblesCandidates, CandidateOfAColourOffTheBoardWaitsFirstInLine) {
  // Red is on the board, orange is not: the red candidate is dealt, the orange one waits and a board colour is
  // dealt in its place.
  Launcher l(10, false, std::to_string(cells::kRed) + "," + std::to_string(cells::kOrange));
  ASSERT_TRUE(l.Start());
  PlayerBubbles& pb = l.pb();
  EXPECT_EQ(ColorOf(pb.primaryBubble), ColorBubbleType::Red);
  const ColorBubbleType second = ColorOf(pb.secondaryBubble);
  EXPECT_TRUE(second == ColorBubbleType::Red || second == ColorBubbleType::Blue) << int(second);
  // The red entry was used up by the primary; the orange one must stay in the list instead of
  // being dropped.
  ASSERT_EQ(pb.currentLevelInfo->CandidateList.size(), 1u);
  const auto* waiting = dynamic_cast<const BubbleTileInfo*>(pb.currentLevelInfo->CandidateList.front().get());
  ASSERT_NE(waiting, nullptr);
  EXPECT_EQ(waiting->Type, ColorBubbleType::Orange);
}

TEST(PlayerBubblesRefresh, BubbleOfAColourThatLeftTheBoardIsReplacedWithItsExplosion) {
  const std::string red = std::to_string(cells::kRed);
  Launcher l(10, false, red + "," + red);
  ASSERT_TRUE(l.Start());
  PlayerBubbles& pb = l.pb();
  const engine::Ref<engine::GameObject> oldPrimary = pb.primaryBubble;
  const engine::Ref<engine::GameObject> oldSecondary = pb.secondaryBubble;
  ASSERT_EQ(ColorOf(oldPrimary), ColorBubbleType::Red);
  ASSERT_EQ(ColorOf(oldSecondary), ColorBubbleType::Red);

  // Every red bubble leaves the board.
  Level& board = *l.harness->Scene().gameScreen->level;
  BubblePool& bubblePool = *l.harness->Scene().pools.bubblePool;
  // The board is edited directly, without a shot, so nothing but the missing colour can cause the
  // replacement.
  for (auto& row : board.Tiles) {
    for (auto& cell : row) {
      const auto* color = cell ? dynamic_cast<const ColorBubble*>(cell.Get()) : nullptr;
      if (!color || color->Type != ColorBubbleType::Red) continue;
      // The object goes back to its pool before the cell is reset, because the cell is the way to
      // reach it.
      bubblePool.GetColorBubblePool(ColorBubbleType::Red)->ReturnObject(cell->GetGameObject());
      cell.Reset();
    }
  }
  const ObjectPool* redFx = l.harness->Scene().pools.fxPool->GetColorBubblePool(ColorBubbleType::Red);
  // Other effects may already be active, so only the difference counts.
  const int effectsBefore = ActiveObjectsOf(redFx);

  // Unlocking the input is what triggers the refresh; the test does not call the launcher's update
  // itself.
  l.harness->Scene().gameScreen->UnlockInput();

  // Blue is the only colour left on the board, so the replacement is certain although colours are
  // otherwise dealt from those available.
  EXPECT_EQ(ColorOf(pb.primaryBubble), ColorBubbleType::Blue);
  EXPECT_EQ(ColorOf(pb.secondaryBubble), ColorBubbleType::Blue);
  EXPECT_TRUE(pb.CurrentBubble == pb.primaryBubble);
  EXPECT_TRUE(Near(PositionOf(pb.primaryBubble), l.P()));
  EXPECT_TRUE(Near(PositionOf(pb.secondaryBubble), l.S()));
  EXPECT_FLOAT_EQ(ScaleOf(pb.secondaryBubble), 0.7f);
  // The old bubbles must be switched off, or they would stay visible under the new ones in the
  // same places.
  EXPECT_FALSE(oldPrimary->ActiveSelf());
  EXPECT_FALSE(oldSecondary->ActiveSelf());
  EXPECT_EQ(ActiveObjectsOf(redFx), effectsBefore + 2) << "one explosion per replaced bubble";
}

TEST(PlayerBubblesBoosters, BoosterLaunchKeepsTheCountAndPlaysItsOwnSound) {
  struct Case {
    PurchasableBoosterBubbleType type;
    const char* launchClip;  // nullptr: the booster has no launch sound
  };
  const Case cases[] = {{PurchasableBoosterBubbleType::RainbowBubble, "Windmill"},
                        {PurchasableBoosterBubbleType::Missile, "Missile"},
                        {PurchasableBoosterBubbleType::CircleBomb, nullptr},
                        {PurchasableBoosterBubbleType::HorizontalBomb, nullptr}};
  // Each booster gets its own launcher, so neither the count nor a loaded booster carries over
  // from the case before.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(ToString(c.type)));
    Launcher l(5);
    ASSERT_TRUE(l.Start());
    PlayerBubbles& pb = l.pb();
    const engine::Ref<engine::GameObject> primary = pb.primaryBubble;

    pb.CreatePurchasableBoosterBubble(c.type);
    ASSERT_TRUE(pb.IsSpecialBubbleActive);
    const engine::Ref<engine::GameObject> booster = pb.CurrentBubble;
    const auto* boosterBubble = booster ? booster->GetComponent<PurchasableBoosterBubble>() : nullptr;
    ASSERT_NE(boosterBubble, nullptr);
    EXPECT_EQ(boosterBubble->Type, c.type);
    EXPECT_EQ(boosterBubble->GameLogic, static_cast<GameRules*>(l.harness->Scene().gameLogic));
    EXPECT_TRUE(Near(PositionOf(booster), l.P()));
    // The booster takes the primary's place at P, so the primary is hidden but keeps its slot.
    EXPECT_FALSE(primary->ActiveSelf());
    pb.SwapBubbles();
    EXPECT_FALSE(pb.isSwappingBubbles) << "no swap while a booster is loaded";

    // A booster without a launch clip skips the lookup, as there is no name to count.
    const int clipsBefore = c.launchClip ? SoundPlayer::CountOf(c.launchClip) : 0;
    l.Fire();
    EXPECT_TRUE(pb.LastShotBubble == boosterBubble);
    // Neither the count nor the refill reacts to a booster: the bubble hidden under it is still
    // the next ordinary shot.
    EXPECT_EQ(pb.NumBubblesLeft, 5);
    EXPECT_FALSE(pb.isSpawningNextBubbles());
    // The primary is visible again from the launch on, but becomes the current bubble only when
    // the shot is resolved below.
    EXPECT_TRUE(primary->ActiveSelf());
    EXPECT_TRUE(pb.primaryBubble == primary);
    if (c.launchClip) {
      EXPECT_EQ(SoundPlayer::CountOf(c.launchClip), clipsBefore + 1);
    }

    // Shot resolution hands the primary back once the booster has done its work.
    pb.OnSpecialBubbleShot();
    EXPECT_TRUE(pb.CurrentBubble == primary);
    // With its collider back on, the primary can take part in collisions again as a normal shot.
    EXPECT_TRUE(BubbleOf(primary)->circleCollider->Enabled());
    EXPECT_EQ(pb.NumBubblesLeft, 5);
  }
}

TEST(PlayerBubblesBoosters, SameBoosterTwiceTakesItBack) {
  Launcher l(5, /*superLauncher=*/true);
  ASSERT_TRUE(l.Start());
  PlayerBubbles& pb = l.pb();
  const engine::Ref<engine::GameObject> primary = pb.primaryBubble;
  pb.CreatePurchasableBoosterBubble(PurchasableBoosterBubbleType::HorizontalBomb);
  const engine::Ref<engine::GameObject> booster = pb.CurrentBubble;
  ASSERT_TRUE(booster && booster != primary);

  // Asking for the type already loaded cancels it instead of loading a second one.
  pb.CreatePurchasableBoosterBubble(PurchasableBoosterBubbleType::HorizontalBomb);
  EXPECT_FALSE(booster->ActiveSelf()) << "the booster went back to its pool";
  EXPECT_TRUE(pb.CurrentBubble == primary);
  EXPECT_TRUE(primary->ActiveSelf());
  EXPECT_TRUE(BubbleOf(primary)->circleCollider->Enabled());
  EXPECT_FALSE(pb.IsSpecialBubbleActive);
  EXPECT_EQ(pb.NumBubblesLeft, 5);

  // Taking a booster back leaves the launcher as the scene made it: it still deals a third bubble.
  EXPECT_TRUE(pb.IsSuperLauncher);
  // One shot takes the count from 5 to 4, still more than two, so a third bubble is due if the
  // launcher kind survived the cancelling.
  ASSERT_TRUE(l.FireAndSettle());
  ASSERT_TRUE(pb.thirdBubble);
  EXPECT_TRUE(Near(PositionOf(pb.thirdBubble), l.T()));
}

TEST(PlayerBubblesEnergy, EnergyBubbleNeedsAFullOrbAndFliesIntoThePrimarySlot) {
  Launcher l(5);
  ASSERT_TRUE(l.Start());
  PlayerBubbles& pb = l.pb();
  const engine::Ref<engine::GameObject> primary = pb.primaryBubble;
  // Four fills are one short: the tap on the orb is refused now and accepted after the fifth.
  for (int fill = 0; fill < 4; ++fill) pb.FillEnergyOrb();
  pb.ProcessInput(pb.context->energyOrb);
  EXPECT_FALSE(pb.IsSpecialBubbleActive) << "refused below a full orb";

  pb.FillEnergyOrb();
  // The displayed amount follows the fill level over a short time, so it is read only after 0.2 s.
  l.StepSeconds(0.2f);
  EXPECT_NEAR(pb.energyOrbFillAmount, 1.0f, 1e-4f);
  pb.ProcessInput(pb.context->energyOrb);
  ASSERT_TRUE(pb.IsSpecialBubbleActive);
  const engine::Ref<engine::GameObject> energy = pb.CurrentBubble;
  ASSERT_TRUE(energy && energy->GetComponent<SpecialBubble>());
  // The level drops to 0 as soon as the orb is used, while the displayed amount runs down over the
  // following frames and is checked later.
  EXPECT_EQ(pb.energyOrbFillLevel, 0.0f);
  // The primary stays in its slot, but its collider is off so that it does not get in the way of
  // the energy bubble arriving at the same place.
  EXPECT_FALSE(BubbleOf(primary)->circleCollider->Enabled());
  l.StepSeconds(0.3f);
  EXPECT_TRUE(Near(PositionOf(energy), l.P()));
  EXPECT_NEAR(pb.energyOrbFillAmount, 0.0f, 1e-4f);

  l.Fire();
  EXPECT_EQ(pb.NumBubblesLeft, 5) << "the energy bubble costs no shot";
}

// The event names do not all match the enumerators: RainbowBubble reports as Windmill and
// CircleBomb as BigBomb. They are therefore spelled out here one by one.
TEST(PlayerBubblesBoosters, BoosterLaunchEventNames) {
  EXPECT_EQ(PropUseEventName(PurchasableBoosterBubbleType::RainbowBubble), "propuse_Windmill");
  EXPECT_EQ(PropUseEventName(PurchasableBoosterBubbleType::HorizontalBomb), "propuse_HorizontalBomb");
  EXPECT_EQ(PropUseEventName(PurchasableBoosterBubbleType::CircleBomb), "propuse_BigBomb");
  EXPECT_EQ(PropUseEventName(PurchasableBoosterBubbleType::Missile), "propuse_Missile");
  EXPECT_EQ(PropUseEventName(PurchasableBoosterBubbleType::SuperAim), "");
}

TEST(PlayerBubblesContinue, ContinueDealsAFreshPairAndTheNewCount) {
  Launcher l(1);
  ASSERT_TRUE(l.Start());
  PlayerBubbles& pb = l.pb();
  // Uses up the only shot, so that the continue starts from a count of 0.
  ASSERT_TRUE(l.FireAndSettle());
  ASSERT_EQ(pb.NumBubblesLeft, 0);
  // Three new shots bring the count to 3, enough for both slots; the launcher then has to settle
  // before the bubbles are in place.
  pb.OnGameContinued(3);
  ASSERT_TRUE(l.Settle());
  EXPECT_EQ(pb.NumBubblesLeft, 3);
  EXPECT_TRUE(pb.primaryBubble && pb.secondaryBubble);
  EXPECT_TRUE(pb.CurrentBubble == pb.primaryBubble);
  EXPECT_TRUE(Near(PositionOf(pb.primaryBubble), l.P()));
}

}  // namespace
}  // namespace Popvale::launcher_test
