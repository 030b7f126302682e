// The phase machine: its way back to Aim_2 through the level's pending work, the popup flag, and the paths that
// must never leave the loop without a way back to aiming.

#include <gtest/gtest.h>

#include <string>

#include "game/game_loop_state.h"
#include "game/pending_work.h"
#include "game/play_manager.h"
#include "level/game_loop_manager.h"
#include "level/game_screen.h"
#include "level/loop_fixture.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/scene/world.h"
#include "platform/tween/tween_manager.h"
#include "rules/game_logic.h"
#include "rules/game_scroll.h"
#include "support/level_play.h"
#include "support/level_text.h"

namespace Popvale {
namespace {

using S = GameLoopState;

// --- popups ---------------------------------------------------------------------------------------------------------

struct PopupCase {
  const char* name;
  S before;
  bool isCanShoot;
  S after;
};

class LoopPopup : public ::testing::TestWithParam<PopupCase> {};

TEST_P(LoopPopup, TheShootFlagMovesOnlyBetweenAimAndWait) {
  const PopupCase& c = GetParam();
  LevelHarness harness(support::TextLevel(support::RedRowsLevel()));
  ASSERT_TRUE(harness.StartPlay());
  LevelScene& scene = harness.Scene();
  scene.loop->SetCurrentState(c.before);
  // Through the real subscriber slot, as the popup layer writes it.
  scene.playManager->SetIsCanShoot(c.isCanShoot);
  EXPECT_EQ(harness.Phase(), c.after);
}

INSTANTIATE_TEST_SUITE_P(Cases, LoopPopup,
                         ::testing::Values(PopupCase{"OpenWhileAiming", S::Aim_2, false, S::Wait},
                                           PopupCase{"LastClosedWhileWaiting", S::Wait, true, S::Aim_2},
                                           PopupCase{"OpenDuringMatch", S::Match_5, false, S::Match_5},
                                           PopupCase{"OpenDuringSlide", S::Slide_6, false, S::Slide_6},
                                           PopupCase{"OpenDuringIdle", S::Idle_1, false, S::Idle_1},
                                           PopupCase{"StillOpenWhileWaiting", S::Wait, false, S::Wait}),
                         [](const ::testing::TestParamInfo<PopupCase>& info) { return std::string(info.param.name); });

TEST(LoopPopup, APopupDuringAimingStopsInputUntilTheLastOneCloses) {
  LevelHarness harness(support::TextLevel(support::RedRowsLevel()));
  ASSERT_TRUE(harness.StartPlay());
  LevelScene& scene = harness.Scene();
  Bubble* current = support::CurrentBubble(harness);
  ASSERT_NE(current, nullptr);

  scene.playManager->SetIsCanShoot(false);
  harness.Shoot(harness.AimPointAt(80.0f));
  EXPECT_EQ(harness.Phase(), S::Wait);
  EXPECT_FALSE(current->shooting) << "a shot left while a popup was open";

  scene.playManager->SetIsCanShoot(true);
  EXPECT_EQ(harness.Phase(), S::Aim_2);
  harness.Shoot(harness.AimPointAt(80.0f));
  EXPECT_EQ(scene.playerBubbles->LastShotBubble.Get(), current);
}

// A popup opened while the board resolves: the resolution ends in Wait, not under the popup in Aim_2, and the
// popup's close brings aiming back.
TEST(LoopPopup, AResolutionThatEndsUnderAPopupWaitsForItsClose) {
  LevelHarness harness(support::TextLevel(support::RedRowsLevel()));
  ASSERT_TRUE(harness.StartPlay());
  LevelScene& scene = harness.Scene();
  ASSERT_TRUE(harness.StepUntilAim());
  const PendingWork::Id drop = scene.work->Take(&harness, "test: a drop");
  scene.loop->ChangeStatesToMatch();
  scene.playManager->SetIsCanShoot(false);
  EXPECT_EQ(harness.Phase(), S::Match_5);
  scene.work->Give(drop);
  EXPECT_EQ(harness.Phase(), S::Wait);
  scene.playManager->SetIsCanShoot(true);
  EXPECT_EQ(harness.Phase(), S::Aim_2);
}

// --- the guarded return to Aim_2 ------------------------------------------------------------------------------------

// ChangeStatesToAim with or without a token of pending work held; then the token comes back (the machine moves
// on its own, nobody asks again).
struct GuardCase {
  const char* name;
  S before;
  bool won;
  bool lost;
  const char* pending;  // what a held token waits for; nullptr: nothing pending
  S afterAsk;
  S afterGiveBack;
};

class LoopGuard : public ::testing::TestWithParam<GuardCase> {};

TEST_P(LoopGuard, ChangeStatesToAim) {
  const GuardCase& c = GetParam();
  LevelHarness harness(support::TextLevel(support::RedRowsLevel()));
  ASSERT_TRUE(harness.StartPlay());
  LevelScene& scene = harness.Scene();
  ASSERT_TRUE(harness.StepUntilAim());
  ASSERT_TRUE(scene.work->IsIdle());
  scene.gameLogic->GameWon = c.won;
  scene.gameLogic->GameLost = c.lost;
  const PendingWork::Id token = c.pending ? scene.work->Take(&c, c.pending) : PendingWork::kNoToken;
  scene.loop->SetCurrentState(c.before);
  scene.loop->ChangeStatesToAim();
  EXPECT_EQ(harness.Phase(), c.afterAsk);
  scene.work->Give(token);
  EXPECT_EQ(harness.Phase(), c.afterGiveBack);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoopGuard,
    ::testing::Values(GuardCase{"IdleGoesToAimEvenWhenWon", S::Idle_1, true, false, nullptr, S::Aim_2, S::Aim_2},
                      GuardCase{"IdleGoesToAimEvenWhenLost", S::Idle_1, false, true, "a drop", S::Aim_2, S::Aim_2},
                      GuardCase{"AimStaysEvenWhenWon", S::Aim_2, true, false, nullptr, S::Aim_2, S::Aim_2},
                      GuardCase{"IdleRulesReturnToAim", S::Match_5, false, false, nullptr, S::Aim_2, S::Aim_2},
                      GuardCase{"UnfinishedMatchStays", S::Match_5, false, false, "explosions", S::Match_5, S::Aim_2},
                      GuardCase{"FallingIslandStays", S::Match_5, false, false, "a drop", S::Match_5, S::Aim_2},
                      GuardCase{"RunningScrollStays", S::Slide_6, false, false, "a scroll", S::Slide_6, S::Aim_2},
                      GuardCase{"WonAfterMatchEndsInWait", S::Match_5, true, false, nullptr, S::Wait, S::Wait},
                      GuardCase{"LostAfterSlideEndsInWait", S::Slide_6, false, true, nullptr, S::Wait, S::Wait},
                      GuardCase{"WonWhileStillBusyWaitsThenEndsInWait", S::Match_5, true, false, "a drop", S::Match_5,
                                S::Wait}),
    [](const ::testing::TestParamInfo<GuardCase>& info) { return std::string(info.param.name); });

// --- the popup subscriber slot --------------------------------------------------------------------------------------

TEST(LoopCallback, ADestroyedManagerClearsOnlyItsOwnCallback) {
  LevelHarness harness(support::TextLevel(support::RedRowsLevel()));
  ASSERT_TRUE(harness.StartPlay());
  engine::World& world = harness.GetEngine().GetWorld();
  PlayManager& playManager = *harness.Scene().playManager;
  ASSERT_TRUE(bool(playManager.IsCanShootAction));

  // Two more managers start one after the other; the newer one holds the slot.
  engine::GameObject* older = world.CreateObject("OlderLoop");
  older->AddComponent<GameLoopManager>();
  harness.StepFrames(1);
  engine::GameObject* newer = world.CreateObject("NewerLoop");
  GameLoopManager* newerLoop = newer->AddComponent<GameLoopManager>();
  harness.StepFrames(1);
  newerLoop->SetCurrentState(S::Aim_2);

  // The older one going away must leave the newer one's callback alone.
  world.Destroy(older);
  harness.StepFrames(1);
  ASSERT_TRUE(bool(playManager.IsCanShootAction)) << "a manager cleared a callback that was not its own";
  playManager.SetIsCanShoot(false);
  EXPECT_EQ(newerLoop->CurrentState(), S::Wait);

  world.Destroy(newer);
  harness.StepFrames(1);
  EXPECT_FALSE(bool(playManager.IsCanShootAction)) << "a destroyed manager is still subscribed";
  playManager.SetIsCanShoot(true);  // reaches nobody, and nothing breaks
}

// --- no way back must never freeze input -----------------------------------------------------------------------------

// The map's play button writes false on its way to the level and nothing writes it back: left alone, every tap
// of the level would be refused.
TEST(LoopNoFreeze, AShootFlagLeftFalseByThePreviousScreenIsClearedWhenTheLevelStarts) {
  LevelHarness harness(support::TextLevel(support::RedRowsLevel()));
  LevelScene& scene = harness.Scene();
  ASSERT_TRUE(scene.ok()) << scene.error;
  scene.playManager->SetIsCanShoot(false);
  ASSERT_TRUE(harness.StartPlay());
  EXPECT_TRUE(scene.playManager->IsCanShoot());
  EXPECT_EQ(harness.Phase(), S::Aim_2);
}

// Idle_1 is left only by the start of play: a start made before the first frame must not be undone.
TEST(LoopNoFreeze, PlayStartedBeforeTheFirstFrameStaysStarted) {
  LevelHarness harness(support::TextLevel(support::RedRowsLevel()));
  ASSERT_TRUE(harness.Scene().ok());
  harness.Scene().gameLogic->StartGame();
  ASSERT_EQ(harness.Phase(), S::Aim_2);
  harness.StepFrames(2);
  EXPECT_EQ(harness.Phase(), S::Aim_2);
}

// A resolution ends when its last token comes back, at that moment, whoever held it; never before.
TEST(LoopNoFreeze, TheLoopReturnsExactlyWhenTheLastTokenComesBack) {
  LevelHarness harness(support::TextLevel(support::RedRowsLevel()));
  ASSERT_TRUE(harness.StartPlay());
  LevelScene& scene = harness.Scene();
  ASSERT_TRUE(harness.StepUntilAim());

  for (const S resolving : {S::Match_5, S::Slide_6}) {
    SCOPED_TRACE(GameLoopStateName(resolving));
    const int returns = scene.loop->AimReturns();
    const PendingWork::Id drop = scene.work->Take(&harness, "test: a drop");
    const PendingWork::Id scroll = scene.work->Take(&harness, "test: a scroll");
    scene.loop->SetCurrentState(resolving);
    harness.StepFrames(30);
    EXPECT_EQ(harness.Phase(), resolving) << "the loop left a resolution that was still running";

    scene.work->Give(drop);
    scene.work->Give(drop);  // a step that ends twice gives nothing back twice
    EXPECT_EQ(harness.Phase(), resolving) << "one token is still held";
    scene.work->Give(scroll);
    EXPECT_EQ(harness.Phase(), S::Aim_2) << "no frame is needed: the last give-back moves the loop";
    EXPECT_EQ(scene.loop->AimReturns(), returns + 1);
  }
}

// The machine's own count of early returns, which the marathon checks, does see one made past the guard.
TEST(LoopNoFreeze, AReturnMadeWhileWorkIsPendingIsCounted) {
  LevelHarness harness(support::TextLevel(support::RedRowsLevel()));
  ASSERT_TRUE(harness.StartPlay());
  LevelScene& scene = harness.Scene();
  ASSERT_TRUE(harness.StepUntilAim());
  const PendingWork::Id drop = scene.work->Take(&harness, "test: a drop");
  scene.loop->ChangeStatesToMatch();
  scene.loop->ChangeStatesToAim();
  EXPECT_EQ(scene.loop->AimReturnsWithWorkPending(), 0);
  scene.loop->SetCurrentState(S::Aim_2);
  EXPECT_EQ(scene.loop->AimReturnsWithWorkPending(), 1);
  scene.work->Give(drop);
}

// A token nobody gives back is named, once, after ten seconds of play.
TEST(LoopNoFreeze, ATokenHeldTooLongNamesItsOwner) {
  LevelHarness harness(support::TextLevel(support::RedRowsLevel()));
  ASSERT_TRUE(harness.StartPlay());
  LevelScene& scene = harness.Scene();
  engine::LogCapture log;
  scene.work->Take(&harness, "GameLogic: the drop of floating islands");
  scene.loop->ChangeStatesToMatch();
  harness.StepFrames(int(PendingWork::kStuckSeconds * 60.0f) - 30);
  EXPECT_FALSE(log.Contains("still waits")) << log.Text();
  harness.StepFrames(60 * 5);
  EXPECT_EQ(log.LineCount(), 1) << log.Text();
  EXPECT_TRUE(log.Contains("warning: the level still waits after 10 s for GameLogic: the drop of floating islands"))
      << log.Text();
  EXPECT_EQ(harness.Phase(), S::Match_5);
}

TEST(LoopNoFreeze, AClosedPopupWhoseWriteWasMissedStillEndsTheWait) {
  LevelHarness harness(support::TextLevel(support::RedRowsLevel()));
  ASSERT_TRUE(harness.StartPlay());
  LevelScene& scene = harness.Scene();
  scene.playManager->SetIsCanShoot(false);
  ASSERT_EQ(harness.Phase(), S::Wait);

  // The slot was taken from the loop (a stray assignment), so the closing write reaches someone else.
  scene.playManager->IsCanShootAction = [](bool) {};
  scene.playManager->SetIsCanShoot(true);
  ASSERT_EQ(harness.Phase(), S::Wait);
  harness.StepFrames(1);
  EXPECT_EQ(harness.Phase(), S::Aim_2);

  // A won level stays in Wait whatever the flag says.
  scene.gameLogic->GameWon = true;
  scene.loop->ChangeStatesToWait();
  harness.StepFrames(5);
  EXPECT_EQ(harness.Phase(), S::Wait);
}

// A shot whose flight could never reach its cell still ends, and the loop comes back.
struct FlightCase {
  const char* name;
  bool keepTarget;
  engine::Vec2 target;
};

class LoopFlight : public ::testing::TestWithParam<FlightCase> {};

TEST_P(LoopFlight, AShotThatCannotReachItsCellStillEnds) {
  LevelHarness harness(support::TextLevel(support::RedRowsLevel()));
  ASSERT_TRUE(harness.StartPlay());
  harness.Aim(harness.AimPointAt(75.0f));
  Bubble* shot = support::CurrentBubble(harness);
  ASSERT_NE(shot, nullptr);
  shot->ClearTarget();
  if (GetParam().keepTarget) {
    LevelTileInfo far;
    far.Row = 0;
    far.Column = 0;
    far.Position = GetParam().target;
    shot->setTarget(far, nullptr);
  }
  harness.Runner().TouchUpAtWorld(harness.AimPointAt(75.0f));
  harness.StepFrames(1);
  ASSERT_TRUE(shot->shooting);
  EXPECT_TRUE(harness.StepUntilAim(1200)) << "stuck in " << GameLoopStateName(harness.Phase());
  EXPECT_FALSE(shot->shooting);
}

INSTANTIATE_TEST_SUITE_P(Cases, LoopFlight,
                         ::testing::Values(FlightCase{"NoTarget", false, {0.0f, 0.0f}},
                                           FlightCase{"TargetOffTheScreen", true, {100.0f, 100.0f}}),
                         [](const ::testing::TestParamInfo<FlightCase>& info) { return std::string(info.param.name); });

// Everything that runs on tweens is killed at some moment of a matching shot (as a scene fade does): whatever
// was cut short, aiming must come back.
class LoopKilledTweens : public ::testing::TestWithParam<int> {};

TEST_P(LoopKilledTweens, KillingEveryTweenMidResolutionDoesNotFreezeTheLoop) {
  LevelHarness harness(support::TextLevel(loop_test::IslandLevel()));
  ASSERT_TRUE(harness.StartPlay());
  LevelScene& scene = harness.Scene();
  Bubble* shot = support::CurrentBubble(harness);
  ASSERT_NE(shot, nullptr);
  harness.Shoot(harness.AimPointAt(loop_test::kIslandAimDegrees));
  ASSERT_TRUE(harness.StepUntil([&] { return !shot->shooting; }, 600));
  ASSERT_EQ(shot->Row, 2) << "the shot did not land beside the red row";
  harness.StepFrames(GetParam());
  harness.GetEngine().Tweens().KillAll();
  EXPECT_TRUE(harness.StepUntilAim(1200))
      << "stuck in " << GameLoopStateName(harness.Phase()) << " matchEnd " << scene.gameLogic->isMatchEnd
      << " removingMatches " << scene.gameLogic->IsRemovingMatches << " falling " << scene.gameLogic->IsRemovingFloating
      << " spawning " << scene.playerBubbles->isSpawningNextBubbles() << " current "
      << bool(scene.playerBubbles->CurrentBubble);
}

// Frames after the landing: the glide, the start of the explosions, between explosions, the drop, the refill.
INSTANTIATE_TEST_SUITE_P(FramesAfterLanding, LoopKilledTweens, ::testing::Values(0, 1, 3, 5, 8, 12, 20, 30, 45));

// The rules are switched off while an island falls: their routines stop where they are.
TEST(LoopNoFreeze, RulesDisabledMidDropDoNotFreezeTheLoop) {
  LevelHarness harness(support::TextLevel(loop_test::IslandLevel()));
  ASSERT_TRUE(harness.StartPlay());
  GameLogic& rules = *harness.Scene().gameLogic;
  harness.Shoot(harness.AimPointAt(loop_test::kIslandAimDegrees));
  ASSERT_TRUE(harness.StepUntil([&] { return rules.IsRemovingFloating; }, 600)) << "the shot dropped no island";
  rules.SetEnabled(false);
  EXPECT_TRUE(harness.StepUntil([&] { return harness.Phase() == S::Aim_2; }, 600))
      << "stuck in " << GameLoopStateName(harness.Phase()) << " falling " << rules.IsRemovingFloating << " matchEnd "
      << rules.isMatchEnd;
}

// --- the launcher's refill after a busy board ---------------------------------------------------------------------

TEST(LoopUnlock, AnUnlockAskedWhileTheBoardIsBusyIsGrantedOnceItIsIdle) {
  LevelHarness harness(support::TextLevel(support::RedRowsLevel()));
  ASSERT_TRUE(harness.StartPlay());
  GameScreen& screen = *harness.Scene().gameScreen;
  GameLogic& rules = *harness.Scene().gameLogic;

  PendingWork& work = *harness.Scene().work;
  ASSERT_TRUE(harness.StepUntilAim());

  screen.LockInput();
  rules.IsRemovingFloating = true;
  const PendingWork::Id drop = work.Take(&rules, "test: a drop");
  screen.UnlockInput();
  EXPECT_TRUE(screen.IsInputLocked) << "unlocked while an island was still falling";
  harness.StepFrames(10);
  EXPECT_TRUE(screen.IsInputLocked);

  // The island lands and its step gives its token back: the kept ask is granted then, without another frame.
  rules.IsRemovingFloating = false;
  work.Give(drop);
  EXPECT_FALSE(screen.IsInputLocked) << "the refused unlock was never granted";
  EXPECT_FALSE(screen.IsUnlockPending());
}

}  // namespace
}  // namespace Popvale
