// Where the goals and HUD rules hook into the resolution and the destruction. These hooks are empty (or only
// record the request they were given); those rules plug in here.

#include "rules/game_logic.h"

namespace Popvale {

// The goal check (win, loss, the end of the attempt) hooks in here; the request is only counted.
void GameLogic::CheckGoals() { ++goalChecks; }

// The combo number and the character's cheer hook in here; only the number is kept.
void GameLogic::ShowCombo(int combo, engine::Vec3 /*position*/) { lastComboShown = combo; }

// The floating score text and the score bar's progress go here.
void GameLogic::ShowScore(int /*points*/, engine::Vec3 /*position*/) {}

}  // namespace Popvale
