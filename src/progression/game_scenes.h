#pragma once
// The game's three scenes, built in code and registered with the engine's scene manager by name:
//   kLoadingScene  the first scene (LoadingScreen); opened by OpenFirstScene at launch, never loaded by name
//   "LevelScreen"  the level list (LevelScreen)
//   "GameScreen"   the level scene of the level layer (PlanLevelScene, in steps) with its GameScreenFlow; a level
//                  that cannot be loaded fails the build and the level list loads instead
// The options carry what the desktop adds to a built level (the wall clock of the stored dates is the engine's,
// analytics events go through DataManager::Analytics).

#include <functional>
#include <memory>

namespace engine {
class Engine;
}

namespace Popvale {

struct LevelScene;

inline constexpr const char* kLoadingScene = "Loading";
inline constexpr const char* kLevelScreenScene = "LevelScreen";
inline constexpr const char* kGameScreenScene = "GameScreen";

struct GameScenesOptions {
  // Runs once a level scene is built and laid out (the desktop adds its keyboard aim).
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
