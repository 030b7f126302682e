// Destructions that overlap, and timers cut short: a bubble leaves the board once, by one path; a cell is only
// ever cleared for the bubble it still holds; the busy flags always come back down.

#include "board/bubbles/falling.h"
#include "platform/scene/world.h"
#include "platform/tween/tween_manager.h"
#include "rules/rules_fixture.h"

namespace Popvale::rules_test {
namespace {

using OverlapTest = RulesTest;

bool IsFalling(const Bubble* bubble) {
  const Falling* falling = bubble->GetGameObject()->GetComponent<Falling>();
  return falling && falling->falling;
}

// A bubble dropped with an island is not counted, scored or pooled again by a destruction that reaches it later,
// neither at once nor by a ring explosion scheduled before the drop, and its refilled cell keeps its new bubble.
TEST_F(OverlapTest, ABubbleThatFellIsNotDestroyedAgainAndItsRefilledCellIsKept) {
  for (const bool scheduledBefore : {false, true}) {
    SCOPED_TRACE(scheduledBefore ? "ring explosion scheduled before the drop" : "destroyed after the drop");
    Play(kMatchBoard);
    GameLogic& rules = Rules();
    Bubble* upper = At(1, 1);
    Bubble* red = At(2, 1);
    if (scheduledBefore) rules.DestroyTiles({upper, red}, false, true, upper);

    rules.DestroyBubbleFalling(red);
    EXPECT_TRUE(red->IsBeingDestroyed);
    EXPECT_EQ(At(2, 1), nullptr);
    // A new bubble takes the cell while the old one is still falling.
    Bubble* refill = Put(ColorBubbleType::Blue, 2, 1);
    if (!scheduledBefore) rules.DestroyBubble(red, true);
    Step(FramesFor(0.11));

    EXPECT_EQ(At(2, 1), refill);
    EXPECT_TRUE(Active(refill));
    EXPECT_TRUE(Active(red)) << "still falling, not pooled again";
    EXPECT_TRUE(IsFalling(red));
    EXPECT_EQ(Exploded(ColorBubbleType::Red), scheduledBefore ? 2 : 1);
    // 60 for the fall (no combo), and 40 for the upper red when it exploded.
    EXPECT_EQ(rules.GameState().Score, scheduledBefore ? 100 : 60);
  }
}

// A blocker leaves its cell at once and goes to its pool 0.5 s later; a bubble put into that cell meanwhile stays.
TEST_F(OverlapTest, ABlockersDelayedRemovalLeavesARefilledCellAlone) {
  Play(kStickyBoard);
  GameLogic& rules = Rules();
  Bubble* sticky = At(3, 2);
  rules.DestroyBubble(sticky, true);
  EXPECT_EQ(At(3, 2), nullptr);
  Bubble* refill = Put(ColorBubbleType::Blue, 3, 2);
  rules.DestroyBubble(sticky, true);  // a second request while it waits is ignored
  Step(FramesFor(0.5) + 1);
  EXPECT_EQ(At(3, 2), refill);
  EXPECT_FALSE(Active(sticky));
  EXPECT_EQ(rules.GameState().Score, 40) << "scored once";
}

// When the rules are disabled while the island routine waits, the flags it would have cleared are cleared, so
// the phase can go back to Aim_2.
TEST_F(OverlapTest, DisablingTheRulesMidDropClearsTheBusyFlags) {
  Play(kMatchBoard);
  GameLogic& rules = Rules();
  Land(ColorBubbleType::Red, 2, 2, At(2, 1));
  ASSERT_TRUE(Harness().StepUntil([&] { return rules.IsRemovingFloating; }, 60));
  ASSERT_FALSE(rules.isMatchEnd);
  ASSERT_EQ(Phase(), GameLoopState::Match_5);

  rules.SetEnabled(false);
  EXPECT_FALSE(rules.IsRemovingFloating);
  EXPECT_TRUE(rules.isMatchEnd);
  Harness().Scene().loop->ChangeStatesToAim();
  EXPECT_EQ(Phase(), GameLoopState::Aim_2);

  // With no routine to run, the island step ends at once as well.
  rules.isMatchEnd = false;
  rules.RemoveFloatingBubbles();
  EXPECT_TRUE(rules.isMatchEnd);
  EXPECT_FALSE(rules.IsRemovingFloating);
}

// The end-of-group steps ride on the rules' own timer: a group member whose object goes away before its turn
// does not take them along, and the phase returns to Aim_2.
TEST_F(OverlapTest, AVanishedGroupMemberDoesNotSwallowTheEndOfTheGroup) {
  Play(kMatchBoard);
  GameLogic& rules = Rules();
  Bubble* last = At(2, 1);  // the last one in ring order around the shot
  Land(ColorBubbleType::Red, 2, 2, last);
  ASSERT_TRUE(Harness().StepUntil([&] { return Phase() == GameLoopState::Match_5; }, 10));
  Harness().GetEngine().GetWorld().Destroy(last->GetGameObject());

  EXPECT_TRUE(Harness().StepUntil([&] { return Phase() == GameLoopState::Aim_2; }, 120));
  EXPECT_FALSE(rules.IsRemovingMatches);
  EXPECT_TRUE(rules.isMatchEnd);
  EXPECT_EQ(Exploded(ColorBubbleType::Red), 2);
}

// Every tween killed mid-destruction (as a scene change does): the killed timers run their steps at once, so the
// group still goes, the flags come down and the phase returns to Aim_2.
TEST_F(OverlapTest, KilledTimersRunTheirStepsAtOnce) {
  Play(kMatchBoard);
  GameLogic& rules = Rules();
  Bubble* upper = At(1, 1);
  Bubble* lower = At(2, 1);
  Land(ColorBubbleType::Red, 2, 2, lower);
  ASSERT_TRUE(Harness().StepUntil([&] { return Phase() == GameLoopState::Match_5; }, 10));
  Step(FramesFor(0.03));  // the shot has gone, the two others wait for their turns
  Harness().GetEngine().Tweens().KillAll();
  EXPECT_EQ(At(1, 1), nullptr);
  EXPECT_EQ(At(2, 1), nullptr);
  EXPECT_FALSE(Active(upper));
  EXPECT_FALSE(Active(lower));
  EXPECT_FALSE(rules.IsRemovingMatches);
  EXPECT_TRUE(Harness().StepUntil([&] { return Phase() == GameLoopState::Aim_2; }, 60));
  EXPECT_TRUE(rules.isMatchEnd);
  EXPECT_EQ(Exploded(ColorBubbleType::Red), 3);
}

}  // namespace
}  // namespace Popvale::rules_test
