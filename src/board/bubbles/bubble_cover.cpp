/*
 * Caches a cloud cover's renderer and sprite in Awake, the values OnDisable relies on later.
 */
#include "board/bubbles/bubble_cover.h"

#include "board/pools/fx_pool.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/clone_map.h"
#include "platform/scene/game_object.h"

namespace Popvale {

void CloudCover::Awake() {
  // Passing true includes inactive children, so a hidden picture is still found.
  spriteRenderer = GetGameObject()->GetComponentInChildren<engine::SpriteRenderer>(true);
  originalSprite = spriteRenderer ? spriteRenderer->GetSprite() : nullptr;
}

void CloudCover::OnDisable() {
  // Awake leaves this null when no child has a renderer.
  if (!spriteRenderer) return;
  spriteRenderer->SetSprite(originalSprite);
  spriteRenderer->SetSortingOrder(kSortingOrder);
}

void CloudCover::RemapReferences(const engine::CloneMap& map) {
  spriteRenderer = map.Map(spriteRenderer);
  destructionFxPool = map.Map(destructionFxPool);
}

}  // namespace Popvale
