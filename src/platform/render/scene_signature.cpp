/*
 * Reduces each visible sprite to a hash of its look and a pixel box, and adds the pair to the
 * frame signature. Placement and culling come from PlaceSprite, so they match DescribeScene.
 */
#include "platform/render/scene_signature.h"

#include "platform/render/camera.h"
#include "platform/render/draw_list.h"
#include "platform/render/scene_description.h"
#include "platform/render/sprite_renderer.h"

namespace engine {

namespace {

constexpr int kMargin = 2;

}  // namespace

void AddSceneSignature(const World& world, const Rect& area, FrameSignature& out,
                       std::vector<SpriteRenderer*>& scratch) {
  // The negated form also turns away NaN sizes.
  if (!(area.width > 0.0f) || !(area.height > 0.0f)) return;
  const Camera* camera = Camera::Main(world);
  if (!camera) return;
  const PixelBox areaBox = PixelBox::Around(area.XMin(), area.YMin(), area.XMax(), area.YMax(), 0);
  CollectDrawList(world, scratch);
  for (const SpriteRenderer* renderer : scratch) {
    const SpriteOnTarget placed = PlaceSprite(*camera, *renderer, area);
    if (!placed.drawn) continue;
    SignatureHash look;
    const Sprite& sprite = *renderer->GetSprite();
    look.Add(sprite.name).Add(renderer->GetColor()).Add(renderer->FlipX()).Add(renderer->FlipY());
    look.Add(renderer->SortingLayer()).Add(renderer->SortingOrder());
    // The box alone would miss some changes: a square turned by 90 degrees about its centre keeps
    // its box, but its corners trade places.
    for (const Vec2 corner : placed.corners) look.Add(corner);
    const Rect& box = placed.box;
    out.Add(PixelBox::Around(box.XMin(), box.YMin(), box.XMax(), box.YMax(), kMargin).Within(areaBox), look.Value());
  }
}

}  // namespace engine
