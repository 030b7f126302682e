// Component's routine methods: the checks on the owner, then the scheduler does the work.

#include <string>

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/routine/routine_scheduler.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"

namespace engine {

RoutineHandle Component::StartRoutine(Routine routine) {
  // A refused routine is destroyed with `routine` here, its body never run.
  if (!gameObject_) {
    Log::Error("StartRoutine refused: the component is not on an object");
    return {};
  }
  const std::string& name = gameObject_->Name();
  if (gameObject_->IsTemplate()) {
    Log::Error("StartRoutine refused on \"" + name + "\": it is a template");
    return {};
  }
  if (!awoken_) {
    Log::Error("StartRoutine refused on \"" + name + "\": the component is not awake");
    return {};
  }
  if (!gameObject_->ActiveInHierarchy()) {
    Log::Error("StartRoutine refused on \"" + name + "\": the object is inactive");
    return {};
  }
  if (routine.Empty()) {
    Log::Error("StartRoutine refused on \"" + name + "\": the routine is empty");
    return {};
  }
  return GetEngine().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) {
  if (gameObject_) GetEngine().Routines().Stop(*this, handle);
}

void Component::StopAllRoutines() {
  if (gameObject_) GetEngine().Routines().StopAll(*this);
}

}  // namespace engine
