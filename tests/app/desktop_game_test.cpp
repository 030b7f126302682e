// The desktop game's own pieces on real level scenes: window points reaching board cells, SDL input becoming
// shots, keyboard aiming, the aim dots, level changes and restarts, and the program run headless.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/desktop_game.h"
#include "app/keyboard_aim.h"
#include "board/bubbles/bubble.h"
#include "board/level.h"
#include "game/game_loop_state.h"
#include "game/play_manager.h"
#include "level/game_loop_manager.h"
#include "level/level_harness.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs_store.h"
#include "platform/render/camera.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/sdl/design_view.h"
#include "platform/sdl/sdl_events.h"
#include "platform/sdl/sdl_frame_loop.h"
#include "platform/sdl/sdl_system.h"
#include "platform/sdl/sdl_window.h"
#include "rules/game_logic.h"
#include "run_popvale.h"
#include "shooting/aim_line.h"
#include "shooting/player_bubbles.h"
#include "shooting/shooter.h"
#include "support/save_holder.h"
#include "support/scratch_dir.h"

namespace app {
namespace {

using engine::Vec2;
using engine::Vec3;
using engine::sdl::DesignView;
using engine::sdl::FitDesign;
using engine::sdl::PixelSize;

// Level 1 of the shipped assets, seed 1 (the seed `popvale shot` uses by default).
Popvale::LevelHarnessOptions LevelOne() {
  Popvale::LevelHarnessOptions options;
  options.scene.levelNumber = 1;
  options.assetsRoot = POPVALE_DEFAULT_ASSETS;
  return options;
}

// Where a world point shows in a window: through the camera to design pixels (y up), then into the letterboxed
// design rectangle (y down). Worked out from the rectangle alone, independently of WindowToDesign.
Vec2 WorldToWindow(const engine::Camera& camera, const DesignView& view, Vec3 world) {
  // The two vertical axes run opposite ways, so y is flipped inside the rectangle: design.y of
  // kDesignHeight lands on rect.y, the top edge, and 0 lands on rect.y + rect.height, the bottom.
  // Adding rect.x and rect.y puts the letterbox margins back in front of the design.
  const Vec3 design = camera.WorldToScreenPoint(world);
  const engine::Rect rect = view.DesignRectInWindow();
  return {rect.x + design.x / engine::sdl::kDesignWidth * rect.width,
          rect.y + (1.0f - design.y / engine::sdl::kDesignHeight) * rect.height};
}

// Motion and button events keep their coordinates in different members of the SDL_Event union, so
// the type decides which one is filled. SDL_zero clears the rest, which leaves windowID at 0; a
// caller that sends the event through a real window sets it itself. Positions are rounded to whole
// pixels, so a point can move by up to half a pixel on each axis.
SDL_Event MouseEvent(Uint32 type, Vec2 window) {
  SDL_Event event;
  SDL_zero(event);
  event.type = type;
  const int x = int(std::lround(window.x));
  const int y = int(std::lround(window.y));
  if (type == SDL_MOUSEMOTION) {
    event.motion.x = x;
    event.motion.y = y;
  } else {
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = x;
    event.button.y = y;
  }
  return event;
}

// SDL reports finger positions as fractions of the window size, not as pixels: x = 350 in a window
// 700 wide becomes 0.5. Nothing is rounded here, unlike in MouseEvent, so finger positions can be
// checked much more tightly. The ids are the same in each event, which makes a down, its motions
// and its up one and the same touch.
SDL_Event FingerEvent(Uint32 type, Vec2 window, PixelSize size) {
  SDL_Event event;
  SDL_zero(event);
  event.type = type;
  event.tfinger.touchId = 1;
  event.tfinger.fingerId = 42;
  event.tfinger.x = window.x / float(size.width);
  event.tfinger.y = window.y / float(size.height);
  return event;
}

// Occupied board cells spread over the board: the first, middle and last occupied cell of the top rows.
std::vector<Popvale::Bubble*> SomeBubbles(const Popvale::LevelScene& scene) {
  // Cells are gathered row by row from the top index down, skipping empty ones, and the width is
  // asked for each row in turn. With 7 bubbles the result is those at indices 0, 3 and 6. With
  // fewer than three the list comes back as it is, so the caller has to check its size.
  std::vector<Popvale::Bubble*> all;
  Popvale::Level& level = *scene.gameLogic->level();
  for (int row = 0; row < level.Rows; ++row) {
    for (int column = 0; column < level.WidthOfRow(row); ++column) {
      if (Popvale::Bubble* bubble = level.GetTile(row, column)) all.push_back(bubble);
    }
  }
  if (all.size() < 3) return all;
  return {all.front(), all[all.size() / 2], all.back()};
}

// A round trip: a bubble's world position goes to a window pixel by WorldToWindow, through the SDL
// translator into the engine's input as a design position, and back to the world through the
// camera. It must come out at the same cell for each window shape, whatever margins the
// letterboxing adds.
TEST(DesktopInputTest, WindowPointsReachTheBoardCellsAtEveryWindowShape) {
  Popvale::LevelHarness harness(LevelOne());
  ASSERT_TRUE(harness.StartPlay());
  const engine::Camera& camera = *harness.Scene().camera;
  const std::vector<Popvale::Bubble*> bubbles = SomeBubbles(harness.Scene());
  ASSERT_EQ(bubbles.size(), 3u);

  // Design-shaped, wide (margins left and right), tall (margins above and below), landscape, odd sizes.
  const PixelSize windows[] = {{540, 960}, {1080, 1920}, {1600, 900}, {700, 960}, {540, 1400}, {333, 1001}};
  for (const PixelSize size : windows) {
    const DesignView view = FitDesign(size);
    engine::sdl::EventTranslator translator(harness.GetEngine().GetInput());
    // A mouse event carries whole window pixels: allow half a window pixel in world units, and a little more.
    const float unitsPerDesignPixel = 2.0f * camera.OrthographicSize() / float(camera.PixelHeight());
    // Twice the orthographic size is the visible world height, so unitsPerDesignPixel turns design
    // pixels into world units. Half a window pixel is 0.5 / scale design pixels; another half
    // design pixel is added and the sum widened by half. At scale 1 that allows (0.5 + 0.5) * 1.5
    // = 1.5 design pixels, at scale 0.5 it allows 2.25, because small windows round more coarsely.
    const float tolerance = (0.5f / view.scale + 0.5f) * unitsPerDesignPixel * 1.5f;
    for (const Popvale::Bubble* bubble : bubbles) {
      const Vec3 cell = bubble->GetTransform().Position();
      SCOPED_TRACE(testing::Message() << size.width << "x" << size.height << " cell " << bubble->Row << ","
                                      << bubble->Column);
      const Vec2 window = WorldToWindow(camera, view, cell);
      const engine::Rect rect = view.DesignRectInWindow();
      ASSERT_GE(window.x, rect.x);
      ASSERT_LE(window.x, rect.x + rect.width);

      // The input is read only after a frame has been stepped, so the check sees the position as
      // code running in that frame would.
      translator.Translate(MouseEvent(SDL_MOUSEMOTION, window), view);
      harness.StepFrames(1);
      const Vec2 design = harness.GetEngine().GetInput().MousePosition();
      const Vec3 world = camera.ScreenToWorldPoint({design.x, design.y, 0.0f});
      EXPECT_NEAR(world.x, cell.x, tolerance);
      EXPECT_NEAR(world.y, cell.y, tolerance);
    }
  }
}

enum class Pointer { Mouse, Finger };

TEST(DesktopInputTest, PressDragReleaseFromSdlShootsFromTheLauncher) {
  for (const Pointer pointer : {Pointer::Mouse, Pointer::Finger}) {
    SCOPED_TRACE(pointer == Pointer::Mouse ? "mouse" : "finger");
    Popvale::LevelHarness harness(LevelOne());
    ASSERT_TRUE(harness.StartPlay());
    ASSERT_TRUE(harness.StepUntilAim());
    const Popvale::LevelScene& scene = harness.Scene();
    const PixelSize size = {700, 960};  // wide: the design has margins left and right
    const DesignView view = FitDesign(size);
    engine::sdl::EventTranslator translator(harness.GetEngine().GetInput());
    const engine::Input& input = harness.GetEngine().GetInput();
    const int shotsLeft = scene.playerBubbles->NumBubblesLeft;

    const Vec3 launcher = harness.LauncherPosition();
    const Vec3 press = {launcher.x, scene.primaryPivot->Position().y + 0.5f, launcher.z};
    const Vec3 target = harness.AimPointAt(70.0f);
    const auto feed = [&](Uint32 mouseType, Uint32 fingerType, Vec3 world) {
      const Vec2 window = WorldToWindow(*scene.camera, view, world);
      translator.Translate(
          pointer == Pointer::Mouse ? MouseEvent(mouseType, window) : FingerEvent(fingerType, window, size), view);
      harness.StepFrames(1);
      return window;
    };
    // Each finger step must reach the launcher as a touch with that phase, at the point's design position.
    const auto expectTouch = [&](engine::TouchPhase phase, Vec2 window) {
      if (pointer != Pointer::Finger) return;
      ASSERT_EQ(input.TouchCount(), 1);
      EXPECT_EQ(input.GetTouch(0).phase, phase);
      const Vec2 design = view.WindowToDesign(window.x, window.y);
      EXPECT_NEAR(input.GetTouch(0).position.x, design.x, 0.01f);
      EXPECT_NEAR(input.GetTouch(0).position.y, design.y, 0.01f);
    };

    expectTouch(engine::TouchPhase::Began, feed(SDL_MOUSEBUTTONDOWN, SDL_FINGERDOWN, press));
    for (int step = 1; step <= 3; ++step) {
      expectTouch(engine::TouchPhase::Moved,
                  feed(SDL_MOUSEMOTION, SDL_FINGERMOTION, press + (target - press) * (float(step) / 3.0f)));
    }
    EXPECT_TRUE(scene.aimLine->Shown()) << "the drag shows the aim";
    EXPECT_FALSE(scene.playerBubbles->IsShotInFlight());
    expectTouch(engine::TouchPhase::Ended, feed(SDL_MOUSEBUTTONUP, SDL_FINGERUP, target));

    EXPECT_TRUE(scene.playerBubbles->IsShotInFlight());
    EXPECT_EQ(scene.playerBubbles->NumBubblesLeft, shotsLeft - 1);
    const Vec2 direction = scene.shooter->shootDir.Normalized();
    EXPECT_NEAR(std::atan2(direction.y, direction.x) * engine::kRad2Deg, 70.0f, 1.0f);
    EXPECT_TRUE(harness.StepUntilAim()) << "the shot lands and play goes on";
  }
}

TEST(KeyboardAimTest, TurningStaysInsideTheLaunchersLimits) {
  const struct {
    float from;
    int turn;
    bool fine;
    float seconds;
    float expected;
  } cases[] = {
      {90.0f, +1, false, 0.2f, 90.0f + kDegreesPerSecond * 0.2f},  // left turns counter-clockwise
      {90.0f, -1, false, 0.2f, 90.0f - kDegreesPerSecond * 0.2f},
      {90.0f, -1, true, 0.5f, 90.0f - kFineDegreesPerSecond * 0.5f},
      {90.0f, 0, false, 1.0f, 90.0f},
      {40.0f, -1, false, 5.0f, 31.0f},                             // stops one degree inside MaxAngle
      {140.0f, +1, false, 5.0f, 149.0f},                           // and on the other side
      {90.0f, +5, false, 0.1f, 90.0f + kDegreesPerSecond * 0.1f},  // a turn is one step whatever its size
  };
  for (const auto& c : cases) {
    // The last argument is the limit of 30 degrees. The aim may come within one degree of it on
    // either side, so it is held between 30 + 1 = 31 and 180 - 30 - 1 = 149; the five-second cases
    // turn long enough to run into those ends.
    EXPECT_NEAR(TurnAim(c.from, c.turn, c.fine, c.seconds, 30.0f), c.expected, 1e-4f)
        << c.from << " turn " << c.turn << " fine " << c.fine;
  }
}

// Starts level 1, waits for the aiming phase and only then adds the desktop pieces to the running
// scene, so each test begins with the launcher ready for keys. A failed ASSERT in SetUp keeps the
// test body from running with pieces_ unfilled. pieces_ is declared after harness_ and so is
// destroyed before the world it was added to.
class KeyboardPlayTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(harness_.StartPlay());
    ASSERT_TRUE(harness_.StepUntilAim());
    pieces_ = AddDesktopPieces(harness_.GetEngine().GetWorld(), harness_.Scene());
  }
  // The release is pushed before one last frame, so the game also sees the key go up before the
  // test continues. Hold(key, 12) therefore runs 13 frames, with the release pushed after the
  // twelfth.
  void Hold(engine::Key key, int frames) {
    harness_.GetEngine().GetInput().PushKey(key, true);
    harness_.StepFrames(frames);
    harness_.GetEngine().GetInput().PushKey(key, false);
    harness_.StepFrames(1);
  }

