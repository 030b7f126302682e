#pragma once
// The list of sprite renderers the backend draws in a frame, back to front.
//
// A renderer is drawn when it is enabled, its object is active in the hierarchy (and not being destroyed), it
// has a sprite and its colour's alpha is above 0. The order is by sorting layer, then sorting order (lower
// first), and for equal keys the world's object creation order (then component order on one object), so equal
// renderers never swap places from frame to frame. Objects on the UI's display layer are left out: the scene's
// cameras do not see that layer, and the UI draws such an object where a graph hosts it.

#include <vector>

namespace engine {

class World;
class SpriteRenderer;

// The layer the UI is shown on; scene cameras never draw it.
inline constexpr int kUiDisplayLayer = 11;

std::vector<SpriteRenderer*> CollectDrawList(const World& world);
// The same into a list the caller keeps between frames (it is cleared first).
void CollectDrawList(const World& world, std::vector<SpriteRenderer*>& out);

}  // namespace engine
