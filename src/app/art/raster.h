#pragma once
// A small CPU rasteriser for the game's own pictures.
//
// Recipes draw in picture space: the square picture spans -1..1 on both axes, (0, 0) in the middle, y up. Every
// shape is a signed distance function (negative inside, in picture units) with a bounding box; a pixel's
// coverage comes from the distance at its centre measured in pixels (a one-pixel ramp across the edge), so every
// edge is anti-aliased without supersampling. A softness widens that ramp for glows and flashes.
//
// The canvas keeps premultiplied float colour and composites each fill "over" what is there; ToImage converts
// to 8-bit straight alpha, the form engine::Image holds.

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/image.h"

namespace app::art {

using engine::Vec2;

// Faster than std::hypot, which guards against overflow no picture coordinate can reach.
inline float Length(float x, float y) { return std::sqrt(x * x + y * y); }

// A straight-alpha colour, channels 0..1.
struct Rgba {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 1.0f;
  constexpr Rgba WithAlpha(float alpha) const { return {r, g, b, alpha}; }
};

// 0xRRGGBB.
constexpr Rgba Hex(unsigned rgb, float alpha = 1.0f) {
  return {float((rgb >> 16) & 0xFF) / 255.0f, float((rgb >> 8) & 0xFF) / 255.0f, float(rgb & 0xFF) / 255.0f, alpha};
}
inline Rgba Mix(Rgba a, Rgba b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// Towards white (amount > 0) or black (amount < 0), alpha kept.
Rgba Shade(Rgba color, float amount);

struct Box {
  float minX = -1.0f;
  float minY = -1.0f;
  float maxX = 1.0f;
  float maxY = 1.0f;
};
inline Box Grow(Box box, float by) { return {box.minX - by, box.minY - by, box.maxX + by, box.maxY + by}; }
inline Box Merge(Box a, Box b) {
  return {std::min(a.minX, b.minX), std::min(a.minY, b.minY), std::max(a.maxX, b.maxX), std::max(a.maxY, b.maxY)};
}

// ---- Paints: the colour at each point of a fill.

struct Stop {
  float at = 0.0f;
  Rgba color;
};

class Paint {
 public:
  Paint(Rgba color) : kind_(Kind::Solid), stops_{{0.0f, color}} {}  // NOLINT: a colour is a paint
  // Along the line from `from` (t = 0) to `to` (t = 1), clamped at both ends.
  static Paint Linear(Vec2 from, Vec2 to, std::initializer_list<Stop> stops);
  // By distance from `centre`: t = 0 there, t = 1 at `radius`, clamped beyond.
  static Paint Radial(Vec2 centre, float radius, std::initializer_list<Stop> stops);

  Rgba At(Vec2 p) const;
  bool IsSolid() const { return kind_ == Kind::Solid; }

 private:
  enum class Kind { Solid, Linear, Radial };
  Paint(Kind kind, Vec2 a, Vec2 b, float radius, std::initializer_list<Stop> stops);
  Rgba Sample(float t) const;

  Kind kind_ = Kind::Solid;
  Vec2 a_ = {0.0f, 0.0f};
  Vec2 b_ = {0.0f, 0.0f};
  float radius_ = 1.0f;
  std::vector<Stop> stops_;
};

// ---- Shapes: float operator()(Vec2) is the signed distance, Box Bounds() what it can cover.

struct Circle {
  Vec2 centre;
  float radius = 1.0f;
  float operator()(Vec2 p) const { return Length(p.x - centre.x, p.y - centre.y) - radius; }
  Box Bounds() const { return {centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius}; }
};

// A band of `width` centred on the circle of `radius`.
struct Ring {
  Vec2 centre;
  float radius = 1.0f;
  float width = 0.1f;
  float operator()(Vec2 p) const { return std::abs(Length(p.x - centre.x, p.y - centre.y) - radius) - width * 0.5f; }
  Box Bounds() const { return Grow(Circle{centre, radius}.Bounds(), width * 0.5f); }
};

// Turned by `angle` radians counter-clockwise. The distance is approximate away from the edge, exact enough on it.
struct Ellipse {
  Vec2 centre;
  Vec2 radii = {1.0f, 1.0f};
  float angle = 0.0f;
  float operator()(Vec2 p) const;
  Box Bounds() const {
    const float r = std::max(radii.x, radii.y);
    return {centre.x - r, centre.y - r, centre.x + r, centre.y + r};
  }
};

struct RoundedRect {
  Vec2 centre;
  Vec2 half = {0.5f, 0.5f};
  float corner = 0.0f;
  float operator()(Vec2 p) const;
  Box Bounds() const { return {centre.x - half.x, centre.y - half.y, centre.x + half.x, centre.y + half.y}; }
};

// A line from a to b, `width` thick, with round caps.
struct Segment {
  Vec2 a;
  Vec2 b;
  float width = 0.05f;
  float operator()(Vec2 p) const;
  Box Bounds() const {
    return Grow({std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)}, width * 0.5f);
  }
};

// Any simple polygon (points in either winding).
struct Polygon {
  std::vector<Vec2> points;
  float operator()(Vec2 p) const;
  Box Bounds() const;
};

// A regular polygon with its first corner at `rotation` radians from +x.
Polygon RegularPolygon(Vec2 centre, int sides, float radius, float rotation = 0.0f);
// A star with `points` tips; its first tip straight up unless turned.
Polygon Star(Vec2 centre, int points, float outer, float inner, float rotation = 0.0f);

// Combinations of two shapes.
template <class A, class B>
struct Union {
  A a;
  B b;
  float operator()(Vec2 p) const { return std::min(a(p), b(p)); }
  Box Bounds() const { return Merge(a.Bounds(), b.Bounds()); }
};
template <class A, class B>
struct Intersection {
  A a;
  B b;
  float operator()(Vec2 p) const { return std::max(a(p), b(p)); }
  Box Bounds() const { return a.Bounds(); }
};
template <class A, class B>
struct Difference {
  A a;
  B b;
  float operator()(Vec2 p) const { return std::max(a(p), -b(p)); }
  Box Bounds() const { return a.Bounds(); }
};
// The shape grown (amount > 0) or shrunk by a distance: outlines and shadows of symbols.
template <class A>
struct Offset {
  A a;
  float amount = 0.0f;
  float operator()(Vec2 p) const { return a(p) - amount; }
  Box Bounds() const { return Grow(a.Bounds(), std::max(0.0f, amount)); }
};
// A band of `width` centred on the shape's edge: outlines and frames (|d| - w / 2).
template <class A>
struct Stroke {
  A a;
  float width = 0.05f;
  float operator()(Vec2 p) const { return std::abs(a(p)) - width * 0.5f; }
  Box Bounds() const { return Grow(a.Bounds(), width * 0.5f); }
};
// The shape moved by `by`.
template <class A>
struct Moved {
  A a;
  Vec2 by;
  float operator()(Vec2 p) const { return a(p - by); }
  Box Bounds() const {
    const Box box = a.Bounds();
    return {box.minX + by.x, box.minY + by.y, box.maxX + by.x, box.maxY + by.y};
  }
};

// ---- The canvas.

class Canvas {
 public:
  explicit Canvas(int size);