  Popvale::LevelHarness harness_{LevelOne()};
  DesktopPieces pieces_;
};

TEST_F(KeyboardPlayTest, ArrowsAimTheLineAndSpaceShootsAlongTheAim) {
  const Popvale::LevelScene& scene = harness_.Scene();
  Hold(engine::Key::RightArrow, 12);  // 13 frames of 1/60 s turning right
  const float angle = pieces_.keyboardAim->AngleDegrees();
  EXPECT_NEAR(angle, 90.0f - kDegreesPerSecond * 12.0f / 60.0f, 0.5f);
  EXPECT_TRUE(scene.aimLine->Shown());
  ASSERT_NE(scene.aimLine->LineHead(), nullptr);
  EXPECT_TRUE(scene.aimLine->LineHead()->Shown()) << "the level's own aim line draws the keyboard aim";

  // A mouse hovering above the launcher, even where the aim would be hidden, does not pull a keyboard aim after it.
  const Vec3 elsewhere = harness_.AimPointAt(160.0f);
  harness_.Runner().PointerMove(*harness_.Runner().WorldToScreen(elsewhere));
  harness_.StepFrames(2);
  const Vec2 held = scene.shooter->shootDir.Normalized();
  EXPECT_NEAR(std::atan2(held.y, held.x) * engine::kRad2Deg, angle, 0.5f);
  EXPECT_TRUE(scene.aimLine->Shown());

  const int shotsLeft = scene.playerBubbles->NumBubblesLeft;
  Hold(engine::Key::Space, 1);
  EXPECT_TRUE(scene.playerBubbles->IsShotInFlight());
  EXPECT_EQ(scene.playerBubbles->NumBubblesLeft, shotsLeft - 1);
  EXPECT_FALSE(scene.aimLine->Shown());
  EXPECT_FALSE(scene.aimLine->LineHead()->Shown());
  EXPECT_TRUE(harness_.StepUntilAim());

  // Enter shoots too, straight away along the kept angle.
  Hold(engine::Key::Enter, 1);
  EXPECT_TRUE(scene.playerBubbles->IsShotInFlight());
  EXPECT_EQ(scene.playerBubbles->NumBubblesLeft, shotsLeft - 2);
}

