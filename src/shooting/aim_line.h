#pragma once
// The aim line's data: the path the prediction hands over (start, wall points, landing point), the aim direction,
// the length the drawing stops at and the colours of the bubble being aimed. Drawing the segments along it
// belongs to the renderer; this component only holds what is to be drawn.
//
// Colours: a colour bubble gets its colour's four-part set (line, sub-flash, glow, end point); White and any
// colour without a set get white for all four. Every other kind (boosters, the energy bubble) gets the booster
// colouring: boosterColors is set and the renderer picks the blue-violet ranges; `color` is then white.

#include <vector>

#include "board/bubble_types.h"
#include "platform/core/color.h"
#include "platform/core/math.h"
#include "platform/scene/component.h"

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

class AimLine : public engine::ComponentOf<AimLine> {
 public:
  std::vector<engine::Vec3> points;
  engine::Vec2 shootDir = {0.0f, 0.0f};
  float limitLength = 0.0f;
  // The line colour of the set (white for the booster colouring).
  engine::Color color = engine::Color::White();
  AimLineColors colors;
  bool boosterColors = false;
  bool shown = false;
  // Times the line was (re)drawn, for tests and tools.
  int drawCount = 0;

  // Stores the path (at least two points are expected; fewer are kept but the line stays hidden) and shows it.
  void SetAimLine(const std::vector<engine::Vec3>& pointList, engine::Vec2 direction, float LimitLength);
  void SetAimLineColor(const Bubble* bubble);
  void HideLine();
};

}  // namespace Popvale
