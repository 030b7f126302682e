#pragma once
// Tweens and sequences: values that change over time, driven once per frame by the engine (frame step 6, after
// Update and routines, before LateUpdate).
//
// Timing rules (the game's timed callbacks rely on them):
//  - A tween or sequence made during frame N, before or during step 6 (in a callback), first advances at step 6
//    of frame N + 1, by that frame's delta: it does not move in the frame it was made. One made after step 6, or
//    between frames, first advances at the next step 6. Restart follows the same rule.
//  - Start values are read when the tween starts (after its delay, or when its sequence reaches it), not when it
//    is made; a tween appended after another move of the same object starts where that move ended.
//  - Time carries over: a tween whose delay ends inside a frame advances by the rest of that frame.
//  - A callback inserted at time t fires in the first Advance in which the sequence's elapsed time is
//    >= t - 1e-6. Ends of loops and of tweens use the same tolerance.
//  - Within one Advance, per tween: OnStart, the values, OnUpdate, OnStepComplete for each loop ended, OnComplete,
//    then (auto-kill) OnKill. Completion callbacks fire in the Advance that reaches the end, after the final
//    value is applied. Tweens and sequences advance in the order they were made.
//  - Callbacks may make, kill, complete or restart any tween or sequence, themselves included. What they make
//    waits for the next frame; what they kill before its turn does not advance.
//  - A tween whose target (or a sequence whose target, or any of whose tweens' targets) has been destroyed ends
//    quietly: no further values are written, no callback fires, nothing is touched.
//  - Tweens keep running while their object is inactive.
//
// Position tweens of one object combine (see PositionBlend in tween_records.h):
//  - Move / LocalMove / Path set the object's position. Relative moves (MoveBy, SetRelative) are additive: each
//    adds its eased offset to whatever else moves the object, so two overlapping relative moves and an absolute
//    move sum up, and a finished move by d followed by a move by -d returns exactly to the start.
//  - An absolute move started while relative moves run moves the object's base; their offsets ride on top of it.
//    It starts from where the object rests now and ends exactly on its target (exactly for objects without a
//    parent; through a parent's placement up to float rounding).
//  - Moves work in world space; offsets are carried in the parent's space, so an object moved by a relative
//    move keeps following its parent.
//
// Storage is pooled and contiguous; a frame allocates nothing once the pools are warm. Capacity only reserves.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/math.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween_handle.h"
#include "platform/tween/tween_records.h"

namespace engine {

class Engine;
class GameObject;
class SpriteRenderer;

class TweenManager {
 public:
  // Driven by the engine: the frame rules above use the engine's frame counter.
  explicit TweenManager(Engine& engine);
  // Without an engine (tools, tests): everything made outside Advance moves in the next Advance.
  TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;
  // Ends everything quietly.
  ~TweenManager();

  // Reserves room for this many tweens and sequences at once. More can always be made.
  void SetCapacity(int tweens, int sequences);

