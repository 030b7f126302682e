#pragma once
// Easing curves: how a tween's progress (0 at its start, 1 at its end) maps to the share of the change applied.
//
// Every curve returns exactly 0 at progress 0 and exactly 1 at progress 1, so a tween always starts on its start
// value and ends on its end value. Back, Elastic and Bounce leave [0, 1] in between (they overshoot).

#include <cstdint>

namespace engine {

enum class Ease : uint8_t {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

// A tween's curve when none is set.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// The eased share at `progress`; progress is clamped to [0, 1].
float EaseValue(Ease ease, float progress);

}  // namespace engine
