/*
 * Implements the vector, interpolation and angle functions on plain values, with no shared state.
 * The clamped interpolations limit t and then apply the same formula as the unclamped ones. Both
 * unsigned angles compute a dot product and a length product in double and share one arccosine
 * step; the signed angle adds only a sign. Very short vectors get a defined result instead of a
 * division by zero.
 */
#include "platform/core/math.h"

namespace engine {

namespace {
// Below this product of the two lengths the angle between two vectors is taken as 0.
constexpr double kMinAngleLength = 1e-15;
constexpr float kNormaliseEpsilon = 1e-5f;
}  // namespace

Vec2 Vec2::Normalized() const {
  const float length = Magnitude();
  return length > kNormaliseEpsilon ? Vec2{x / length, y / length} : Vec2{};
}

Vec3 Vec3::Normalized() const {
  const float length = Magnitude();
  return length > kNormaliseEpsilon ? Vec3{x / length, y / length, z / length} : Vec3{};
}

float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float Distance(Vec2 a, Vec2 b) { return (a - b).Magnitude(); }
float Distance(Vec3 a, Vec3 b) { return (a - b).Magnitude(); }
// NaN passes through, since its comparisons are false. If lo exceeds hi, the result is hi.
float Clamp(float value, float lo, float hi) { return std::min(std::max(value, lo), hi); }
float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
float Lerp(float a, float b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
Vec2 Lerp(Vec2 a, Vec2 b, float t) {
  t = Clamp01(t);
  return a + (b - a) * t;
}
Vec3 Lerp(Vec3 a, Vec3 b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
  const Vec3 delta = target - current;
  const float distance = delta.Magnitude();
  // Returning the target itself makes arrival exact. The zero test still matters when maxDelta is
  // negative, where the division below would otherwise be by zero.
  if (distance <= maxDelta || distance == 0.0f) return target;
  return current + delta / distance * maxDelta;
}

// Subtracts the part along the normal twice: (1, -1) on normal (0, 1) has dot -1 and becomes (1,
// 1). A normal of another length would scale that part wrongly.
Vec2 Reflect(Vec2 direction, Vec2 normal) { return direction - normal * (2.0f * Dot(direction, normal)); }

namespace {
float AngleFromParts(double dot, double lengthProduct) {
  if (lengthProduct < kMinAngleLength) return 0.0f;
  // Rounding can push the ratio of parallel vectors just past 1, where acos gives NaN.
  const double cosine = std::clamp(dot / lengthProduct, -1.0, 1.0);
  return static_cast<float>(std::acos(cosine)) * kRad2Deg;
}
}  // namespace

// Squared lengths are summed in double: in float they overflow to infinity above about 1.8e19,
// which would turn parallel vectors into a right angle.
float UnsignedAngle(Vec2 from, Vec2 to) {
  const double fromSqr = double(from.x) * from.x + double(from.y) * from.y;
  const double toSqr = double(to.x) * to.x + double(to.y) * to.y;
  // One root of the product equals the product of both lengths.
  const double lengthProduct = std::sqrt(fromSqr * toSqr);
  return AngleFromParts(double(from.x) * to.x + double(from.y) * to.y, lengthProduct);
}

float UnsignedAngle(Vec3 from, Vec3 to) {
  const double fromSqr = double(from.x) * from.x + double(from.y) * from.y + double(from.z) * from.z;
  const double toSqr = double(to.x) * to.x + double(to.y) * to.y + double(to.z) * to.z;
  const double lengthProduct = std::sqrt(fromSqr * toSqr);
  return AngleFromParts(double(from.x) * to.x + double(from.y) * to.y + double(from.z) * to.z, lengthProduct);
}

float SignedAngle(Vec2 from, Vec2 to) {
  const float angle = UnsignedAngle(from, to);
  const double cross = double(from.x) * to.y - double(from.y) * to.x;  // double: no overflow to inf - inf
  // From (1, 0) to (0, 1) the cross product is 1, giving 90; swapped, it gives -90. Exactly
  // opposite vectors have cross 0 and give +180.
  return cross < 0.0f ? -angle : angle;
}

Vec2 Rotate(Vec2 v, float degrees) {
  const float radians = degrees * kDeg2Rad;
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// The limit is on the squared distance, so points less than about 1e-5 apart match.
bool ApproximatelyEqual(Vec3 a, Vec3 b) { return (a - b).SqrMagnitude() < 1e-10f; }

bool Approximately(float a, float b) {
  // The tolerance grows with the larger magnitude, about 0.001 near 1000, but never drops below
  // 1e-6, so values near zero can still match.
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
}

}  // namespace engine
