// The launcher's input: which presses aim, which aims are refused, which releases shoot, and the taps on the
// launcher's side controls.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/game_loop_state.h"
#include "game/play_manager.h"
#include "level/game_loop_manager.h"
#include "platform/core/math.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "rules/game_logic.h"
#include "shooting/aim_line.h"
#include "shooting/player_bubbles.h"
#include "shooting/predict_future.h"
#include "shooting/shooter.h"
#include "support/cell_codes.h"
#include "support/level_play.h"
#include "support/level_text.h"

namespace Popvale {
namespace {

using S = GameLoopState;

// Plays presses, drags, releases and taps at world points in a headless level, then checks what
// the shooter, the aim line, the ghost and the bubble queue made of them. Drags and releases take
// effect when a frame reads them, so the tests step one before checking. A shot is recognised by
// comparing LastShotBubble with the current bubble, which must be fetched before the release.
// Angles are degrees from the positive x axis: 90 is straight up, and more than 90 leans left.
engine::Vec2 Unit(engine::Vec2 v) { return v.Normalized(); }

// The aim direction the launcher computes for a finger at a world point (the screen round trip included).
engine::Vec2 AimDirectionFor(LevelHarness& harness, engine::Vec3 world) {
  const engine::Camera& camera = *harness.Scene().camera;
  // Going to the screen and back rounds the floats as it does for a real finger. An angle taken
  // straight from the world point could differ in its last bits, which would spoil the tests that
  // sit exactly on an edge.
  const engine::Vec3 screen = camera.WorldToScreenPoint(world);
  const engine::Vec3 back = camera.ScreenToWorldPoint({screen.x, screen.y, 0.0f});
  const engine::Vec3 unit = (back - harness.LauncherPosition()).Normalized();
  return {unit.x, unit.y};
}

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(harness_.StartPlay()); }

  LevelScene& Scene() { return harness_.Scene(); }
  Shooter& Launcher() { return *harness_.Scene().shooter; }
  // The height of the primary bubble's pivot is the line: points below it do not change the aim.
  float LineY() { return Scene().primaryPivot->Position().y; }
  void Step() { harness_.StepFrames(1); }
  // Drags the pressed finger to a point and lets the frame read it.
  void MoveTo(engine::Vec3 world) {
    harness_.Runner().TouchMoveAtWorld(world);
    Step();
  }

  LevelHarness harness_{support::TextLevel(support::RedRowsLevel())};
};

TEST_F(InputTest, APressBelowTheLineIsAdoptedNextFrameAndAimsOnceAboveIt) {
  const engine::Vec3 launcher = harness_.LauncherPosition();
  const engine::Vec3 below = {launcher.x + 1.0f, LineY() - 1.0f, 0.0f};
  harness_.Runner().TouchDownAtWorld(below);
  Step();
  EXPECT_FALSE(Launcher().isMouseDown) << "a press below the line started aiming at once";

  Step();  // the finger is still down
  EXPECT_TRUE(Launcher().isMouseDown);
  EXPECT_TRUE(Launcher().isUserPressing);

  // By now the press has been adopted, so only the height of the finger can keep this move from
  // aiming.
  MoveTo({launcher.x + 2.0f, LineY() - 0.5f, 0.0f});
  EXPECT_FALSE(Launcher().hitDetected) << "a move below the line aimed";

  MoveTo(harness_.AimPointAt(70.0f));
  EXPECT_TRUE(Launcher().hitDetected);
  EXPECT_FALSE(Launcher().isAimLineHidden);
  EXPECT_TRUE(Scene().aimLine->Shown());
}

// The band's edges, exactly and one float step inside.
struct EdgeCase {
  const char* name;
  float degrees;
  bool upperEdge;  // the edge at 180 - MaxAngle
  bool inside;     // one step inside the band rather than on its edge
};

class InputBandEdge : public InputTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(InputBandEdge, AnAimExactlyOnTheEdgeIsRefusedAndItsReleaseDoesNotShoot) {
  const EdgeCase& c = GetParam();
  Bubble* current = support::CurrentBubble(harness_);
  ASSERT_NE(current, nullptr);
  // Starts from a valid aim with the line showing, so a hidden line afterwards can come only from
  // the move to the edge.
  harness_.Aim(harness_.AimPointAt(90.0f));
  ASSERT_FALSE(Launcher().isAimLineHidden);