TEST_F(KeyboardPlayTest, TabSwapsAndKeysDoNothingOutsideAiming) {
  const Popvale::LevelScene& scene = harness_.Scene();
  // Kept only to compare identity: after the swap a different object must sit in the launcher,
  // whatever colours the two bubbles have.
  const engine::GameObject* before = scene.playerBubbles->CurrentBubble.Get();
  Hold(engine::Key::Tab, 1);
  // The swap takes several frames, so the test waits for its flag to clear, for at most 120
  // frames. If Tab had started no swap, the flag would be clear at once and the comparison below
  // would fail instead.
  ASSERT_TRUE(harness_.StepUntil([&] { return !scene.playerBubbles->isSwappingBubbles; }, 120));
  harness_.StepFrames(2);
  EXPECT_NE(scene.playerBubbles->CurrentBubble.Get(), before);

  // While a shot flies the phase is not aiming: arrows and space are ignored.
  Hold(engine::Key::Space, 1);
  ASSERT_TRUE(scene.playerBubbles->IsShotInFlight());
  // Read after the launch, so the flying shot is already paid for and a further drop could only
  // come from the second press of space.
  const int shotsLeft = scene.playerBubbles->NumBubblesLeft;
  Hold(engine::Key::LeftArrow, 3);
  Hold(engine::Key::Space, 1);
  EXPECT_EQ(scene.playerBubbles->NumBubblesLeft, shotsLeft);
}

