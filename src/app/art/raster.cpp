/*
 * Supplies the gradients, the longer distance formulas and the step from picture units to pixels
 * that Canvas::Fill relies on. Fill asks Span which pixels a shape's box can touch, measures the
 * shape's distance at tile and pixel centres, takes the colour from Paint::At and blends it in.
 * Results build up as premultiplied floats, so the order of fills decides what lies in front.
 * ToImage reads that buffer without changing it, so a canvas can be drawn on further afterwards.
 */
#include "app/art/raster.h"

#include <numbers>

namespace app::art {

namespace {

inline float Dot2(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

}  // namespace

Rgba Shade(Rgba color, float amount) {
  // The target carries the colour's own alpha, so mixing leaves alpha alone. Mix clamps the
  // amount, so anything beyond 1 or -1 gives plain white or black.
  const Rgba target = amount >= 0.0f ? Rgba{1.0f, 1.0f, 1.0f, color.a} : Rgba{0.0f, 0.0f, 0.0f, color.a};
  return Mix(color, target, std::abs(amount));
}

// ---- Paint

Paint::Paint(Kind kind, Vec2 a, Vec2 b, float radius, std::initializer_list<Stop> stops)
    : kind_(kind), a_(a), b_(b), radius_(radius > 0.0f ? radius : 1.0f), stops_(stops) {
  // Keeps the list from being empty, because At and Sample call front() and back() without
  // checking.
  if (stops_.empty()) stops_.push_back({0.0f, Rgba{}});
  // Sample needs ascending stops. The stable sort keeps stops at an equal position in the order
  // given, which makes a hard colour step there.
  std::stable_sort(stops_.begin(), stops_.end(), [](const Stop& x, const Stop& y) { return x.at < y.at; });
}

Paint Paint::Linear(Vec2 from, Vec2 to, std::initializer_list<Stop> stops) {
  return Paint(Kind::Linear, from, to, 1.0f, stops);
}

Paint Paint::Radial(Vec2 centre, float radius, std::initializer_list<Stop> stops) {
  return Paint(Kind::Radial, centre, centre, radius, stops);
}

Rgba Paint::At(Vec2 p) const {
  switch (kind_) {
    case Kind::Solid: return stops_.front().color;
    case Kind::Linear: {
      const Vec2 axis = b_ - a_;
      const float length2 = Dot2(axis, axis);
      // Projects the point onto the axis. From y = 0.55 to y = -0.55, a point at y = 0 gives 0.605
      // / 1.21 = 0.5. If both ends coincide, t is 0 everywhere.
      return Sample(length2 > 0.0f ? Dot2(p - a_, axis) / length2 : 0.0f);
    }
    case Kind::Radial: return Sample(Length(p.x - a_.x, p.y - a_.y) / radius_);
  }
  return stops_.front().color;
}

Rgba Paint::Sample(float t) const {
  if (t <= stops_.front().at) return stops_.front().color;
  for (size_t i = 1; i < stops_.size(); ++i) {
    if (t <= stops_[i].at) {
      const float span = stops_[i].at - stops_[i - 1].at;
      // With stops at 0.55 and 1, t = 0.775 mixes their colours half and half.
      return Mix(stops_[i - 1].color, stops_[i].color, span > 0.0f ? (t - stops_[i - 1].at) / span : 1.0f);
    }
  }
  return stops_.back().color;
}

// ---- Shapes

float Ellipse::operator()(Vec2 p) const {
  const float c = std::cos(-angle);
  const float s = std::sin(-angle);
  const Vec2 d = p - centre;
  const Vec2 local = {d.x * c - d.y * s, d.x * s + d.y * c};
  const float k0 = Length(local.x / radii.x, local.y / radii.y);
  const float k1 = Length(local.x / (radii.x * radii.x), local.y / (radii.y * radii.y));
  // At the centre k0 and k1 are both zero, so the depth is returned directly instead of dividing
  // zero by zero.
  if (k1 <= 0.0f) return -std::min(radii.x, radii.y);
  // On the edge k0 is 1, so the result is exactly 0. For a circle this reduces to the true
  // distance minus the radius.
  return k0 * (k0 - 1.0f) / k1;
}

float RoundedRect::operator()(Vec2 p) const {
  // A corner larger than half a side is cut down to it, giving round ends.
  const float r = std::min({corner, half.x, half.y});
  const float qx = std::abs(p.x - centre.x) - half.x + r;
  const float qy = std::abs(p.y - centre.y) - half.y + r;
  return Length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}

float Segment::operator()(Vec2 p) const {
  const Vec2 ab = b - a;
  const Vec2 ap = p - a;
  const float length2 = Dot2(ab, ab);
  // Clamping to the two ends is what makes the caps round; a segment of no length becomes a disc.
  const float t = length2 > 0.0f ? std::clamp(Dot2(ap, ab) / length2, 0.0f, 1.0f) : 0.0f;
  const Vec2 closest = ap - ab * t;
  return std::sqrt(Dot2(closest, closest)) - width * 0.5f;
}

float Polygon::operator()(Vec2 p) const {
  const size_t n = points.size();
  // Too few points count as far outside, so Fill skips the shape.
  if (n < 3) return 1e9f;
  float best = Dot2(p - points[0], p - points[0]);
  float sign = 1.0f;
  for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
    const Vec2 e = points[j] - points[i];
    const Vec2 w = p - points[i];
    const float length2 = Dot2(e, e);
    const float t = length2 > 0.0f ? std::clamp(Dot2(w, e) / length2, 0.0f, 1.0f) : 0.0f;
    const Vec2 b = w - e * t;
    best = std::min(best, Dot2(b, b));
    // Crossing count along +x decides inside (even-odd).
    const bool above = p.y >= points[i].y;
    const bool below = p.y < points[j].y;
    const bool left = e.x * w.y > e.y * w.x;
    if ((above && below && left) || (!above && !below && !left)) sign = -sign;
  }
  return sign * std::sqrt(best);
}

Box Polygon::Bounds() const {
  if (points.empty()) return {0.0f, 0.0f, 0.0f, 0.0f};
  Box box = {points[0].x, points[0].y, points[0].x, points[0].y};
  for (const Vec2& p : points) box = Merge(box, {p.x, p.y, p.x, p.y});
  return box;
}

Polygon RegularPolygon(Vec2 centre, int sides, float radius, float rotation) {
  Polygon polygon;
  for (int i = 0; i < sides; ++i) {
    const float angle = rotation + 2.0f * std::numbers::pi_v<float> * float(i) / float(sides);
    polygon.points.push_back({centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)});
  }
  return polygon;
}

