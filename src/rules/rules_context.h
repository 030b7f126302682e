#pragma once
// The parts of one level that the rules read, filled once by the level scene (the level layer owns the record;
// see level/level_context.h). One pointer per part; the parts above the rules appear as the interfaces of
// rules_ports.h and game/level_phase.h. A component reads the record and keeps no copies of its neighbours.

#include "board/board_templates.h"

namespace engine {
class Camera;
}

namespace Popvale {

class BubbleFactory;
class CharacterPort;
class GameConfiguration;
class GameLogic;
class GameScroll;
class GameScreenPort;
class LandingPreview;
class LauncherPort;
class LevelHud;
class LevelPhase;
class ObjectPool;
class PendingWork;

struct RulesContext {
  // nullptr: the configuration record's defaults.
  const GameConfiguration* config = nullptr;
  engine::Camera* camera = nullptr;
  PendingWork* work = nullptr;
  GameLogic* gameLogic = nullptr;
  GameScroll* gameScroll = nullptr;
  BubbleFactory* factory = nullptr;
  BoardPools pools;
  // Floating score texts; empty until the HUD has them.
  ObjectPool* scoreTextPool = nullptr;

  // The level's phase machine, game screen, launcher queue and prediction as the layers below the level see
  // them (the same components the level's own record names with their classes).
  LevelPhase* phase = nullptr;
  GameScreenPort* screen = nullptr;
  LauncherPort* launcher = nullptr;
  LandingPreview* landingPreview = nullptr;
  // The launcher character (`Horse`); nullptr when the scene has none.
  CharacterPort* horse = nullptr;
  // The level's HUD (scores, combo, shots left); nullptr when the scene has none.
  LevelHud* hud = nullptr;
};

}  // namespace Popvale