TEST(DesktopLevelStepTest, LevelStepsWrapWithinTheShippedLevels) {
  EXPECT_EQ(StepLevel(1, +1), 2);
  EXPECT_EQ(StepLevel(10, +1), 1);
  EXPECT_EQ(StepLevel(1, -1), 10);
  EXPECT_EQ(StepLevel(5, -1), 4);
  EXPECT_EQ(StepLevel(40, +1), 1);  // a level past the shipped ones steps back to their edges
  EXPECT_EQ(StepLevel(40, -1), 10);
}

// Runs a whole DesktopGame without a window, with a fixed seed and without the real clock so that
// runs repeat. A test calls Load first, then steps frames until the game has started. A non-null
// engine from a frame means the game has moved to a new level on a new engine, and pointers into
// the old engine or scene must not be used after that.
class DesktopGameTest : public testing::Test {
 protected:
  // One frame as the window runs it: the engine's step, then the game's turn between frames.
  engine::Engine* Frame() {
    game_.GetEngine().Step();
    return game_.AfterFrame();
  }
  engine::Engine* PressAndFrame(engine::Key key) {
    game_.GetEngine().GetInput().PushKey(key, true);
    engine::Engine* changed = Frame();
    // GetEngine is asked again after the frame and would by now name the new engine, whose input
    // never saw the press. The key is released only when the same engine is still running; that
    // release takes effect in a later frame.
    if (!changed) game_.GetEngine().GetInput().PushKey(key, false);
    return changed;
  }
  bool FramesUntilStarted() {
    // The frame limit turns a level that never starts into a failed check instead of a test that
    // hangs.
    for (int frame = 0; frame < 600 && !game_.Started(); ++frame) Frame();
    return game_.Started();
  }

  static DesktopGameOptions Options() {
    DesktopGameOptions options;
    options.seed = 3;
    options.realClock = false;
    options.assetsRoot = POPVALE_DEFAULT_ASSETS;
    return options;
  }

  DesktopGame game_{Options()};
};