Polygon Star(Vec2 centre, int points, float outer, float inner, float rotation) {
  Polygon polygon;
  const float step = std::numbers::pi_v<float> / float(points);
  for (int i = 0; i < points * 2; ++i) {
    const float angle = std::numbers::pi_v<float> * 0.5f + rotation + step * float(i);
    // Even steps are tips and odd ones notches; five points give a corner every 36 degrees.
    const float radius = (i % 2 == 0) ? outer : inner;
    polygon.points.push_back({centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)});
  }
  return polygon;
}

// ---- Canvas

Canvas::Canvas(int size) : size_(std::max(1, size)), premultiplied_(size_t(size_) * size_t(size_) * 4, 0.0f) {}

// The ranges exclude x1 and y1, and y flips because rows run from the top. At size 128 a box from
// -0.5 to 0.5 gives 32 to 97; a box off the canvas gives an empty range.
Canvas::PixelSpan Canvas::Span(Box box) const {
  const float toPixels = float(size_) * 0.5f;
  const auto clampPixel = [this](float v) { return std::clamp(int(std::floor(v)), 0, size_); };
  PixelSpan span;
  span.x0 = clampPixel((box.minX + 1.0f) * toPixels);
  span.x1 = clampPixel((box.maxX + 1.0f) * toPixels + 1.0f);
  span.y0 = clampPixel((1.0f - box.maxY) * toPixels);
  span.y1 = clampPixel((1.0f - box.minY) * toPixels + 1.0f);
  return span;
}

engine::Image Canvas::ToImage() const {
  engine::Image image(size_, size_);
  const auto toByte = [](float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  for (size_t i = 0; i < size_t(size_) * size_t(size_); ++i) {
    const float* src = &premultiplied_[i * 4];
    uint8_t* out = &image.rgba[i * 4];
    // Dividing by alpha undoes the premultiplication, so the zero test has to come before the
    // colour bytes are computed.
    const float alpha = src[3];
    out[3] = toByte(alpha);
    if (out[3] == 0) continue;  // fully clear pixels stay black
    out[0] = toByte(src[0] / alpha);
    out[1] = toByte(src[1] / alpha);
    out[2] = toByte(src[2] / alpha);
  }
  return image;
}

}  // namespace app::art
