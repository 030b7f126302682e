#pragma once
// The two digit counters of the HUD.
//
// BubbleAmountNumber, the shots left: SetNumber(num, endSequence) shows num in "Number/White" while num > 5 or
// during a won level's end-of-level sequence, at scale 1 and still; at 5 or fewer in "Number/Red", pulsing: the
// digits scale from 1 to 1.4 over 0.5 s (linear) and back, for ever, restarted from 1 by every SetNumber that
// shows red.
//
// ComboNumber, the combo: SetNumberAndShow(num, pos) shows num in "Number/Combo" at world position pos +
// (0, -1, 0) = p, alpha 0; over 0.4 s it fades in while rising to p + (0, 1, 0); it holds 1.0 s; over 0.4 s it
// fades out while rising to p + (0, 2, 0). A new combo stops the one still showing. Invisible until shown.
//
// Both advance with Advance(seconds) of game time (the HUD's update).

#include <functional>
#include <string>

#include "level/hud/hud_digits.h"
#include "platform/core/math.h"

namespace engine::ui {
class UiObject;
}

namespace Popvale {

class BubbleAmountNumber {
 public:
  static constexpr int kRedAtOrBelow = 5;
  static constexpr float kPulseScale = 1.4f;
  static constexpr float kPulseSeconds = 0.5f;
  static constexpr const char* kWhiteSheet = "Number/White";
  static constexpr const char* kRedSheet = "Number/Red";

  void Build(engine::ui::UiObject& parent, engine::Vec2 centre, float digitSize);
  void SetNumber(int num, bool isPlayingEndGameSequence);
  void Advance(float seconds);

  int Number() const { return number_; }
  bool IsRed() const { return red_; }
  // The digits' scale now (1 while white).
  float Scale() const;
  const DigitRow& Digits() const { return digits_; }

 private:
  DigitRow digits_;
  int number_ = 0;
  bool red_ = false;
  float pulseTime_ = 0.0f;
};

class ComboNumber {
 public:
  static constexpr float kAppearTime = 0.4f;
  static constexpr float kKeepTime = 1.0f;   // ComboTextKeepTime
  static constexpr float kDisappearTime = 0.4f;  // ComboTextDisappearTime
  static constexpr const char* kSheet = "Number/Combo";

  // toHud turns a world position into the parent's space (design pixels, y down).
  void Build(engine::ui::UiObject& parent, float digitSize, std::function<engine::Vec2(engine::Vec3)> toHud);
  void SetNumberAndShow(int num, engine::Vec3 pos);
  void Advance(float seconds);
  // Stops and hides it (a restart).
  void Hide();

  bool Showing() const { return time_ >= 0.0f; }
  float Alpha() const;
  // Where it stands now (world).
  engine::Vec3 Position() const;
  const DigitRow& Digits() const { return digits_; }

 private:
  void Place();

  DigitRow digits_;
  std::function<engine::Vec2(engine::Vec3)> toHud_;
  engine::Vec3 start_;
  float time_ = -1.0f;  // < 0: not showing
};

}  // namespace Popvale
