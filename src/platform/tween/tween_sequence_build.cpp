// Filling a sequence: items at times on its timeline, before it first advances.

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/log.h"
#include "platform/tween/tween_manager.h"

namespace engine {

using tween_detail::kNoParent;
using tween_detail::TotalLength;

namespace {
// NaN and infinities become 0 along with negatives. The finite test has to come first, because
// std::max(NaN, 0.0) would hand the NaN back.
double ValidTime(double seconds) { return std::isfinite(seconds) ? std::max(seconds, 0.0) : 0.0; }
}  // namespace

// The duration is the latest end among the items so far, so an item placed here starts once they
// have all finished.
double TweenManager::AppendTime(const Sequence& sequence) const {
  return Alive(sequence) ? sequences_[sequence.slot_].timing.duration : 0.0;
}

double TweenManager::JoinTime(const Sequence& sequence) const {
  return Alive(sequence) ? sequences_[sequence.slot_].lastStart : 0.0;
}

namespace {
// Nesting closes a sequence because its length was counted into the parent when it was nested;
// growing it later would not lengthen the parent.
bool Fillable(const tween_detail::Timing& timing, const char* what) {
  if (timing.started || timing.parent != kNoParent) {
    Log::Error(std::string(what) +
               " refused: items can only be added to a sequence before it starts and before it is nested");
    return false;
  }
  return true;
}
}  // namespace

void TweenManager::AddItem(const Sequence& sequence, const TweenHandle& item, double start, const char* what) {
  if (!Alive(sequence) || !Fillable(sequences_[sequence.slot_].timing, what)) return;
  if (!Alive(item)) {
    Log::Warning(std::string(what) + " ignored: the tween has already ended or belongs to no manager here");
    return;
  }
  const NodeId child = IdOf(item);
  // Only direct containment needs a test: a sequence that already sits inside `item` has a parent,
  // and Fillable has turned it away above.
  if (child.sequence && child.slot == sequence.slot_) {
    Log::Error(std::string(what) + " refused: a sequence cannot contain itself");
    return;
  }
  Timing& timing = TimingOf(child);
  if (timing.parent != kNoParent) {
    Log::Error(std::string(what) + " refused: the tween is already inside a sequence");
    return;
  }
  if (timing.started) {
    Log::Error(std::string(what) + " refused: the tween has already started on its own");
    return;
  }
  // The length of an endless item is infinite and would make the sequence's own duration infinite.
  if (timing.loops < 0) {
    Log::Error(std::string(what) + " refused: a tween with endless loops cannot be inside a sequence");
    return;
  }
  start = ValidTime(start);
  timing.parent = sequence.slot_;
  SequenceRecord& record = sequences_[sequence.slot_];
  record.items.push_back({child.sequence ? SequenceItem::Kind::Sequence : SequenceItem::Kind::Tween, child, 0, start});
  // The item's delay and loops count: at start 1, a tween with delay 0.5 and two loops of 1 s ends
  // at 3.5, so a 2 s sequence grows to 3.5.
  record.timing.duration = std::max(record.timing.duration, start + TotalLength(timing));
  record.lastStart = start;
}

void TweenManager::AddInterval(const Sequence& sequence, float seconds, bool atStart) {
  if (!Alive(sequence)) return;
  SequenceRecord& record = sequences_[sequence.slot_];
  if (!Fillable(record.timing, atStart ? "PrependInterval" : "AppendInterval")) return;
  const double length = ValidTime(seconds);
  if (atStart) {
    // Everything shifts together, so the items keep their spacing and a later Join still lines up
    // with the same item.
    for (SequenceItem& item : record.items) item.start += length;
    record.lastStart += length;
  } else {
    // The gap itself counts as the last item: after 2 s of items and an interval of 1 s, Join
    // places at 2 and Append at 3.
    record.lastStart = record.timing.duration;
  }
  record.timing.duration += length;
}

void TweenManager::AddCallback(const Sequence& sequence, double seconds, TweenCallback callback) {
  if (!Alive(sequence)) return;
  SequenceRecord& record = sequences_[sequence.slot_];
  if (!Fillable(record.timing, "InsertCallback")) return;
  if (!record.extras) record.extras = std::make_unique<tween_detail::SequenceExtras>();
  const double at = ValidTime(seconds);
  SequenceItem item;
  item.kind = SequenceItem::Kind::Callback;
  // The index is taken before the push below, so it names the entry about to be added.
  item.callback = uint32_t(record.extras->callbacks.size());
  item.start = at;
  record.extras->callbacks.push_back(std::make_shared<const TweenCallback>(std::move(callback)));
  record.items.push_back(item);
  // A callback has no length, but one placed past the end still extends the sequence to its time.
  record.timing.duration = std::max(record.timing.duration, at);
  record.lastStart = at;
}

}  // namespace engine