  int Size() const { return size_; }
  // Picture units per pixel.
  float UnitsPerPixel() const { return 2.0f / float(size_); }

  // Fills a shape with a paint, composited over the canvas. `softness` (picture units) widens the edge ramp;
  // `opacity` scales the whole fill.
  template <class Shape>
  void Fill(const Shape& shape, const Paint& paint, float opacity = 1.0f, float softness = 0.0f);

  engine::Image ToImage() const;

 private:
  struct PixelSpan {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
  };
  PixelSpan Span(Box box) const;
  Vec2 PixelCentre(int x, int y) const {
    return {(float(x) + 0.5f) * UnitsPerPixel() - 1.0f, 1.0f - (float(y) + 0.5f) * UnitsPerPixel()};
  }
  void Blend(int x, int y, Rgba color, float coverage) {
    float* dst = &premultiplied_[(size_t(y) * size_t(size_) + size_t(x)) * 4];
    const float alpha = std::clamp(color.a * coverage, 0.0f, 1.0f);
    const float keep = 1.0f - alpha;
    dst[0] = color.r * alpha + dst[0] * keep;
    dst[1] = color.g * alpha + dst[1] * keep;
    dst[2] = color.b * alpha + dst[2] * keep;
    dst[3] = alpha + dst[3] * keep;
  }

  int size_ = 0;
  std::vector<float> premultiplied_;  // r, g, b, a per pixel, rows from the top
};

template <class Shape>
void Canvas::Fill(const Shape& shape, const Paint& paint, float opacity, float softness) {
  const float ramp = std::max(UnitsPerPixel(), softness);
  const PixelSpan span = Span(Grow(shape.Bounds(), ramp));
  const bool solid = paint.IsSolid();
  const Rgba flat = paint.At({0.0f, 0.0f});
  // Work in tiles: one distance at a tile's centre tells whether the whole tile is outside the shape (skipped) or
  // deep inside it (no per-pixel distance needed). The slack covers shapes whose distance is only approximate.
  constexpr int kTile = 8;
  const float reach = float(kTile) * 0.5f * UnitsPerPixel() * 1.5f * 1.4143f + ramp;
  for (int ty = span.y0; ty < span.y1; ty += kTile) {
    const int tyEnd = std::min(ty + kTile, span.y1);
    for (int tx = span.x0; tx < span.x1; tx += kTile) {
      const int txEnd = std::min(tx + kTile, span.x1);
      const Vec2 middle = {(float(tx + txEnd) * 0.5f) * UnitsPerPixel() - 1.0f,
                           1.0f - (float(ty + tyEnd) * 0.5f) * UnitsPerPixel()};
      const float centreDistance = shape(middle);
      if (centreDistance > reach) continue;
      const bool inside = centreDistance < -reach;
      for (int y = ty; y < tyEnd; ++y) {
        for (int x = tx; x < txEnd; ++x) {
          const Vec2 p = PixelCentre(x, y);
          const float coverage = inside ? opacity : std::clamp(0.5f - shape(p) / ramp, 0.0f, 1.0f) * opacity;
          if (coverage <= 0.0f) continue;
          Blend(x, y, solid ? flat : paint.At(p), coverage);
        }
      }
    }
  }
}

}  // namespace app::art