  // MaxAngle is set so that the aim's own angle lies exactly on the edge (or just inside it).
  const engine::Vec3 target = harness_.AimPointAt(c.degrees);
  const float angle = Shooter::AimAngleDegrees(AimDirectionFor(harness_, target));
  // One float step inside: the edge moves just past the aim's angle (180 - m is exact for these values).
  const float edge = c.inside ? std::nextafter(angle, c.upperEdge ? 180.0f : 0.0f) : angle;
  const float maxAngle = c.upperEdge ? 180.0f - edge : edge;
  // Subtracting from 180 twice must give back the very same float; if it rounded, the case would
  // test a point beside the edge.
  ASSERT_EQ(c.upperEdge ? 180.0f - maxAngle : maxAngle, edge);
  Launcher().MaxAngle = maxAngle;

  MoveTo(target);
  EXPECT_EQ(Launcher().isAimLineHidden, !c.inside);
  EXPECT_EQ(Scene().aimLine->Shown(), c.inside);
  harness_.Runner().TouchUpAtWorld(target);
  Step();
  EXPECT_EQ(Scene().playerBubbles->LastShotBubble.Get() == current, c.inside);
}

INSTANTIATE_TEST_SUITE_P(Edges, InputBandEdge,
                         ::testing::Values(EdgeCase{"Lower", 30.0f, false, false},
                                           EdgeCase{"LowerInside", 30.0f, false, true},
                                           EdgeCase{"Upper", 150.0f, true, false},
                                           EdgeCase{"UpperInside", 150.0f, true, true}),
                         [](const ::testing::TestParamInfo<EdgeCase>& info) { return std::string(info.param.name); });

TEST_F(InputTest, BackIntoTheBandDrawsTheSameAimAgain) {
  const engine::Vec3 aim = harness_.AimPointAt(80.0f);
  harness_.Aim(aim);
  ASSERT_TRUE(Scene().aimLine->Shown());
  ASSERT_FALSE(Scene().predictFuture->previewBubbles.empty());
  // The count tells a real redraw from an old line that was merely made visible again, which would
  // pass the Shown check alone.
  const int drawn = Scene().aimLine->DrawCount();

  // 15 degrees lies outside the band, so both the line and the ghost must go.
  MoveTo(harness_.AimPointAt(15.0f));
  EXPECT_FALSE(Scene().aimLine->Shown());
  EXPECT_TRUE(Scene().predictFuture->previewBubbles.empty()) << "the ghost stayed on a refused aim";

  MoveTo(aim);  // the very same direction as before
  EXPECT_TRUE(Scene().aimLine->Shown());
  EXPECT_GT(Scene().aimLine->DrawCount(), drawn) << "the line was not drawn again";
  EXPECT_FALSE(Scene().predictFuture->previewBubbles.empty()) << "the ghost did not come back";
}

TEST_F(InputTest, AReleaseAfterSlidingBelowTheLineShootsAlongTheLastValidAim) {
  Bubble* current = support::CurrentBubble(harness_);
  ASSERT_NE(current, nullptr);
  harness_.Aim(harness_.AimPointAt(65.0f));
  // Copied now, because the later checks need the aim as it was before the finger slid down.
  const engine::Vec2 aimed = Launcher().shootDir;

  const engine::Vec3 below = {harness_.LauncherPosition().x - 2.0f, LineY() - 1.0f, 0.0f};
  MoveTo(below);
  EXPECT_EQ(Launcher().shootDir.x, aimed.x) << "a move below the line changed the aim";
  harness_.Runner().TouchUpAtWorld(below);
  Step();

  ASSERT_EQ(Scene().playerBubbles->LastShotBubble.Get(), current) << "the release did not shoot";
  const engine::Vec2 flying = {current->shootDir.x, current->shootDir.y};
  // The bubble's direction is compared as it stands with the normalized aim, so it must fly with a
  // unit direction whatever the length of the aim.
  EXPECT_NEAR(flying.x, Unit(aimed).x, 1e-5f);
  EXPECT_NEAR(flying.y, Unit(aimed).y, 1e-5f);
}