TEST_F(DesktopGameTest, LevelKeysRebuildTheLevelOnAFreshEngine) {
  ASSERT_TRUE(game_.Load(1));
  ASSERT_TRUE(FramesUntilStarted());
  EXPECT_EQ(game_.Scene().loop->CurrentState(), Popvale::GameLoopState::Aim_2);

  // The steps follow on from level 1: P goes back and wraps to 10, N wraps forward to 1, and N
  // again reaches 2.
  const struct {
    engine::Key key;
    int level;
  } steps[] = {{engine::Key::P, 10}, {engine::Key::N, 1}, {engine::Key::N, 2}};
  int loads = game_.Loads();
  for (const auto& step : steps) {
    engine::Engine* fresh = PressAndFrame(step.key);
    ASSERT_NE(fresh, nullptr) << step.level;
    EXPECT_EQ(fresh, &game_.GetEngine());
    EXPECT_EQ(game_.Level(), step.level);
    // The expected count goes up by one for each key, so a level built twice for one press would
    // fail here. gtest evaluates its arguments once, which is what lets the increment stand inside
    // the check.
    EXPECT_EQ(game_.Loads(), ++loads);
    EXPECT_FALSE(game_.Started()) << "a new level waits for its launcher";
    EXPECT_EQ(game_.GetEngine().GetTime().frameCount, 0);
    ASSERT_TRUE(FramesUntilStarted()) << step.level;
  }

  // R restarts through the rules, on the same engine and scene.
  engine::Engine* const playing = &game_.GetEngine();
  // A restart must be complete within this one frame: the checks below find the game started and
  // aiming again without stepping further.
  EXPECT_EQ(PressAndFrame(engine::Key::R), nullptr);
  EXPECT_EQ(&game_.GetEngine(), playing);
  EXPECT_EQ(game_.Loads(), loads);
  EXPECT_EQ(game_.Restarts(), 1);
  EXPECT_TRUE(game_.Started());
  EXPECT_EQ(game_.Scene().loop->CurrentState(), Popvale::GameLoopState::Aim_2);

  // F3 is the overlay's, and changes no level.
  EXPECT_FALSE(game_.ShowFps());
  EXPECT_EQ(PressAndFrame(engine::Key::F3), nullptr);
  EXPECT_TRUE(game_.ShowFps());
}

// Level changes build a fresh engine, but the run keeps one preference store: what a game that may not write
// its save (another game holds it) keeps in memory carries over, and the warning is said once.
TEST(DesktopGameSaveTest, ProgressKeptInMemoryOutlivesLevelChangesAndIsReportedOnce) {
  const Popvale::support::ScratchDir scratch;
  const std::string save = (scratch / "held.dat").string();
  {
    engine::PrefsStore store(save);
    store.SetInt("num_coins", 1234);
    ASSERT_TRUE(store.Save());
  }
  Popvale::support::SaveHolder holder(save);
  ASSERT_TRUE(holder.Holds());
  DesktopGameOptions options;
  options.realClock = false;
  options.assetsRoot = POPVALE_DEFAULT_ASSETS;
  options.prefsPath = save;
  engine::LogCapture log;
  DesktopGame game(options);
  ASSERT_TRUE(game.Load(1));
  EXPECT_EQ(game.GetEngine().Prefs().GetInt("num_coins"), 1234);
  game.GetEngine().Prefs().SetInt("num_coins", 777);
  game.GetEngine().Step();
  for (const int level : {2, 3}) {
    ASSERT_TRUE(game.Load(level));
    EXPECT_EQ(game.GetEngine().Prefs().GetInt("num_coins"), 777) << "level " << level;
    EXPECT_EQ(game.GetEngine().Prefs().SaveRefusal(), engine::PrefsSaveRefusal::InUse);
  }
  int inUse = 0;
  for (size_t at = log.Text().find("in use"); at != std::string::npos; at = log.Text().find("in use", at + 1)) ++inUse;
  EXPECT_EQ(inUse, 1) << log.Text();
}

TEST_F(DesktopGameTest, ALevelThatCannotBeBuiltKeepsTheOneBeingPlayed) {
  ASSERT_TRUE(game_.Load(2));
  engine::Engine* playing = &game_.GetEngine();
  // A failed Load must leave the engine and the level number as they were. The frames run
  // afterwards show that the kept level can still start and play.
  EXPECT_FALSE(game_.Load(9999));
  EXPECT_EQ(&game_.GetEngine(), playing);
  EXPECT_EQ(game_.Level(), 2);
  ASSERT_TRUE(FramesUntilStarted());
}