  // Moves to a world position / a local position.
  Tween Move(GameObject* object, Vec3 position, float duration);
  Tween LocalMove(GameObject* object, Vec3 localPosition, float duration);
  // An additive move by a world-space change: Move(...).SetRelative().
  Tween MoveBy(GameObject* object, Vec3 change, float duration);
  // Moves along a smooth curve from the object's position through `points` (world space), ending exactly on the
  // last, at an even speed (CatmullRomPath). Relative: the points are offsets from the start, added like MoveBy.
  Tween Path(GameObject* object, std::span<const Vec3> points, float duration);
  Tween Path(GameObject* object, std::initializer_list<Vec3> points, float duration);
  // Local scale, per axis or uniform.
  Tween Scale(GameObject* object, Vec3 scale, float duration);
  Tween Scale(GameObject* object, float scale, float duration);
  // Euler angles in degrees, numerically (360 turns once; no shortest way round). RotateZ keeps x and y.
  Tween Rotate(GameObject* object, Vec3 eulerDegrees, float duration);
  Tween RotateZ(GameObject* object, float degrees, float duration);
  Tween LocalRotate(GameObject* object, Vec3 eulerDegrees, float duration);
  // A sprite renderer's colour, or only its alpha.
  Tween ColorTo(SpriteRenderer* renderer, Color color, float duration);
  Tween Fade(SpriteRenderer* renderer, float alpha, float duration);
  // A value from `from` to `to`, handed to onValue every time it advances.
  Tween Value(float from, float to, float duration, std::function<void(float)> onValue);
  Tween Value(Vec3 from, Vec3 to, float duration, std::function<void(Vec3)> onValue);
  Tween Value(Color from, Color to, float duration, std::function<void(Color)> onValue);
  // Any property: read once through `getter` when it starts, written through `setter` as it advances. It ends
  // quietly when `owner` is destroyed (give the object the property belongs to).
  Tween To(Ref<Object> owner, std::function<float()> getter, std::function<void(float)> setter, float end,
           float duration);
  Tween To(Ref<Object> owner, std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 end, float duration);
  Tween To(Ref<Object> owner, std::function<Color()> getter, std::function<void(Color)> setter, Color end,
           float duration);
  // An empty sequence; fill it in the same frame.
  Sequence NewSequence();

  // Kill, complete or query every tween and sequence with this id (not those inside sequences, which their
  // sequence controls). Kill and Complete return how many they ended.
  int Kill(int id, bool complete = false);
  int Complete(int id);
  // True while one with this id is active and has not reached its end (paused ones count).
  bool IsTweening(int id) const;
  // The same by target object (the tween's object, sprite renderer, owner, or a sequence's SetTarget).
  int Kill(const Object* target, bool complete = false);
  bool IsTweening(const Object* target) const;
  int KillAll(bool complete = false);
  // Active tweens and sequences, not counting those inside sequences.
  int ActiveCount() const;

  // Advances everything by one frame; called once per frame by the engine. Refused (with a log line) from inside
  // a callback.
  void Advance(float deltaTime, float unscaledDeltaTime);

 private:
  friend class TweenHandle;
  friend class Tween;
  friend class Sequence;
  using NodeId = tween_detail::NodeId;
  using TweenRecord = tween_detail::TweenRecord;
  using SequenceRecord = tween_detail::SequenceRecord;
  using Timing = tween_detail::Timing;
  using TweenKind = tween_detail::TweenKind;
  using Value4 = tween_detail::Value4;
  using SequenceItem = tween_detail::SequenceItem;

  // A place on a timeline: the loop, the share of that loop played, and whether the whole timeline is done.
  struct Place {
    long long loop = 0;
    double share = 0.0;
    bool finished = false;
  };
  // Marks a manager call that may run callbacks; retired payloads are freed when the outermost one ends.
  class CallScope {
   public:
    explicit CallScope(TweenManager& manager) : manager_(manager) { ++manager_.callDepth_; }
    CallScope(const CallScope&) = delete;
    CallScope& operator=(const CallScope&) = delete;
    ~CallScope() {
      if (--manager_.callDepth_ == 0) manager_.retiredPayloads_.clear();
    }

   private:
    TweenManager& manager_;
  };

  // Records and handles.
  Tween NewTween(TweenKind kind, Object* target, float duration, const char* what);
  uint32_t TakeTweenSlot();
  uint32_t TakeSequenceSlot();
  uint64_t BirthStamp() const;
  bool Alive(NodeId node) const;
  bool Alive(const TweenHandle& handle) const;
  bool IsRoot(NodeId node) const;
  bool Controllable(const TweenHandle& handle, const char* what) const;
  bool Editable(const TweenHandle& handle, const char* what) const;
  Timing& TimingOf(NodeId node);
  const Timing& TimingOf(NodeId node) const;
  tween_detail::Callbacks& CallbacksOf(NodeId node);
  static NodeId IdOf(const TweenHandle& handle) { return {handle.slot_, handle.generation_, handle.sequence_}; }
  bool HasTarget(NodeId node, const Object* target) const;

