// popvale autoplay --watch under SDL's dummy drivers: the speed keys change how many fixed game frames run per
// presented frame, a watched run plays the same games as a headless one, and the program with a frame limit
// stops cleanly with the levels played so far.

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "app/autoplay_watch.h"
#include "app/desktop_game.h"
#include "level/level_harness.h"
#include "shooting/aim_line.h"
#include "platform/sdl/sdl_frame_loop.h"
#include "platform/sdl/sdl_system.h"
#include "platform/sdl/sdl_window.h"
#include "run_popvale.h"
#include "support/scratch_dir.h"

namespace app {
namespace {

using engine::sdl::WatchLoop;

// ASSERT_EQ returns from the function it stands in, so this helper has to return void. A failed
// push marks the test as failed but does not end the calling test.
void PushKey(SDL_Keycode code) {
  SDL_Event event;
  SDL_zero(event);
  event.type = SDL_KEYDOWN;
  event.key.keysym.sym = code;
  ASSERT_EQ(SDL_PushEvent(&event), 1);
}

// Game frames run, and frames presented, until `presents` more frames were presented.
struct Counted {
  long long gameFrames = 0;
  long long presents = 0;
};
// Counts from where the loop stands now, so it can be called several times on one loop.
Counted RunUntilPresented(WatchLoop& loop, long long presents) {
  const long long gameStart = loop.GameFrames();
  const long long target = loop.PresentedFrames() + presents;
  // The target is checked before the next game frame is run, so no extra frame slips into the
  // count once the last present is reached. A loop that stops returns false and ends the wait,
  // which would otherwise never finish.
  while (loop.PresentedFrames() < target && loop.AfterGameFrame()) {}
  return {loop.GameFrames() - gameStart, presents};
}

TEST(WatchLoopTest, SpeedKeysChangeTheGameFramesPerPresentedFrame) {
  const std::unique_ptr<engine::sdl::SdlSystem> sdl = engine::sdl::SdlSystem::Start();
  ASSERT_NE(sdl, nullptr);
  engine::sdl::WindowConfig config;
  config.size = {270, 480};
  const std::unique_ptr<engine::sdl::Window> window = engine::sdl::Window::Open(config);
  ASSERT_NE(window, nullptr);

  struct Case {
    std::vector<SDL_Keycode> keys;
    const char* label;
    // Eight presents keep the expected count whole at every speed, even the slowest: 8 at 1/4x is
    // 2 game frames, and 8 at 64x is 512.
    long long gameFramesPer8Presents;
  };
  // Each faster key doubles the speed and each slower key halves it, starting from 1x. Six of the
  // nine plus keys reach 64x and the other three must change nothing; two of the five minus keys
  // reach 1/4x and the other three must change nothing.
  const std::vector<Case> cases = {
      {{}, "1x", 8},
      {{SDLK_PLUS}, "2x", 16},
      {{SDLK_KP_PLUS, SDLK_EQUALS}, "4x", 32},
      {std::vector<SDL_Keycode>(9, SDLK_PLUS), "64x", 512},  // held at the fastest
      {{SDLK_MINUS}, "1/2x", 4},
      {std::vector<SDL_Keycode>(5, SDLK_KP_MINUS), "1/4x", 2},  // held at the slowest
      {{SDLK_MINUS, SDLK_PLUS}, "1x", 8},
  };
  for (const Case& c : cases) {
    // The SDL event queue is shared by the whole process, so leftovers are dropped here to let
    // only this case's keys reach the new loop.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    int draws = 0;
    engine::sdl::WatchLoopOptions options;
    // The counter is captured by reference and declared before the loop, so it outlives every call
    // to draw.
    options.draw = [&draws] { ++draws; };
    WatchLoop loop(*window, options);
    for (const SDL_Keycode key : c.keys) PushKey(key);
    // The keys are read at the first presented frame.
    RunUntilPresented(loop, 1);
    EXPECT_EQ(loop.Speed().Label(), c.label);
    // The present that read the keys is already behind, so all eight presents measured here run at
    // the new speed.
    EXPECT_EQ(RunUntilPresented(loop, 8).gameFrames, c.gameFramesPer8Presents) << c.label;
    EXPECT_EQ(draws, loop.PresentedFrames()) << c.label;
    EXPECT_FALSE(loop.Stopped());
  }
}

TEST(WatchLoopTest, EscapeQuitAndTheFrameLimitStopIt) {
  const std::unique_ptr<engine::sdl::SdlSystem> sdl = engine::sdl::SdlSystem::Start();
  ASSERT_NE(sdl, nullptr);
  const std::unique_ptr<engine::sdl::Window> window = engine::sdl::Window::Open({});
  ASSERT_NE(window, nullptr);
  // SDLK_UNKNOWN is never pressed here; it only marks the round that pushes a quit event instead
  // of a key.
  for (const SDL_Keycode key : {SDLK_ESCAPE, SDLK_UNKNOWN}) {
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    WatchLoop loop(*window, {});
    if (key == SDLK_UNKNOWN) {
      SDL_Event quit;
      SDL_zero(quit);
      quit.type = SDL_QUIT;
      ASSERT_EQ(SDL_PushEvent(&quit), 1);
    } else {
      PushKey(key);
    }
    EXPECT_FALSE(loop.AfterGameFrame());
    EXPECT_FALSE(loop.AfterGameFrame()) << "stays stopped";
    // Escape and quit take effect before the first frame is shown, unlike the frame limit below,
    // which lets its three frames be presented.
    EXPECT_EQ(loop.PresentedFrames(), 0);
  }
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  engine::sdl::WatchLoopOptions limited;
  limited.maxFrames = 3;
  WatchLoop loop(*window, limited);
  // The cap of 100 keeps the test from hanging if the frame limit fails to stop the loop. At 1x
  // each game frame is presented, so a limit of 3 gives 3 of both.
  int frames = 0;
  while (loop.AfterGameFrame() && frames < 100) ++frames;
  EXPECT_EQ(loop.PresentedFrames(), 3);
  EXPECT_EQ(loop.GameFrames(), 3);
}

TEST(AutoplayWatchTest, AWatchedRunPlaysTheSameGamesAsAHeadlessOne) {
  AutoplayPlan plan;
  plan.first = 1;
  plan.last = 2;
  plan.seed = 9;
  // The empty callback leaves this run without a watch. The same plan, seed included, is used
  // again below, so the watch is the only difference.
  const AutoplayOutcome headless = PlayLevels(plan, {});
  // Both level counts are asserted because the comparison loop indexes the two results directly.
  ASSERT_EQ(headless.levels.size(), 2u) << headless.error;

  std::unique_ptr<AutoplayWatch> watch = AutoplayWatch::Open(0);
  ASSERT_NE(watch, nullptr);
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  for (int i = 0; i < 6; ++i) PushKey(SDLK_KP_PLUS);  // 64x, so the test takes a second or two
  std::vector<std::string> overlays;
  // The callback hands over each harness with its level and attempt. Attach comes first so that
  // the overlay line read after it describes this attempt.
  const AutoplayOutcome watched = PlayLevels(plan, [&](Popvale::LevelHarness& harness, int level, int attempt) {
    watch->Attach(harness, level, attempt);
    overlays.push_back(watch->OverlayLine());
  });
  ASSERT_EQ(watched.levels.size(), 2u) << watched.error;
  EXPECT_FALSE(watched.stopped);
  EXPECT_GT(watch->Loop().PresentedFrames(), 0);
  EXPECT_EQ(watch->Loop().Speed().Label(), "64x");
  // The times are compared exactly, with no tolerance: speed may change how often a frame is
  // shown, but not how many game frames run or how long each one lasts.
  EXPECT_EQ(watched.gameSeconds, headless.gameSeconds);
  for (size_t i = 0; i < 2; ++i) {
    const AutoplayLevelResult& a = headless.levels[i];
    const AutoplayLevelResult& b = watched.levels[i];
    EXPECT_EQ(a.level, b.level);
    EXPECT_EQ(a.won, b.won) << a.level;
    EXPECT_EQ(a.stars, b.stars) << a.level;
    EXPECT_EQ(a.attempts, b.attempts) << a.level;
    EXPECT_EQ(a.shotsUsed, b.shotsUsed) << a.level;
    EXPECT_EQ(a.score, b.score) << a.level;
  }
  ASSERT_FALSE(overlays.empty());
  EXPECT_EQ(overlays.front(), "level 1, attempt 1, speed 1x") << "the keys are read at the first frame shown";
}

TEST(AutoplayWatchTest, TheBotsAimIsShownAndTheOverlayNamesLevelAttemptAndSpeed) {
  std::unique_ptr<AutoplayWatch> watch = AutoplayWatch::Open(0);
  ASSERT_NE(watch, nullptr);
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  Popvale::LevelHarnessOptions options;
  options.scene.levelNumber = 2;
  options.assetsRoot = POPVALE_TEST_ASSETS;
  Popvale::LevelHarness harness(options);
  // The watch is attached before play starts, so it is already in place for the frames stepped
  // below. The level and attempt passed here are the ones the overlay must name.
  watch->Attach(harness, 2, 3);
  ASSERT_TRUE(harness.StartPlay());
  EXPECT_FALSE(harness.Scene().aimLine->Shown());
  // Taken just before aiming, so the later comparison counts only frames presented while the aim
  // is held.
  const long long before = watch->Loop().PresentedFrames();
  harness.Aim(harness.AimPointAt(80.0f));
  ASSERT_NE(harness.Scene().aimLine->LineHead(), nullptr);
  EXPECT_TRUE(harness.Scene().aimLine->LineHead()->Shown()) << "the aim is drawn while the bot holds it";
  EXPECT_GT(watch->Loop().PresentedFrames(), before) << "every frame of the aim is shown at 1x";
  PushKey(SDLK_PLUS);
  // A pushed key has no effect until a frame is presented, so the game is stepped before the
  // overlay is checked for the new speed.
  harness.StepFrames(2);
  EXPECT_EQ(watch->OverlayLine(), "level 2, attempt 3, speed 2x");
}

TEST(AutoplayWatchTest, TheProgramWithAFrameLimitStopsCleanlyWithTheLevelsPlayedSoFar) {
  const Popvale::support::ScratchDir folder;
  // The scratch folder stands in for the home and data folders, so the child process keeps its
  // files away from the user's own, and the dummy drivers spare it a display and a sound card.
  const std::vector<std::string> env = {"XDG_DATA_HOME=" + folder.Path().string(), "HOME=" + folder.Path().string(),
                                        "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
  // POPVALE_VERBOSE is kept out of the child's environment because its debug lines would break the
  // check for empty error output.
  const app_test::Outcome run = app_test::RunPopvale(
      {"autoplay", "--levels", "1-3", "--seed", "2", "--watch", "--frames", "40"}, env, {"POPVALE_VERBOSE"});
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out.find("level 1: "), std::string::npos) << "40 frames at 1x finish no level";
  EXPECT_NE(run.out.find("stopped while playing level 1, attempt 1\n"), std::string::npos) << run.out;
  // An unfinished level counts neither as won nor as played, so the total is 0 of 0 and the exit
  // code is still 0.
  EXPECT_NE(run.out.find("total: 0 of 0 won"), std::string::npos) << run.out;

  // Stopped at the very first frame shown, before the bot has aimed: still a clean stop.
  const app_test::Outcome early =
      app_test::RunPopvale({"autoplay", "--levels", "1-1", "--watch", "--frames", "1"}, env, {"POPVALE_VERBOSE"});
  EXPECT_EQ(early.exitCode, 0) << early.err;
  EXPECT_EQ(early.err, "");
  EXPECT_NE(early.out.find("stopped while playing level 1, attempt 1\n"), std::string::npos) << early.out;

  const app_test::Outcome unwatched = app_test::RunPopvale({"autoplay", "--levels", "1-1", "--frames", "40"}, env);
  EXPECT_EQ(unwatched.exitCode, 2) << "--frames needs --watch";
}

}  // namespace
}  // namespace app
