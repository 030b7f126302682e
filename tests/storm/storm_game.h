#pragma once
// The desktop game as the storm plays it, one of its two ways to start, behind one face:
//   flow    DesktopFlow: the loading screen (the terms popup on a first run), the level list, levels
//   level   DesktopGame: one shipped level played directly (`popvale --level N`), with R, N and P
// Both run on the engine's fixed headless frames and the wall clock given, so a seed replays exactly.

#include <cstdint>
#include <memory>
#include <string>

#include "app/frame_description.h"
#include "storm/storm_player.h"

namespace engine {
class Engine;
class WallClock;
}  // namespace engine

namespace storm {

enum class Start { Flow, Level };

struct GameOptions {
  Start start = Start::Flow;
  int level = 1;  // Start::Level
  uint64_t seed = 1;
  std::string savePath;
  std::shared_ptr<engine::WallClock> wallClock;
};

class Game {
 public:
  virtual ~Game() = default;
  virtual engine::Engine& GetEngine() = 0;
  // Between frames, as the frame loop calls it; a new engine when the game replaced it.
  virtual engine::Engine* AfterFrame() = 0;
  virtual bool EscapeQuits() = 0;
  virtual bool SoundEnabled() = 0;
  virtual bool ShowFps() = 0;
  virtual std::string OverlayLine() = 0;
  // The level on screen for the HUD (scene nullptr outside a level).
  virtual app::HudFrame Hud() = 0;
  virtual Place Where() = 0;
  // Rules' restarts and levels built, where the game counts them (the level start); 0 otherwise.
  virtual int Restarts() = 0;
  virtual int Loads() = 0;
};

std::unique_ptr<Game> OpenGame(const GameOptions& options);

// What the player sees of `game` in a window of this size: the place, the buttons that take a press and the
// launcher.
Screen Look(Game& game, engine::sdl::PixelSize window);

}  // namespace storm