TEST_F(InputTest, TheMouseAimsAndShootsLikeAFinger) {
  Bubble* current = support::CurrentBubble(harness_);
  ASSERT_NE(current, nullptr);
  engine::HeadlessRunner& runner = harness_.Runner();
  const engine::Vec3 launcher = harness_.LauncherPosition();
  // The conversion can yield nothing, so it is checked before the next line reads its value.
  ASSERT_TRUE(runner.WorldToScreen({launcher.x, LineY() + 0.5f, 0.0f}).has_value());
  const engine::Vec2 press = *runner.WorldToScreen({launcher.x, LineY() + 0.5f, 0.0f});
  const engine::Vec2 aim = *runner.WorldToScreen(harness_.AimPointAt(110.0f));
  runner.PointerDown(press);
  Step();
  runner.PointerMove(aim);
  Step();
  EXPECT_TRUE(Launcher().hitDetected);
  // 110 degrees leans left of vertical, which makes x negative.
  EXPECT_LT(Launcher().shootDir.x, 0.0f);
  runner.PointerUp(aim);
  Step();
  EXPECT_EQ(Scene().playerBubbles->LastShotBubble.Get(), current);
}

TEST_F(InputTest, KeyboardAimFollowsTheSameBand) {
  Bubble* current = support::CurrentBubble(harness_);
  ASSERT_NE(current, nullptr);
  Launcher().AimAt({1.0f, 0.2f});  // about 11 degrees: refused
  // A refused aim must not be shot even when the shot is asked for directly, without any pointer
  // release.
  Launcher().ShootAim();
  EXPECT_NE(Scene().playerBubbles->LastShotBubble.Get(), current);

  // About 107 degrees, well inside the band.
  Launcher().AimAt({-0.3f, 1.0f});
  EXPECT_TRUE(Scene().aimLine->Shown());
  // A pointer hovering elsewhere (no button held) leaves the keyboard's aim alone.
  const engine::Vec2 aimed = Launcher().shootDir;
  ASSERT_TRUE(harness_.Runner().WorldToScreen(harness_.AimPointAt(45.0f)).has_value());
  harness_.Runner().PointerMove(*harness_.Runner().WorldToScreen(harness_.AimPointAt(45.0f)));
  Step();
  // Exact equality is meant: the hovering pointer must not cause even a recomputation of the same
  // aim.
  EXPECT_EQ(Launcher().shootDir, aimed);
  Launcher().ShootAim();
  EXPECT_EQ(Scene().playerBubbles->LastShotBubble.Get(), current);
  EXPECT_LT(current->shootDir.x, 0.0f);
}

TEST_F(InputTest, NothingIsReadOutsideAim) {
  Bubble* current = support::CurrentBubble(harness_);
  ASSERT_NE(current, nullptr);
  Scene().gameLogic->GameWon = true;
  Scene().loop->ChangeStatesToWait();
  harness_.Shoot(harness_.AimPointAt(80.0f));
  // Both halves of the gesture are checked: the press must not aim and the release must not shoot.
  EXPECT_FALSE(Launcher().hitDetected);
  EXPECT_NE(Scene().playerBubbles->LastShotBubble.Get(), current);
}

// --- taps on the side controls --------------------------------------------------------------------------------------

struct TapCase {
  const char* name;
  S phase;
  bool canShoot;
  bool swaps;
};

class InputTap : public InputTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(InputTap, TappingTheSecondarySwapsInAnyPhaseWhileShootingIsAllowed) {
  const TapCase& c = GetParam();
  PlayerBubbles& bubbles = *Scene().playerBubbles;
  // The two objects are remembered before the tap, because a swap is seen as each one turning up
  // in the other's slot.
  engine::GameObject* primary = bubbles.primaryBubble.Get();
  engine::GameObject* secondary = bubbles.secondaryBubble.Get();
  ASSERT_NE(primary, nullptr);
  ASSERT_NE(secondary, nullptr);

  // Only the refusing case changes this setting; the others rely on shooting being allowed once
  // play has started.
  if (!c.canShoot) Scene().playManager->SetIsCanShoot(false);
  Scene().loop->SetCurrentState(c.phase);
  ASSERT_TRUE(harness_.Runner().ClickAtWorld(secondary->GetTransform().Position()));
  // Gives the swap time to finish before the slots are read.
  harness_.StepFrames(30);

