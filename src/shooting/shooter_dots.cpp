// The launcher's aiming dots of the super-aim booster.

#include <algorithm>

#include "platform/render/sprite_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"
#include "shooting/shooter.h"

namespace Popvale {

namespace {

// Dots 0 to 5 get alpha 0, 0.2, 0.4, 0.6, 0.8 and 1. The clamp holds later ones at 1, so 30 of the
// 35 super-aim dots are opaque.
constexpr float kAlphaStep = 0.2f;

void SetDotAlpha(engine::GameObject& dot, float alpha) {
  for (engine::SpriteRenderer* renderer : dot.GetComponentsInChildren<engine::SpriteRenderer>(true)) {
    renderer->SetColor(renderer->GetColor().WithAlpha(alpha));
  }
}

}  // namespace

void Shooter::CreateDots(int numDots) {
  // With no template set nothing is made, and the list keeps what it held.
  if (!dotPrefab) return;
  engine::World& world = GetGameObject()->GetWorld();
  for (int i = 0; i < numDots; ++i) {
    engine::GameObject* dot = world.Instantiate(*dotPrefab, &GetTransform());
    dot->GetTransform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    SetDotAlpha(*dot, std::clamp(kAlphaStep * float(i), 0.0f, 1.0f));
    dots.emplace_back(dot);
  }
}

void Shooter::DestroyDots() {
  for (const engine::Ref<engine::GameObject>& dot : dots) {
    // A dot whose object is already gone yields null and is skipped.
    if (engine::GameObject* object = dot.Get()) object->GetWorld().Destroy(object);
  }
  dots.clear();
}

void Shooter::ApplySuperAim() {
  // CreateDots appends, so the old dots must go first or a second call would stack 70.
  DestroyDots();
  CreateDots(SuperAimMaxDots);
  isSuperAimEnabled = true;
}

void Shooter::ResetSuperAim() {
  DestroyDots();
  isSuperAimEnabled = false;
}

}  // namespace Popvale
