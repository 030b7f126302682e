#pragma once
// A set of an object's values, each one present or not: what a controller page sets on a child, and the values
// the child was declared with (restored on the pages that set nothing).

#include <optional>
#include <string>

#include "platform/core/color.h"
#include "platform/core/math.h"

namespace engine::ui {

class UiObject;

struct UiPropertySet {
  std::optional<bool> visible;
  std::optional<Vec2> pos;
  std::optional<Vec2> size;
  std::optional<Vec2> scale;
  std::optional<float> rotation;
  std::optional<float> alpha;
  std::optional<Color> color;
  std::optional<std::string> text;
  std::optional<std::string> sprite;
  std::optional<std::string> url;
  std::optional<bool> greyed;
  std::optional<bool> touchable;

  // Writes every present value onto the object.
  void ApplyTo(UiObject& object) const;
  // The object's current values of the properties present in `which`.
  static UiPropertySet Capture(const UiObject& object, const UiPropertySet& which);
};

}  // namespace engine::ui
