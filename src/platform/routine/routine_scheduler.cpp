#include "platform/routine/routine_scheduler.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <string>

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/routine/routine_record.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"

namespace engine {

using routine_detail::Record;
using routine_detail::WaitKind;

namespace {
// Slack for seconds waits, so that accumulated frame lengths (three 1/60 s frames for 0.05 s) count as reached.
constexpr double kTimeEpsilon = 1e-6;

std::string OwnerName(const Record& record) {
  const Component* component = record.owner.Get();
  if (!component || !component->GetGameObject()) return "a destroyed object";
  return "\"" + component->GetGameObject()->Name() + "\"";
}
}  // namespace

RoutineScheduler::RoutineScheduler(Engine& engine) : engine_(engine) {}

RoutineScheduler::~RoutineScheduler() {
  shuttingDown_ = true;
  // Destructors of a routine's locals may stop others; take one at a time until none is left.
  while (!records_.empty()) End(*records_.back());
  timed_.clear();
  endOfFrame_.clear();
}

Record& RoutineScheduler::NewRecord() {
  if (free_.empty()) {
    pool_.push_back(std::make_unique<Record>());
    return *pool_.back();
  }
  Record* reused = free_.back();
  free_.pop_back();
  return *reused;
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
  if (shuttingDown_) {
    Log::Error("StartRoutine refused: the routine scheduler is shutting down");
    return {};
  }
  Record& record = NewRecord();
  record.scheduler = this;
  record.id = ++lastId_;
  record.outermost = routine.Release();
  record.waiting = record.outermost;
  record.owner = &owner;
  record.ownerDeactivations = owner.GetGameObject()->DeactivationCount();
  record.outermost.promise().record_ = &record;
  record.slot = records_.size();
  records_.push_back(&record);
  RoutineHandle handle(life_, &record, record.id);
  RunStretch(record);
  return handle;
}

void RoutineScheduler::Stop(Component& owner, const RoutineHandle& handle) {
  Record* record = handle.Current();
  if (!record || record->ended) return;
  if (record->scheduler != this || !(record->owner == Ref<Component>(&owner))) {
    Log::Warning("StopRoutine ignored on \"" + owner.GetGameObject()->Name() +
                 "\": the routine was started by another component");
    return;
  }
  Stop(*record);
}

void RoutineScheduler::StopAll(Component& owner) {
  const Ref<Component> ref(&owner);
  std::vector<std::pair<Record*, uint64_t>> owned;
  for (Record* record : records_) {
    if (record->owner == ref) owned.emplace_back(record, record->id);
  }
  // Stopping one may end others (from its locals' destructors); the id tells whether it is still the same.
  for (const auto& [record, id] : owned) {
    if (record->id == id) Stop(*record);
  }
}

void RoutineScheduler::Stop(Record& record) {
  if (record.ended) return;
  if (record.executing) {
    // Its code is on the call stack: the frame cannot go now. RunStretch ends it once it suspends.
    record.stopRequested = true;
    return;
  }
  End(record);
}

void RoutineScheduler::End(Record& record) {
  if (record.ended) return;
  record.ended = true;
  record.waitSequence = 0;  // its queue entries go stale
  // Off the live list first: the frames' destructors may start or stop other routines.
  const size_t slot = record.slot;
  if (slot != records_.size() - 1) {
    records_[slot] = records_.back();
    records_[slot]->slot = slot;
  }
  records_.pop_back();
  routine_detail::DestroyChain(std::exchange(record.outermost, {}));
  // Only now can the record be reused: until here its frames pointed at it.
  record = Record{};
  free_.push_back(&record);
}

void RoutineScheduler::BeginWait(RoutineFrame frame, WaitKind kind, double seconds, std::function<bool()> predicate) {
  Record* record = frame.promise().record_;
  record->waiting = frame;
  // A stopped routine does not wait: RunStretch ends it as soon as it has suspended (as it does one whose owner
  // went meanwhile, which it checks then).
  if (record->stopRequested) return;
  record->scheduler->Enqueue(*record, kind, seconds, std::move(predicate));
}

void RoutineScheduler::Enqueue(Record& record, WaitKind kind, double seconds, std::function<bool()> predicate) {
  const Time& time = engine_.GetTime();
  record.wait = kind;
  record.waitSequence = ++lastSequence_;
  switch (kind) {
    case WaitKind::NextFrame:
      // During a frame, frameCount is the current frame's number; between frames it is the next one's.
      record.frame = time.frameCount + (engine_.InFrame() ? 1 : 0);
      break;
    case WaitKind::GameSeconds: record.dueTime = time.time + seconds; break;
    case WaitKind::RealSeconds: record.dueTime = time.unscaledTime + seconds; break;
    case WaitKind::Until:
    case WaitKind::While: record.predicate = std::move(predicate); break;
    case WaitKind::EndOfFrame:
    case WaitKind::None: break;
  }
  std::vector<Entry>& queue = kind == WaitKind::EndOfFrame ? endOfFrame_ : timed_;
  queue.push_back(Entry{&record, record.waitSequence});
}

double RoutineScheduler::SecondsUntilDue() const {
  const Time& time = engine_.GetTime();
  double earliest = std::numeric_limits<double>::infinity();
  for (const Record* record : records_) {
    if (record->ended || record->waitSequence == 0) continue;
    switch (record->wait) {
      case WaitKind::GameSeconds:
        if (time.timeScale > 0.0f) earliest = std::min(earliest, (record->dueTime - time.time) / time.timeScale);
        break;
      case WaitKind::RealSeconds: earliest = std::min(earliest, record->dueTime - time.unscaledTime); break;
      case WaitKind::None: break;
      default: return 0.0;
    }
  }
  return std::max(earliest, 0.0);
}

bool RoutineScheduler::IsDue(Record& record) {
  const Time& time = engine_.GetTime();
  switch (record.wait) {
    case WaitKind::NextFrame: return time.frameCount >= record.frame;
    case WaitKind::GameSeconds: return time.time + kTimeEpsilon >= record.dueTime;
    case WaitKind::RealSeconds: return time.unscaledTime + kTimeEpsilon >= record.dueTime;
    case WaitKind::Until:
    case WaitKind::While: break;
    case WaitKind::EndOfFrame:
    case WaitKind::None: return true;
  }
  if (!record.predicate) return true;  // an empty condition holds nothing up
  // The condition may stop this very routine, and its captures often point into the frame: while it runs the
  // routine counts as executing, so its frame stays until the condition has returned.
  bool holds = false;
  record.executing = true;
  try {
    holds = record.predicate();
  } catch (const std::exception& error) {
    Log::Error("routine on " + OwnerName(record) + " ended: its condition threw \"" + error.what() + "\"");
    record.stopRequested = true;
  } catch (...) {
    Log::Error("routine on " + OwnerName(record) + " ended: its condition threw an exception of unknown type");
    record.stopRequested = true;
  }
  record.executing = false;
  return record.wait == WaitKind::Until ? holds : !holds;
}

void RoutineScheduler::RunStretch(Record& record) {
  const RoutineFrame frame = record.waiting;
  record.wait = WaitKind::None;
  record.waitSequence = 0;
  record.predicate = {};
  record.executing = true;
  frame.resume();
  record.executing = false;
  // Suspended without a wait only when it was stopped or lost its owner during the stretch.
  if (record.finished || record.waitSequence == 0 || record.ShouldEnd()) End(record);
}

bool RoutineScheduler::BeginPass(const char* name) {
  if (inPass_) {
    Log::Error(std::string(name) + " refused: a resume pass is already running");
    return false;
  }
  inPass_ = true;
  return true;
}

void RoutineScheduler::ResumeTimed() {
  if (!BeginPass("ResumeTimed")) return;
  // Waits begun during the pass are appended past `count` and wait for the next pass. Entries that stay are
  // packed towards the front as the pass goes, keeping their order.
  const size_t count = timed_.size();
  size_t kept = 0;
  for (size_t i = 0; i < count; ++i) {
    const Entry entry = timed_[i];
    Record& record = *entry.record;
    if (record.waitSequence != entry.sequence) continue;  // stopped (or reused) since it began waiting
    if (!record.OwnerValid()) {
      End(record);
      continue;
    }
    const bool due = IsDue(record);
    if (record.waitSequence != entry.sequence) continue;  // not expected: a running condition defers stops
    if (record.stopRequested || !record.OwnerValid()) {
      End(record);
      continue;
    }
    if (!due) {
      timed_[kept++] = entry;
      continue;
    }
    RunStretch(record);
  }
  timed_.erase(timed_.begin() + std::ptrdiff_t(kept), timed_.begin() + std::ptrdiff_t(count));
  inPass_ = false;
}

void RoutineScheduler::ResumeEndOfFrame() {
  if (!BeginPass("ResumeEndOfFrame")) return;
  const size_t count = endOfFrame_.size();
  for (size_t i = 0; i < count; ++i) {
    const Entry entry = endOfFrame_[i];
    Record& record = *entry.record;
    if (record.waitSequence != entry.sequence) continue;
    if (!record.OwnerValid()) {
      End(record);
      continue;
    }
    RunStretch(record);
  }
  endOfFrame_.erase(endOfFrame_.begin(), endOfFrame_.begin() + std::ptrdiff_t(count));
  inPass_ = false;
}

}  // namespace engine
