/*
 * Turns engine transforms, sprites, colours and rectangles into the numbers used for drawing with
 * SDL. SpriteCorners and SpriteUv fill their arrays in the same order, starting at the local
 * minimum corner, so equal indices describe one vertex.
 */
#include "platform/sdl/sdl_draw_math.h"

#include <algorithm>
#include <cmath>

#include "platform/render/sprite_renderer.h"
#include "platform/scene/transform.h"

namespace engine::sdl {

// Samples the transform at the origin and at two unit points; subtracting the origin leaves the
// axes free of translation. If (0,0) maps to (5,2) and (1,0) to (7,2), the x axis is (2,0).
Affine LocalToWorld(const Transform& transform) {
  const Vec2 origin = transform.TransformPoint({0, 0, 0}).XY();
  return {origin, transform.TransformPoint({1, 0, 0}).XY() - origin, transform.TransformPoint({0, 1, 0}).XY() - origin};
}

Affine WorldToLocal(const Transform& transform) {
  const Vec2 origin = transform.InverseTransformPoint({0, 0, 0}).XY();
  return {origin, transform.InverseTransformPoint({1, 0, 0}).XY() - origin,
          transform.InverseTransformPoint({0, 1, 0}).XY() - origin};
}

void SpriteCorners(const SpriteRenderer& renderer, const Affine& toTarget, Vec2 (&corners)[4]) {
  const Rect local = renderer.LocalBounds();
  corners[0] = toTarget.Apply({local.XMin(), local.YMin()});
  corners[1] = toTarget.Apply({local.XMax(), local.YMin()});
  corners[2] = toTarget.Apply({local.XMax(), local.YMax()});
  corners[3] = toTarget.Apply({local.XMin(), local.YMax()});
}

void SpriteUv(const SpriteRenderer& renderer, Vec2 (&uv)[4]) {
  // v = 1 at the bottom edge; a flip mirrors the picture as well as moving the bounds (LocalBounds moved them).
  const float uLeft = renderer.FlipX() ? 1.0f : 0.0f;
  const float vBottom = renderer.FlipY() ? 0.0f : 1.0f;
  uv[0] = {uLeft, vBottom};
  uv[1] = {1.0f - uLeft, vBottom};
  uv[2] = {1.0f - uLeft, 1.0f - vBottom};
  uv[3] = {uLeft, 1.0f - vBottom};
}

// Clamping first keeps the result within 0..255, so the cast cannot wrap; 0.5 becomes 128.
Uint8 Channel(float value) { return Uint8(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }

SDL_Color ToSdlColor(Color color) { return {Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)}; }

// Rounds the edges and derives the size from them, so adjoining areas meet without a gap. With x
// 0.4 and width 1.2 the edges are 0 and 2, and a neighbour starting at 1.6 also begins at 2.
SDL_Rect ToPixelRect(const Rect& area) {
  const int left = int(std::lround(area.x));
  const int top = int(std::lround(area.y));
  return {left, top, int(std::lround(area.x + area.width)) - left, int(std::lround(area.y + area.height)) - top};
}

}  // namespace engine::sdl
