/*
 * Gathers a world's visible sprite renderers and sorts them back to front; the form that returns a
 * list wraps the one that refills the caller's.
 */
#include "platform/render/draw_list.h"

#include <algorithm>

#include "platform/render/sprite_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace engine {

void CollectDrawList(const World& world, std::vector<SpriteRenderer*>& out) {
  out.clear();
  // FindObjectsOfType already skips inactive, template and destroyed objects, in creation order.
  for (SpriteRenderer* renderer : world.FindObjectsOfType<SpriteRenderer>()) {
    if (!renderer->Enabled() || !renderer->GetSprite() || renderer->GetColor().a <= 0.0f) continue;
    if (renderer->GetGameObject()->Layer() == kUiDisplayLayer) continue;
    out.push_back(renderer);
  }
  // The sort must be stable, or renderers with equal keys could lose their creation order.
  std::stable_sort(out.begin(), out.end(), [](const SpriteRenderer* a, const SpriteRenderer* b) {
    // Layer outranks order: layer 0 with order 9 comes before layer 1 with order 0.
    if (a->SortingLayer() != b->SortingLayer()) return a->SortingLayer() < b->SortingLayer();
    return a->SortingOrder() < b->SortingOrder();
  });
}

std::vector<SpriteRenderer*> CollectDrawList(const World& world) {
  std::vector<SpriteRenderer*> out;
  CollectDrawList(world, out);
  return out;
}

}  // namespace engine
