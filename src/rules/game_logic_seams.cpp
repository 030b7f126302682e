// Where the specials, goals and HUD rules hook into the resolution and the destruction. These hooks are empty (or
// only record the request they were given); those rules plug in here.

#include "rules/game_logic.h"

namespace Popvale {

// Board boosters next to the landed shot go off here.
void GameLogic::ResolveTouchedBoosterBubbles(Bubble* /*shotBubble*/) {}

// A landing rainbow, horizontal bomb or circle bomb names the bubbles it takes here.
std::vector<Bubble*> GameLogic::ResolveLauncherBooster(Bubble* /*booster*/, Bubble* /*touched*/) { return {}; }

// A board bomb, horizontal bomb or colour bomb names the area it destroys here.
std::vector<Bubble*> GameLogic::ResolveBoardBooster(Bubble* /*booster*/) { return {}; }

// The goal check (win, loss, the end of the attempt) goes here; for now the request is only counted.
void GameLogic::CheckGoals() { ++goalChecks; }

// The combo number and the character's cheer are shown here; for now only the number is kept.
void GameLogic::ShowCombo(int combo, engine::Vec3 /*position*/) { lastComboShown = combo; }

// The floating score text and the score bar's progress go here.
void GameLogic::ShowScore(int /*points*/, engine::Vec3 /*position*/) {}

}  // namespace Popvale
