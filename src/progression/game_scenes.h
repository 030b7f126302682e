#pragma once
// The game's three scenes, built in code and registered with the engine's scene manager by name:
//   kLoadingScene  the first scene (LoadingScreen); opened by OpenFirstScene at launch, never loaded by name
//   "LevelScreen"  the level list (LevelScreen)
//   "GameScreen"   the level scene of the level layer (BuildLevelScene) with its GameScreenFlow
// The options carry what the scenes take from outside: the wall clock of the first-run dates, the analytics
// event sink, and what the desktop adds to a built level.

#include <functional>
#include <memory>
#include <string_view>

namespace engine {
class Engine;
}

namespace Popvale {

struct LevelScene;
class LoadingScreen;

inline constexpr const char* kLoadingScene = "Loading";
inline constexpr const char* kLevelScreenScene = "LevelScreen";
inline constexpr const char* kGameScreenScene = "GameScreen";

struct GameScenesOptions {
  // Seconds since 1970 (UTC); empty: the system's wall clock.
  std::function<long long()> wallClock;
  // Local time minus UTC in seconds at an instant; empty: the system's time zone.
  std::function<int(long long)> utcOffset;
  // Analytics events by name ("open_after_24hours", "login"); empty: dropped.
  std::function<void(std::string_view)> sendEvent;
  // Opens the terms popup over the loading screen; empty: the terms count as shown and never accepted.
  std::function<void(LoadingScreen&)> openTermsPopup;
  // Runs once a level scene is built and laid out (the desktop adds its aim dots and keyboard aim).
  std::function<void(engine::Engine&, LevelScene&)> onLevelBuilt;
  // Levels the list shows; 0: every shipped level ("Levels/L1", "Levels/L2", ... while they exist).
  int levelCount = 0;
};

// Registers the three scenes (again: the options replace the earlier ones).
void RegisterGameScenes(engine::Engine& engine, GameScenesOptions options = {});
// Opens the first scene (between frames it is built at once).
void OpenFirstScene(engine::Engine& engine);
// The number of shipped levels: "Levels/L1", "Levels/L2", ... up to the first one missing.
int CountShippedLevels(engine::Engine& engine);

}  // namespace Popvale
