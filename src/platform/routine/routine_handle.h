#pragma once
// A handle to a started routine: tells whether it still runs, and names it to Component::StopRoutine.
//
// Handles are weak: dropping one does not stop the routine, and a handle may outlive its routine, its owner and
// the scheduler (it then reads as not running). Stopping through an ended or stale handle does nothing.

#include <cstdint>
#include <memory>

namespace engine {

namespace routine_detail {
struct Record;
}

// Shared by a scheduler with the handles it gives out; expires when the scheduler goes.
struct RoutineSchedulerLife {};

class RoutineHandle {
 public:
  RoutineHandle() = default;

  // True while the routine will still be resumed: started, not finished, not stopped, and its owner neither
  // destroyed nor deactivated since the start.
  bool IsRunning() const;
  // True for a default-made handle and for the handle of a refused start.
  bool Empty() const { return id_ == 0; }

 private:
  friend class RoutineScheduler;
  RoutineHandle(std::weak_ptr<const RoutineSchedulerLife> life, routine_detail::Record* record, uint64_t id)
      : life_(std::move(life)), record_(record), id_(id) {}
  // The record while it still runs this handle's routine, else nullptr.
  routine_detail::Record* Current() const;

  std::weak_ptr<const RoutineSchedulerLife> life_;
  routine_detail::Record* record_ = nullptr;  // read only while life_ has not expired
  uint64_t id_ = 0;
};

}  // namespace engine
