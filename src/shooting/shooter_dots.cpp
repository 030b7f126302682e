// The launcher's aiming dots of the super-aim booster, laid out along the predicted path.

#include <algorithm>

#include "platform/render/sprite_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"
#include "shooting/aim_dot_positions.h"
#include "shooting/aim_line.h"
#include "shooting/predict_future.h"
#include "shooting/shooter.h"

namespace Popvale {

namespace {

// Dot 0 gets alpha 0 and stays invisible even while active, dot 3 gets 0.6, and dot 5 and later
// ones are fully opaque.
constexpr float kAlphaStep = 0.2f;

void SetAlpha(engine::GameObject& dot, float alpha) {
  for (engine::SpriteRenderer* renderer : dot.GetComponentsInChildren<engine::SpriteRenderer>(true)) {
    renderer->SetColor(renderer->GetColor().WithAlpha(alpha));
  }
}

}  // namespace

void Shooter::CreateDots(int numDots) {
  if (!dotPrefab) return;
  engine::World& world = GetGameObject()->GetWorld();
  for (int i = 0; i < numDots; ++i) {
    engine::GameObject* dot = world.Instantiate(*dotPrefab, &GetTransform());
    dot->GetTransform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    SetAlpha(*dot, std::clamp(kAlphaStep * float(i), 0.0f, 1.0f));
    // A new dot starts inactive, so it does not show at the launcher before LateUpdate gives it a
    // place on the path.
    dot->SetActive(false);
    dots.emplace_back(dot);
  }
}

void Shooter::ApplySuperAim() {
  for (const engine::Ref<engine::GameObject>& dot : dots) {
    if (engine::GameObject* object = dot.Get()) object->GetWorld().Destroy(object);
  }
  // CreateDots only appends, so the old references must go first; otherwise they would take the
  // first path positions and count towards dots.size().
  dots.clear();
  CreateDots(SuperAimMaxDots);
  dotsHidden = true;
  isSuperAimEnabled = true;
}

void Shooter::LateUpdate() {
  if (dots.empty()) return;
  const AimLine* aimLine = Context().aimLine;
  const PredictFuture* predict = Context().predictFuture;
  std::vector<engine::Vec3> positions;
  if (aimLine && aimLine->shown && predict) {
    positions = AimDotPositions(predict->_waypoint, DotGap, 0.0f, int(dots.size()));
  }
  // The list also stays empty when the aim line or the prediction is null, and the loop below then
  // switches off each dot that is still active.
  dotsHidden = positions.empty();
  for (size_t i = 0; i < dots.size(); ++i) {
    engine::GameObject* dot = dots[i].Get();
    if (!dot) continue;
    const bool show = i < positions.size();
    if (show) dot->GetTransform().SetPosition(positions[i]);
    // Active state is touched only when it changes, as this runs every frame.
    if (dot->ActiveSelf() != show) dot->SetActive(show);
  }
}

}  // namespace Popvale
