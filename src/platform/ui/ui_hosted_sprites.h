#pragma once
// The sprites a graph's hosted object draws, placed as the UI renderer places them: the renderers of the object's
// tree that are enabled, have a sprite, are not clear and are not being destroyed, in drawing order (sorting
// layer, then sorting order, ties in tree order), each with its four corners in the target's pixels for a hosted
// item (see ui_draw_list.h) drawn where root point p lands at origin + p * scale.

#include <vector>

#include "platform/core/math.h"
#include "platform/ui/ui_draw_list.h"

namespace engine {
class SpriteRenderer;
}

namespace engine::ui {

struct HostedSprite {
  const SpriteRenderer* renderer = nullptr;
  Vec2 corners[4];
};

// Clears `out` first; nothing for an item without a live object.
void PlaceHostedSprites(const UiDrawItem& item, float scale, Vec2 origin, std::vector<HostedSprite>& out);

}  // namespace engine::ui
