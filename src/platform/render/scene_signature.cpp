/*
 * Turns each sprite that reaches the area into one signature entry, made of a pixel box and a hash
 * of its look. CollectDrawList fills scratch, then each sprite's local corners pass through its
 * transform and the camera into target pixels. The hash and the box are both built from those
 * projected corners, and entries are added in draw list order.
 */
#include "platform/render/scene_signature.h"

#include <algorithm>

#include "platform/render/camera.h"
#include "platform/render/draw_list.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace engine {

namespace {

constexpr int kMargin = 2;

}  // namespace

void AddSceneSignature(const World& world, const Rect& area, FrameSignature& out,
                       std::vector<SpriteRenderer*>& scratch) {
  // The negated comparisons also turn away a NaN width or height.
  if (!(area.width > 0.0f) || !(area.height > 0.0f)) return;
  const Camera* camera = Camera::Main(world);
  if (!camera) return;
  const PixelBox areaBox = PixelBox::Around(area.XMin(), area.YMin(), area.XMax(), area.YMax(), 0);
  CollectDrawList(world, scratch);
  for (const SpriteRenderer* renderer : scratch) {
    const Transform& transform = renderer->GetTransform();
    const Rect local = renderer->LocalBounds();
    const Vec2 corners[4] = {{local.XMin(), local.YMin()},
                             {local.XMax(), local.YMin()},
                             {local.XMax(), local.YMax()},
                             {local.XMin(), local.YMax()}};
    SignatureHash look;
    const Sprite& sprite = *renderer->GetSprite();
    // With a centred pivot a flip leaves the corners where they were, so the flags have to enter
    // the hash themselves.
    look.Add(sprite.name).Add(renderer->GetColor()).Add(renderer->FlipX()).Add(renderer->FlipY());
    look.Add(renderer->SortingLayer()).Add(renderer->SortingOrder());
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (int i = 0; i < 4; ++i) {
      const Vec3 viewport = camera->WorldToViewportPoint(transform.TransformPoint({corners[i].x, corners[i].y, 0.0f}));
      // Viewport y grows upward and pixel y downward: in an area at y 100 with height 200,
      // viewport y 0.75 lands on 150.
      const Vec2 at = {area.x + viewport.x * area.width, area.y + (1.0f - viewport.y) * area.height};
      // Corners are hashed in a fixed order because the box alone misses some turns: a square
      // rotated by 90 degrees keeps its box but not its corner order.
      look.Add(at);
      minX = i == 0 ? at.x : std::min(minX, at.x);
      maxX = i == 0 ? at.x : std::max(maxX, at.x);
      minY = i == 0 ? at.y : std::min(minY, at.y);
      maxY = i == 0 ? at.y : std::max(maxY, at.y);
    }
    if (maxX <= area.XMin() || minX >= area.XMax() || maxY <= area.YMin() || minY >= area.YMax()) continue;
    out.Add(PixelBox::Around(minX, minY, maxX, maxY, kMargin).Within(areaBox), look.Value());
  }
}

}  // namespace engine
