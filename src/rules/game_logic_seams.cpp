// Where the covers, blockers, goals and HUD rules hook into the resolution and the destruction. These
// hooks are empty (or only record the request they were given); those rules plug in here.

#include "board/bubbles/color_bubble.h"
#include "rules/game_logic.h"

namespace Popvale {

// Cloud covers next to the landed shot are blown away here.
void GameLogic::ResolveTouchedClouds(Bubble* /*shotBubble*/) {}

// An ice or cloud cover is taken off its bubble here (sound, cover effect, the cover back to its pool); for now
// only the cover itself goes.
void GameLogic::RemoveCover(ColorBubble* bubble) {
  if (!bubble) return;
  bubble->CoverType = CoverType::None;
  bubble->ReleaseCover();
}

// Stones next to a destroyed colour bubble break here.
void GameLogic::DestroyStones(Bubble* /*bubble*/) {}

// Void bubbles next to a destroyed colour bubble turn into that colour here.
std::vector<Bubble*> GameLogic::TransformVoidBubbles(Bubble* /*bubble*/) { return {}; }

// The void chain routine starts here.
void GameLogic::StartVoidChain() {}

// The leaf above a top-row column is collected here.
void GameLogic::DestroyLeaf(int /*column*/) {}

// The goal check (win, loss, the end of the attempt) goes here; for now the request is only counted.
void GameLogic::CheckGoals() { ++goalChecks; }

// The combo number and the character's cheer are shown here; for now only the number is kept.
void GameLogic::ShowCombo(int combo, engine::Vec3 /*position*/) { lastComboShown = combo; }

// The floating score text and the score bar's progress go here.
void GameLogic::ShowScore(int /*points*/, engine::Vec3 /*position*/) {}

}  // namespace Popvale
