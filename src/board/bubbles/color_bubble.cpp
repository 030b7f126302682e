/*
 * Ties a colour bubble to its visual child and to at most one cover object. Awake caches the first
 * child and its scale; OnEnable and OnDisable put that scale back and release the cover, so a
 * reused bubble starts bare. The cover reference and the cover's actual parent together decide
 * whether the cover is still this bubble's to return.
 */
#include "board/bubbles/color_bubble.h"

#include <algorithm>
#include <string>

#include "board/bubbles/explosion_fx.h"
#include "board/pools/fx_pool.h"
#include "board/pools/object_pool.h"
#include "board/pools/pooled_object.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/clone_map.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace Popvale {

bool ColorBubble::Visible() const {
  const engine::GameObject* self = GetGameObject();
  if (!mainCamera || !self || !self->ActiveInHierarchy()) return false;
  // The child's own renderer is preferred; the inherited spriteRenderer stands in when the child
  // is missing or has none.
  const engine::SpriteRenderer* visual =
      childTransform ? childTransform->GetGameObject().GetComponent<engine::SpriteRenderer>() : nullptr;
  if (!visual) visual = spriteRenderer;
  if (!visual || !visual->GetSprite() || !visual->GetGameObject()->ActiveInHierarchy()) return false;
  const engine::Rect bounds = visual->Bounds();
  const engine::Vec3 a = mainCamera->ViewportToWorldPoint({0.0f, 0.0f, 0.0f});
  const engine::Vec3 b = mainCamera->ViewportToWorldPoint({1.0f, 1.0f, 0.0f});
  // Sorting the corners keeps the test valid whichever way the camera maps the viewport. The
  // strict comparisons below mean that bounds merely touching an edge do not count as visible.
  const float viewXMin = std::min(a.x, b.x), viewXMax = std::max(a.x, b.x);
  const float viewYMin = std::min(a.y, b.y), viewYMax = std::max(a.y, b.y);
  return bounds.XMax() > viewXMin && bounds.XMin() < viewXMax && bounds.YMax() > viewYMin && bounds.YMin() < viewYMax;
}

void ColorBubble::AttachCover(engine::GameObject* coverObject) {
  if (!coverObject) return;
  // Attaching the cover already carried skips the release, which would send it to its pool just
  // before it is parented again.
  if (cover.Get() != coverObject) ReleaseCover();
  coverObject->GetTransform().SetParent(&GetTransform(), false);
  coverObject->GetTransform().SetLocalPosition({0.0f, 0.0f, 0.0f});
  cover = engine::Ref<engine::GameObject>(coverObject);
}

void ColorBubble::ReleaseCover() {
  engine::GameObject* coverObject = cover.Get();
  // Forgotten first, so each early return below still leaves the bubble without a cover reference.
  cover.Reset();
  if (!coverObject || coverObject->IsPendingDestroy()) return;
  // Someone else already took it off (the cover rules return a removed cover themselves): not ours any more.
  if (coverObject->GetTransform().Parent() != &GetTransform()) return;
  const PooledObject* marker = coverObject->GetComponent<PooledObject>();
  ObjectPool* pool = marker ? marker->Pool.Get() : nullptr;
  engine::GameObject* poolNode = pool ? pool->GetGameObject() : nullptr;
  if (!poolNode || poolNode->IsPendingDestroy()) {
    // No pool to go back to: never leave it on the bubble.
    if (!poolNode) {
      engine::Log::Error("ColorBubble: cover \"" + coverObject->Name() + "\" has no pool to return to; destroyed");
    }
    coverObject->GetTransform().SetParent(nullptr, true);
    coverObject->GetWorld().Destroy(coverObject);
    return;
  }
  coverObject->GetTransform().SetParent(&poolNode->GetTransform(), false);
  pool->ReturnObject(coverObject);
}

void ColorBubble::ShowExplosionFx(FxPool& fxPool) {
  ShowFxAt(fxPool.GetColorBubblePool(Type), GetTransform().Position());
}

void ColorBubble::Awake() {
  Bubble::Awake();
  childTransform = GetTransform().GetChild(0);
  originalScale = childTransform ? childTransform->LocalScale() : engine::Vec3{1.0f, 1.0f, 1.0f};
}

void ColorBubble::OnEnable() {
  Bubble::OnEnable();
  if (childTransform) childTransform->SetLocalScale(originalScale);
  // Activation wipes the cover type, so a cover has to be attached and its type set after the
  // bubble is active.
  CoverType = CoverType::None;
  ReleaseCover();
}

void ColorBubble::OnDisable() {
  Bubble::OnDisable();
  if (childTransform) childTransform->SetLocalScale(originalScale);
  // A bubble being destroyed takes its cover along; otherwise the cover goes back to its own pool.
  if (!GetGameObject()->IsPendingDestroy()) ReleaseCover();
}

void ColorBubble::RemapReferences(const engine::CloneMap& map) {
  Bubble::RemapReferences(map);
  // A raw pointer copied from the template would still lead to the template's child, so the clone
  // is pointed at its own.
  if (childTransform) childTransform = &map.Map(&childTransform->GetGameObject())->GetTransform();
  cover = map.Map(cover);
}

}  // namespace Popvale
