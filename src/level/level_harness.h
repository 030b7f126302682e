#pragma once
// Plays a level headless, shot by shot, through the real input path: a seeded engine with in-memory preferences,
// the level scene, and a player who presses, drags and releases at world points.
//
//   LevelHarness harness({.levelNumber = 3});
//   harness.StartPlay();                                  // launcher filled, phase Aim_2
//   harness.Shoot(harness.AimPointAt(90.0f));             // press above the launcher, drag, release
//   harness.StepUntilAim();                               // every wait of the shot has run
//
// Every step counts frames; SimulatedSeconds() is the game time played. The harness's own steps (StepFrames,
// StepUntil, Aim, Shoot) watch the launcher's shots; frames stepped through Runner() directly are not watched.
//
// A frame observer (SetFrameObserver) runs after every frame the harness steps, as a window that shows the play
// does; once it returns false the harness is stopped: no more frames run, StepUntil returns false at once. A stop
// request (SIGTERM or SIGINT, platform/core/stop_request.h) stops it the same way before its next frame.

#include <functional>
#include <memory>
#include <utility>

#include "level/level_scene.h"
#include "platform/core/math.h"
#include "platform/engine/engine.h"
#include "platform/engine/headless_runner.h"

namespace Popvale {

enum class GameLoopState : int32_t;
class Bubble;

struct LevelHarnessOptions {
  LevelSceneOptions scene;
  uint64_t seed = 1;
  std::string assetsRoot;  // empty: the shipped assets
  std::string prefsPath;   // empty: preferences in memory
  bool drawsFrames = true;  // EngineOptions::drawsFrames
  // Built through the engine's asynchronous load, one step a frame, as the game's level list loads a level; the
  // harness steps until the scene is live. Otherwise built at once (BuildLevelScene).
  bool buildOverFrames = false;
  // Frames stepped on the empty scene before a level built at once: its clock then lines up with one built over
  // that many frames (fixed steps and animations follow the clock's phase).
  int framesBeforeBuild = 0;
  // The host's answer receiver in the scene (HostReceiverObject), as the game's managers carry it: the installed
  // host's answers reach the game each frame, and the host services start once the preferences hold the terms
  // accepted.
  bool hostReceiver = false;
};

class LevelHarness {
 public:
  explicit LevelHarness(const LevelHarnessOptions& options = {});
  explicit LevelHarness(const LevelSceneOptions& scene);
  ~LevelHarness();

  engine::HeadlessRunner& Runner() { return *runner_; }
  engine::Engine& GetEngine() { return runner_->GetEngine(); }
  LevelScene& Scene() { return scene_; }

  // Steps until the launcher holds a current bubble, then starts play (Idle_1 -> Aim_2). False when the level
  // did not load or the launcher never filled.
  bool StartPlay(int maxFrames = 600);

  GameLoopState Phase() const;
  // The world point at `distance` from the launcher along the aim of `degrees` from the +x axis.
  engine::Vec3 AimPointAt(float degrees, float distance = 4.0f) const;
  // The launcher's world position (the shot's origin).
  engine::Vec3 LauncherPosition() const;

  // Press at a point just above the launcher line, drag to `target` over a few frames, and hold there one frame
  // (the prediction runs on the moves).
  void Aim(engine::Vec3 target);
  // Aim, then release at the target.
  void Shoot(engine::Vec3 target);
  // Steps until the phase is Aim_2 with no shot flying, the launcher ready and the rules idle; false after
  // maxFrames. A landing's own timers (its resolution 0.05 s later, its scroll request 0.35 s later) run before
  // any busy flag shows them, so the board counts as idle only 24 frames (0.4 s) after the last shot the harness
  // saw stopped flying.
  bool StepUntilAim(int maxFrames = 3000);
  // The condition StepUntilAim waits for.
  bool Settled() const;
  // Lost, or won with the win popup open (a won level's end-of-level sequence has run and scored).
  bool LevelOver() const;
  bool StepUntil(const std::function<bool()>& condition, int maxFrames);
  void StepFrames(int frames);

  double SimulatedSeconds() const;

  // Runs after every frame the harness steps; returning false stops the harness for good.
  void SetFrameObserver(std::function<bool()> observer) { frameObserver_ = std::move(observer); }
  bool Stopped() const { return stopped_; }

 private:
  // Notes the launcher's last shot after every frame the harness steps.
  void ObserveShot();

  std::unique_ptr<engine::HeadlessRunner> runner_;
  LevelScene scene_;
  const Bubble* observedShot_ = nullptr;
  long long lastFlightFrame_ = -1000000;
  std::function<bool()> frameObserver_;
  bool stopped_ = false;
};

}  // namespace Popvale
