#pragma once
// A number drawn with the ten digit pictures of a digit sheet ("Number/White", "Number/Red", "Number/Combo"):
// three images named "hundred", "ten" and "one", centred as a row on their group's centre.
//
// Which digits show: `one` always; `hundred` when num mod 1000 >= 100; `ten` when the hundred shows or
// num mod 100 >= 10. Numbers of a thousand or more show their last three digits; negative ones show 0.

#include <string>
#include <string_view>

#include "platform/core/math.h"

namespace engine::ui {
class UiGroup;
class UiImage;
class UiObject;
}  // namespace engine::ui

namespace Popvale {

struct DigitSplit {
  int one = 0;
  int ten = 0;
  int hundred = 0;
  bool showTen = false;
  bool showHundred = false;
};
DigitSplit SplitDigits(int num);

// The sprite of one digit of a sheet: "Number/White/7".
std::string DigitSprite(std::string_view sheet, int digit);

class DigitRow {
 public:
  // Makes the group (named `name`, its box centred on `centre` of the parent) and its three images, each a
  // square of `digitSize` design pixels.
  void Build(engine::ui::UiObject& parent, std::string name, engine::Vec2 centre, float digitSize);
  // Shows num with the digits of `sheet`.
  void Show(int num, std::string_view sheet);

  engine::ui::UiGroup* Group() const { return group_; }
  // The sprites of the visible digits, left to right ("Number/Red/1", "Number/Red/2").
  std::string VisibleSprites() const;

 private:
  engine::ui::UiGroup* group_ = nullptr;
  engine::ui::UiImage* hundred_ = nullptr;
  engine::ui::UiImage* ten_ = nullptr;
  engine::ui::UiImage* one_ = nullptr;
  float digitSize_ = 0.0f;
};

}  // namespace Popvale
