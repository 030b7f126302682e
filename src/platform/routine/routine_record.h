#pragma once
// The scheduler's bookkeeping for one started routine. Internal to src/platform/routine: game code uses
// Routine, RoutineHandle and Component::StartRoutine.

#include <cstdint>
#include <functional>

#include "platform/routine/routine.h"
#include "platform/scene/object.h"

namespace engine {

class Component;

namespace routine_detail {

enum class WaitKind : uint8_t { None, NextFrame, GameSeconds, RealSeconds, Until, While, EndOfFrame };

// Records are pooled by their scheduler and reused, never freed while it lives: queue entries and handles may
// point at one after its routine ended, and tell by `id` / `waitSequence` that it is no longer theirs.
struct Record {
  RoutineScheduler* scheduler = nullptr;
  uint64_t id = 0;         // unique per started routine; 0 once it ended
  RoutineFrame outermost;  // the started routine's frame; owns the inner frames it awaits
  RoutineFrame waiting;    // the innermost frame, the one that resumes when the wait is over
  Ref<Component> owner;
  unsigned ownerDeactivations = 0;  // the owner object's DeactivationCount at the start

  WaitKind wait = WaitKind::None;
  uint64_t waitSequence = 0;  // 0 while not waiting; otherwise the order in which the wait began
  long long frame = 0;        // NextFrame: the frameCount from which it is due
  double dueTime = 0.0;       // seconds waits: the (game or unscaled) time from which it is due
  std::function<bool()> predicate;

  size_t slot = 0;         // index in the scheduler's list of live records
  bool executing = false;  // its code (or its condition) is on the call stack right now
  bool finished = false;   // the outermost frame ran to its end
  bool stopRequested = false;
  bool ended = false;  // frames destroyed; nothing about it runs again

  // The owner still exists and its object has not been deactivated since the start.
  bool OwnerValid() const;
  bool ShouldEnd() const { return stopRequested || !OwnerValid(); }
};

// Destroys a frame and every inner frame it awaits, innermost first.
void DestroyChain(RoutineFrame frame);

}  // namespace routine_detail
}  // namespace engine
