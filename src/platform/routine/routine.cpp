#include "platform/routine/routine.h"

#include <cmath>
#include <string>

#include "platform/core/log.h"
#include "platform/routine/routine_record.h"
#include "platform/routine/routine_scheduler.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"

namespace engine {

namespace routine_detail {

bool Record::OwnerValid() const {
  const Component* component = owner.Get();
  if (!component) return false;
  const GameObject* object = component->GetGameObject();
  return object && object->DeactivationCount() == ownerDeactivations;
}

void DestroyChain(RoutineFrame frame) {
  if (!frame) return;
  // Inner frames first: their locals may still refer to the outer routine's locals.
  DestroyChain(std::exchange(frame.promise().inner_, {}));
  frame.destroy();
}

}  // namespace routine_detail

// ---------------------------------------------------------------------------------------------
// Routine

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    routine_detail::DestroyChain(frame_);
    frame_ = std::exchange(other.frame_, {});
  }
  return *this;
}

Routine::~Routine() { routine_detail::DestroyChain(frame_); }

Routine::Awaiter::~Awaiter() { routine_detail::DestroyChain(inner_); }

bool Routine::Awaiter::await_suspend(RoutineFrame outer) noexcept {
  RoutinePromise& outerPromise = outer.promise();
  routine_detail::Record* record = outerPromise.record_;
  outer_ = outer;
  RoutineFrame inner = std::exchange(inner_, {});
  outerPromise.inner_ = inner;
  RoutinePromise& innerPromise = inner.promise();
  innerPromise.outer_ = outer;
  innerPromise.record_ = record;
  // Stopped (or owner gone) during this stretch: the inner routine never starts and the outer stays suspended
  // until its scheduler destroys both.
  if (record->ShouldEnd()) return true;
  // The inner routine runs at once, here, like a function call. When it finishes in this run the outer goes on
  // without suspending; otherwise the inner's final suspension resumes the outer later.
  innerPromise.runningInline_ = true;
  inner.resume();
  innerPromise.runningInline_ = false;
  if (record->ShouldEnd()) return true;
  return !inner.done();
}

void Routine::Awaiter::await_resume() {
  if (!outer_) return;
  RoutineFrame inner = std::exchange(outer_.promise().inner_, {});
  std::exception_ptr error = std::exchange(inner.promise().error_, {});
  inner.destroy();
  if (error) std::rethrow_exception(error);
}

// ---------------------------------------------------------------------------------------------
// RoutinePromise

RoutinePromise::~RoutinePromise() { routine_detail::DestroyChain(std::exchange(inner_, {})); }

std::coroutine_handle<> RoutinePromise::FinalAwaiter::await_suspend(RoutineFrame frame) const noexcept {
  RoutinePromise& promise = frame.promise();
  if (promise.runningInline_) return std::noop_coroutine();  // back into the outer's await_suspend
  if (promise.outer_) {
    // The outer goes on at once, unless the routine was stopped or lost its owner meanwhile.
    if (promise.record_ && promise.record_->ShouldEnd()) return std::noop_coroutine();
    return promise.outer_;
  }
  if (promise.record_) promise.record_->finished = true;
  return std::noop_coroutine();
}

void RoutinePromise::unhandled_exception() noexcept {
  if (outer_) {
    error_ = std::current_exception();
    return;
  }
  std::string what = "an exception of unknown type";
  try {
    throw;
  } catch (const std::exception& error) {
    what = std::string("\"") + error.what() + "\"";
  } catch (...) {}
  std::string owner = "a destroyed object";
  if (record_) {
    if (const Component* component = record_->owner.Get(); component && component->GetGameObject()) {
      owner = "\"" + component->GetGameObject()->Name() + "\"";
    }
    record_->finished = true;
  }
  Log::Error("routine on " + owner + " ended by " + what);
}

// ---------------------------------------------------------------------------------------------
// Awaitables

namespace {
// NaN would never be reached and a negative wait is already over: both wait for the next pass.
double SecondsToWait(float seconds, const char* name) {
  if (std::isnan(seconds)) {
    Log::Error(std::string(name) + " got NaN seconds; the routine waits for the next pass instead");
    return 0.0;
  }
  return seconds < 0.0f ? 0.0 : double(seconds);
}
}  // namespace

void WaitForSeconds::await_suspend(RoutineFrame frame) const {
  RoutineScheduler::BeginWait(frame, routine_detail::WaitKind::GameSeconds, SecondsToWait(seconds, "WaitForSeconds"));
}

void WaitForSecondsRealtime::await_suspend(RoutineFrame frame) const {
  RoutineScheduler::BeginWait(frame, routine_detail::WaitKind::RealSeconds,
                              SecondsToWait(seconds, "WaitForSecondsRealtime"));
}

void NextFrame::await_suspend(RoutineFrame frame) const {
  RoutineScheduler::BeginWait(frame, routine_detail::WaitKind::NextFrame);
}

void EndOfFrame::await_suspend(RoutineFrame frame) const {
  RoutineScheduler::BeginWait(frame, routine_detail::WaitKind::EndOfFrame);
}

void WaitUntil::await_suspend(RoutineFrame frame) {
  RoutineScheduler::BeginWait(frame, routine_detail::WaitKind::Until, 0.0, std::move(predicate));
}

void WaitWhile::await_suspend(RoutineFrame frame) {
  RoutineScheduler::BeginWait(frame, routine_detail::WaitKind::While, 0.0, std::move(predicate));
}

}  // namespace engine
