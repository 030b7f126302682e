/*
 * Derives the scale, alpha and place of two digit rows from one elapsed time each. The setters
 * restart that time; Advance moves it on and writes the result to the digit group, so nothing is
 * drawn until Build has made the group. The pulse runs only while red_ is set, and a negative
 * time_ stops the combo.
 */
#include "level/hud/hud_counters.h"

#include <cmath>

#include "platform/ui/ui_component.h"

namespace Popvale {

namespace {
// The tween library's default ease, out-quad.
float CounterEaseOut(float t) {
  // The clamp lets Position be asked while the combo is hidden: time_ -1 gives -2.5, which becomes
  // 0, so the answer is start_.
  t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
  return t * (2.0f - t);
}
}  // namespace

void BubbleAmountNumber::Build(engine::ui::UiObject& parent, engine::Vec2 centre, float digitSize) {
  digits_.Build(parent, "BubbleAmountNumber", centre, digitSize);
}

void BubbleAmountNumber::SetNumber(int num, bool isPlayingEndGameSequence) {
  number_ = num;
  red_ = num <= kRedAtOrBelow && !isPlayingEndGameSequence;
  digits_.Show(num, red_ ? kRedSheet : kWhiteSheet);
  pulseTime_ = 0.0f;
  // Advance leaves white digits alone, so a pulse cut off at 1.2, say, has to be undone here.
  if (digits_.Group()) digits_.Group()->SetScale({1.0f, 1.0f});
}

void BubbleAmountNumber::Advance(float seconds) {
  if (!red_ || !digits_.Group()) return;
  // Keeping the remainder holds the rhythm over uneven frames: 0.9 s + 0.3 s wraps to 0.2 s, a
  // scale of 1.16.
  pulseTime_ = std::fmod(pulseTime_ + seconds, 2.0f * kPulseSeconds);
  const float scale = Scale();
  digits_.Group()->SetScale({scale, scale});
}

float BubbleAmountNumber::Scale() const {
  if (!red_) return 1.0f;
  // Out over the first half of the loop, back over the second, linear both ways.
  const float t = pulseTime_ / kPulseSeconds;
  // At 0.75 s t is 1.5, so out is 0.5 and the scale 1.2 on the way back.
  const float out = t <= 1.0f ? t : 2.0f - t;
  return 1.0f + (kPulseScale - 1.0f) * out;
}

void ComboNumber::Build(engine::ui::UiObject& parent, float digitSize,
                        std::function<engine::Vec2(engine::Vec3)> toHud) {
  toHud_ = std::move(toHud);
  digits_.Build(parent, "ComboNumber", {0.0f, 0.0f}, digitSize);
  digits_.Group()->SetAlpha(0.0f);
  digits_.Group()->SetVisible(false);
}

void ComboNumber::SetNumberAndShow(int num, engine::Vec3 pos) {
  digits_.Show(num, kSheet);
  start_ = {pos.x, pos.y - 1.0f, pos.z};
  time_ = 0.0f;
  if (digits_.Group()) {
    digits_.Group()->SetVisible(true);
    digits_.Group()->SetAlpha(0.0f);
  }
  Place();
}

void ComboNumber::Advance(float seconds) {
  if (time_ < 0.0f) return;
  time_ += seconds;
  if (time_ >= kAppearTime + kKeepTime + kDisappearTime) {
    Hide();
    return;
  }
  Place();
}

void ComboNumber::Hide() {
  time_ = -1.0f;
  if (digits_.Group()) {
    digits_.Group()->SetAlpha(0.0f);
    digits_.Group()->SetVisible(false);
  }
}

float ComboNumber::Alpha() const {
  if (time_ < 0.0f) return 0.0f;
  if (time_ < kAppearTime) return CounterEaseOut(time_ / kAppearTime);
  if (time_ < kAppearTime + kKeepTime) return 1.0f;
  // Halfway through the fade, at 1.6 s, the ease gives 0.75: alpha is 0.25 and the rise in
  // Position 1.75.
  return 1.0f - CounterEaseOut((time_ - kAppearTime - kKeepTime) / kDisappearTime);
}

engine::Vec3 ComboNumber::Position() const {
  float rise = 0.0f;
  if (time_ < kAppearTime) {
    rise = CounterEaseOut(time_ / kAppearTime);
  } else if (time_ < kAppearTime + kKeepTime) {
    rise = 1.0f;
  } else {
    rise = 1.0f + CounterEaseOut((time_ - kAppearTime - kKeepTime) / kDisappearTime);
  }
  return {start_.x, start_.y + rise, start_.z};
}

void ComboNumber::Place() {
  engine::ui::UiGroup* group = digits_.Group();
  if (!group || !toHud_) return;
  const engine::Vec2 centre = toHud_(Position());
  // toHud_ gives a centre, but the group is placed by its corner, hence the half sizes.
  group->SetPosition({centre.x - group->Size().x * 0.5f, centre.y - group->Size().y * 0.5f});
  group->SetAlpha(Alpha());
}

}  // namespace Popvale
