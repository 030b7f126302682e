/*
 * Looks up a handle's pooled record and reads the routine's state from it.
 */
#include "platform/routine/routine_handle.h"

#include "platform/routine/routine_record.h"

namespace engine {

routine_detail::Record* RoutineHandle::Current() const {
  // Expiry must be tested before record_ is read: the pool dies with its scheduler.
  if (id_ == 0 || life_.expired() || record_->id != id_) return nullptr;
  return record_;
}

bool RoutineHandle::IsRunning() const {
  const routine_detail::Record* record = Current();
  return record && !record->ended && !record->finished && !record->ShouldEnd();
}

}  // namespace engine
