// Where the covers, blockers and specials hook into the resolution and the destruction. These
// hooks are empty (or only record the request they were given); those rules plug in here.

#include "rules/game_logic.h"

namespace Popvale {

// Cloud covers next to the landed shot are blown away here.
void GameLogic::ResolveTouchedClouds(Bubble* /*shotBubble*/) {}

// Board boosters next to the landed shot go off here.
void GameLogic::ResolveTouchedBoosterBubbles(Bubble* /*shotBubble*/) {}

// A landing rainbow, horizontal bomb or circle bomb names the bubbles it takes here.
std::vector<Bubble*> GameLogic::ResolveLauncherBooster(Bubble* /*booster*/, Bubble* /*touched*/) { return {}; }

// A board bomb, horizontal bomb or colour bomb names the area it destroys here.
std::vector<Bubble*> GameLogic::ResolveBoardBooster(Bubble* /*booster*/) { return {}; }

// An ice or cloud cover is taken off its bubble here (sound, cover effect, the cover back to its pool).
void GameLogic::RemoveCover(ColorBubble* /*bubble*/) {}

// Stones next to a destroyed colour bubble break here.
void GameLogic::DestroyStones(Bubble* /*bubble*/) {}

// Void bubbles next to a destroyed colour bubble turn into that colour here.
std::vector<Bubble*> GameLogic::TransformVoidBubbles(Bubble* /*bubble*/) { return {}; }

// The void chain routine starts here.
void GameLogic::StartVoidChain() {}

// The leaf above a top-row column is collected here.
void GameLogic::DestroyLeaf(int /*column*/) {}

}  // namespace Popvale
