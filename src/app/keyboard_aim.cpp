#include "app/keyboard_aim.h"

#include <algorithm>
#include <cmath>

#include "game/game_loop_state.h"
#include "game/level_phase.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/scene/game_object.h"
#include "shooting/player_bubbles.h"
#include "shooting/shooter.h"

namespace app {

float TurnAim(float degrees, int turn, bool fine, float seconds, float maxAngle) {
  const float speed = fine ? kFineDegreesPerSecond : kDegreesPerSecond;
  const float turned = degrees + float(std::clamp(turn, -1, 1)) * speed * std::max(seconds, 0.0f);
  const float low = std::clamp(maxAngle + 1.0f, 0.0f, 90.0f);
  const float high = 180.0f - low;
  return std::clamp(turned, low, high);
}

engine::Vec2 AimDirection(float degrees) {
  const float radians = degrees * engine::kDeg2Rad;
  return {std::cos(radians), std::sin(radians)};
}

void KeyboardAim::Update() {
  const Popvale::LevelPhase* phase = shooter && shooter->context ? shooter->context->phase : nullptr;
  if (!phase || phase->CurrentState() != Popvale::GameLoopState::Aim_2) {
    aiming_ = false;
    return;
  }
  const engine::Input& input = GetEngine().GetInput();
  // The pointer takes aiming back the moment it is pressed or a finger touches.
  if (input.TouchCount() > 0 || input.GetMouseButton(0) || input.GetMouseButtonUp(0)) {
    aiming_ = false;
    return;
  }

  if (input.GetKeyDown(engine::Key::Tab) && playerBubbles) playerBubbles->SwapBubbles();

  const int turn = (input.GetKey(engine::Key::LeftArrow) ? 1 : 0) - (input.GetKey(engine::Key::RightArrow) ? 1 : 0);
  const bool fine = input.GetKey(engine::Key::LeftShift) || input.GetKey(engine::Key::RightShift);
  if (turn != 0) {
    angle_ = TurnAim(angle_, turn, fine, GetEngine().GetTime().unscaledDeltaTime, shooter->MaxAngle);
    Aim();
  } else if (aiming_) {
    // Held: set the aim again when it was hidden or a new bubble came up, so the new bubble shows its landing.
    const engine::GameObject* current = playerBubbles ? playerBubbles->CurrentBubble.Get() : nullptr;
    if (shooter->isAimLineHidden || current != aimedBubble_) Aim();
  }

  if (input.GetKeyDown(engine::Key::Space) || input.GetKeyDown(engine::Key::Enter)) Shoot();
}

void KeyboardAim::Aim() {
  shooter->AimAt(AimDirection(angle_));
  aiming_ = true;
  aimedBubble_ = playerBubbles ? playerBubbles->CurrentBubble.Get() : nullptr;
}

void KeyboardAim::Shoot() {
  // A shot with no aim shown yet goes along the keyboard's angle.
  if (!aiming_) Aim();
  shooter->ShootAim();
  aiming_ = false;
  aimedBubble_ = nullptr;
}

}  // namespace app
