#pragma once
// Draws a sprite at its object's transform. Data only: the backend reads it when it draws (see draw_list.h for
// which renderers are drawn and in which order).
//
// Draw modes:
//   Simple  the sprite at its own size; Size() follows the sprite.
//   Sliced  the sprite stretched to Size() (local units) with its border kept unscaled (9-slicing). Switching to
//           Sliced with no size set yet starts from the sprite's size.
// Flipping mirrors the drawing about the object's origin (the pivot), so with an off-centre pivot the bounds move.

#include "platform/core/color.h"
#include "platform/core/math.h"
#include "platform/render/sprite.h"
#include "platform/scene/component.h"

namespace engine {

enum class SpriteDrawMode { Simple, Sliced };

class SpriteRenderer final : public ComponentOf<SpriteRenderer> {
 public:
  SpriteRenderer() = default;
  explicit SpriteRenderer(SpritePtr sprite) { SetSprite(std::move(sprite)); }

  const SpritePtr& GetSprite() const { return sprite_; }
  void SetSprite(SpritePtr sprite);

  Color GetColor() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  bool FlipX() const { return flipX_; }
  void SetFlipX(bool flip) { flipX_ = flip; }
  bool FlipY() const { return flipY_; }
  void SetFlipY(bool flip) { flipY_ = flip; }

  // Drawn back to front by sorting layer, then sorting order; higher is in front.
  int SortingLayer() const { return sortingLayer_; }
  void SetSortingLayer(int layer) { sortingLayer_ = layer; }
  int SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }

  SpriteDrawMode DrawMode() const { return drawMode_; }
  void SetDrawMode(SpriteDrawMode mode);
  // The drawn size in local units: the sprite's size when Simple (zero without a sprite), the set size when Sliced.
  Vec2 Size() const;
  // Used by Sliced; negative components are taken as 0.
  void SetSize(Vec2 size);

  // The drawn rectangle in the object's local space (pivot at the origin, flips applied).
  Rect LocalBounds() const;
  // The axis-aligned world rectangle around the drawn sprite, through the transform's position, rotation and
  // lossy scale. Without a sprite: an empty rectangle at the object's position.
  Rect Bounds() const;

 private:
  SpritePtr sprite_;
  Color color_ = Color::White();
  bool flipX_ = false;
  bool flipY_ = false;
  int sortingLayer_ = 0;
  int sortingOrder_ = 0;
  SpriteDrawMode drawMode_ = SpriteDrawMode::Simple;
  Vec2 size_ = {0.0f, 0.0f};
};

}  // namespace engine
