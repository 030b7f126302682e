#include "shooting/shooter.h"

#include <algorithm>
#include <cmath>

#include "board/bubbles/bubble.h"
#include "game/level_phase.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"
#include "shooting/player_bubbles.h"
#include "shooting/predict_future.h"

namespace Popvale {

namespace {

// Below this length a direction has no angle.
constexpr float kNoDirection = 1e-15f;
// Keyboard aims are turned into a screen point this far from the launcher.
constexpr float kKeyboardAimDistance = 4.0f;

void PlayWithChildren(engine::ParticleSystem* system) {
  if (!system) return;
  for (engine::ParticleSystem* each : system->GetGameObject()->GetComponentsInChildren<engine::ParticleSystem>()) {
    each->Play();
  }
}

}  // namespace

float Shooter::AimAngleDegrees(engine::Vec2 direction) {
  const float length = direction.Magnitude();
  if (length < kNoDirection) return 0.0f;
  const float cosine = std::clamp(direction.x / length, -1.0f, 1.0f);
  return std::acos(cosine) * engine::kRad2Deg;
}

const ShootingContext& Shooter::Context() const {
  static const ShootingContext empty;
  return context ? *context : empty;
}

bool Shooter::IsAiming() const {
  const LevelPhase* phase = Context().phase;
  return phase && phase->CurrentState() == GameLoopState::Aim_2;
}

engine::Vec2 Shooter::PointerPosition() const {
  // On a touch screen the pointer is the first finger; the platform's pointer position only follows the mouse.
  const engine::Input& input = GetEngine().GetInput();
  if (input.TouchCount() > 0) return input.GetTouch(0).position;
  return input.MousePosition();
}

void Shooter::Update() {
  if (!IsAiming()) return;
  const engine::Input& input = GetEngine().GetInput();

  if (input.TouchCount() > 0) {
    const engine::Touch touch = input.GetTouch(0);
    switch (touch.phase) {
      case engine::TouchPhase::Began: DoMouseDown({touch.position.x, touch.position.y, 0.0f}); break;
      case engine::TouchPhase::Ended:
      case engine::TouchPhase::Canceled: DoMouseUp(); break;
      case engine::TouchPhase::Moved:
      case engine::TouchPhase::Stationary:
        if (isMouseDown) {
          HandleTouchMove(touch.position);
        } else {
          // A finger already down (it went down below the line, or before aiming was possible) is adopted.
          isMouseDown = true;
          isUserPressing = true;
        }
        break;
    }
  }

  const engine::Vec2 pointer = input.MousePosition();
  if (input.GetMouseButtonDown(0)) {
    DoMouseDown({pointer.x, pointer.y, 0.0f});
  } else if (input.GetMouseButtonUp(0)) {
    DoMouseUp();
  } else if (isMouseDown) {
    // Only the mouse moves here; a finger was handled above (the touch branch already aimed this frame).
    if (input.TouchCount() == 0) HandleTouchMove(pointer);
  } else if (input.GetMouseButton(0)) {
    isMouseDown = true;
    isUserPressing = true;
  }
}

float Shooter::LauncherLineY() const {
  if (Context().primaryPivot) return Context().primaryPivot->Position().y;
  return GetTransform().Position().y;
}

void Shooter::DoMouseDown(engine::Vec3 screen) {
  if (!Context().camera) return;
  const engine::Vec3 world = Context().camera->ScreenToWorldPoint(screen);
  if (world.y >= LauncherLineY()) {
    isMouseDown = true;
    isUserPressing = true;
  }
}

void Shooter::HandleTouchMove(engine::Vec2 screen) {
  if (!Context().camera || !isUserPressing) return;
  const engine::Vec2 pointer = PointerPosition();
  if (Context().camera->ScreenToWorldPoint({pointer.x, pointer.y, 0.0f}).y < LauncherLineY()) return;
  ApplyAim(screen);
}

void Shooter::ApplyAim(engine::Vec2 screen) {
  const engine::Vec3 world = Context().camera->ScreenToWorldPoint({screen.x, screen.y, 0.0f});
  const engine::Vec3 launcher = GetTransform().Position();
  const engine::Vec3 toPoint = (world - launcher).Normalized();
  // Kept as the x-y part of the unit 3D vector: shorter than 1 when the camera sits at another depth. The
  // flight normalises it again.
  const engine::Vec2 direction = {toPoint.x, toPoint.y};
  const float angle = AimAngleDegrees(direction);

  if (angle <= MaxAngle || angle >= 180.0f - MaxAngle) {
    HidePreview();
    isAimLineHidden = true;
    return;
  }

  hitDetected = true;
  hitPoint = {launcher.x, launcher.y};
  shootDir = direction;
  if (Bubble* bubble = CurrentBubble()) {
    if (PredictFuture* predict = Context().predictFuture) {
      predict->PredictFutureMatches(shootDir, hitPoint, bubble, isAimLineHidden);
    }
    isAimLineHidden = false;
  }
}

void Shooter::DoMouseUp() {
  isMouseDown = false;
  isUserPressing = false;
  if (isAimLineHidden) return;
  if (hitDetected) {
    hitDetected = false;
    PredictForRelease();
    if (PlayerBubbles* queue = Context().playerBubbles) queue->ShootBubble(shootDir, hitPoint);
  }
  isAimLineHidden = true;
  HidePreview();
}

void Shooter::HidePreview() const {
  if (PredictFuture* predict = Context().predictFuture) {
    predict->HideAimLine();
    predict->hidePreviewBubble();
    predict->clearMatchesBubbles();
  }
}

Bubble* Shooter::CurrentBubble() const {
  const PlayerBubbles* queue = Context().playerBubbles;
  engine::GameObject* current = queue ? queue->CurrentBubble.Get() : nullptr;
  return current ? current->GetComponent<Bubble>() : nullptr;
}

void Shooter::PredictForRelease() {
  Bubble* bubble = CurrentBubble();
  PredictFuture* predict = Context().predictFuture;
  if (!bubble || !predict) return;
  // The bubble about to fly must carry the landing of this aim. One that came into the slot after the last move
  // (a refill or a swap while the finger was held still) was never predicted; without this it would fly past
  // the board and end as a lost shot.
  if (bubble->hasTarget && predict->currentBubble == bubble) return;
  predict->PredictFutureMatches(shootDir, hitPoint, bubble, true);
}

void Shooter::AimAt(engine::Vec2 direction) {
  if (!IsAiming() || !Context().camera || direction.SqrMagnitude() <= 0.0f) return;
  // No press is tracked: a pointer merely hovering afterwards must not take the keyboard's aim over.
  const engine::Vec2 unit = direction.Normalized();
  const engine::Vec3 launcher = GetTransform().Position();
  const engine::Vec3 target = {launcher.x + unit.x * kKeyboardAimDistance, launcher.y + unit.y * kKeyboardAimDistance,
                               launcher.z};
  const engine::Vec3 screen = Context().camera->WorldToScreenPoint(target);
  ApplyAim({screen.x, screen.y});
}

void Shooter::ShootAim() {
  if (!IsAiming()) return;
  DoMouseUp();
}

void Shooter::HideBubbleAndLauncher() {
  if (PlayerBubbles* queue = Context().playerBubbles) queue->HideBubbles();
  GetGameObject()->SetActive(false);
}

void Shooter::ShowBubbleAndLanuch() {
  if (PlayerBubbles* queue = Context().playerBubbles) queue->ShowBubbles();
  GetGameObject()->SetActive(true);
}

void Shooter::ShowFireworks() { PlayWithChildren(fireworks); }

void Shooter::ShowColoured() {
  for (engine::ParticleSystem* system : coloured) PlayWithChildren(system);
  PlayWithChildren(dropColoured);
}

}  // namespace Popvale
