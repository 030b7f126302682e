#pragma once
// Aiming and shooting with the keyboard, through the launcher's own aim rules (Shooter::AimAt / ShootAim), so a
// keyboard shot is predicted, shown and flown exactly like a touch.
//
//   Left / Right    turn the aim (held: kDegreesPerSecond; with Shift: kFineDegreesPerSecond)
//   Space / Enter   shoot along the aim (shown first when it was not)
//   Tab             swap the launcher's bubbles, as a tap on the swap icon does
//
// The angle is kept between the launcher's limits (Shooter::MaxAngle from either horizontal, one degree inside)
// and survives shots. Once the keyboard has aimed it keeps its aim shown until a shot, a mouse press or a touch
// hands aiming back to the pointer: the launcher treats the keyboard aim as a held press, so a mouse hovering
// above it would otherwise pull the aim after the pointer.
//
// KeyboardAim is a component: add it to any object of the level scene after the launcher (its Update must run
// after the Shooter's) and wire `shooter` and `playerBubbles`. Nothing happens outside the aiming phase.

#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace engine {
class GameObject;
}

namespace Popvale {
class PlayerBubbles;
class Shooter;
}  // namespace Popvale

namespace app {

inline constexpr float kDegreesPerSecond = 75.0f;
inline constexpr float kFineDegreesPerSecond = 12.0f;
// The aim the keyboard starts with: straight up.
inline constexpr float kStartAimDegrees = 90.0f;

// The aim angle after `seconds` of turning: `turn` is +1 (left, counter-clockwise), -1 (right) or 0; the result
// stays within [maxAngle + 1, 179 - maxAngle].
float TurnAim(float degrees, int turn, bool fine, float seconds, float maxAngle);
// The unit direction of an angle in degrees from +x.
engine::Vec2 AimDirection(float degrees);

class KeyboardAim : public engine::ComponentOf<KeyboardAim> {
 public:
  Popvale::Shooter* shooter = nullptr;
  Popvale::PlayerBubbles* playerBubbles = nullptr;

  float AngleDegrees() const { return angle_; }
  // The keyboard holds the aim (it turned it and no shot or pointer took over since).
  bool IsAiming() const { return aiming_; }

  void Update() override;

 private:
  void Aim();
  void Shoot();

  float angle_ = kStartAimDegrees;
  bool aiming_ = false;
  // The launcher bubble the shown aim was predicted for.
  const engine::GameObject* aimedBubble_ = nullptr;
};

}  // namespace app