TEST_F(DesktopGameTest, ALostLevelRestartsThroughTheRulesAndAWonOneMovesOn) {
  ASSERT_TRUE(game_.Load(1));
  ASSERT_TRUE(FramesUntilStarted());
  engine::Engine* const playing = &game_.GetEngine();
  // Both references are taken once and used again after the restart, which works because a restart
  // keeps the engine and the scene. The move to level 2 replaces them, so after it only game_ is
  // asked.
  Popvale::PlayerBubbles& launcher = *game_.Scene().playerBubbles;
  Popvale::GameLogic& rules = *game_.Scene().gameLogic;
  launcher.NumBubblesLeft = 1;  // a level about to run out
  int shots = 0;
  // Plays the level to its loss, firing only when the loop is aiming, a bubble sits in the
  // launcher and none is in flight. The press runs a frame of its own, hence the continue; the
  // other turns just let the shot and the rules work on.
  for (int frame = 0; frame < 3000 && !rules.GameLost; ++frame) {
    const bool aiming = game_.Scene().loop->CurrentState() == Popvale::GameLoopState::Aim_2 && launcher.CurrentBubble &&
                        !launcher.IsShotInFlight();
    if (aiming && launcher.HasBubblesLeftToShoot()) {
      EXPECT_EQ(PressAndFrame(engine::Key::Space), nullptr);
      ++shots;
      continue;
    }
    EXPECT_EQ(Frame(), nullptr);
  }
  ASSERT_TRUE(rules.GameLost) << "not lost after " << shots << " shots";
  EXPECT_EQ(game_.OverlayLine(), "level 1 lost");
  // Nobody presses a key here: the lost level has to restart by itself within 200 frames. It
  // counts as a restart and not as a load, so Loads stays at 1.
  for (int frame = 0; frame < 200 && game_.Restarts() == 0; ++frame) EXPECT_EQ(Frame(), nullptr);
  EXPECT_EQ(game_.Restarts(), 1);
  EXPECT_EQ(&game_.GetEngine(), playing);
  EXPECT_EQ(game_.Loads(), 1);
  EXPECT_EQ(game_.OverlayLine(), "");
  EXPECT_FALSE(rules.GameLost);
  EXPECT_GT(launcher.NumBubblesLeft, 1) << "the new attempt has the level's shots";

  // With shots left the win is announced once the end-of-level sequence has scored them.
  const int scoreAtWin = rules.GameState().Score;
  // The overlay stays empty straight after the win, because the remaining shots are scored first.
  // The next loop waits for the announcement, by which time the score must have grown, and the
  // loop after it waits for the frame that hands over the engine of level 2.
  rules.TestWin();
  EXPECT_EQ(game_.OverlayLine(), "");
  engine::Engine* next = nullptr;
  for (int frame = 0; frame < 1200 && game_.OverlayLine().empty(); ++frame) next = Frame();
  EXPECT_EQ(next, nullptr) << "moved on before the win was shown";
  EXPECT_EQ(game_.OverlayLine(), "level 1 won");
  EXPECT_GT(rules.GameState().Score, scoreAtWin);
  for (int frame = 0; frame < 200 && !next; ++frame) next = Frame();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(game_.Level(), 2);
}

