#pragma once
// Routines: functions that run across frames. A routine is a C++20 coroutine returning `Routine`:
//
//   Routine Lamp::Blink(int times) {          // Lamp is a Component
//     for (int i = 0; i < times; ++i) {
//       lit_ = false;
//       co_await WaitForSeconds{0.25f};
//       lit_ = true;
//       co_await WaitForSeconds{0.25f};
//     }
//   }
//   ...
//   RoutineHandle blink = StartRoutine(Blink(3));
//
// Calling a routine function only builds its frame; nothing runs until Component::StartRoutine, which runs it at
// once, synchronously, up to its first co_await (like calling a function), and then hands it to the engine's
// RoutineScheduler. A Routine that is never started is destroyed with its frame and its body never runs.
//
// What a routine can await, and when it goes on (the frame order is the one in engine.h):
//   NextFrame{}                  step 5 (after Update) of the next frame, never the frame it was awaited in;
//                                awaited between frames, the next frame to run.
//   WaitForSeconds{s}            step 5 of the first frame whose game time (Time::time) is at least the game time
//                                at the moment of the await plus s (1e-6 s of slack, so three 1/60 s frames do
//                                make 0.05 s). Follows the time scale; a scale of 0 holds it.
//   WaitForSecondsRealtime{s}    the same rule on unscaled time (Time::unscaledTime); ignores the time scale.
//   WaitUntil{predicate}         step 5 of the first pass in which predicate() returns true.
//   WaitWhile{predicate}         step 5 of the first pass in which predicate() returns false.
//                                A condition is never checked at the co_await itself: first at the next step-5
//                                pass (the same frame's, when awaited before step 5), then at every step-5 pass.
//   EndOfFrame{}                 step 9 (after LateUpdate and drawing) of the current frame; awaited at or after
//                                step 9 (or between frames), step 9 of the next frame.
//   co_await Other(...)          the inner routine runs at once up to its first wait; the outer goes on right
//                                after the inner finishes (in the same pass when that happens during one), and an
//                                exception escaping the inner is rethrown at the outer's co_await.
// A wait begun during a resume pass is never resumed in that same pass. Within a pass, routines go on in the
// order in which they began waiting. Anything else cannot be awaited (a compile error).
//
// Lifetime rules:
//   - A routine belongs to the component that started it. Before every resume the scheduler checks its owner:
//     when the component or its object has been destroyed, or the object stopped being active in the hierarchy
//     at any moment since the start (GameObject::DeactivationCount changed), the routine is stopped instead.
//     The same check is made when an inner routine finishes, before the outer would go on. Disabling the
//     component alone (SetEnabled(false)) does not stop its routines.
//   - Stopping a routine destroys its frames, innermost first (their locals are destructed) and never resumes it.
//     A routine stopped while its own code runs (it stopped itself, or something it called did) finishes the
//     current stretch of code and is destroyed at its next co_await instead of waiting.
//   - Routines stopped because their owner was destroyed are destroyed at the scheduler's next pass, after the
//     owner is gone: destructors of a routine's locals must not touch the owner.
//   - Parameters are copied into the frame, but references and pointers are not followed: what they refer to
//     must outlive the routine. A lambda coroutine's captures live in the lambda object, not in the frame, so a
//     capturing lambda must outlive its routine too; prefer member functions or functions taking values.
//   - g++ 12 destroys a lambda written inside a co_await expression twice when its captures have destructors
//     (a std::string or shared_ptr captured by value). Capture by reference or pointer (the frame outlives the
//     wait), or name the lambda first: `auto ready = [name] {...}; co_await WaitUntil{std::move(ready)};`.
//   - An exception escaping the outermost routine is caught, logged as one line naming it, and ends that routine;
//     the game loop never sees it.

#include <coroutine>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace engine {

class RoutinePromise;
class RoutineScheduler;

using RoutineFrame = std::coroutine_handle<RoutinePromise>;

namespace routine_detail {
struct Record;
void DestroyChain(RoutineFrame frame);
}  // namespace routine_detail

struct WaitForSeconds {
  float seconds = 0.0f;
  bool await_ready() const noexcept { return false; }
  void await_suspend(RoutineFrame frame) const;
  void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
  float seconds = 0.0f;
  bool await_ready() const noexcept { return false; }
  void await_suspend(RoutineFrame frame) const;
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(RoutineFrame frame) const;
  void await_resume() const noexcept {}
};

struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(RoutineFrame frame) const;
  void await_resume() const noexcept {}
};

