/*
 * Splits a number into decimal digits and shows them as images in one group. Build makes the group
 * and images once and hands them to the parent, which owns them; DigitRow keeps plain pointers to
 * them. Show then swaps sprites, hides leading digits and centres the rest again, and does nothing
 * before Build.
 */
#include "level/hud/hud_digits.h"

#include <memory>

#include "platform/ui/ui_component.h"
#include "platform/ui/ui_image.h"

namespace Popvale {

namespace {
// The step from one digit's centre to the next, in digit widths: the glyphs are narrower than their square.
constexpr float kDigitAdvance = 0.6f;
constexpr int kDigitsInRow = 3;
}  // namespace

DigitSplit SplitDigits(int num) {
  if (num < 0) num = 0;
  DigitSplit split;
  split.one = num % 10;
  split.ten = (num % 100) / 10;
  split.hundred = (num % 1000) / 100;
  split.showHundred = num % 1000 >= 100;
  // A zero in the middle has to stay: 105 keeps its ten because the hundred shows. 1005 leaves a
  // remainder of 5 and shows one digit.
  split.showTen = split.showHundred || num % 100 >= 10;
  return split;
}

std::string DigitSprite(std::string_view sheet, int digit) {
  std::string sprite(sheet);
  sprite += '/';
  sprite += char('0' + (digit < 0 ? 0 : digit % 10));
  return sprite;
}

void DigitRow::Build(engine::ui::UiObject& parent, std::string name, engine::Vec2 centre, float digitSize) {
  digitSize_ = digitSize;
  auto group = std::make_unique<engine::ui::UiGroup>();
  group->SetName(std::move(name));
  // The first digit takes its full width and each further one 0.6 of it, so digits of 100 need a
  // box 220 wide.
  const engine::Vec2 size = {digitSize * (1.0f + kDigitAdvance * float(kDigitsInRow - 1)), digitSize};
  group->SetSize(size);
  group->SetPosition({centre.x - size.x * 0.5f, centre.y - size.y * 0.5f});
  group->SetTouchable(false);
  const auto image = [&](const char* childName) {
    auto digit = std::make_unique<engine::ui::UiImage>();
    digit->SetName(childName);
    digit->SetSize({digitSize, digitSize});
    return static_cast<engine::ui::UiImage*>(group->AddChild(std::move(digit)));
  };
  hundred_ = image("hundred");
  ten_ = image("ten");
  one_ = image("one");
  // The move passes on ownership but leaves the group where it is in memory, so the image pointers
  // taken above stay good.
  group_ = static_cast<engine::ui::UiGroup*>(parent.AddChild(std::move(group)));
}

void DigitRow::Show(int num, std::string_view sheet) {
  if (!group_) return;
  const DigitSplit split = SplitDigits(num);
  hundred_->SetSprite(DigitSprite(sheet, split.hundred));
  ten_->SetSprite(DigitSprite(sheet, split.ten));
  one_->SetSprite(DigitSprite(sheet, split.one));
  hundred_->SetVisible(split.showHundred);
  ten_->SetVisible(split.showTen);
  // The visible digits sit centred in the group's box.
  const int shown = 1 + (split.showTen ? 1 : 0) + (split.showHundred ? 1 : 0);
  const float advance = digitSize_ * kDigitAdvance;
  const float rowWidth = digitSize_ + advance * float(shown - 1);
  // With digits of 100, two shown take 160 of the 220 and start at x = 30; a single one starts at
  // 60.
  float x = (group_->Size().x - rowWidth) * 0.5f;
  // The order of this list is the order on screen; a hidden digit is skipped and takes no room.
  for (engine::ui::UiImage* digit : {hundred_, ten_, one_}) {
    if (!digit->Visible()) continue;
    digit->SetPosition({x, 0.0f});
    x += advance;
  }
}

std::string DigitRow::VisibleSprites() const {
  std::string sprites;
  for (const engine::ui::UiImage* digit : {hundred_, ten_, one_}) {
    if (!digit || !digit->Visible()) continue;
    if (!sprites.empty()) sprites += ' ';
    sprites += digit->SpriteName();
  }
  return sprites;
}

}  // namespace Popvale
