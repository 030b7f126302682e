#pragma once
// Handles to running tweens and sequences.
//
// A handle is a small value (manager, slot, generation): copy it freely and keep it as long as you like. It never
// points into the manager's storage. Once its tween or sequence has ended (killed, completed with auto-kill, or
// its target destroyed) the handle is stale: every call on it does nothing and every query answers "not active",
// 0 or false. A default-constructed handle is stale from the start.
//
// Setters chain: tweens.Move(object, target, 0.2f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo).OnComplete(fn).
// Timing settings (delay, loops) belong before the tween first advances and before it is put into a sequence;
// later changes are refused with a log line. A tween or sequence inside a sequence is driven by that sequence:
// Kill, Complete, Goto, Pause, Play and Restart on it are refused with a log line (control the outer sequence).

#include <cstdint>
#include <functional>

#include "platform/core/color.h"
#include "platform/core/math.h"
#include "platform/scene/object.h"
#include "platform/tween/ease.h"

namespace engine {

class TweenManager;

enum class LoopType : uint8_t {
  Restart,  // every loop starts again from the start value
  Yoyo,     // odd loops play backwards (along the same ease curve): there and back again
};

using TweenCallback = std::function<void()>;

// What tweens and sequences have in common: playback control, queries and the untyped part of the settings.
class TweenHandle {
 public:
  TweenHandle() = default;

  // False once the tween or sequence has ended; all other calls are then no-ops.
  bool IsActive() const;
  // Advancing: active, not paused and not at its end.
  bool IsPlaying() const;
  // Reached its end and was kept (SetAutoKill(false)).
  bool IsComplete() const;
  // Seconds played since the start, after the delay; loops included unless asked otherwise.
  float Elapsed(bool includeLoops = true) const;
  // Seconds of one loop, or of all loops (infinity for endless loops). The delay is not included.
  float Duration(bool includeLoops = true) const;

  // Ends it now. With complete, it first jumps to its end as Complete() does. OnKill fires last.
  void Kill(bool complete = false);
  // Jumps to the end: the final values are applied and every callback of the skipped time fires in order
  // (inserted callbacks, nested OnComplete, OnStepComplete, then OnComplete). An endless loop ends at the end of
  // its current loop. Then it is killed (auto-kill) or kept paused at its end.
  void Complete();
  // Jumps to `seconds` after the delay (loops included) without firing callbacks on the way; reaching the end
  // fires OnComplete and applies auto-kill. Playing afterwards when andPlay, paused otherwise.
  void Goto(float seconds, bool andPlay = false);
  void Pause();
  // Resumes a paused tween; a tween at its end stays there (use Restart).
  void Play();
  // Back to the start, delay included, with the start values captured the first time; then plays. It does not
  // move in the frame of the call (as a new tween does not).
  void Restart();

  friend bool operator==(const TweenHandle& a, const TweenHandle& b) {
    return a.manager_ == b.manager_ && a.slot_ == b.slot_ && a.generation_ == b.generation_ &&
           a.sequence_ == b.sequence_;
  }

 protected:
  TweenHandle(TweenManager* manager, uint32_t slot, uint32_t generation, bool sequence)
      : manager_(manager), slot_(slot), generation_(generation), sequence_(sequence) {}

  void DoSetEase(Ease ease) const;
  void DoSetDelay(float seconds) const;
  void DoSetLoops(int count, LoopType type) const;
  void DoSetId(int id) const;
  void DoSetAutoKill(bool autoKill) const;
  void DoSetUpdate(bool ignoreTimeScale) const;
  void DoSetTarget(Ref<Object> target) const;
  enum class Hook : uint8_t { Start, Update, StepComplete, Complete, Kill };
  void DoSetCallback(Hook hook, TweenCallback callback) const;

  friend class TweenManager;
  TweenManager* manager_ = nullptr;
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
  bool sequence_ = false;
};

// The chaining setters, returning the concrete handle type.
template <class Self>
class TweenOptions : public TweenHandle {
 public:
  using TweenHandle::TweenHandle;