// The waits holding a condition have constructors rather than being aggregates: g++ 12 destroys a member that an
// aggregate inside a co_await expression initialises from a temporary twice.
struct WaitUntil {
  explicit WaitUntil(std::function<bool()> condition) : predicate(std::move(condition)) {}
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(RoutineFrame frame);
  void await_resume() const noexcept {}
};

struct WaitWhile {
  explicit WaitWhile(std::function<bool()> condition) : predicate(std::move(condition)) {}
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(RoutineFrame frame);
  void await_resume() const noexcept {}
};

// The return type of every routine function. Owns the routine's frame until it is started or awaited.
class Routine {
 public:
  using promise_type = RoutinePromise;

  Routine() = default;
  Routine(Routine&& other) noexcept : frame_(std::exchange(other.frame_, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  // True for a default-made or moved-from Routine (nothing to run).
  bool Empty() const { return !frame_; }

  // What `co_await Other()` awaits inside a routine.
  class Awaiter {
   public:
    explicit Awaiter(RoutineFrame inner) noexcept : inner_(inner) {}
    Awaiter(Awaiter&& other) noexcept
        : inner_(std::exchange(other.inner_, {})), outer_(std::exchange(other.outer_, {})) {}
    Awaiter(const Awaiter&) = delete;
    Awaiter& operator=(const Awaiter&) = delete;
    Awaiter& operator=(Awaiter&&) = delete;
    ~Awaiter();

    // An empty routine is finished already.
    bool await_ready() const noexcept { return !inner_; }
    bool await_suspend(RoutineFrame outer) noexcept;
    void await_resume();

   private:
    RoutineFrame inner_;  // owned until await_suspend links it under the outer routine
    RoutineFrame outer_;
  };

 private:
  friend class RoutinePromise;
  friend class RoutineScheduler;
  explicit Routine(RoutineFrame frame) : frame_(frame) {}
  RoutineFrame Release() { return std::exchange(frame_, {}); }

  RoutineFrame frame_;
};

template <class T>
concept RoutineWait = std::is_same_v<std::remove_cvref_t<T>, WaitForSeconds> ||
    std::is_same_v<std::remove_cvref_t<T>, WaitForSecondsRealtime> ||
    std::is_same_v<std::remove_cvref_t<T>, NextFrame> || std::is_same_v<std::remove_cvref_t<T>, EndOfFrame> ||
    std::is_same_v<std::remove_cvref_t<T>, WaitUntil> || std::is_same_v<std::remove_cvref_t<T>, WaitWhile>;

// The promise of a routine frame: links between nested routines and the scheduler's record of the routine.
class RoutinePromise {
 public:
  RoutinePromise() = default;
  RoutinePromise(const RoutinePromise&) = delete;
  RoutinePromise& operator=(const RoutinePromise&) = delete;
  ~RoutinePromise();

  Routine get_return_object() noexcept { return Routine(RoutineFrame::from_promise(*this)); }
  // Suspended at birth: the scheduler (or the awaiting routine) decides when the body first runs.
  std::suspend_always initial_suspend() const noexcept { return {}; }

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(RoutineFrame frame) const noexcept;
    void await_resume() const noexcept {}
  };
  FinalAwaiter final_suspend() const noexcept { return {}; }
  void return_void() const noexcept {}
  void unhandled_exception() noexcept;

  template <RoutineWait T>
  std::remove_cvref_t<T> await_transform(T&& wait) {
    return std::forward<T>(wait);
  }
  Routine::Awaiter await_transform(Routine&& inner) noexcept { return Routine::Awaiter(inner.Release()); }
  template <class T>
  requires(!RoutineWait<T>) void await_transform(T&&) {
    static_assert(sizeof(T) == 0,
                  "a routine awaits WaitForSeconds, WaitForSecondsRealtime, NextFrame, EndOfFrame, WaitUntil, "
                  "WaitWhile or another Routine (a temporary, or std::move of one)");
  }

 private:
  friend class Routine;
  friend class Routine::Awaiter;
  friend class RoutineScheduler;
  friend void routine_detail::DestroyChain(RoutineFrame frame);

  routine_detail::Record* record_ = nullptr;  // the started routine this frame runs for; shared along the chain
  RoutineFrame outer_;                        // the routine awaiting this one, if any
  RoutineFrame inner_;                        // the routine this one awaits, owned by this frame
  bool runningInline_ = false;                // inside the outer's await_suspend: finishing returns there
  std::exception_ptr error_;                  // escaped an inner routine; rethrown at the outer's co_await
};

}  // namespace engine
