#pragma once
// The one record of a level's parts. The level scene builds every component, fills this record once and hands
// each component the part of it its layer may see (the rules a RulesContext, the launcher and aiming a
// ShootingContext). Components read their neighbours from it and keep no pointers of their own.
//
// The record and the level's pending-work count live in one LevelShared that the game screen makes and every
// component co-owns, so both outlive each component however the scene is torn down (a component going last still
// gives its tokens back into a live count).

#include <memory>

#include "game/pending_work.h"
#include "shooting/shooting_context.h"

namespace Popvale {

class GameLoopManager;
class GameUi;
class GameScreen;
class InGameBoostersWidget;
class PlayManager;

struct LevelContext : ShootingContext {
  PlayManager* playManager = nullptr;
  GameScreen* gameScreen = nullptr;
  GameLoopManager* loop = nullptr;
  // The HUD (also the rules' `hud`).
  GameUi* gameUi = nullptr;
  // The booster buttons under the launcher.
  InGameBoostersWidget* boosters = nullptr;
};

struct LevelShared {
  PendingWork work;
  LevelContext context;
};

}  // namespace Popvale
