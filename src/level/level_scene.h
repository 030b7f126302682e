#pragma once
// The level scene, built in code: camera, pools, the game screen with the rules, the scrolling and the phase
// machine, the launcher with its slot pivots, the prediction with its ghost and marker pools, the aim line and
// the tap detector, all wired as the level expects. BuildLevelScene then lays the chosen level out (through
// GameScreen::InitializeLevel) and fills the launcher; play starts with GameLogic::StartGame.
//
// Layout (world units): the camera ("Main Camera", 1080 x 1920 pixels, at z -10) is sized by the level so the
// board's width plus 2 % fills the screen; the launcher pivots sit near the bottom of the view (P in the middle,
// S to its lower left, T to its lower right), the swap icon and the energy orb beside them, all at z 0. They are
// placed from the camera's view once the level has sized it (before the launcher fills), see LevelSceneLayout.
//
// The level: options.levelText when given; otherwise levelNumber (> 0) is stored as "last_selected_level", as the
// map does when the player picks a level; levelNumber 0 plays the stored selection (level 1 when none).

#include <memory>
#include <optional>
#include <string>

#include "board/board_templates.h"
#include "level/level_context.h"
#include "platform/core/math.h"

namespace engine {
class Camera;
class Engine;
class GameObject;
class SceneSteps;
class Transform;
}  // namespace engine

namespace Popvale {

class AimLine;
class BubbleFactory;
class GameConfiguration;
class GameLogic;
class GameLoopManager;
class GameScreen;
class GameScroll;
class InputDetector;
class PlayManager;
class PlayerBubbles;
class PredictFuture;
class Shooter;

// Where the launcher's parts sit, relative to P; P is centred horizontally, primaryAboveBottom above the
// bottom edge of the camera's view.
struct LevelSceneLayout {
  float primaryAboveBottom = 2.2f;
  engine::Vec2 secondaryOffset = {-1.5f, -0.7f};
  engine::Vec2 thirdOffset = {1.5f, -0.7f};
  engine::Vec2 swapIconOffset = {-2.7f, -0.3f};
  float swapIconRadius = 0.4f;
  engine::Vec2 energyOrbOffset = {2.9f, -0.3f};
  float energyOrbRadius = 0.45f;
  // The character's feet, and its height in world units.
  engine::Vec2 horseOffset = {-3.55f, -1.75f};
  float horseHeight = 1.5f;
};
const LevelSceneLayout& DefaultLevelSceneLayout();

struct LevelSceneOptions {
  // The shipped level to play, or a level text to play instead.
  int levelNumber = 1;
  std::optional<std::string> levelText;
  bool superLauncher = false;
  // nullptr: the configuration record's defaults.
  const GameConfiguration* config = nullptr;
};

// What BuildLevelScene made: a copy of the level's context record (the game screen holds the one the components
// read) and whether the level was laid out.
struct LevelScene : LevelContext {
  // "" when the level was laid out; otherwise why not (the scene objects exist either way). Not logged: the
  // caller reports it.
  std::string error;
  bool ok() const { return error.empty(); }
};

// Builds the level scene at once: every step of PlanLevelScene, then its activation.
LevelScene BuildLevelScene(engine::Engine& engine, const LevelSceneOptions& options = {});
// The level scene as building steps (platform/scene/scene_steps.h), filling `scene` as they run: the camera and
// pools; the controller and the launcher; the aim, the input, the character, the effects and the wiring; reading
// and parsing the level; the layout, which adds one step per kRowsPerStep rows of bubbles. At activation: the
// leaves, the rules, the launcher's fill and the character's idle. A level that cannot be laid out sets
// scene->error and the later steps do nothing (the scene objects exist either way).
void PlanLevelScene(engine::Engine& engine, const LevelSceneOptions& options, engine::SceneSteps& steps,
                    std::shared_ptr<LevelScene> scene);
// Places P, S, T, the swap icon, the energy orb, the launcher object and the character from the camera's current
// view.
void PlaceLauncher(const LevelContext& scene);

}  // namespace Popvale
