#pragma once
// Owns the frames of every started routine and resumes them at their steps of the frame (see routine.h for what
// each wait means and engine.h for the frame order).
//
// The engine makes one scheduler and calls, every frame:
//   ResumeTimed()       at step 5: routines waiting on frames, seconds or conditions whose wait is over;
//   ResumeEndOfFrame()  at step 9: routines waiting for the end of the frame.
// Rules of a pass:
//   - Only waits begun before the pass started are looked at: a routine started or woken during a pass, or one
//     that begins a new wait in it, is not resumed in that pass (even when its wait is already over).
//   - Routines go on in the order in which they began waiting.
//   - Each routine's owner is checked before it is resumed (and while it is merely looked at); a destroyed or
//     deactivated owner stops it instead. A routine stopped during the pass, by itself or by another one, is
//     never resumed again and its frames are gone before the pass goes on.
//   - Conditions (WaitUntil / WaitWhile) are evaluated once per pass while due to be looked at; a condition that
//     throws is logged and ends its routine.
// Destroying the scheduler destroys every frame it holds, innermost first. Never destroy the scheduler (or the
// engine) from inside a routine.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/routine/routine.h"
#include "platform/routine/routine_handle.h"

namespace engine {

class Engine;
class Component;
namespace routine_detail {
enum class WaitKind : uint8_t;
}

class RoutineScheduler {
 public:
  explicit RoutineScheduler(Engine& engine);
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  ~RoutineScheduler();

  void ResumeTimed();
  void ResumeEndOfFrame();

  // Routines whose frames the scheduler holds: started and not yet ended. A routine whose owner was destroyed
  // or deactivated is counted until the next pass that looks at it stops it.
  int RunningCount() const { return int(records_.size()); }
  // Seconds of real time until the earliest wait may be over: 0 for a routine waiting on frames, a condition or
  // the end of the frame (those are looked at every frame), the rest of a seconds wait (game seconds through the
  // time scale; never with a scale of 0), infinity when nothing waits.
  double SecondsUntilDue() const;

 private:
  friend class Component;
  friend struct WaitForSeconds;
  friend struct WaitForSecondsRealtime;
  friend struct NextFrame;
  friend struct EndOfFrame;
  friend struct WaitUntil;
  friend struct WaitWhile;

  // A wait in a queue; stale once the record's waitSequence differs (it was resumed, stopped or reused).
  struct Entry {
    routine_detail::Record* record = nullptr;
    uint64_t sequence = 0;
  };

  // Called by Component, which has checked that the owner is awake and active.
  RoutineHandle Start(Component& owner, Routine routine);
  void Stop(Component& owner, const RoutineHandle& handle);
  void StopAll(Component& owner);

  // Called by the awaitables when a routine suspends on them.
  static void BeginWait(RoutineFrame frame, routine_detail::WaitKind kind, double seconds = 0.0,
                        std::function<bool()> predicate = {});
  void Enqueue(routine_detail::Record& record, routine_detail::WaitKind kind, double seconds,
               std::function<bool()> predicate);

  bool IsDue(routine_detail::Record& record);
  // Runs the routine from where it waits until it next suspends, then ends it if it finished or was stopped.
  void RunStretch(routine_detail::Record& record);
  // Stops a routine now, or at its next suspension when its code is running.
  void Stop(routine_detail::Record& record);
  // Destroys a routine's frames; it is never resumed again.
  void End(routine_detail::Record& record);
  bool BeginPass(const char* name);

  routine_detail::Record& NewRecord();

  Engine& engine_;
  std::shared_ptr<const RoutineSchedulerLife> life_ = std::make_shared<const RoutineSchedulerLife>();
  std::vector<std::unique_ptr<routine_detail::Record>> pool_;  // every record ever made, for reuse
  std::vector<routine_detail::Record*> free_;
  std::vector<routine_detail::Record*> records_;  // live routines (frames held)
  std::vector<Entry> timed_;                      // waits looked at by ResumeTimed, in the order they began
  std::vector<Entry> endOfFrame_;                 // waits resumed by ResumeEndOfFrame, in the order they began
  uint64_t lastSequence_ = 0;
  uint64_t lastId_ = 0;
  bool inPass_ = false;
  bool shuttingDown_ = false;
};

}  // namespace engine
