#pragma once
// Vectors, rectangles and the angle rules the game relies on.
// Positions are world units of the 2D view: x to the right, y up. Angles are degrees.

#include <algorithm>
#include <cmath>

namespace engine {

inline constexpr float kPi = 3.14159265358979f;
// The engine's radians-to-degrees factor, kept at this exact precision so angle tests agree.
inline constexpr float kRad2Deg = 57.29578f;
inline constexpr float kDeg2Rad = kPi / 180.0f;

struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vec2() = default;
  constexpr Vec2(float xValue, float yValue) : x(xValue), y(yValue) {}

  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  Vec2& operator+=(Vec2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  Vec2& operator-=(Vec2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  Vec2& operator*=(float s) {
    x *= s;
    y *= s;
    return *this;
  }
  constexpr bool operator==(const Vec2&) const = default;

  float SqrMagnitude() const { return x * x + y * y; }
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
  // A unit vector in the same direction, or zero for vectors too short to normalise.
  Vec2 Normalized() const;
};

constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

struct Vec3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr Vec3() = default;
  constexpr Vec3(float xValue, float yValue, float zValue = 0.0f) : x(xValue), y(yValue), z(zValue) {}
  constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0.0f) {}

  constexpr Vec2 XY() const { return {x, y}; }
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3& operator+=(Vec3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  Vec3& operator-=(Vec3 o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  Vec3& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  constexpr bool operator==(const Vec3&) const = default;

  float SqrMagnitude() const { return x * x + y * y + z * z; }
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
  Vec3 Normalized() const;

  static constexpr Vec3 Zero() { return {0, 0, 0}; }
  static constexpr Vec3 One() { return {1, 1, 1}; }
};

constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }

// An axis-aligned rectangle: position is its lower-left corner.
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  constexpr float XMin() const { return x; }
  constexpr float YMin() const { return y; }
  constexpr float XMax() const { return x + width; }
  constexpr float YMax() const { return y + height; }
  constexpr Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  constexpr bool operator==(const Rect&) const = default;
};

float Dot(Vec2 a, Vec2 b);
float Dot(Vec3 a, Vec3 b);
Vec3 Cross(Vec3 a, Vec3 b);
float Distance(Vec2 a, Vec2 b);
float Distance(Vec3 a, Vec3 b);
Vec2 Lerp(Vec2 a, Vec2 b, float t);
Vec3 Lerp(Vec3 a, Vec3 b, float t);
float Lerp(float a, float b, float t);
// Unclamped linear interpolation, used by eases that overshoot.
Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t);
float LerpUnclamped(float a, float b, float t);
float Clamp(float value, float lo, float hi);
float Clamp01(float value);
// Moves current towards target by at most maxDelta, never past it.
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta);
// Mirrors a direction on a surface with the given unit normal.
Vec2 Reflect(Vec2 direction, Vec2 normal);

// The engine's unsigned angle in degrees between two vectors:
// arccos of the clamped dot product of the normalised vectors, times 57.29578.
// When the product of the two lengths is below 1e-15 the angle is 0.
float UnsignedAngle(Vec2 from, Vec2 to);
float UnsignedAngle(Vec3 from, Vec3 to);
// Signed angle from `from` to `to` in degrees, counter-clockwise positive.
float SignedAngle(Vec2 from, Vec2 to);

// Rotates a point about the origin by `degrees`, counter-clockwise.
Vec2 Rotate(Vec2 v, float degrees);

// True when the squared distance between a and b is below 1e-10, the engine's vector equality.
bool ApproximatelyEqual(Vec3 a, Vec3 b);
bool Approximately(float a, float b);

}  // namespace engine
