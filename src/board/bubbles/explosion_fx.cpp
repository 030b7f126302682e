/*
 * Hands back the placed effect, or nullptr when there is no pool or the pool gives no object.
 */
#include "board/bubbles/explosion_fx.h"

#include "board/pools/object_pool.h"
#include "platform/scene/game_object.h"

namespace Popvale {

engine::GameObject* ShowFxAt(ObjectPool* pool, engine::Vec3 worldPosition) {
  if (!pool) return nullptr;
  engine::GameObject* fx = pool->GetObject();
  if (fx) fx->GetTransform().SetPosition(worldPosition);
  return fx;
}

}  // namespace Popvale
