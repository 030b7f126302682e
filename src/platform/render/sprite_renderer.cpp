/*
 * Works out how large a sprite is drawn and which rectangle it covers, locally and in the world.
 * Size chooses between the sprite's own size and size_ by draw mode, LocalBounds places that size
 * around the pivot and applies the flips, and Bounds carries the result through the transform.
 * size_ is stored in either mode, but Size returns it only when Sliced.
 */
#include "platform/render/sprite_renderer.h"

#include <algorithm>

#include "platform/scene/transform.h"

namespace engine {

void SpriteRenderer::SetSprite(SpritePtr sprite) {
  sprite_ = std::move(sprite);
  // In Simple mode the size follows the sprite, so a later switch to Sliced starts from it.
  if (drawMode_ == SpriteDrawMode::Simple && sprite_) size_ = sprite_->Size();
}

void SpriteRenderer::SetDrawMode(SpriteDrawMode mode) {
  drawMode_ = mode;
  // Exactly (0, 0) counts as not set; a size stored earlier survives the switch.
  if (mode == SpriteDrawMode::Sliced && size_ == Vec2{} && sprite_) size_ = sprite_->Size();
}

Vec2 SpriteRenderer::Size() const {
  if (drawMode_ == SpriteDrawMode::Sliced) return size_;
  return sprite_ ? sprite_->Size() : Vec2{};
}

void SpriteRenderer::SetSize(Vec2 size) { size_ = {std::max(size.x, 0.0f), std::max(size.y, 0.0f)}; }

Rect SpriteRenderer::LocalBounds() const {
  if (!sprite_) return {};
  const Vec2 size = Size();
  const Vec2 pivot = sprite_->pivot;
  float left = -pivot.x * size.x;
  float bottom = -pivot.y * size.y;
  // Mirrors the span about the origin: left -0.5 with width 2 covers -0.5 to 1.5, so flipped it
  // starts at -1.5.
  if (flipX_) left = -(left + size.x);
  if (flipY_) bottom = -(bottom + size.y);
  return {left, bottom, size.x, size.y};
}

Rect SpriteRenderer::Bounds() const {
  const Transform& transform = GetTransform();
  if (!sprite_) {
    const Vec3 position = transform.Position();
    return {position.x, position.y, 0.0f, 0.0f};
  }
  const Rect local = LocalBounds();
  const Vec2 corners[4] = {{local.XMin(), local.YMin()},
                           {local.XMax(), local.YMin()},
                           {local.XMin(), local.YMax()},
                           {local.XMax(), local.YMax()}};
  // Starting from a real corner, not from zero, keeps the origin out of the box when the sprite
  // lies away from it. All four corners are compared because rotation can make any of them the
  // extreme.
  Vec2 lo = transform.TransformPoint(Vec3(corners[0])).XY();
  Vec2 hi = lo;
  for (int i = 1; i < 4; ++i) {
    const Vec2 world = transform.TransformPoint(Vec3(corners[i])).XY();
    lo = {std::min(lo.x, world.x), std::min(lo.y, world.y)};
    hi = {std::max(hi.x, world.x), std::max(hi.y, world.y)};
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace engine
