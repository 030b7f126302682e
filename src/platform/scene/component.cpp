/*
 * Reports changes of a component's enabled flag and fixed-update gate to the world, and reads
 * activity, transform and engine through the owning object.
 */
#include "platform/scene/component.h"

#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace engine {

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // The flag is already stored, so Attach, which reads it after Awake, honours a change made
  // earlier.
  if (!gameObject_ || gameObject_->IsTemplate() || !awoken_) return;
  if (enabled && gameObject_->ActiveInHierarchy()) {
    gameObject_->GetWorld().ComponentBecameLive(*this);
  } else if (!enabled) {
    // Also reached on an inactive object, where the component may not be live.
    gameObject_->GetWorld().ComponentStoppedBeingLive(*this);
  }
}

void Component::SetFixedUpdateGate(const bool* gate) {
  fixedUpdateGate_ = gate;
  if (gameObject_) gameObject_->GetWorld().GateChanged(*this);
}

bool Component::IsActiveAndEnabled() const {
  return enabled_ && gameObject_ && gameObject_->ActiveInHierarchy() && !gameObject_->IsTemplate();
}

Transform& Component::GetTransform() const { return gameObject_->GetTransform(); }

Engine& Component::GetEngine() const { return gameObject_->GetEngine(); }

}  // namespace engine
