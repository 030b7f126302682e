#pragma once
// The placement math the SDL drawing code shares: 2D affine maps, where a sprite renderer's corners go, colour
// channels and pixel rectangles.

#include <SDL.h>

#include "platform/core/color.h"
#include "platform/core/math.h"

namespace engine {
class Transform;
class SpriteRenderer;
}  // namespace engine

namespace engine::sdl {

// A 2D affine map: p -> origin + p.x * ex + p.y * ey.
struct Affine {
  Vec2 origin;
  Vec2 ex = {1.0f, 0.0f};
  Vec2 ey = {0.0f, 1.0f};
  Vec2 Apply(Vec2 p) const { return origin + ex * p.x + ey * p.y; }
  // this after inner: p -> this(inner(p)).
  Affine After(const Affine& inner) const {
    return {Apply(inner.origin), ex * inner.ex.x + ey * inner.ex.y, ex * inner.ey.x + ey * inner.ey.y};
  }
};

// The object's local space -> world, from three transformed points (the transform's placement is affine too).
Affine LocalToWorld(const Transform& transform);
// World -> the object's local space (the inverse of LocalToWorld).
Affine WorldToLocal(const Transform& transform);

// The sprite renderer's local bounds mapped by `toTarget` (its object's local space -> target pixels): bottom-left,
// bottom-right, top-right, top-left of the bounds, and the texture coordinates for those corners (the picture's
// rows run from the top; flips mirror the picture).
void SpriteCorners(const SpriteRenderer& renderer, const Affine& toTarget, Vec2 (&corners)[4]);
void SpriteUv(const SpriteRenderer& renderer, Vec2 (&uv)[4]);

Uint8 Channel(float value);
SDL_Color ToSdlColor(Color color);
// A rectangle rounded to whole pixels edge by edge.
SDL_Rect ToPixelRect(const Rect& area);

}  // namespace engine::sdl
