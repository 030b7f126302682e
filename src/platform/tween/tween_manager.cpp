// The manager's storage, the creation of tweens and sequences, control by id or target, and the frame loop.
// Playback (timelines, loops, sequences) is in tween_playback.cpp; values and position blends in tween_values.cpp.

#include "platform/tween/tween_manager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/game_object.h"

namespace engine {

using tween_detail::kNoParent;
using tween_detail::TweenPayload;

namespace {
// These sizes are reserved up front and are not limits; the vectors grow when more tweens are
// alive.
constexpr int kDefaultTweenCapacity = 256;
constexpr int kDefaultSequenceCapacity = 64;
// Every this many frames, blend records left behind by destroyed objects are freed.
constexpr uint64_t kBlendSweepInterval = 64;
}  // namespace

TweenManager::TweenManager(Engine& engine) : engine_(&engine) {
  SetCapacity(kDefaultTweenCapacity, kDefaultSequenceCapacity);
}

// Without an engine there is no frame to compare with, so BirthStamp and Advance go by
// advanceCount_ alone.
TweenManager::TweenManager() { SetCapacity(kDefaultTweenCapacity, kDefaultSequenceCapacity); }

// FreeNode is not run from here, so tweens still alive at this point end without their OnKill.
TweenManager::~TweenManager() = default;

// Reserves storage so that making tweens need not allocate mid-frame. Reserving does not shrink or
// drop anything, and negative counts are taken as 0. It may move the records, so a reference to
// one must not be held across this call; handles are not affected because they hold slot numbers.
void TweenManager::SetCapacity(int tweens, int sequences) {
  const size_t tweenCount = size_t(std::max(tweens, 0));
  const size_t sequenceCount = size_t(std::max(sequences, 0));
  tweens_.reserve(tweenCount);
  freeTweens_.reserve(tweenCount);
  sequences_.reserve(sequenceCount);
  freeSequences_.reserve(sequenceCount);
  // Tweens and sequences share one list of roots, hence the sum.
  roots_.reserve(tweenCount + sequenceCount);
  blends_.reserve(tweenCount);
  freeBlends_.reserve(tweenCount);
  blendOf_.reserve(tweenCount);
  // Payloads wait here after their tween ends. An eighth of the tweens is reserved, but at least
  // 8: 256 tweens give 32, and 40 give 8 rather than 5.
  retiredPayloads_.reserve(std::max<size_t>(tweenCount / 8, 8));
}

// ---------------------------------------------------------------------------------------------
// Records

uint64_t TweenManager::BirthStamp() const {
  // Made inside Advance: skip this Advance. Made in a frame whose Advance has not run yet: skip that one too.
  if (advancing_) return advanceCount_;
  // Example with advanceCount_ at 10: a tween made before this frame's Advance gets 11. That
  // Advance raises the count to 11 and skips it, and the next one moves it. Made after this
  // frame's Advance it gets 10, so the next Advance moves it.
  if (engine_ && engine_->InFrame() && engine_->GetTime().frameCount != lastAdvanceFrame_) return advanceCount_ + 1;
  return advanceCount_;
}

// Reuses the slot freed last, or grows the storage by one. Growing may move all records, so
// references taken earlier must not be used after this call.
uint32_t TweenManager::TakeTweenSlot() {
  uint32_t slot = 0;
  if (!freeTweens_.empty()) {
    slot = freeTweens_.back();
    freeTweens_.pop_back();
  } else {
    slot = uint32_t(tweens_.size());
    tweens_.emplace_back();
    // Generations start at 1, so the 0 of a default handle does not match a fresh slot.
    tweens_.back().generation = 1;
  }
  TweenRecord& record = tweens_[slot];
  // The generation has to survive the reset below. FreeNode raised it when the slot was freed, and
  // falling back to an old number would bring stale handles to life again.
  const uint32_t generation = record.generation;
  record = TweenRecord{};
  record.generation = generation;
  record.alive = true;
  return slot;
}

// Works like TakeTweenSlot, but also saves the item and callback vectors from the reset so their
// memory can serve the next sequence.
uint32_t TweenManager::TakeSequenceSlot() {
  uint32_t slot = 0;
  if (!freeSequences_.empty()) {
    slot = freeSequences_.back();
    freeSequences_.pop_back();
  } else {
    slot = uint32_t(sequences_.size());
    sequences_.emplace_back();
    sequences_.back().generation = 1;
  }
  SequenceRecord& record = sequences_[slot];
  // Keep the item lists' storage for reuse.
  std::vector<SequenceItem> items = std::move(record.items);
  std::vector<uint32_t> order = std::move(record.callbackOrder);
  items.clear();
  order.clear();
  const uint32_t generation = record.generation;
  record = SequenceRecord{};
  record.generation = generation;
  record.alive = true;
  record.items = std::move(items);
  record.callbackOrder = std::move(order);
  // Replaces the default curve of a tween; any other curve would shift the times at which items
  // and callbacks are reached.
  record.timing.ease = Ease::Linear;
  return slot;
}

// The slot is checked against the size before it is used as an index, then the flag, then the
// generation. Any id that may be old has to pass here before TimingOf, IsRoot or CallbacksOf sees
// it.
bool TweenManager::Alive(NodeId node) const {
  if (node.sequence) {
    return node.slot < sequences_.size() && sequences_[node.slot].alive &&
           sequences_[node.slot].generation == node.generation;
  }
  return node.slot < tweens_.size() && tweens_[node.slot].alive && tweens_[node.slot].generation == node.generation;
}

// The manager is compared first because slot numbers mean nothing in another manager, where the
// same slot and generation could belong to a different tween.
bool TweenManager::Alive(const TweenHandle& handle) const { return handle.manager_ == this && Alive(IdOf(handle)); }

bool TweenManager::IsRoot(NodeId node) const { return TimingOf(node).parent == kNoParent; }

// There is no check here, so the node must be known to be alive. The reference points into a
// vector and is good until a new slot is taken, which a callback may do.
TweenManager::Timing& TweenManager::TimingOf(NodeId node) {
  return node.sequence ? sequences_[node.slot].timing : tweens_[node.slot].timing;
}

const TweenManager::Timing& TweenManager::TimingOf(NodeId node) const {
  return node.sequence ? sequences_[node.slot].timing : tweens_[node.slot].timing;
}

// The callback block is made on first use, so tweens without callbacks do not pay for it. A
// sequence keeps its own callbacks inside its extras.
tween_detail::Callbacks& TweenManager::CallbacksOf(NodeId node) {
  if (node.sequence) {
    auto& extras = sequences_[node.slot].extras;
    if (!extras) extras = std::make_unique<tween_detail::SequenceExtras>();
    return extras->own;
  }
  auto& callbacks = tweens_[node.slot].callbacks;
  if (!callbacks) callbacks = std::make_unique<tween_detail::Callbacks>();
  return *callbacks;
}

// Gate for playback control. A stale handle is turned away silently since tweens end all the time,
// while a nested one is logged because the call would fight its outer sequence.
bool TweenManager::Controllable(const TweenHandle& handle, const char* what) const {
  if (!Alive(handle)) return false;
  if (!IsRoot(IdOf(handle))) {
    Log::Warning(std::string(what) + " ignored: the tween is inside a sequence, which controls it");
    return false;
  }
  return true;
}

// Stricter gate for settings that shape the timeline: the tween must be a root and must not have
// started. A sequence places its items by their length, which a later delay or loop count would
// change.
bool TweenManager::Editable(const TweenHandle& handle, const char* what) const {
  if (!Alive(handle)) return false;
  const Timing& timing = TimingOf(IdOf(handle));
  if (!IsRoot(IdOf(handle))) {
    Log::Error(std::string(what) + " refused: the tween is already inside a sequence");
    return false;
  }
  if (timing.started) {
    Log::Error(std::string(what) + " refused: the tween has already started");
    return false;
  }
  return true;
}

bool TweenManager::HasTarget(NodeId node, const Object* target) const {
  // Without this a null argument could match a record whose target has been destroyed.
  if (!target) return false;
  if (node.sequence) {
    const SequenceRecord& record = sequences_[node.slot];
    // Just the sequence's own target is compared, not those of its items.
    return record.hasTarget && record.target.Get() == target;
  }
  const TweenRecord& record = tweens_[node.slot];
  return record.hasTarget && record.target.Get() == target;
}

// ---------------------------------------------------------------------------------------------
// Creation

Tween TweenManager::NewTween(TweenKind kind, Object* target, float duration, const char* what) {
  // Written as a negated test so that NaN fails it too; infinity is caught by the second half.
  if (!(duration >= 0.0f) || !std::isfinite(duration)) {
    Log::Warning(std::string(what) + ": the duration must be a finite number of seconds >= 0; using 0");
    duration = 0.0f;
  }
  const uint32_t slot = TakeTweenSlot();
  TweenRecord& record = tweens_[slot];
  record.kind = kind;
  // Kept apart from the reference itself, so that a target that was destroyed can be told from one
  // that was never set.
  record.hasTarget = target != nullptr;
  record.target = Ref<Object>(target);
  record.timing.duration = duration;
  record.timing.birth = BirthStamp();
  // New tweens go to the end of the list, so roots advance in the order they were made. A tween
  // later put into a sequence leaves the list at the end of an Advance.
  roots_.push_back({slot, record.generation, false});
  return Tween(this, slot, record.generation);
}

namespace {
// A stale handle, after one log line saying why nothing was made.
Tween Refused(const char* what, const char* reason) {
  Log::Error(std::string(what) + " refused: " + reason);
  // This handle has no manager, so setters chained onto it do nothing and the caller need not
  // check.
  return Tween{};
}
}  // namespace

Tween TweenManager::Move(GameObject* object, Vec3 position, float duration) {
  if (!object) return Refused("Move", "no object");
  Tween tween = NewTween(TweenKind::Move, object, duration, "Move");
  // Just the end value is stored; the start is read when the tween starts, so moves of the object
  // before then are taken into account.
  tweens_[tween.slot_].end = Value4::Of(position);
  return tween;
}

Tween TweenManager::LocalMove(GameObject* object, Vec3 localPosition, float duration) {
  if (!object) return Refused("LocalMove", "no object");
  Tween tween = NewTween(TweenKind::LocalMove, object, duration, "LocalMove");
  tweens_[tween.slot_].end = Value4::Of(localPosition);
  return tween;
}

Tween TweenManager::MoveBy(GameObject* object, Vec3 change, float duration) {
  if (!object) return Refused("MoveBy", "no object");
  Tween tween = NewTween(TweenKind::Move, object, duration, "MoveBy");
  // For a relative tween the end field holds the change, not a position. MoveBy is otherwise a
  // plain Move tween with the flag set.
  tweens_[tween.slot_].end = Value4::Of(change);
  tweens_[tween.slot_].relative = true;
  return tween;
}

Tween TweenManager::Path(GameObject* object, std::span<const Vec3> points, float duration) {
  if (!object) return Refused("Path", "no object");
  if (points.empty()) return Refused("Path", "a path needs at least one point");
  Tween tween = NewTween(TweenKind::Path, object, duration, "Path");
  auto payload = std::make_unique<TweenPayload>();
  // The points are copied because the span refers to the caller's memory, which may be gone before
  // the tween runs.
  payload->pathPoints.assign(points.begin(), points.end());
  // The start goes in front when the tween starts; reserving now keeps that from allocating mid-frame.
  payload->curvePoints.reserve(points.size() + 1);
  payload->path.Reserve(points.size() + 1);
  tweens_[tween.slot_].payload = std::move(payload);
  return tween;
}

Tween TweenManager::Path(GameObject* object, std::initializer_list<Vec3> points, float duration) {
  // The list's array lives until the caller's statement ends, which is long enough because the
  // span version copies the points.
  return Path(object, std::span<const Vec3>(points.begin(), points.size()), duration);
}

Tween TweenManager::Scale(GameObject* object, Vec3 scale, float duration) {
  if (!object) return Refused("Scale", "no object");
  Tween tween = NewTween(TweenKind::Scale, object, duration, "Scale");
  tweens_[tween.slot_].end = Value4::Of(scale);
  return tween;
}

Tween TweenManager::Scale(GameObject* object, float scale, float duration) {
  return Scale(object, Vec3{scale, scale, scale}, duration);
}

Tween TweenManager::Rotate(GameObject* object, Vec3 eulerDegrees, float duration) {
  if (!object) return Refused("Rotate", "no object");
  Tween tween = NewTween(TweenKind::Rotate, object, duration, "Rotate");
  // The angles are kept as degrees per axis; nothing is converted or wrapped to a range here.
  tweens_[tween.slot_].end = Value4::Of(eulerDegrees);
  return tween;
}

Tween TweenManager::RotateZ(GameObject* object, float degrees, float duration) {
  if (!object) return Refused("RotateZ", "no object");
  Tween tween = NewTween(TweenKind::RotateZ, object, duration, "RotateZ");
  tweens_[tween.slot_].end = Value4::Of(Vec3{0.0f, 0.0f, degrees});
  return tween;
}

Tween TweenManager::LocalRotate(GameObject* object, Vec3 eulerDegrees, float duration) {
  if (!object) return Refused("LocalRotate", "no object");
  Tween tween = NewTween(TweenKind::LocalRotate, object, duration, "LocalRotate");
  tweens_[tween.slot_].end = Value4::Of(eulerDegrees);
  return tween;
}

Tween TweenManager::ColorTo(SpriteRenderer* renderer, Color color, float duration) {
  if (!renderer) return Refused("ColorTo", "no sprite renderer");
  // The target is the renderer, not its game object. Kill and IsTweening compare target pointers,
  // so they find this tween by the renderer and not by the object.
  Tween tween = NewTween(TweenKind::SpriteColor, renderer, duration, "ColorTo");
  tweens_[tween.slot_].end = Value4::Of(color);
  return tween;
}

Tween TweenManager::Fade(SpriteRenderer* renderer, float alpha, float duration) {
  if (!renderer) return Refused("Fade", "no sprite renderer");
  Tween tween = NewTween(TweenKind::SpriteAlpha, renderer, duration, "Fade");
  // Alpha sits in the fourth component, the same place a colour tween keeps it. The other three
  // stay at their defaults.
  tweens_[tween.slot_].end.w = alpha;
  return tween;
}

Tween TweenManager::Value(float from, float to, float duration, std::function<void(float)> onValue) {
  // Both ends are known at once, so there is nothing to read at the start. With no target, the
  // tween is not tied to any object's life until SetTarget is called.
  Tween tween = NewTween(TweenKind::FloatValue, nullptr, duration, "Value");
  TweenRecord& record = tweens_[tween.slot_];
  record.from = Value4::Of(from);
  record.end = Value4::Of(to);
  record.payload = std::make_unique<TweenPayload>();
  record.payload->setFloat = std::move(onValue);
  return tween;
}

Tween TweenManager::Value(Vec3 from, Vec3 to, float duration, std::function<void(Vec3)> onValue) {
  Tween tween = NewTween(TweenKind::Vec3Value, nullptr, duration, "Value");
  TweenRecord& record = tweens_[tween.slot_];
  record.from = Value4::Of(from);
  record.end = Value4::Of(to);
  record.payload = std::make_unique<TweenPayload>();
  record.payload->setVec3 = std::move(onValue);
  return tween;
}

Tween TweenManager::Value(Color from, Color to, float duration, std::function<void(Color)> onValue) {
  Tween tween = NewTween(TweenKind::ColorValue, nullptr, duration, "Value");
  TweenRecord& record = tweens_[tween.slot_];
  record.from = Value4::Of(from);
  record.end = Value4::Of(to);
  record.payload = std::make_unique<TweenPayload>();
  record.payload->setColor = std::move(onValue);
  return tween;
}

// Tweens a value through a getter and a setter. The getter is stored for later instead of being
// called here, so the start value is not fixed when the tween is made.
Tween TweenManager::To(Ref<Object> owner, std::function<float()> getter, std::function<void(float)> setter, float end,
                       float duration) {
  if (!getter || !setter) return Refused("To", "a getter and a setter are needed");
  // When the owner gives null, the tween has no target and its life is not tied to an object;
  // SetTarget can still add one.
  Tween tween = NewTween(TweenKind::FloatProperty, owner.Get(), duration, "To");
  TweenRecord& record = tweens_[tween.slot_];
  record.end = Value4::Of(end);
  record.payload = std::make_unique<TweenPayload>();
  record.payload->getFloat = std::move(getter);
  record.payload->setFloat = std::move(setter);
  return tween;
}

Tween TweenManager::To(Ref<Object> owner, std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 end,
                       float duration) {
  if (!getter || !setter) return Refused("To", "a getter and a setter are needed");
  Tween tween = NewTween(TweenKind::Vec3Property, owner.Get(), duration, "To");
  TweenRecord& record = tweens_[tween.slot_];
  record.end = Value4::Of(end);
  record.payload = std::make_unique<TweenPayload>();
  record.payload->getVec3 = std::move(getter);
  record.payload->setVec3 = std::move(setter);
  return tween;
}

Tween TweenManager::To(Ref<Object> owner, std::function<Color()> getter, std::function<void(Color)> setter, Color end,
                       float duration) {
  if (!getter || !setter) return Refused("To", "a getter and a setter are needed");
  Tween tween = NewTween(TweenKind::ColorProperty, owner.Get(), duration, "To");
  TweenRecord& record = tweens_[tween.slot_];
  record.end = Value4::Of(end);
  record.payload = std::make_unique<TweenPayload>();
  record.payload->getColor = std::move(getter);
  record.payload->setColor = std::move(setter);
  return tween;
}

// A sequence starts with no items and is a root of its own, with the same birth rule as a tween:
// it does not move in the frame that made it.
Sequence TweenManager::NewSequence() {
  const uint32_t slot = TakeSequenceSlot();
  SequenceRecord& record = sequences_[slot];
  record.timing.birth = BirthStamp();
  roots_.push_back({slot, record.generation, true});
  return Sequence(this, slot, record.generation);
}

// ---------------------------------------------------------------------------------------------
// Settings through handles

void TweenManager::SetEase(const TweenHandle& handle, Ease ease) {
  // Allowed at any time, also while running or inside a sequence, since it does not change how
  // long the tween lasts. A change midway can make the value jump to the new curve.
  if (Alive(handle)) TimingOf(IdOf(handle)).ease = ease;
}

void TweenManager::SetDelay(const TweenHandle& handle, float seconds) {
  if (!Editable(handle, "SetDelay")) return;
  // NaN and infinity become 0, as do negative delays.
  TimingOf(IdOf(handle)).delay = std::isfinite(seconds) ? std::max(seconds, 0.0f) : 0.0f;
}

void TweenManager::SetLoops(const TweenHandle& handle, int count, LoopType type) {
  if (!Editable(handle, "SetLoops")) return;
  Timing& timing = TimingOf(IdOf(handle));
  // Any negative count means endless and is stored as -1, and 0 becomes 1: -3 gives -1, 0 gives 1,
  // 4 gives 4.
  timing.loops = count < 0 ? -1 : std::max(count, 1);
  // A second copy, from which RestartHandle restores the count if playback has changed it.
  timing.loopsAsSet = timing.loops;
  timing.loopType = type;
}

void TweenManager::SetId(const TweenHandle& handle, int id) {
  // A nested tween accepts an id too, but Kill, Complete and IsTweening by id look at roots alone
  // and will not find it there.
  if (Alive(handle)) TimingOf(IdOf(handle)).id = id;
}

void TweenManager::SetAutoKill(const TweenHandle& handle, bool autoKill) {
  if (Alive(handle)) TimingOf(IdOf(handle)).autoKill = autoKill;
}

void TweenManager::SetIgnoreTimeScale(const TweenHandle& handle, bool ignoreTimeScale) {
  if (Alive(handle)) TimingOf(IdOf(handle)).ignoreTimeScale = ignoreTimeScale;
}

void TweenManager::SetTarget(const TweenHandle& handle, Ref<Object> target) {
  if (!Alive(handle)) return;
  const NodeId node = IdOf(handle);
  if (node.sequence) {
    SequenceRecord& record = sequences_[node.slot];
    // Read before the move below empties the reference. A target that is already gone counts as no
    // target; otherwise the next Advance would end the sequence at once.
    record.hasTarget = target.Alive();
    record.target = std::move(target);
    return;
  }
  TweenRecord& record = tweens_[node.slot];
  // The three value kinds are the ones made without an object. A property tween from To counts as
  // made for a target, but if its owner was null it has none yet and may still be given one.
  const bool madeForTarget = record.kind != TweenKind::FloatValue && record.kind != TweenKind::Vec3Value &&
                             record.kind != TweenKind::ColorValue;
  if (madeForTarget && record.hasTarget) {
    Log::Error("SetTarget refused: a tween made for an object keeps that object as its target");
    return;
  }
  record.hasTarget = target.Alive();
  record.target = std::move(target);
}

void TweenManager::SetCallback(const TweenHandle& handle, TweenHandle::Hook hook, TweenCallback callback) {
  if (!Alive(handle)) return;
  tween_detail::Callbacks& callbacks = CallbacksOf(IdOf(handle));
  // The callback is held through a shared pointer, so code that is running it can keep it alive
  // while it replaces itself or ends its own tween. An empty callback is stored as null, which
  // clears the hook.
  tween_detail::SharedCallback shared = callback ? std::make_shared<const TweenCallback>(std::move(callback)) : nullptr;
  // There is one callback per hook, and setting it again replaces the earlier one. In particular,
  // a later OnKill on a sequence takes the place of the one AppendFinalStep set.
  switch (hook) {
    case TweenHandle::Hook::Start: callbacks.onStart = std::move(shared); break;
    case TweenHandle::Hook::Update: callbacks.onUpdate = std::move(shared); break;
    case TweenHandle::Hook::StepComplete: callbacks.onStepComplete = std::move(shared); break;
    case TweenHandle::Hook::Complete: callbacks.onComplete = std::move(shared); break;
    case TweenHandle::Hook::Kill: callbacks.onKill = std::move(shared); break;
  }
}

void TweenManager::SetRelative(const Tween& tween, bool relative) {
  if (!Alive(tween)) return;
  // Checked by hand instead of through Editable, so a tween already inside a sequence can still be
  // made relative as long as it has not started. After the start, the end value has already been
  // put to use.
  if (tweens_[tween.slot_].timing.started) {
    Log::Error("SetRelative refused: the tween has already started");
    return;
  }
  tweens_[tween.slot_].relative = relative;
}

// ---------------------------------------------------------------------------------------------
// Control

void TweenManager::KillHandle(const TweenHandle& handle, bool complete) {
  if (!Controllable(handle, "Kill")) return;
  CallScope scope(*this);
  if (complete) {
    // The true asks for the tween to be removed after its jump to the end, even when auto-kill is
    // off; CompleteHandle passes false and leaves that to the setting.
    CompleteNode(IdOf(handle), true);
  } else {
    FreeNode(IdOf(handle), true);
  }
}

void TweenManager::CompleteHandle(const TweenHandle& handle) {
  if (!Controllable(handle, "Complete")) return;
  CallScope scope(*this);
  CompleteNode(IdOf(handle), false);
}

void TweenManager::PauseHandle(const TweenHandle& handle, bool pause) {
  if (!Controllable(handle, pause ? "Pause" : "Play")) return;
  // Sets a flag and nothing else. Advance skips a completed tween whatever the flag says, so Play
  // does not revive one.
  TimingOf(IdOf(handle)).playing = !pause;
}

void TweenManager::RestartHandle(const TweenHandle& handle) {
  if (!Controllable(handle, "Restart")) return;
  CallScope scope(*this);
  const NodeId node = IdOf(handle);
  RewindNode(node);
  // The rewind may have ended the node, and TimingOf must not be used on a dead one.
  if (!Alive(node)) return;
  Timing& timing = TimingOf(node);
  // The position counts the delay, so 0 makes the delay run again as well.
  timing.position = 0.0;
  timing.completed = false;
  timing.playing = true;
  timing.loops = timing.loopsAsSet;
  // A new birth stamp holds the tween back for the current frame, as if it had just been made.
  timing.birth = BirthStamp();
}

// Ends each root with this id and returns how many. Tweens kept at their end are included, unlike
// in Complete below.
int TweenManager::Kill(int id, bool complete) {
  CallScope scope(*this);
  int ended = 0;
  // The count is fixed before the loop because callbacks may add tweens. Those land behind it and
  // are left alone, even if they carry the same id.
  const size_t count = roots_.size();
  for (size_t i = 0; i < count; ++i) {
    // Copied, not referenced: a callback that makes a tween can move the list's storage.
    const NodeId node = roots_[i];
    // The list may still hold tweens that have ended or moved into a sequence since the last
    // Advance. Alive has to come first, because the other checks index the storage unchecked.
    if (!Alive(node) || !IsRoot(node) || TimingOf(node).id != id) continue;
    if (complete) {
      CompleteNode(node, true);
    } else {
      FreeNode(node, true);
    }
    ++ended;
  }
  return ended;
}

int TweenManager::Complete(int id) {
  CallScope scope(*this);
  int ended = 0;
  const size_t count = roots_.size();
  for (size_t i = 0; i < count; ++i) {
    const NodeId node = roots_[i];
    // Tweens already at their end are passed over, so their OnComplete does not fire again and
    // they are not counted.
    if (!Alive(node) || !IsRoot(node) || TimingOf(node).id != id || TimingOf(node).completed) continue;
    CompleteNode(node, false);
    ++ended;
  }
  return ended;
}

bool TweenManager::IsTweening(int id) const {
  for (const NodeId node : roots_) {
    // A paused tween still counts; one kept at its end does not.
    if (Alive(node) && IsRoot(node) && TimingOf(node).id == id && !TimingOf(node).completed) return true;
  }
  return false;
}

int TweenManager::Kill(const Object* target, bool complete) {
  if (!target) return 0;
  CallScope scope(*this);
  int ended = 0;
  const size_t count = roots_.size();
  for (size_t i = 0; i < count; ++i) {
    const NodeId node = roots_[i];
    // Roots are matched by their own target. A tween on this object inside a sequence is not found
    // unless the sequence has the object as its target too.
    if (!Alive(node) || !IsRoot(node) || !HasTarget(node, target)) continue;
    if (complete) {
      CompleteNode(node, true);
    } else {
      FreeNode(node, true);
    }
    ++ended;
  }
  return ended;
}

// A null target gives false, because HasTarget matches nothing for it.
bool TweenManager::IsTweening(const Object* target) const {
  for (const NodeId node : roots_) {
    if (Alive(node) && IsRoot(node) && HasTarget(node, target) && !TimingOf(node).completed) return true;
  }
  return false;
}

// Ends the roots that exist at the time of the call. Tweens made by the callbacks it fires
// survive, so the list need not be empty afterwards.
int TweenManager::KillAll(bool complete) {
  CallScope scope(*this);
  int ended = 0;
  const size_t count = roots_.size();
  for (size_t i = 0; i < count; ++i) {
    const NodeId node = roots_[i];
    if (!Alive(node) || !IsRoot(node)) continue;
    if (complete) {
      CompleteNode(node, true);
    } else {
      FreeNode(node, true);
    }
    ++ended;
  }
  return ended;
}

int TweenManager::ActiveCount() const {
  int count = 0;
  // A sequence counts as one, whatever it holds. Paused tweens and those kept at their end are
  // included.
  for (const NodeId node : roots_) count += Alive(node) && IsRoot(node) ? 1 : 0;
  return count;
}

// ---------------------------------------------------------------------------------------------
// Ending

bool TweenManager::TargetsAlive(NodeId node) const {
  if (!node.sequence) {
    const TweenRecord& record = tweens_[node.slot];
    return !record.hasTarget || record.target.Alive();
  }
  const SequenceRecord& record = sequences_[node.slot];
  if (record.hasTarget && !record.target.Alive()) return false;
  for (const SequenceItem& item : record.items) {
    // Callback items have no node to look at, and items that have ended already are skipped
    // because their slots may belong to other tweens.
    if (item.kind != SequenceItem::Kind::Callback && Alive(item.node) && !TargetsAlive(item.node)) return false;
  }
  return true;
}

void TweenManager::EndQuietly(NodeId node) {
  // The whole outermost sequence ends: its callbacks may well refer to the object that has gone.
  while (Alive(node) && !IsRoot(node)) {
    const uint32_t parent = TimingOf(node).parent;
    node = {parent, sequences_[parent].generation, true};
  }
  // The false reaches the items as well, so no OnKill fires at any level.
  if (Alive(node)) FreeNode(node, false);
}

// Ends a node, and for a sequence its items too. The record is fully given back before OnKill
// runs, so a callback sees stale handles and may make new tweens, even in the same slot. Calling
// it on a dead node does nothing.
void TweenManager::FreeNode(NodeId node, bool fireOnKill) {
  if (!Alive(node)) return;
  tween_detail::SharedCallback onKill;
  if (!node.sequence) {
    TweenRecord& record = tweens_[node.slot];
    record.alive = false;
    // Makes existing handles stale at once and keeps them stale when the slot is used again.
    ++record.generation;
    // A negative index means that the tween holds no blend record.
    if (record.blend >= 0) ReleaseBlend(record);
    // Moved into a local first, since the next line destroys the block it lives in.
    if (record.callbacks) onKill = std::move(record.callbacks->onKill);
    record.callbacks.reset();
    // Parked instead of destroyed: the tween may be ending from inside its own setter, and a
    // function object must not be destroyed while it runs.
    if (record.payload) retiredPayloads_.push_back(std::move(record.payload));
    record.target.Reset();
    freeTweens_.push_back(node.slot);
  } else {
    SequenceRecord& record = sequences_[node.slot];
    record.alive = false;
    ++record.generation;
    // Taken out first: the items' OnKill callbacks may make a new sequence in this very slot.
    std::vector<SequenceItem> items = std::move(record.items);
    // A vector that has been moved from has no promised content, so it is cleared explicitly.
    record.items.clear();
    record.callbackOrder.clear();
    if (record.extras) onKill = std::move(record.extras->own.onKill);
    record.extras.reset();
    record.target.Reset();
    freeSequences_.push_back(node.slot);
    for (const SequenceItem& item : items) {
      // Items are freed in the order added and before the sequence's own callback fires: with
      // items A and B, the order is A's OnKill, B's, then the sequence's.
      if (item.kind != SequenceItem::Kind::Callback) FreeNode(item.node, fireOnKill);
    }
  }
  // From here on the record may belong to a new tween, so just the local copy of the callback is
  // used.
  if (fireOnKill && onKill && *onKill) (*onKill)();
}

// ---------------------------------------------------------------------------------------------
// The frame

void TweenManager::Advance(float deltaTime, float unscaledDeltaTime) {
  if (advancing_) {
    Log::Error("TweenManager::Advance refused: tweens are already advancing (called from a tween callback?)");
    return;
  }
  CallScope scope(*this);
  advancing_ = true;
  // Raised before the loop, so that tweens made by callbacks get a birth equal to the current
  // count and are held back.
  ++advanceCount_;
  // Tells BirthStamp that this frame's Advance has run, so tweens made later in the frame may move
  // in the next one.
  if (engine_ && engine_->InFrame()) lastAdvanceFrame_ = engine_->GetTime().frameCount;
  // Negative, NaN and infinite steps become 0. The roots are still visited then, so targets are
  // still checked while time stands still.
  const double scaled = deltaTime > 0.0f && std::isfinite(deltaTime) ? double(deltaTime) : 0.0;
  const double unscaled =
      unscaledDeltaTime > 0.0f && std::isfinite(unscaledDeltaTime) ? double(unscaledDeltaTime) : 0.0;

  // Only what existed when the frame began; what callbacks add lands after `count` and waits for the next frame.
  const size_t count = roots_.size();
  for (size_t i = 0; i < count; ++i) {
    const NodeId node = roots_[i];
    if (!Alive(node) || !IsRoot(node)) continue;
    const Timing& timing = TimingOf(node);
    // Holds back tweens made or restarted too recently; BirthStamp sets the number this is
    // compared with.
    if (timing.birth >= advanceCount_) continue;
    // Comes before the paused and completed test below, so a paused tween or one kept at its end
    // is also removed once its target has gone.
    if (!TargetsAlive(node)) {
      EndQuietly(node);
      continue;
    }
    if (!timing.playing || timing.completed) continue;
    // The time scale setting is read before the call. Callbacks inside it may move the storage, so
    // the timing reference must not be used afterwards.
    AdvanceRoot(node, timing.ignoreTimeScale ? unscaled : scaled);
  }

  // Left until after the loop, because erasing earlier would shift the indexes it walks. This also
  // drops tweens that were put into a sequence; they live on but are driven from there.
  std::erase_if(roots_, [this](NodeId node) { return !Alive(node) || !IsRoot(node); });
  // With an interval of 64 this runs at counts 64, 128 and so on, which spreads the cost of the
  // search over many frames.
  if (advanceCount_ % kBlendSweepInterval == 0) SweepBlends();
  // Until this point a nested Advance is refused and BirthStamp treats new tweens as made during
  // the Advance.
  advancing_ = false;
}

}  // namespace engine
