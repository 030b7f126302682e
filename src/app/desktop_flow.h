#pragma once
// The game as the desktop plays it from its start: one engine for the whole run, on the game's scenes
// (progression/game_scenes.h). The loading screen opens first (the terms popup on a first run), then the level
// list; a level chosen there loads through the asynchronous load with the desktop's keyboard aim
// added, and goes back to the list through the fade after its result line or on Esc / Backspace.
//
//   F3   show or hide the frame rate (read by the overlay through ShowFps)
//
// DesktopFlow owns no SDL object: the frame loop steps GetEngine() and calls AfterFrame() between frames.

#include <cstdint>
#include <memory>
#include <string>

#include "app/frame_rate_meter.h"

namespace engine {
class Engine;
class WallClock;
}  // namespace engine

namespace Popvale {
class IUrlOpener;
struct LevelScene;
}  // namespace Popvale

namespace app {

struct DesktopFlowOptions {
  uint64_t seed = 1;
  std::string assetsRoot;  // empty: the shipped assets
  std::string prefsPath;   // empty: in memory
  // True: real time (a window); false: the engine's fixed headless frames (tests).
  bool realClock = true;
  // The calendar time of stored dates and the lives timer; nullptr: the operating system's.
  std::shared_ptr<engine::WallClock> wallClock;
  // The popups' browser (PopupManager::urlOpener), set once the popup manager exists; nullptr: links are not
  // opened. The caller keeps it alive while the flow lives.
  Popvale::IUrlOpener* urlOpener = nullptr;
};

class DesktopFlow {
 public:
  explicit DesktopFlow(DesktopFlowOptions options);
  ~DesktopFlow();

  engine::Engine& GetEngine() { return *engine_; }
  std::string SceneName() const;
  // The level being played, or nullptr outside "GameScreen".
  Popvale::LevelScene* Level();
  // The number of the level being played (0 outside a level).
  int LevelNumber();
  // The result line of the level being played ("level 3 won"), else "".
  std::string OverlayLine();
  // Esc ends the game everywhere but in a level, where it goes back to the list.
  bool EscapeQuits() const;
  // The "sound_enabled" preference: absent or exactly 1 means on.
  bool SoundEnabled() const;
  bool ShowFps() const { return showFps_; }
  double FramesPerSecond() const { return frameRate_.FramesPerSecond(); }

  // Call between frames; the engine never changes (nullptr).
  engine::Engine* AfterFrame();

 private:
  std::unique_ptr<engine::Engine> engine_;
  Popvale::IUrlOpener* urlOpener_ = nullptr;
  bool showFps_ = false;
  FrameRateMeter frameRate_;
};

}  // namespace app
