/*
 * Maps progress to an eased value with one formula per curve, keeping no state. EaseValue settles
 * the ends first, so the formulas only see t strictly between 0 and 1. Back and Elastic curves
 * leave the 0 to 1 range on their way, so callers must cope with values outside it.
 */
#include "platform/tween/ease.h"

#include <cmath>

#include "platform/core/math.h"

namespace engine {

namespace {

// Overshoot of the Back curves: about 10% past the end.
constexpr float kBackOvershoot = 1.70158f;
// Each half of the in-out curve is drawn at half height, so the larger factor, about 2.595, keeps
// the overshoot near 10%.
constexpr float kBackInOutOvershoot = kBackOvershoot * 1.525f;
// One Elastic oscillation every 0.3 of the progress.
constexpr float kElasticPeriod = 0.3f;
// Measured in u, which runs from -1 to 1, so one oscillation takes 0.225 of t.
constexpr float kElasticInOutPeriod = 0.45f;

// Four parabolas of equal steepness, each shifted to its own lowest point; the later ones bottom
// out at 0.75, 0.9375 and 0.984375. For t = 0.5 the second applies: 7.5625 * 0.04545^2 + 0.75 is
// about 0.7656.
float OutBounce(float t) {
  constexpr float kScale = 7.5625f;
  constexpr float kSpan = 2.75f;
  if (t < 1.0f / kSpan) return kScale * t * t;
  if (t < 2.0f / kSpan) {
    t -= 1.5f / kSpan;
    return kScale * t * t + 0.75f;
  }
  if (t < 2.5f / kSpan) {
    t -= 2.25f / kSpan;
    return kScale * t * t + 0.9375f;
  }
  t -= 2.625f / kSpan;
  return kScale * t * t + 0.984375f;
}

// The same bounce reversed in time and flipped, so 0.5 gives about 0.2344.
float InBounce(float t) { return 1.0f - OutBounce(1.0f - t); }

float Power(float t, int exponent) {
  float result = 1.0f;
  for (int i = 0; i < exponent; ++i) result *= t;
  return result;
}

float InPower(float t, int exponent) { return Power(t, exponent); }
float OutPower(float t, int exponent) {
  const float falling = Power(1.0f - t, exponent);
  return 1.0f - falling;
}
// Two half-size curves meet at 0.5: with exponent 2, t = 0.25 gives 0.125 and t = 0.75 gives
// 0.875.
float InOutPower(float t, int exponent) {
  if (t < 0.5f) return Power(2.0f * t, exponent) * 0.5f;
  return 1.0f - Power(-2.0f * t + 2.0f, exponent) * 0.5f;
}

}  // namespace

float EaseValue(Ease ease, float t) {
  // The ends are exact for every curve, whatever its formula gives there in float.
  if (!(t > 0.0f)) return 0.0f;
  // OutExpo, for one, would otherwise end at 1 - 2^-10, about 0.999.
  if (t >= 1.0f) return 1.0f;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.0f - std::cos(t * kPi * 0.5f);
    case Ease::OutSine: return std::sin(t * kPi * 0.5f);
    case Ease::InOutSine: return -0.5f * (std::cos(kPi * t) - 1.0f);
    case Ease::InQuad: return InPower(t, 2);
    // Equals 1 - (1 - t)^2 multiplied out.
    case Ease::OutQuad: return -t * (t - 2.0f);
    case Ease::InOutQuad: return InOutPower(t, 2);
    case Ease::InCubic: return InPower(t, 3);
    case Ease::OutCubic: return OutPower(t, 3);
    case Ease::InOutCubic: return InOutPower(t, 3);
    case Ease::InQuart: return InPower(t, 4);
    case Ease::OutQuart: return OutPower(t, 4);
    case Ease::InOutQuart: return InOutPower(t, 4);
    case Ease::InQuint: return InPower(t, 5);
    case Ease::OutQuint: return OutPower(t, 5);
    case Ease::InOutQuint: return InOutPower(t, 5);
    case Ease::InExpo: return std::pow(2.0f, 10.0f * (t - 1.0f));
    case Ease::OutExpo: return 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
      if (t < 0.5f) return 0.5f * std::pow(2.0f, 20.0f * t - 10.0f);
      return 1.0f - 0.5f * std::pow(2.0f, -20.0f * t + 10.0f);
    case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc: return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case Ease::InOutCirc:
      if (t < 0.5f) return 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * t * t));
      return 0.5f * (std::sqrt(1.0f - (-2.0f * t + 2.0f) * (-2.0f * t + 2.0f)) + 1.0f);
    // Negative until t reaches about 0.63, where the bracket changes sign.
    case Ease::InBack: return t * t * ((kBackOvershoot + 1.0f) * t - kBackOvershoot);
    case Ease::OutBack: {
      // u runs from -1 to 0, which mirrors InBack about the end point.
      const float u = t - 1.0f;
      return u * u * ((kBackOvershoot + 1.0f) * u + kBackOvershoot) + 1.0f;
    }
    case Ease::InOutBack: {
      const float s = kBackInOutOvershoot;
      if (t < 0.5f) {
        const float u = 2.0f * t;
        return 0.5f * (u * u * ((s + 1.0f) * u - s));
      }
      const float u = 2.0f * t - 2.0f;
      return 0.5f * (u * u * ((s + 1.0f) * u + s) + 2.0f);
    }
    case Ease::InElastic: {
      const float u = t - 1.0f;
      // The quarter-period shift makes the sine -1 at u = 0, so the curve arrives at 1.
      return -std::pow(2.0f, 10.0f * u) * std::sin((u - kElasticPeriod / 4.0f) * (2.0f * kPi) / kElasticPeriod);
    }
    case Ease::OutElastic:
      return std::pow(2.0f, -10.0f * t) * std::sin((t - kElasticPeriod / 4.0f) * (2.0f * kPi) / kElasticPeriod) + 1.0f;
    case Ease::InOutElastic: {
      const float u = 2.0f * t - 1.0f;
      const float wave = std::sin((u - kElasticInOutPeriod / 4.0f) * (2.0f * kPi) / kElasticInOutPeriod);
      // At u = 0 the wave is -1 and both halves give 0.5, so they join without a jump.
      if (u < 0.0f) return -0.5f * std::pow(2.0f, 10.0f * u) * wave;
      return 0.5f * std::pow(2.0f, -10.0f * u) * wave + 1.0f;
    }
    case Ease::InBounce: return InBounce(t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce:
      if (t < 0.5f) return 0.5f * InBounce(2.0f * t);
      return 0.5f * OutBounce(2.0f * t - 1.0f) + 0.5f;
  }
  // Reached only by an enum value without a case, which is treated as linear.
  return t;
}

}  // namespace engine
