#pragma once
// The aim line: the predicted path drawn as a chain of segments made from three templates the level scene sets,
// each created under this object the first time it is needed and afterwards only moved, stretched, turned,
// coloured, shown and hidden.
//
//   the start effect   at the launch point, turned (-angle of the aim, 90, 0)
//   body segments      one per straight stretch that ends at a wall (AimLineBodyList, reused by index)
//   the head           the last stretch, its drawn length capped so the whole line stays within the limit
//
// SetAimLine(points, shootDir, LimitLength), points = start, wall points, landing point:
//   two points: no body; the head over the two points.
//   more: when the first stretch is no longer than LimitLength, one body per stretch but the last, each drawn
//     min(LimitLength, stretch length) long with the factors a (flash stretch) and b (line y scale), and the
//     head over the last stretch with the limit LimitLength - the last body's drawn length (c and d); otherwise
//     no body and the head over the first stretch only.
//   Angles are unsigned, in degrees from +x. Fewer than two points hide the line.
//
// Colours (SetAimLineColor): a colour bubble gets its colour's set of four (line, sub-flash, glow, end point; all
// white for a colour without a set); any other bubble, and no bubble, gets the booster colouring: flash and line
// particles within the blue-violet ranges, picked from the engine's seeded random source, glow and end points
// white. The start effect takes the end-point colour (white for the booster colouring).

#include <optional>
#include <vector>

#include "board/bubble_types.h"
#include "platform/core/color.h"
#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "shooting/aim_line_segments.h"

namespace engine {
class GameObject;
}

namespace Popvale {

class Bubble;

// The four colours of one aim line set.
struct AimLineColors {
  engine::Color line = engine::Color::White();
  engine::Color subFlash = engine::Color::White();
  engine::Color glow = engine::Color::White();
  engine::Color particleEnd = engine::Color::White();
};

// The set of a bubble colour; all white for White and for numbers without a set.
AimLineColors AimLineColorsFor(ColorBubbleType type);

class AimLine : public engine::SceneComponentOf<AimLine> {
 public:
  static constexpr const char* kComponentName = "AimLine";
  static constexpr float kBodyLengthScale = 0.26f;
  static constexpr float kBodyLineScale = 2.13f;
  static constexpr float kHeadLengthScale = 0.15f;
  static constexpr float kHeadLineScale = 2.18f;

  // The body, head and start-effect templates (the level scene's).
  void SetTemplates(engine::GameObject* body, engine::GameObject* head, engine::GameObject* start);
  // a, b (body) and c, d (head): stretch-length and line-scale factors.
  void SetFactors(float bodyLength, float bodyScale, float headLength, float headScale);
  float a() const { return a_; }
  float b() const { return b_; }
  float c() const { return c_; }
  float d() const { return d_; }

  void SetAimLine(const std::vector<engine::Vec3>& pointList, engine::Vec2 shootDir, float LimitLength);
  void SetAimLineColor(const Bubble* bubble);
  void HideLine();

  // The path of the last drawing; shown from a drawing until HideLine.
  const std::vector<engine::Vec3>& Points() const { return points_; }
  bool Shown() const { return shown_; }
  // Drawings so far.
  int DrawCount() const { return drawCount_; }
  // The set in use, when a colour bubble's; nothing for the booster colouring.
  const std::optional<AimLineColors>& Colors() const { return colors_; }

  const std::vector<AimLineBody>& AimLineBodyList() const { return bodies_; }
  const AimLineHead* LineHead() const { return head_ ? &*head_ : nullptr; }
  engine::GameObject* Line_ParticleStart() const { return start_.Get(); }
  // The start effect's drawn colour part (its particles and renderer).
  const AimLinePart& StartPart() const { return startPart_; }

 private:
  void DrawAimLineBody(const std::vector<engine::Vec3>& pointList, engine::Vec2 shootDir, float LimitLength);
  void DrawAimLineHead(const std::vector<engine::Vec3>& pointList, float LimitLength);
  void DrawLineParticleStart(engine::Vec3 pos, engine::Vec2 shootDir);
  void HideBodiesFrom(size_t index);
  void SetColor(const AimLineColors& colors);
  void SetPropsColor();
  engine::GameObject* Make(engine::GameObject* prefab);

  engine::Ref<engine::GameObject> bodyPrefab_;
  engine::Ref<engine::GameObject> headPrefab_;
  engine::Ref<engine::GameObject> startPrefab_;
  float a_ = kBodyLengthScale;
  float b_ = kBodyLineScale;
  float c_ = kHeadLengthScale;
  float d_ = kHeadLineScale;

  std::vector<AimLineBody> bodies_;
  std::optional<AimLineHead> head_;
  engine::Ref<engine::GameObject> start_;
  AimLinePart startPart_;

  std::vector<engine::Vec3> points_;
  bool shown_ = false;
  int drawCount_ = 0;
  std::optional<AimLineColors> colors_;
};

}  // namespace Popvale
