#pragma once
// The launcher's input handler: turns the first touch and the pointer into an aim, a shot or nothing, while the
// phase is Aim_2. It sits on the launcher object (the object at the primary slot from which shots leave).
//
// Per frame (Update), only in Aim_2: the first touch (began -> DoMouseDown, ended/cancelled -> DoMouseUp,
// otherwise a move when a press is tracked, or the press is adopted), then the primary pointer button (pressed
// -> DoMouseDown, released -> DoMouseUp, else a move when tracked, else adopt a held button).
//   DoMouseDown: a press at or above the launcher line (the world y of PrimaryBubblePivot) starts aiming.
//   HandleTouchMove: ignored while the pointer is below the line or no aiming press is tracked; an aim whose
//     angle with the horizontal is <= MaxAngle or >= 180 - MaxAngle hides the line, the ghosts and the markers;
//     otherwise it stores the aim (hitDetected, hitPoint, shootDir) and, when the launcher has a current bubble,
//     runs the prediction (telling it whether the line was hidden before).
//   DoMouseUp: a release with a showing aim shoots along the last valid aim, then everything is hidden.
// "The pointer" in the below-the-line test of a move is the first finger while one is down (as a touch screen
// reports it), otherwise the mouse. A frame with a finger down aims with the finger only.
//
// Keyboard aiming (desktop) goes through AimAt / ShootAim, which use the same rules as a touch.

#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "shooting/shooting_context.h"

namespace engine {
class Camera;
class GameObject;
class ParticleSystem;
class Transform;
}  // namespace engine

namespace Popvale {

class Bubble;

class Shooter : public engine::SceneComponentOf<Shooter> {
 public:
  static constexpr const char* kComponentName = "Shooter";
  static constexpr int DefaultMaxDots = 25;
  static constexpr int SuperAimMaxDots = 35;
  static constexpr float DotGap = 0.334f;
  static constexpr int ReverseTimes = 1;

  // The level's parts (the phase, the camera, the primary pivot whose world y is the launcher line, the queue and
  // the prediction), set by the level scene.
  std::shared_ptr<const ShootingContext> context;
  float MaxAngle = 30.0f;
  bool isMouseDown = false;
  bool isUserPressing = false;
  bool isAimLineHidden = false;
  bool hitDetected = false;
  engine::Vec2 hitPoint = {0.0f, 0.0f};
  engine::Vec2 shootDir = {0.0f, 0.0f};
  bool isInputEnabled = true;
  float bubbleRadius = 0.0f;
  engine::ParticleSystem* fireworks = nullptr;
  std::vector<engine::ParticleSystem*> coloured;
  engine::ParticleSystem* dropColoured = nullptr;

  // The unsigned angle in degrees between a direction and +x; 0 for a direction shorter than 1e-15.
  static float AimAngleDegrees(engine::Vec2 direction);

  void Update() override;

  // screen: a screen point in pixels (z = depth from the camera).
  void DoMouseDown(engine::Vec3 screen);
  void HandleTouchMove(engine::Vec2 screen);
  void DoMouseUp();

  // The same aim rules for a direction given in world space (keyboard play): as a move to the screen point that
  // lies along `direction` from the launcher (no pointer is involved, so there is no below-the-line test). Only
  // in Aim_2.
  void AimAt(engine::Vec2 direction);
  // A release of the keyboard aim (only in Aim_2).
  void ShootAim();

  // --- the super-aim dots (shooter_dots.cpp) ---
  // The dot template (set by the level scene) and the dots made from it, children of the launcher. Nothing moves
  // or fades them once made: they stay stacked at the launcher's origin, behind its bubble.
  engine::GameObject* dotPrefab = nullptr;
  const std::vector<engine::Ref<engine::GameObject>>& Dots() const { return dots; }
  bool IsSuperAimEnabled() const { return isSuperAimEnabled; }
  // numDots copies of the dot template under the launcher at local (0, 0, 0), appended to the dots; the i-th
  // copy made gets the alpha clamp(0.2 x i, 0, 1), its other colour channels unchanged.
  void CreateDots(int numDots);
  // The super-aim booster: the existing dots go, SuperAimMaxDots new ones are made and isSuperAimEnabled is set
  // (the booster button then refuses a second one).
  void ApplySuperAim();
  // A new attempt (the level laid out, or restarted): the dots go and super aim is off.
  void ResetSuperAim();

  void HideBubbleAndLauncher();
  void ShowBubbleAndLanuch();
  void ShowFireworks();
  void ShowColoured();

 private:
  void DestroyDots();

  std::vector<engine::Ref<engine::GameObject>> dots;
  bool isSuperAimEnabled = false;

  const ShootingContext& Context() const;
  // The launcher's current bubble, if one is in place.
  Bubble* CurrentBubble() const;
  // Hides the aim line, the ghosts and the markers.
  void HidePreview() const;
  // Runs the prediction for the current bubble when the held aim was never predicted for it.
  void PredictForRelease();
  bool IsAiming() const;
  float LauncherLineY() const;
  engine::Vec2 PointerPosition() const;
  // Steps 2 to 5 of a move: the angle test, then the stored aim and the prediction.
  void ApplyAim(engine::Vec2 screen);
};

}  // namespace Popvale
