#pragma once
// Shows one pooled effect at a world position: takes an object from the pool and moves it there. The effect
// returns itself to its pool later (AutoKillPooled). A missing pool shows nothing (its getter already logged).

#include "platform/core/math.h"

namespace engine {
class GameObject;
}

namespace Popvale {

class ObjectPool;

engine::GameObject* ShowFxAt(ObjectPool* pool, engine::Vec3 worldPosition);

}  // namespace Popvale
