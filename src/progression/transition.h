#pragma once
// The colour fade between two scenes: Transition::LoadLevel(world, level, duration, fadeColor, onEnd).
//
//   1. every tween of the game is killed;
//   2. an object "Transition" carrying this component is made; its creation makes "TransitionCanvas", kept across
//      scene loads (canvasObject), and the transition goes under it as its last child;
//   3. the overlay is a full-screen rectangle of fadeColor in the UI root, drawn over every scene object and kept
//      over every UI view (popups opened during the fade included); it takes every press while it exists;
//   4. fade in: each frame time += frame time, alpha = clamp(time / (duration / 2)), at the end of the frame, until
//      time reaches half the duration; then alpha 1 for one more frame;
//   5. the scene `level` loads through ScenesManager.LoadScene (at the end of that frame); time = 0;
//   6. fade out the same way from 1 to 0, then alpha 0 for one more frame;
//   7. onEnd (if any), then canvasObject is destroyed with the transition, and the overlay goes with it.
// Callers use duration 1 and opaque black: each half lasts 0.5 s, and the fade out plays over the new scene.

#include <functional>
#include <string>

#include "platform/core/color.h"
#include "platform/routine/routine.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace engine {
class GameObject;
class World;
namespace ui {
class UiGraph;
}
}  // namespace engine

namespace Popvale {

class Transition : public engine::SceneComponentOf<Transition> {
 public:
  static constexpr const char* kComponentName = "Transition";
  static constexpr float kDefaultDuration = 1.0f;

  // The canvas of the running transition; empty when none runs.
  static inline engine::Ref<engine::GameObject> canvasObject;

  static Transition* LoadLevel(engine::World& world, std::string level, float duration = kDefaultDuration,
                               engine::Color fadeColor = engine::Color::Black(), std::function<void()> onEnd = {});
  // True while a transition's canvas exists in this world.
  static bool IsRunning(const engine::World& world);

  // The fade's current opacity (0 before it starts and after it ends).
  float Alpha() const { return alpha_; }
  // The fade's overlay view in the UI root, or nullptr.
  engine::ui::UiGraph* Overlay() const { return overlay_; }

  std::function<void()> OnEnd;
  engine::Color fadeColor = engine::Color::Black();
  float duration = kDefaultDuration;
  std::string level;
  float time = 0.0f;
  float halfDuration = 0.0f;

  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  engine::Routine Fade();
  void SetAlpha(float alpha);

  engine::Ref<engine::GameObject> canvas_;
  engine::ui::UiGraph* overlay_ = nullptr;
  float alpha_ = 0.0f;
};

}  // namespace Popvale