  // Handle operations.
  void SetEase(const TweenHandle& handle, Ease ease);
  void SetDelay(const TweenHandle& handle, float seconds);
  void SetLoops(const TweenHandle& handle, int count, LoopType type);
  void SetId(const TweenHandle& handle, int id);
  void SetAutoKill(const TweenHandle& handle, bool autoKill);
  void SetIgnoreTimeScale(const TweenHandle& handle, bool ignoreTimeScale);
  void SetTarget(const TweenHandle& handle, Ref<Object> target);
  void SetCallback(const TweenHandle& handle, TweenHandle::Hook hook, TweenCallback callback);
  void SetRelative(const Tween& tween, bool relative);
  void KillHandle(const TweenHandle& handle, bool complete);
  void CompleteHandle(const TweenHandle& handle);
  void GotoHandle(const TweenHandle& handle, float seconds, bool andPlay);
  void PauseHandle(const TweenHandle& handle, bool pause);
  void RestartHandle(const TweenHandle& handle);

  // Sequence building.
  void AddItem(const Sequence& sequence, const TweenHandle& item, double start, const char* what);
  double AppendTime(const Sequence& sequence) const;
  double JoinTime(const Sequence& sequence) const;
  void AddInterval(const Sequence& sequence, float seconds, bool atStart);
  void AddCallback(const Sequence& sequence, double seconds, TweenCallback callback);
  void LockSequence(uint32_t slot);

  // Playback.
  void AdvanceRoot(NodeId node, double step);
  void FinishRoot(NodeId node);
  void CompleteNode(NodeId node, bool alwaysKill);
  void RewindNode(NodeId node);
  bool TargetsAlive(NodeId node) const;
  void EndQuietly(NodeId node);
  void FreeNode(NodeId node, bool fireOnKill);
  static Place Locate(const Timing& timing, double position);
  static double Progress(const Timing& timing, const Place& place);
  bool Seek(NodeId node, double position, bool fire);
  bool SeekTween(uint32_t slot, double position, bool fire);
  bool SeekSequence(uint32_t slot, double position, bool fire);
  bool SeekItems(uint32_t slot, uint32_t generation, uint32_t serial, double inner, bool fire);
  bool SeekChildren(uint32_t slot, uint32_t generation, uint32_t serial, double inner, bool forward, bool fire);
  bool StillSeeking(NodeId node, uint32_t serial) const;
  bool Fire(NodeId node, uint32_t serial, tween_detail::SharedCallback tween_detail::Callbacks::*hook);
  bool RewindItems(uint32_t slot, uint32_t generation, uint32_t serial);

  // Values.
  bool StartTween(uint32_t slot);
  bool ApplyTween(uint32_t slot, float eased);
  int32_t AcquireBlend(GameObject& object);
  void ReleaseBlend(TweenRecord& tween);
  void FoldOutsideChange(tween_detail::PositionBlend& blend);
  void WriteBlend(tween_detail::PositionBlend& blend);
  void SweepBlends();

  Engine* engine_ = nullptr;
  std::vector<TweenRecord> tweens_;
  std::vector<uint32_t> freeTweens_;
  std::vector<SequenceRecord> sequences_;
  std::vector<uint32_t> freeSequences_;
  std::vector<NodeId> roots_;  // creation order; ended entries are dropped after each Advance
  std::vector<tween_detail::PositionBlend> blends_;
  std::vector<int32_t> freeBlends_;
  std::unordered_map<const Transform*, int32_t> blendOf_;
  // Payloads of tweens that ended during a call, freed once no setter of theirs can be running.
  std::vector<std::unique_ptr<tween_detail::TweenPayload>> retiredPayloads_;
  uint64_t advanceCount_ = 0;
  long long lastAdvanceFrame_ = -1;
  bool advancing_ = false;
  int callDepth_ = 0;
};

}  // namespace engine
