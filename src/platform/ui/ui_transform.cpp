/*
 * Builds, chains and inverts the affine maps that place UI boxes, where x' = a*x + c*y + tx and y'
 * = b*x + d*y + ty. Placement makes the map from a box to its parent, Compose chains maps, and
 * Invert leads back. The rectangle helpers give axis-aligned bounds and clips.
 */
#include "platform/ui/ui_transform.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

Affine2D Compose(const Affine2D& o, const Affine2D& i) {
  Affine2D r;
  r.a = o.a * i.a + o.c * i.b;
  r.b = o.b * i.a + o.d * i.b;
  r.c = o.a * i.c + o.c * i.d;
  r.d = o.b * i.c + o.d * i.d;
  // The inner offset passes through the outer linear part: outer scale 2 with tx 10 and inner tx 3
  // give 16.
  r.tx = o.a * i.tx + o.c * i.ty + o.tx;
  r.ty = o.b * i.tx + o.d * i.ty + o.ty;
  return r;
}

bool Invert(const Affine2D& t, Affine2D& out) {
  const float det = t.a * t.d - t.b * t.c;
  // The limit is absolute: a uniform scale below about 1e-6 counts as collapsed.
  if (!std::isfinite(det) || std::fabs(det) < 1e-12f) return false;
  const float inv = 1.0f / det;
  Affine2D r;
  r.a = t.d * inv;
  r.b = -t.b * inv;
  r.c = -t.c * inv;
  r.d = t.a * inv;
  // Uses the inverted linear part, so r.a to r.d must be set first.
  r.tx = -(r.a * t.tx + r.c * t.ty);
  r.ty = -(r.b * t.tx + r.d * t.ty);
  out = r;
  return true;
}

Affine2D Placement(Vec2 pos, Vec2 size, Vec2 pivot, Vec2 scale, float degrees) {
  const float radians = degrees * kDeg2Rad;
  const float cosine = std::cos(radians);
  const float sine = std::sin(radians);
  Affine2D t;
  t.a = cosine * scale.x;
  t.b = sine * scale.x;
  t.c = -sine * scale.y;
  t.d = cosine * scale.y;
  // For a width of 100, pivot 0.5 and scale 2 without rotation, p.x is 50 and tx becomes pos.x -
  // 50.
  const Vec2 p = {pivot.x * size.x, pivot.y * size.y};
  // pos + p + R*S*(x - p): the pivot stays where it is.
  t.tx = pos.x + p.x - (t.a * p.x + t.c * p.y);
  t.ty = pos.y + p.y - (t.b * p.x + t.d * p.y);
  return t;
}

Vec2 ApplyLinear(const Affine2D& t, Vec2 v) { return {t.a * v.x + t.c * v.y, t.b * v.x + t.d * v.y}; }

Rect BoundingRect(const Affine2D& t, Vec2 size) {
  // Rotation or a negative scale can make any corner the extreme one.
  const Vec2 corners[4] = {t.Apply({0, 0}), t.Apply({size.x, 0}), t.Apply({0, size.y}), t.Apply(size)};
  float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
  for (const Vec2& c : corners) {
    minX = std::min(minX, c.x);
    maxX = std::max(maxX, c.x);
    minY = std::min(minY, c.y);
    maxY = std::max(maxY, c.y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

Rect IntersectClip(const Rect& a, const Rect& b) {
  const bool aOpen = a.width <= 0.0f || a.height <= 0.0f;
  const bool bOpen = b.width <= 0.0f || b.height <= 0.0f;
  if (aOpen) return b;
  if (bOpen) return a;
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.XMax(), b.XMax()), y1 = std::min(a.YMax(), b.YMax());
  // Disjoint: a tiny rectangle far from both, so nothing shows (an empty one would mean "no clip").
  if (x1 <= x0 || y1 <= y0) return {x0, y0, 1e-6f, 1e-6f};
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace engine::ui