TEST_F(DesktopGameTest, SoundPlaysOnlyForASoundEnabledOfExactlyOne) {
  ASSERT_TRUE(game_.Load(1));
  engine::PrefsStore& prefs = game_.GetEngine().Prefs();
  // A missing setting counts as on, and of the stored values only 1 does; 2 is off although it is
  // not zero. Since -1 marks the missing case in this table, -1000 stands in for the negative
  // numbers.
  const struct {
    int stored;  // -1: absent
    bool on;
  } cases[] = {{-1, true}, {1, true}, {0, false}, {2, false}, {-1000, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    if (c.stored == -1) {
      prefs.DeleteKey("sound_enabled");
    } else {
      prefs.SetInt("sound_enabled", c.stored);
    }
    EXPECT_EQ(game_.SoundEnabled(), c.on);
  }
}

// Counts occurrences of the fragment, so the result equals the number of lines as long as the
// fragment stands at most once in each.
int LinesWith(const engine::LogCapture& log, const std::string& fragment) {
  int count = 0;
  for (size_t at = log.Text().find(fragment); at != std::string::npos; at = log.Text().find(fragment, at + 1)) ++count;
  return count;
}

// A level switch leaves nothing of the previous level behind: no complaint about the colour list it stored in the
// save, and the new level's own shoot permission, which its phases follow.
TEST(DesktopLevelSwitchTest, ANewLevelStartsCleanOfThePreviousOne) {
  const Popvale::support::ScratchDir scratch;
  DesktopGameOptions options;
  options.seed = 3;
  options.realClock = false;
  options.assetsRoot = POPVALE_DEFAULT_ASSETS;
  options.prefsPath = (scratch / "save.json").string();
  DesktopGame game(options);
  const auto framesUntilStarted = [&game] {
    for (int frame = 0; frame < 600 && !game.Started(); ++frame) {
      game.GetEngine().Step();
      game.AfterFrame();
    }
    return game.Started();
  };
  ASSERT_TRUE(game.Load(3));
  ASSERT_TRUE(framesUntilStarted());

  engine::LogCapture log;
  game.GetEngine().GetInput().PushKey(engine::Key::P, true);
  game.GetEngine().Step();
  ASSERT_NE(game.AfterFrame(), nullptr);
  ASSERT_EQ(game.Level(), 2);
  ASSERT_TRUE(framesUntilStarted());
  EXPECT_FALSE(log.Contains("error") || log.Contains("warning")) << log.Text();

  Popvale::PlayManager* permission = Popvale::PlayManager::Instance();
  ASSERT_NE(permission, nullptr);
  EXPECT_EQ(&permission->GetEngine(), &game.GetEngine());
  permission->SetIsCanShoot(false);
  EXPECT_EQ(game.Scene().loop->CurrentState(), Popvale::GameLoopState::Wait) << "the level follows its permission";
  permission->SetIsCanShoot(true);
  EXPECT_EQ(game.Scene().loop->CurrentState(), Popvale::GameLoopState::Aim_2);
}

// A level file damaged or removed while its level is played: the rules' restart after the lost last shot fails,
// is reported once (one line, the same notice for the overlay), is not tried again by itself, and the engine goes
// on running.
TEST(DesktopBrokenLevelTest, ARestartThatCannotLoadIsReportedOnceAndPlayGoesOn) {
  const Popvale::support::ScratchDir scratch;
  const std::filesystem::path assets = scratch / "assets";
  const std::filesystem::path levelFile = assets / "Levels" / "L1.json";
  const struct {
    const char* what;
    bool remove;
    std::string says;
  } cases[] = {
      {"damaged", false, "level 1 could not be restarted: Levels/L1: not valid JSON"},
      {"removed", true, "level 1 could not be restarted: Levels/L1: no such level"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The shipped assets are copied anew for each case, so the damage done here never reaches the
    // originals and the second case does not inherit the first one's broken file.
    std::filesystem::remove_all(assets);
    std::filesystem::copy(POPVALE_DEFAULT_ASSETS, assets, std::filesystem::copy_options::recursive);
    DesktopGameOptions options;
    options.seed = 3;
    options.realClock = false;
    options.assetsRoot = assets.string();
    DesktopGame game(options);
    ASSERT_TRUE(game.Load(1));
    const auto frame = [&game] {
      game.GetEngine().Step();
      return game.AfterFrame();
    };
    for (int i = 0; i < 600 && !game.Started(); ++i) frame();
    ASSERT_TRUE(game.Started());
    engine::Engine* const playing = &game.GetEngine();
    Popvale::PlayerBubbles& launcher = *game.Scene().playerBubbles;
    launcher.NumBubblesLeft = 1;
    // The file is spoiled only after the level has started from the good one, so the first read to
    // fail is the restart's. The temporary stream closes at the end of its statement, so the bad
    // content is on disk before the next frame.
    if (c.remove) {
      std::filesystem::remove(levelFile);
    } else {
      std::ofstream(levelFile, std::ios::trunc) << "not json";
    }

    engine::LogCapture log;
    int failedAt = -1;
    int errorsThen = 0;
    int frames = 0;
    // Up to the failed restart, then ten more seconds: long enough for six more restarts.
    for (; frames < 3000 && (failedAt < 0 || frames < failedAt + 600); ++frames) {
      const bool aiming = game.Scene().loop->CurrentState() == Popvale::GameLoopState::Aim_2 &&
                          launcher.CurrentBubble && !launcher.IsShotInFlight();
      if (aiming && launcher.HasBubblesLeftToShoot()) {
        game.GetEngine().GetInput().PushKey(engine::Key::Space, true);
        EXPECT_EQ(frame(), nullptr);
        game.GetEngine().GetInput().PushKey(engine::Key::Space, false);
      } else {
        EXPECT_EQ(frame(), nullptr) << "frame " << frames;
      }
      // The first notice marks the failed restart. The error count is taken in that same frame, so
      // comparing it with the count at the end shows whether anything was reported later.
      if (failedAt < 0 && !game.Notice().empty()) {
        failedAt = frames;
        errorsThen = LinesWith(log, "error: ");
      }
    }
    ASSERT_GE(failedAt, 0) << "the level never tried to start again";
    // rfind with position 0 can match only at the very start, so this asks whether the notice
    // begins with the expected text; details may follow it.
    EXPECT_EQ(game.Notice().rfind(c.says, 0), 0u) << game.Notice();
    EXPECT_EQ(LinesWith(log, "could not be restarted"), 1) << log.Text();
    EXPECT_EQ(LinesWith(log, "error: " + game.Notice() + "\n"), 1) << log.Text();
    EXPECT_EQ(LinesWith(log, "error: "), errorsThen) << "nothing more after the failed restart:\n" << log.Text();
    // The level that was being played is still the one running, frame after frame.
    EXPECT_EQ(&game.GetEngine(), playing);
    EXPECT_EQ(game.Loads(), 1);
    EXPECT_EQ(game.Level(), 1);
    EXPECT_GE(game.GetEngine().GetTime().frameCount, frames);

    // With the file put back, R restarts the level and the notice goes.
    std::filesystem::copy_file(std::filesystem::path(POPVALE_DEFAULT_ASSETS) / "Levels" / "L1.json", levelFile,
                               std::filesystem::copy_options::overwrite_existing);
    // The failed attempt was not counted, so this one brings Restarts to 1. Loads stays at 1 as
    // well, since the level file is read again without a new engine.
    game.GetEngine().GetInput().PushKey(engine::Key::R, true);
    EXPECT_EQ(frame(), nullptr);
    EXPECT_EQ(game.Notice(), "");
    EXPECT_EQ(game.Restarts(), 1);
    EXPECT_EQ(game.Loads(), 1);
    EXPECT_TRUE(game.Scene().gameLogic->GameStarted);
  }
}

TEST(DesktopFrameLoopTest, AnEngineHandedBackBetweenFramesTakesOverDrawingAndInput) {
  const std::unique_ptr<engine::sdl::SdlSystem> sdl = engine::sdl::SdlSystem::Start();
  ASSERT_NE(sdl, nullptr);
  engine::sdl::WindowConfig config;
  config.size = {540, 960};
  const std::unique_ptr<engine::sdl::Window> window = engine::sdl::Window::Open(config);
  ASSERT_NE(window, nullptr);
  // Opening a window queues events of its own; they are dropped so that the engines receive only
  // the click pushed below.
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

  engine::Engine first;
  auto second = std::make_unique<engine::Engine>();
  int draws = 0;
  int gaps = 0;
  engine::sdl::FrameLoopOptions options;
  options.maxFrames = 5;
  options.draw = [&] { ++draws; };
  // Runs after each frame. Returning null keeps the current engine, and the second call hands over
  // the other one, so of the 5 frames the first engine runs 2 and the second 3. The test keeps
  // ownership of both engines, which have to outlive the loop.
  options.afterFrame = [&]() -> engine::Engine* {
    ++gaps;
    if (gaps != 2) return nullptr;
    // The click is queued for the frame after the switch: it must reach the new engine.
    SDL_Event click = MouseEvent(SDL_MOUSEBUTTONDOWN, {0.0f, 960.0f});
    click.button.windowID = window->Id();
    // SDL copies the event into its queue, so the local variable may go out of scope before the
    // next frame picks it up.
    SDL_PushEvent(&click);
    return second.get();
  };
  EXPECT_EQ(engine::sdl::RunFrameLoop(first, *window, options), 5);
  EXPECT_EQ(first.GetTime().frameCount, 2);
  EXPECT_EQ(second->GetTime().frameCount, 3);
  EXPECT_EQ(draws, 5) << "the new engine draws through the same hook";
  EXPECT_EQ(gaps, 5);
  // No release is ever sent, so the button still counts as held when the loop ends, and only in
  // the engine that was current when the click was read.
  EXPECT_TRUE(second->GetInput().GetMouseButton(0));
  EXPECT_FALSE(first.GetInput().GetMouseButton(0));
}

// The built program with the dummy drivers and a preference file of its own in a fresh folder.
app_test::Outcome RunProgram(const std::vector<std::string>& args, std::vector<std::string> env = {}) {
  // The folder lives until this function returns, which is after the program has ended and its
  // outcome has been collected, so the data directory exists for the whole run.
  const Popvale::support::ScratchDir folder;
  env.insert(env.end(), {"XDG_DATA_HOME=" + folder.Path().string(), "HOME=" + folder.Path().string(),
                         "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"});
  return app_test::RunPopvale(args, env, {"POPVALE_VERBOSE"});
}

TEST(DesktopProgramTest, PlaysSilentlyWithTheDummyDrivers) {
  const app_test::Outcome run = RunProgram({"--frames", "120", "--level", "3", "--seed", "4"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err.find("error"), std::string::npos) << run.err;
  EXPECT_EQ(run.err, "") << "a normal run prints nothing";
}

TEST(DesktopProgramTest, MissingFontsStopTheGameWithOneClearLine) {
  const Popvale::support::ScratchDir scratch;
  const std::filesystem::path config = scratch / "no-fonts.conf";
  // A configuration that lists no font directories leaves fontconfig with nothing to find,
  // whatever fonts the machine has. The game then has to exit with 1 and name the font it needs.
  std::ofstream(config) << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
  const app_test::Outcome run = RunProgram({"--frames", "3"}, {"FONTCONFIG_FILE=" + config.string()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("DejaVu Sans"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("Segmentation"), std::string::npos) << run.err;
}

TEST(DesktopProgramTest, ALevelThatDoesNotExistIsAClearErrorNotACrash) {
  // Level 77 lies beyond the ten shipped ones. A level asked for on the command line is not
  // wrapped as StepLevel would do; the program refuses it and names the number.
  const app_test::Outcome run = RunProgram({"--frames", "3", "--level", "77"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("level 77"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace app
