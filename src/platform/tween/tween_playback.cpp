// Playback: where a timeline is, moving tweens and sequences to a time, loops, and the callbacks on the way.
//
// Every move along a timeline is a seek to a position. A seek that runs a callback re-checks afterwards that its
// tween or sequence is still alive and has not been sought again (the serial): a callback may kill, complete or
// restart anything, and the interrupted seek then stops without touching storage that has changed.

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/tween/tween_manager.h"

namespace engine {

using tween_detail::kTimeEpsilon;
using tween_detail::SequenceExtras;
using tween_detail::SharedCallback;
using tween_detail::TotalLength;
using Callbacks = tween_detail::Callbacks;

TweenManager::Place TweenManager::Locate(const Timing& timing, double position) {
  const double length = timing.duration;
  if (length <= 0.0) {
    // A zero-length timeline is at its end once its delay is over; before that (or rewound: -1) at its start.
    if (position >= 0.0 && position + kTimeEpsilon >= timing.delay) return {std::max(timing.loops - 1, 0), 1.0, true};
    return {0, 0.0, false};
  }
  const double played = std::max(0.0, position - timing.delay);
  if (timing.loops >= 0 && played + kTimeEpsilon >= length * timing.loops) return {timing.loops - 1, 1.0, true};
  // One division per call: this runs for every tween every frame. `loops` is non-negative, so truncation floors.
  const double loops = played / length;
  long long loop = (long long)loops;
  double share = loops - double(loop);
  if ((1.0 - share) * length <= kTimeEpsilon) {
    ++loop;  // within the tolerance of the next loop's start
    share = 0.0;
  }
  return {loop, std::clamp(share, 0.0, 1.0), false};
}

double TweenManager::Progress(const Timing& timing, const Place& place) {
  const bool backwards = timing.loopType == LoopType::Yoyo && place.loop % 2 == 1;
  return backwards ? 1.0 - place.share : place.share;
}

bool TweenManager::StillSeeking(NodeId node, uint32_t serial) const {
  return Alive(node) && TimingOf(node).serial == serial;
}

bool TweenManager::Fire(NodeId node, uint32_t serial, SharedCallback Callbacks::*hook) {
  const Callbacks* callbacks = nullptr;
  if (node.sequence) {
    const auto& extras = sequences_[node.slot].extras;
    callbacks = extras ? &extras->own : nullptr;
  } else {
    callbacks = tweens_[node.slot].callbacks.get();
  }
  if (!callbacks) return true;
  const SharedCallback callback = callbacks->*hook;  // kept for the call, whatever the callback does
  if (!callback || !*callback) return true;
  (*callback)();
  return StillSeeking(node, serial);
}

bool TweenManager::Seek(NodeId node, double position, bool fire) {
  return node.sequence ? SeekSequence(node.slot, position, fire) : SeekTween(node.slot, position, fire);
}

bool TweenManager::SeekTween(uint32_t slot, double position, bool fire) {
  const NodeId node{slot, tweens_[slot].generation, false};
  const uint32_t serial = ++tweens_[slot].timing.serial;
  const double previous = tweens_[slot].timing.position;
  tweens_[slot].timing.position = position;

  bool starting = false;
  if (!tweens_[slot].timing.started) {
    if (position < 0.0 || position + kTimeEpsilon < tweens_[slot].timing.delay) return true;
    tweens_[slot].timing.started = true;
    starting = true;
    if (!StartTween(slot) || !StillSeeking(node, serial)) return false;
  }
  if (starting && fire && !tweens_[slot].timing.startFired) {
    tweens_[slot].timing.startFired = true;
    if (!Fire(node, serial, &Callbacks::onStart)) return false;
  }

  const Timing& timing = tweens_[slot].timing;
  const Place place = Locate(timing, position);
  const float eased = EaseValue(timing.ease, float(Progress(timing, place)));
  if (!ApplyTween(slot, eased) || !StillSeeking(node, serial)) return false;

  Timing& after = tweens_[slot].timing;
  const bool justCompleted = place.finished && !after.completed;
  after.completed = place.finished;
  const long long loopsBefore = after.loopsDone;
  after.loopsDone = place.finished ? place.loop + 1 : place.loop;
  if (!fire) return true;
  if (!Fire(node, serial, &Callbacks::onUpdate)) return false;
  if (position > previous) {
    const long long loopsEnded = tweens_[slot].timing.loopsDone - loopsBefore;
    for (long long i = 0; i < loopsEnded; ++i) {
      if (!Fire(node, serial, &Callbacks::onStepComplete)) return false;
    }
  }
  if (justCompleted && !Fire(node, serial, &Callbacks::onComplete)) return false;
  return true;
}

void TweenManager::LockSequence(uint32_t slot) {
  SequenceRecord& record = sequences_[slot];
  record.callbackOrder.clear();
  for (uint32_t i = 0; i < record.items.size(); ++i) {
    if (record.items[i].kind == SequenceItem::Kind::Callback) record.callbackOrder.push_back(i);
  }
  std::stable_sort(record.callbackOrder.begin(), record.callbackOrder.end(),
                   [&record](uint32_t a, uint32_t b) { return record.items[a].start < record.items[b].start; });
}

bool TweenManager::SeekSequence(uint32_t slot, double position, bool fire) {
  const uint32_t generation = sequences_[slot].generation;
  const NodeId node{slot, generation, true};
  const uint32_t serial = ++sequences_[slot].timing.serial;
  const double previous = sequences_[slot].timing.position;
  sequences_[slot].timing.position = position;

  bool starting = false;
  if (!sequences_[slot].timing.started) {
    if (position < 0.0 || position + kTimeEpsilon < sequences_[slot].timing.delay) return true;
    LockSequence(slot);
    sequences_[slot].timing.started = true;
    starting = true;
  }
  if (starting && fire && !sequences_[slot].timing.startFired) {
    sequences_[slot].timing.startFired = true;
    if (!Fire(node, serial, &Callbacks::onStart)) return false;
  }

  if (position < previous) {
    // Backwards (a Goto, a rewind, or the backward half of an enclosing Yoyo loop): rewind everything, then
    // replay silently up to the position. Callbacks fire only when time moves forwards.
    if (!RewindItems(slot, generation, serial)) return false;
    sequences_[slot].loop = 0;
    sequences_[slot].timing.completed = false;
    fire = false;
    if (position < 0.0 || position + kTimeEpsilon < sequences_[slot].timing.delay) return true;
  }

  const Place target = Locate(sequences_[slot].timing, position);
  while (sequences_[slot].loop < target.loop) {
    const SequenceRecord& record = sequences_[slot];
    const bool forwardLoop = !(record.timing.loopType == LoopType::Yoyo && record.loop % 2 == 1);
    if (!SeekItems(slot, generation, serial, forwardLoop ? record.timing.duration : 0.0, fire)) return false;
    if (fire && !Fire(node, serial, &Callbacks::onStepComplete)) return false;
    ++sequences_[slot].loop;
    if (sequences_[slot].timing.loopType == LoopType::Restart && !RewindItems(slot, generation, serial)) return false;
  }

  const Timing& timing = sequences_[slot].timing;
  const double progress = Progress(timing, target);
  // Linear keeps the items' times in double, so inserted callbacks fire exactly on time.
  const double inner =
      timing.duration * (timing.ease == Ease::Linear ? progress : EaseValue(timing.ease, float(progress)));
  if (!SeekItems(slot, generation, serial, inner, fire)) return false;

  Timing& after = sequences_[slot].timing;
  const bool justCompleted = target.finished && !after.completed;
  after.completed = target.finished;
  if (!fire) return true;
  if (!Fire(node, serial, &Callbacks::onUpdate)) return false;
  if (justCompleted) {
    if (!Fire(node, serial, &Callbacks::onStepComplete)) return false;
    if (!Fire(node, serial, &Callbacks::onComplete)) return false;
  }
  return true;
}

bool TweenManager::RewindItems(uint32_t slot, uint32_t generation, uint32_t serial) {
  const NodeId self{slot, generation, true};
  // Last item first, so where several items animate the same value the earliest one's start value is left.
  for (size_t n = sequences_[slot].items.size(); n-- > 0;) {
    const SequenceItem item = sequences_[slot].items[n];
    if (item.kind == SequenceItem::Kind::Callback || !Alive(item.node) || !TimingOf(item.node).started) continue;
    Seek(item.node, -1.0, false);
    if (!StillSeeking(self, serial)) return false;
  }
  sequences_[slot].inner = -1.0;
  return true;
}

bool TweenManager::SeekItems(uint32_t slot, uint32_t generation, uint32_t serial, double inner, bool fire) {
  const NodeId self{slot, generation, true};
  const double from = sequences_[slot].inner;
  const bool forward = inner >= from;
  const size_t callbackCount = sequences_[slot].callbackOrder.size();
  // Items advance to each crossed callback's time before it fires, so callbacks and items keep their order.
  for (size_t n = 0; n < callbackCount; ++n) {
    const SequenceRecord& record = sequences_[slot];
    const SequenceItem& item = record.items[record.callbackOrder[forward ? n : callbackCount - 1 - n]];
    const double at = item.start;
    const uint32_t callbackIndex = item.callback;
    if (forward) {
      if (at <= from + kTimeEpsilon) continue;
      if (at > inner + kTimeEpsilon) break;
    } else {
      if (at >= from - kTimeEpsilon) continue;
      if (at < inner - kTimeEpsilon) break;
    }
    if (!SeekChildren(slot, generation, serial, at, forward, fire)) return false;
    sequences_[slot].inner = at;
    if (!fire) continue;
    const SharedCallback callback = sequences_[slot].extras->callbacks[callbackIndex];
    if (callback && *callback) (*callback)();
    if (!StillSeeking(self, serial)) return false;
  }
  if (!SeekChildren(slot, generation, serial, inner, forward, fire)) return false;
  sequences_[slot].inner = inner;
  return true;
}

bool TweenManager::SeekChildren(uint32_t slot, uint32_t generation, uint32_t serial, double inner, bool forward,
                                bool fire) {
  const NodeId self{slot, generation, true};
  const size_t count = sequences_[slot].items.size();
  // Forwards in the order added; backwards in reverse, so the earliest item's values are the ones left.
  for (size_t n = 0; n < count; ++n) {
    const SequenceItem item = sequences_[slot].items[forward ? n : count - 1 - n];
    if (item.kind == SequenceItem::Kind::Callback || !Alive(item.node)) continue;
    const Timing& child = TimingOf(item.node);
    double local = inner - item.start;
    if (local < -kTimeEpsilon) {
      if (!child.started) continue;
      local = -1.0;  // before its start: back to its start values
    } else {
      local = std::clamp(local, 0.0, TotalLength(child));
    }
    if (child.started && local == child.position) continue;
    Seek(item.node, local, fire);
    if (!StillSeeking(self, serial)) return false;
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// Whole-timeline operations

void TweenManager::AdvanceRoot(NodeId node, double step) {
  const Timing& timing = TimingOf(node);
  const double total = TotalLength(timing);
  double position = timing.position + step;
  if (position + kTimeEpsilon >= total) position = total;
  Seek(node, position, true);
  FinishRoot(node);
}

void TweenManager::FinishRoot(NodeId node) {
  if (!Alive(node) || !IsRoot(node)) return;
  Timing& timing = TimingOf(node);
  if (!timing.completed) return;
  if (timing.autoKill) {
    FreeNode(node, true);
  } else {
    timing.playing = false;
  }
}

void TweenManager::CompleteNode(NodeId node, bool alwaysKill) {
  Timing& timing = TimingOf(node);
  if (!timing.completed) {
    if (timing.loops < 0) {
      // An endless loop ends with the loop it is in.
      const long long current = timing.started ? Locate(timing, timing.position).loop : 0;
      timing.loops = int(std::min<long long>(current + 1, INT_MAX));
    }
    Seek(node, TotalLength(timing), true);
  }
  if (!Alive(node)) return;
  if (alwaysKill || (TimingOf(node).completed && TimingOf(node).autoKill)) {
    FreeNode(node, true);
  } else {
    TimingOf(node).playing = false;
  }
}

void TweenManager::RewindNode(NodeId node) { Seek(node, -1.0, false); }

void TweenManager::GotoHandle(const TweenHandle& handle, float seconds, bool andPlay) {
  if (!Controllable(handle, "Goto")) return;
  CallScope scope(*this);
  const NodeId node = IdOf(handle);
  Timing& timing = TimingOf(node);
  const bool wasComplete = timing.completed;
  const double wanted = double(timing.delay) + (std::isfinite(seconds) ? std::max(double(seconds), 0.0) : 0.0);
  Seek(node, std::min(wanted, TotalLength(timing)), false);
  if (!Alive(node)) return;
  if (TimingOf(node).completed) {
    if (!wasComplete && !Fire(node, TimingOf(node).serial, &Callbacks::onComplete)) return;
    FinishRoot(node);
    return;
  }
  TimingOf(node).playing = andPlay;
}

}  // namespace engine
