/*
 * Turns the sprite renderers under a hosted object into quads in the target's pixels. The drawable
 * renderers are gathered and sorted first; then each one's local bounds go from its own space to
 * the world, to the space of the host's parent, to the item's box and last to pixels.
 */
#include "platform/ui/ui_hosted_sprites.h"

#include <algorithm>

#include "platform/render/sprite_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace engine::ui {

void PlaceHostedSprites(const UiDrawItem& item, float scale, Vec2 origin, std::vector<HostedSprite>& out) {
  out.clear();
  const GameObject* host = item.hosted.object;
  if (!host || host->IsPendingDestroy()) return;
  std::vector<SpriteRenderer*> renderers = host->GetComponentsInChildren<SpriteRenderer>();
  std::erase_if(renderers, [](const SpriteRenderer* renderer) {
    // The alpha test is negated so that a NaN alpha drops the renderer too.
    return !renderer->Enabled() || !renderer->GetSprite() || !(renderer->GetColor().a > 0.0f) ||
           renderer->GetGameObject()->IsPendingDestroy();
  });
  std::stable_sort(renderers.begin(), renderers.end(), [](const SpriteRenderer* a, const SpriteRenderer* b) {
    if (a->SortingLayer() != b->SortingLayer()) return a->SortingLayer() < b->SortingLayer();
    return a->SortingOrder() < b->SortingOrder();
  });
  const Transform* parent = host->GetTransform().Parent();
  for (const SpriteRenderer* renderer : renderers) {
    HostedSprite& placed = out.emplace_back();
    placed.renderer = renderer;
    const Rect local = renderer->LocalBounds();
    const Vec2 corners[4] = {{local.XMin(), local.YMin()},
                             {local.XMax(), local.YMin()},
                             {local.XMax(), local.YMax()},
                             {local.XMin(), local.YMax()}};
    for (int i = 0; i < 4; ++i) {
      Vec3 world = renderer->GetTransform().TransformPoint({corners[i].x, corners[i].y, 0.0f});
      // Undoing the parent's transform keeps the host's own local placement but drops where its
      // parent stands in the scene. In a 200x100 box the point (10, 20) then becomes (110, 30),
      // with the y axis turned over.
      if (parent) world = parent->InverseTransformPoint(world);
      // Object space (y up, origin at the box's centre) -> the item's box (y down).
      const Vec2 inBox = {item.size.x * 0.5f + world.x, item.size.y * 0.5f - world.y};
      placed.corners[i] = origin + item.transform.Apply(inBox) * scale;
    }
  }
}

}  // namespace engine::ui
