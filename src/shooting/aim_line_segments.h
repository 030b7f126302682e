#pragma once
// The pieces of the aim line, each made from a copy of its template and found there by its children's names:
//
//   AimLineBody   one straight stretch that ends at a wall:
//                   "LineBody/Line_SubFlash"   flash particles and their renderer, stretched along the stretch
//                   "LineBody/Line"            the line particles; its parent "LineBody" is the segment's pivot
//                   "Line_glow"                the glow at the wall; its particles are on its child "Particle System"
//                   "Line_ParticleEnd"         the end-point effect
//   AimLineHead   the last stretch: "LineHead/Line_SubFlash", "LineHead/Line", "Line_ParticleEnd"; no glow.
//
// Every particle system is drawn by a SpriteRenderer on its own object, tinted with the particles' start colour
// (for a colour range, a colour picked within it). The flash renderer is Sliced: its height is the stretch
// length, in the flash object's local units. A piece whose template lacks a child leaves that child alone; once
// the copy is destroyed every operation does nothing.

#include "platform/core/color.h"
#include "platform/core/math.h"
#include "platform/scene/object.h"

namespace engine {
class GameObject;
class ParticleSystem;
class Random;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace Popvale {

// The random ranges of the booster colouring.
struct AimLinePropsColors {
  static constexpr const char* kFlashMin = "#0F83CF";
  static constexpr const char* kFlashMax = "#A7BBFF";
  static constexpr const char* kLineMin = "#000BFF";
  static constexpr const char* kLineMax = "#A900F3";
};

// One coloured part of a segment: its particles and the renderer that draws them.
class AimLinePart {
 public:
  AimLinePart() = default;
  // The particles and renderer on `object` (nullptr: an empty part).
  explicit AimLinePart(engine::GameObject* object);

  // Every particle starts with `color`.
  void SetColor(engine::Color color);
  // Particles start with a colour between min and max; the drawing shows one picked by `random`.
  void SetColorRange(engine::Color min, engine::Color max, engine::Random& random);
  // The renderer's height in the object's local units (the flash's stretch length).
  void SetStretchLength(float length);
  // The object's local y scale, x and z kept.
  void SetLocalYScale(float scale);

  engine::GameObject* Object() const { return object_.Get(); }
  const engine::ParticleSystem* Particles() const;
  const engine::SpriteRenderer* Renderer() const;

 private:
  engine::Ref<engine::GameObject> object_;
  engine::ParticleSystem* particles_ = nullptr;
  engine::SpriteRenderer* renderer_ = nullptr;
};

class AimLineBody {
 public:
  explicit AimLineBody(engine::GameObject* instance);

  // The pivot to `start`, the flash stretched to distance x lengthScale, the line's local y scale distance x scale;
  // the glow and the end point at `end`, the stretch's true end even when `distance` is shorter.
  void SetPosAndLength(engine::Vec3 start, engine::Vec3 end, float distance, float lengthScale, float scale);
  // Pivot (0, 0, angle - 90), end point (angle - 180, 90, 0).
  void SetAngle(float angle);
  // `line` starts the flash particles, `subFlash` the line particles (the table's columns cross over here).
  void SetColor(engine::Color line, engine::Color subFlash, engine::Color glow, engine::Color particleEnd);
  // The booster colouring: flash and line within their ranges, glow and end point white.
  void SetPropsColor(engine::Random& random);
  void SetShown(bool shown);

  engine::GameObject* go() const { return go_.Get(); }
  bool Shown() const;
  engine::Transform* Pivot() const;
  const AimLinePart& lineFx() const { return lineFx_; }
  const AimLinePart& line() const { return line_; }
  const AimLinePart& glowpoint() const { return glowpoint_; }
  // "Line_glow" itself (its particles are on its child).
  engine::Transform* GlowTransform() const;
  const AimLinePart& pointFx() const { return pointFx_; }

 private:
  engine::Ref<engine::GameObject> go_;
  engine::Ref<engine::GameObject> glow_;
  AimLinePart lineFx_;
  AimLinePart line_;
  AimLinePart glowpoint_;
  AimLinePart pointFx_;
};

class AimLineHead {
 public:
  explicit AimLineHead(engine::GameObject* instance);

  // `distance` capped to LimitLength first; the pivot to `start`, flash and line as for a body; the end point at
  // start + distance along end - start.
  void SetPosAndLength(engine::Vec3 start, engine::Vec3 end, float distance, float lengthScale, float scale,
                       float LimitLength);
  // Pivot (0, 0, angle - 90), end point (angle, -90, 0).
  void SetAngle(float angle);
  void SetColor(engine::Color line, engine::Color subFlash, engine::Color particleEnd);
  // Flash and line within the booster ranges, the end point white.
  void SetPropColor(engine::Random& random);
  void SetShown(bool shown);

  engine::GameObject* go() const { return go_.Get(); }
  bool Shown() const;
  engine::Transform* Pivot() const;
  const AimLinePart& lineFx() const { return lineFx_; }
  const AimLinePart& line() const { return line_; }
  const AimLinePart& pointFx() const { return pointFx_; }

 private:
  engine::Ref<engine::GameObject> go_;
  AimLinePart lineFx_;
  AimLinePart line_;
  AimLinePart pointFx_;
};

}  // namespace Popvale
