#pragma once
// The engine: owns the world of scene objects and every service the game reaches through the platform, and runs
// one frame at a time in a fixed order:
//   1. read input (queued events become this frame's touches, pointer and keys); the UI root takes the presses
//      that land on it (the game's input queries never see those)
//   2. Start for components enabled since the last frame
//   3. fixed steps of Time::fixedDeltaTime while game time is owed: FixedUpdate, then physics bodies
//   4. Update
//   5. routines waiting on frames, seconds or conditions
//   6. tweens and their callbacks, then the UI root (its transitions advance by the frame's unscaled time)
//   7. LateUpdate
//   8. drawing (the backend's draw hook, if any)
//   9. routines waiting for the end of the frame
//  10. deferred destruction
//  11. scene loads requested during the frame, then the building steps of an asynchronous load that fit the
//      frame's budget (see scene/scene_manager.h)
//  12. the preference store is saved if it changed
// Headless, the frame length is fixed (kHeadlessFrameSeconds) and the random source is seeded, so a test replays
// exactly.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/clock.h"
#include "platform/core/random.h"
#include "platform/core/wall_clock.h"
#include "platform/engine/time.h"

namespace engine {

class World;
class SceneManager;
class RoutineScheduler;
class TweenManager;
class PhysicsWorld;
class Input;
class PrefsStore;
class Resources;
namespace ui {
class UiRoot;
class UiPackages;
}  // namespace ui
namespace anim {
class SkeletonLibrary;
}

struct EngineOptions {
  uint64_t seed = 1;
  // Folder of named resources; empty: DefaultAssetsRoot().
  std::string assetsRoot;
  // File of the preference store; empty: kept in memory only (tests, tools).
  std::string prefsPath;
  // A store to use instead of opening prefsPath: a run that replaces its engine hands each new one the same store,
  // so what it holds in memory (saved or not) and the save's lock carry over. The engine saves it as its own.
  std::shared_ptr<PrefsStore> prefs;
  // Where real time comes from; nullptr: a manual clock advanced by each frame's length (headless).
  std::shared_ptr<Clock> clock;
  // False when nothing will ever draw this engine's frames (the bot's fast games): work that only changes what a
  // frame looks like, such as posing a character's parts, may then be skipped. The rules never read it.
  bool drawsFrames = true;
  // The calendar time of stored dates and the lives timer; nullptr: the operating system's (SystemWallClock).
  std::shared_ptr<WallClock> wallClock;
};

class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  ~Engine();

  // Runs one frame that advances time by frameSeconds (before timeScale and the maximumDeltaTime cap).
  void Step(double frameSeconds = kHeadlessFrameSeconds);
  bool InFrame() const { return inFrame_; }
  // EngineOptions::drawsFrames.
  bool DrawsFrames() const { return drawsFrames_; }

  World& GetWorld() { return *world_; }
  SceneManager& Scenes() { return *scenes_; }
  RoutineScheduler& Routines() { return *routines_; }
  TweenManager& Tweens() { return *tweens_; }
  PhysicsWorld& Physics() { return *physics_; }
  Input& GetInput() { return *input_; }
  PrefsStore& Prefs() { return *prefs_; }
  Resources& GetResources() { return *resources_; }
  // One UI root and one package registry per engine.
  ui::UiRoot& GetUi() { return *ui_; }
  ui::UiPackages& GetUiPackages() { return *uiPackages_; }
  // Skeleton files read once from the resources (see anim/skeleton_library.h).
  anim::SkeletonLibrary& Skeletons() { return *skeletons_; }
  Random& GetRandom() { return random_; }
  const WallClock& GetWallClock() const { return *wallClock_; }
  const Time& GetTime() const { return time_; }
  void SetTimeScale(float scale) { time_.timeScale = scale < 0.0f ? 0.0f : scale; }
  void SetFixedDeltaTime(float seconds);

  // The backend's drawing, run at step 8 of every frame.
  void SetDrawHook(std::function<void()> draw) { draw_ = std::move(draw); }

  // Real seconds until something scheduled may change what the game shows: 0 while any tween is alive (they run
  // every frame, or wait out a delay the engine does not look into), else the routines' SecondsUntilDue
  // (infinity when nothing waits). Components' Update and input are not counted: a frame loop that sleeps on
  // this still wakes for events and at a bounded interval.
  double SecondsUntilDue() const;

  // The frame rate the game asks for (the desktop backend paces to it; headless ignores it).
  int TargetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int framesPerSecond) { targetFrameRate_ = framesPerSecond; }

 private:
  void RunFixedSteps();

  Time time_;
  Random random_;
  std::shared_ptr<Clock> clock_;
  std::shared_ptr<WallClock> wallClock_;
  ManualClock* manualClock_ = nullptr;
  double startRealTime_ = 0.0;
  double fixedTime_ = 0.0;  // game time of the last fixed step
  bool drawsFrames_ = true;
  bool inFrame_ = false;
  int targetFrameRate_ = 60;
  std::function<void()> draw_;

  std::unique_ptr<Resources> resources_;
  std::unique_ptr<anim::SkeletonLibrary> skeletons_;
  std::shared_ptr<PrefsStore> prefs_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<RoutineScheduler> routines_;
  std::unique_ptr<TweenManager> tweens_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<SceneManager> scenes_;
  std::unique_ptr<ui::UiPackages> uiPackages_;
  std::unique_ptr<ui::UiRoot> ui_;
  // Declared last so it goes first: destruction hooks of its objects may still use the services above.
  std::unique_ptr<World> world_;
};

}  // namespace engine
