/*
 * Runs a leaf's timed exit and shows its particle effect. Once destroy is set, Update adds up
 * frame times until the delay has passed, resets the animator, mouth and tears, and then gives the
 * leaf to its pool. The reset comes before the return, so the leaf does not carry its exit look
 * into the pool.
 */
#include "board/bubbles/leaf.h"

#include "board/bubbles/explosion_fx.h"
#include "board/pools/fx_pool.h"
#include "board/pools/object_pool.h"
#include "board/pools/pooled_object.h"
#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/scene/clone_map.h"
#include "platform/scene/game_object.h"

namespace Popvale {

namespace {
// Gives nullptr for a missing child, so a leaf with fewer children still wakes and its later steps
// skip the absent parts.
engine::GameObject* ChildAt(const engine::GameObject& object, int index) {
  engine::Transform* child = object.GetTransform().GetChild(index);
  return child ? &child->GetGameObject() : nullptr;
}
}  // namespace

void Leaf::PlayParticleFx() {
  if (!FxPool) {
    engine::Log::Error("Leaf: no effect pools wired, no leaf effect shown");
    return;
  }
  if (!FxPool->LeafParticlePool) {
    engine::Log::Error("FxPool: no LeafParticlePool, no leaf effect shown");
    return;
  }
  ShowFxAt(FxPool->LeafParticlePool, GetTransform().Position());
}

void Leaf::Awake() {
  const engine::GameObject* visual = ChildAt(*GetGameObject(), 0);
  animator = visual ? visual->GetComponent<engine::Animator>() : nullptr;
  mouth = ChildAt(*GetGameObject(), 1);
  tears = ChildAt(*GetGameObject(), 2);
}

void Leaf::OnEnable() {
  destroy = false;
  // Without this, a reused leaf would start its next exit with the old time already counted and
  // leave too early.
  accTime = 0.0f;
}

void Leaf::Update() {
  if (!destroy) return;
  accTime += GetEngine().GetTime().deltaTime;
  // The exit happens on the first frame at or past the delay, not exactly on it.
  if (accTime < DestroyDelay) return;
  if (animator) animator->SetTrigger("Reset");
  if (mouth) mouth->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
  if (tears) tears->SetActive(true);
  // Cleared here too, so a leaf without a pool does not fire the trigger again every frame.
  destroy = false;
  const PooledObject* marker = GetGameObject()->GetComponent<PooledObject>();
  if (ObjectPool* pool = marker ? marker->Pool.Get() : nullptr) {
    pool->ReturnObject(GetGameObject());
  } else {
    engine::Log::Error("Leaf \"" + GetGameObject()->Name() + "\" has no pool to return to; hidden instead");
    GetGameObject()->SetActive(false);
  }
}

void Leaf::RemapReferences(const engine::CloneMap& map) {
  mouth = map.Map(mouth);
  tears = map.Map(tears);
  FxPool = map.Map(FxPool);
  animator = map.Map(animator);
}

}  // namespace Popvale