  // The curve of the progress. Tweens default to OutQuad (kDefaultEase); sequences to Linear, which keeps the
  // times of their items and callbacks as given.
  Self& SetEase(Ease ease) {
    DoSetEase(ease);
    return Me();
  }
  // Seconds to wait before starting; the start values are read when the delay is over.
  Self& SetDelay(float seconds) {
    DoSetDelay(seconds);
    return Me();
  }
  // Plays `count` loops (-1: endless; 0 counts as 1).
  Self& SetLoops(int count, LoopType type = LoopType::Restart) {
    DoSetLoops(count, type);
    return Me();
  }
  // An id for TweenManager::Kill / Complete / IsTweening. Ids need not be unique.
  Self& SetId(int id) {
    DoSetId(id);
    return Me();
  }
  // Kept after completing when false, so Restart and Goto can replay it; it must then be killed by hand.
  Self& SetAutoKill(bool autoKill) {
    DoSetAutoKill(autoKill);
    return Me();
  }
  // Advances by unscaled time (ignores the time scale) when true.
  Self& SetUpdate(bool ignoreTimeScale) {
    DoSetUpdate(ignoreTimeScale);
    return Me();
  }
  // The object whose destruction ends it quietly and by which TweenManager::Kill(object) finds it. Tweens
  // made for an object already have it as their target; this is for value tweens and sequences.
  Self& SetTarget(Ref<Object> target) {
    DoSetTarget(std::move(target));
    return Me();
  }

  // Fires the first time it starts (after the delay), before the first values are applied.
  Self& OnStart(TweenCallback callback) {
    DoSetCallback(Hook::Start, std::move(callback));
    return Me();
  }
  // Fires every time it advances, after the values are applied.
  Self& OnUpdate(TweenCallback callback) {
    DoSetCallback(Hook::Update, std::move(callback));
    return Me();
  }
  // Fires at the end of every loop, the last one included.
  Self& OnStepComplete(TweenCallback callback) {
    DoSetCallback(Hook::StepComplete, std::move(callback));
    return Me();
  }
  // Fires when it reaches its end, after the final values are applied.
  Self& OnComplete(TweenCallback callback) {
    DoSetCallback(Hook::Complete, std::move(callback));
    return Me();
  }
  // Fires when it is removed: killed, or completed with auto-kill. Not when its target was destroyed.
  Self& OnKill(TweenCallback callback) {
    DoSetCallback(Hook::Kill, std::move(callback));
    return Me();
  }

 private:
  Self& Me() { return static_cast<Self&>(*this); }
};

class Tween final : public TweenOptions<Tween> {
 public:
  Tween() = default;

  // The given value is a change from the start value rather than the end value. For moves (Move, LocalMove,
  // Path) a relative tween is additive: it adds its offset to whatever else moves the object (see TweenManager).
  Tween& SetRelative(bool relative = true);

 private:
  friend class TweenManager;
  friend class Sequence;
  Tween(TweenManager* manager, uint32_t slot, uint32_t generation) : TweenOptions(manager, slot, generation, false) {}
};

// A timeline of tweens, nested sequences, intervals and callbacks. Build it in the frame it is made: items can
// be added only before it first advances. Items added to it stop running on their own and are driven by it.
// Items advance in the order added and reach an inserted callback's time before it fires. On the way back of a
// Yoyo loop, items play backwards and inserted callbacks fire again as their times are passed; a sequence nested
// in one that plays backwards is replayed silently to its place. A Restart loop puts every item back to its start
// values and fires the callbacks again.
class Sequence final : public TweenOptions<Sequence> {
 public:
  Sequence() = default;

  // Adds at the end of the timeline.
  Sequence& Append(const Tween& tween);
  Sequence& Append(const Sequence& sequence);
  // Adds at the start time of the item added last, so the two run together.
  Sequence& Join(const Tween& tween);
  Sequence& Join(const Sequence& sequence);
  // Adds at `seconds` from the start of the timeline; the timeline grows when the item ends past its end.
  Sequence& Insert(float seconds, const Tween& tween);
  Sequence& Insert(float seconds, const Sequence& sequence);
  // Adds an empty span at the end, or at the start (everything already added moves later).
  Sequence& AppendInterval(float seconds);
  Sequence& PrependInterval(float seconds);
  // A callback at the end of the timeline, or at `seconds`. It fires in the first advance that reaches its time.
  Sequence& AppendCallback(TweenCallback callback);
  Sequence& InsertCallback(float seconds, TweenCallback callback);

 private:
  friend class TweenManager;
  Sequence(TweenManager* manager, uint32_t slot, uint32_t generation) : TweenOptions(manager, slot, generation, true) {}
};

}  // namespace engine
