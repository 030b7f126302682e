#pragma once
// The level's reward animations, over the HUD: the booster reward (GetPropsAnim) and the two effect templates the
// win popup takes from here (startPerfab, the sparkle; coinPerfab, a flying coin), engine objects a toolkit graph
// can host.
//
// GetPropsAnim(type, number, origin, destination): for i = 0 .. number - 1, with d = 0.2 x i s:
//   a copy of the prop (its icon propSprites[type]) at the anchored position origin + (r1, r2) -- anchored: from the
//   canvas's centre, y up; r1 a random integer in [-200, 200), r2 in [-50, 50), drawn in that order for each
//   prop -- at scale 0, and a copy of the prop effect at the same place; after d it grows to 1 over 0.5 s
//   (in-out-back), moves to the destination (a world point) over 1.0 s (in-back), sets off another prop effect
//   there and shrinks to 0 over 0.2 s (in-out-back); then the prop goes at once and its two effects 1 s later.
// An effect is a burst that swells and fades over its second.
//
// A plain call: a shop popup makes it through AnimManager::Instance() once it has closed.

#include <string>
#include <vector>

#include "board/bubble_types.h"
#include "game/mono_single.h"
#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine
namespace engine::ui {
class UiComponent;
class UiImage;
}  // namespace engine::ui

namespace Popvale {

class AnimManager : public engine::SceneComponentOf<AnimManager, MonoSingle<AnimManager>> {
 public:
  static constexpr const char* kComponentName = "AnimManager";
  static constexpr const char* kViewName = "AnimManager";
  static constexpr float kPropDelayStep = 0.2f;
  static constexpr float kPropGrowTime = 0.5f;
  static constexpr float kPropMoveTime = 1.0f;
  static constexpr float kPropShrinkTime = 0.2f;
  static constexpr float kEffectLife = 1.0f;
  static constexpr float kPropSize = 160.0f;

  // The booster icons by PurchasableBoosterBubbleType.
  static const std::vector<std::string>& propSprites();

  void SetCamera(engine::Camera* camera) { camera_ = camera; }

  void GetPropsAnim(PurchasableBoosterBubbleType boosterBubbleType, int number, engine::Vec2 origin,
                    engine::Vec3 destination);

  // The effect templates (world templates: copy them with World::Clone).
  engine::GameObject* coinPerfab = nullptr;
  engine::GameObject* startPerfab = nullptr;

  // The props still on their way, and the effects still showing.
  struct Prop {
    engine::ui::UiImage* image = nullptr;
    engine::ui::UiImage* startEffect = nullptr;
    engine::ui::UiImage* endEffect = nullptr;
    engine::Vec2 from;  // design pixels of the canvas, y down
    engine::Vec2 to;
    float delay = 0.0f;
    float time = 0.0f;
  };
  const std::vector<Prop>& Props() const { return props_; }
  engine::ui::UiComponent* canvas() const { return canvas_; }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::ui::UiImage* AddEffect(engine::Vec2 centre);
  // Every stage of one prop at its time; false once it and its effects are gone.
  bool AdvanceProp(Prop& prop);

  engine::Camera* camera_ = nullptr;
  engine::ui::UiComponent* canvas_ = nullptr;
  std::vector<Prop> props_;
};

}  // namespace Popvale
