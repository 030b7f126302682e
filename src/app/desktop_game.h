#pragma once
// The game as the desktop plays it: one shipped level at a time, each on an engine of its own, with the piece
// the desktop adds to a level scene (keyboard aiming) and the level keys.
//
//   R        restart the level (the rules' own restart, on the same scene)
//   N / P    next / previous shipped level (wrapping within 1..kShippedLevels)
//   F3       show or hide the frame rate (read by the overlay through ShowFps)
//
// A new level is built on a FRESH engine and scene, so nothing of the previous level leaks into the next; the
// old engine is destroyed once the new one is built. A restart of the same level goes through the rules' own
// restart (GameLogic::RestartGame) on the same scene. Play starts (GameLogic::StartGame) in the first frame gap
// after the launcher has a bubble. When the level is over (lost, or won with its win popup open, after the
// end-of-level sequence), the overlay shows "level N won" or "level N lost" for kResultPause seconds; then a won level
// moves on to the next one and a lost one restarts.
//
// A level that cannot be loaded (its file damaged or removed while playing) is reported once per attempt: one
// error line, "level 3 could not be loaded: <why>", and the same text as Notice() for the overlay until a level
// loads. The level being played keeps running.
//
// DesktopGame owns no SDL object: the frame loop steps GetEngine() and calls AfterFrame() between frames, where
// every key of the frame just run is handled and a rebuilt level is handed back to the loop.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/frame_rate_meter.h"

#include "level/level_scene.h"
#include "platform/core/math.h"

namespace engine {
class Engine;
class PrefsStore;
class WallClock;
class World;
}  // namespace engine

namespace app {

class KeyboardAim;

inline constexpr int kShippedLevels = 10;
inline constexpr double kResultPause = 1.5;

struct DesktopPieces {
  KeyboardAim* keyboardAim = nullptr;
};
// Adds the keyboard aim to a built level scene.
DesktopPieces AddDesktopPieces(engine::World& world, const Popvale::LevelScene& scene);

// The level `step` (+1 / -1) away within 1..kShippedLevels, wrapping; a level beyond them steps to the edge.
int StepLevel(int level, int step);

struct DesktopGameOptions {
  int level = 1;
  uint64_t seed = 1;
  std::string assetsRoot;  // empty: the shipped assets
  std::string prefsPath;   // empty: in memory
  // True: real time (a window); false: the engine's fixed headless frames (tests).
  bool realClock = true;
  // The calendar time of stored dates and the lives timer, shared by every level's engine; nullptr: the
  // operating system's.
  std::shared_ptr<engine::WallClock> wallClock;
  // Every level's engine gets the game's host answer receiver (app/host_setup.h), which runs the installed host's
  // frame steps and hands its answers to the game.
  bool hostReceiver = false;
};

class DesktopGame {
 public:
  explicit DesktopGame(DesktopGameOptions options);
  ~DesktopGame();

  // Builds `level` on a fresh engine (each engine of the run shares one preference store, opened with the first);
  // false, with one error line, when the level cannot be laid out (the previous level, if any, is then kept and
  // Notice() says why).
  bool Load(int level);
  // What went wrong with the last level that could not be loaded, "" once a level has loaded.
  const std::string& Notice() const { return notice_; }

  engine::Engine& GetEngine() { return *engine_; }
  Popvale::LevelScene& Scene() { return scene_; }
  const DesktopPieces& Pieces() const { return pieces_; }
  int Level() const { return level_; }
  bool Started() const { return started_; }
  // Levels built so far (the first one included).
  int Loads() const { return loads_; }

  bool ShowFps() const { return showFps_; }
  // Frames per second, averaged over about half a second of real frames.
  double FramesPerSecond() const { return frameRate_.FramesPerSecond(); }
  // The "sound_enabled" preference: absent or exactly 1 means on.
  bool SoundEnabled() const;
  // The overlay's line: the load problem, else "level N won" once the win popup opened / "level N lost" once the
  // rules decided, else "".
  std::string OverlayLine() const;
  // The rules' restart of the current level; false (Notice says why) when the level cannot be built again.
  bool Restart();
  // Restarts through the rules so far.
  int Restarts() const { return restarts_; }

  // Call between frames. Starts play when due, handles the frame's level keys and moves on after a result.
  // Returns the new engine when the level was rebuilt, nullptr otherwise.
  engine::Engine* AfterFrame();

 private:
  void MeasureFrame();

  DesktopGameOptions options_;
  std::shared_ptr<engine::PrefsStore> prefs_;  // every engine's, from the first Load
  std::unique_ptr<engine::Engine> engine_;
  Popvale::LevelScene scene_;
  DesktopPieces pieces_;
  int level_ = 1;
  int loads_ = 0;
  bool started_ = false;
  bool showFps_ = false;
  // When the current result was first seen (unscaled time), -1 while there is none.
  double resultSince_ = -1.0;
  int restarts_ = 0;
  std::string notice_;
  FrameRateMeter frameRate_;
};

}  // namespace app