  EXPECT_EQ(bubbles.primaryBubble.Get() == secondary, c.swaps);
  // Checking the second slot as well catches a swap that puts one bubble in both slots or loses
  // one.
  EXPECT_EQ(bubbles.secondaryBubble.Get() == primary, c.swaps);
  // When shooting is allowed the tap is taken by the control and input ends up off. In the
  // PopupOpen case nothing swaps and input stays on.
  EXPECT_EQ(Launcher().isInputEnabled, !c.canShoot) << "a tap on a control leaves shooter input off";
}

// Match and Idle swap just as Aim does, which shows that the permission to shoot decides and not
// the phase.
INSTANTIATE_TEST_SUITE_P(Phases, InputTap,
                         ::testing::Values(TapCase{"Aim", S::Aim_2, true, true},
                                           TapCase{"Match", S::Match_5, true, true},
                                           TapCase{"Idle", S::Idle_1, true, true},
                                           TapCase{"PopupOpen", S::Wait, false, false}),
                         [](const ::testing::TestParamInfo<TapCase>& info) { return std::string(info.param.name); });

TEST_F(InputTest, ATapOnNothingTurnsShooterInputBackOn) {
  // Switched off first, so that finding it on can only be the work of the tap.
  Launcher().isInputEnabled = false;
  const engine::Vec3 launcher = harness_.LauncherPosition();
  ASSERT_TRUE(harness_.Runner().ClickAtWorld({launcher.x, LineY() + 2.0f, 0.0f}));
  EXPECT_TRUE(Launcher().isInputEnabled);
}

TEST_F(InputTest, WinEffectsPlayWhenAsked) {
  Launcher().ShowFireworks();
  EXPECT_TRUE(Launcher().fireworks->IsPlaying());
  // The two effects start separately, so the fireworks must leave this one still.
  EXPECT_FALSE(Launcher().dropColoured->IsPlaying());
  Launcher().ShowColoured();
  for (engine::ParticleSystem* system : Launcher().coloured) EXPECT_TRUE(system->IsPlaying());
  EXPECT_TRUE(Launcher().dropColoured->IsPlaying());
}

TEST(InputRelease, ASwapDuringAHeldAimIsPredictedForTheNewBubbleAtRelease) {
  // Blue shots under a red row match nothing, so the phase stays Aim_2 throughout.
  const int R = cells::kRed;
  const int B = cells::kBlue;
  // The four queued bubbles share one code, so the swapped bubble can be told from the first only
  // by its address.
  LevelHarness harness(support::TextLevel(support::LevelText(10, {{R, R, R, R, R, R, R, R, R, B}}, 10, "2,2,2,2")));
  ASSERT_TRUE(harness.StartPlay());
  LevelScene& scene = harness.Scene();
  harness.Aim(harness.AimPointAt(100.0f));
  Bubble* aimed = support::CurrentBubble(harness);
  ASSERT_TRUE(aimed && aimed->hasTarget);

  // The finger stays where it is while the queue swaps: the aim is unchanged, so no move predicts again.
  scene.playerBubbles->SwapBubbles();
  // The swap takes several frames, and the current bubble is read only after it has ended.
  ASSERT_TRUE(harness.StepUntil([&] { return !scene.playerBubbles->isSwappingBubbles; }, 60));
  Bubble* swapped = support::CurrentBubble(harness);
  ASSERT_TRUE(swapped && swapped != aimed);
  // The prediction is stored on the bubble that was aimed, so the new one starts without a target.
  // Any target it has later must come from the release.
  ASSERT_FALSE(swapped->hasTarget);

  harness.Runner().TouchUpAtWorld(harness.AimPointAt(100.0f));
  harness.StepFrames(1);
  ASSERT_EQ(scene.playerBubbles->LastShotBubble.Get(), swapped);
  // It flies to the landing of the held aim rather than past the board.
  ASSERT_TRUE(swapped->hasTarget);
  // Copied before the flight, so the landing is compared with what was predicted at the release.
  const LevelTileInfo target = swapped->targetInfo;
  // The red row is row 0, so a bubble that sticks beneath it lands in row 1.
  EXPECT_EQ(target.Row, 1);
  ASSERT_TRUE(harness.StepUntilAim());
  // The tile must hold this very bubble: it matched nothing, so it stays on the board where it was
  // predicted to land.
  EXPECT_EQ(scene.gameLogic->level()->GetTile(target.Row, target.Column), swapped);
}

}  // namespace
}  // namespace Popvale
