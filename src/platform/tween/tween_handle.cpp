// Handles forward to their manager; a stale handle (or one from no manager) does nothing.

#include "platform/tween/tween_handle.h"

#include <algorithm>
#include <limits>

#include "platform/tween/tween_manager.h"

namespace engine {

// The manager pointer is tested first, because a default handle has none. Alive then matches slot
// and generation: once a tween ends, its slot's generation goes up, so an old handle does not
// match whatever uses the slot next.
bool TweenHandle::IsActive() const { return manager_ && manager_->Alive(*this); }

bool TweenHandle::IsPlaying() const {
  if (!IsActive()) return false;
  TweenManager::NodeId node = TweenManager::IdOf(*this);
  const auto& timing = manager_->TimingOf(node);
  // A tween kept at its end with auto-kill off is still active but does not count as playing.
  if (timing.completed) return false;
  const bool nested = !manager_->IsRoot(node);
  // A nested item whose turn has not come is not playing, even while its outer sequence runs.
  if (nested && !timing.started) return false;
  // An item inside a sequence plays while its outermost sequence does.
  while (!manager_->IsRoot(node)) {
    const uint32_t parent = manager_->TimingOf(node).parent;
    // A record stores just its parent's slot, so the id is rebuilt with the generation that slot
    // has now. The last field marks it as a sequence.
    node = {parent, manager_->sequences_[parent].generation, true};
  }
  // Pausing is decided at the outermost sequence; a nested item's own playing flag is not looked
  // at.
  const auto& root = manager_->TimingOf(node);
  return root.playing && !root.completed;
}

// IsActive must come first: TimingOf indexes the storage without checking the slot or generation.
bool TweenHandle::IsComplete() const { return IsActive() && manager_->TimingOf(TweenManager::IdOf(*this)).completed; }

float TweenHandle::Elapsed(bool includeLoops) const {
  if (!IsActive()) return 0.0f;
  const auto& timing = manager_->TimingOf(TweenManager::IdOf(*this));
  // The position counts the delay too. With a delay of 1, position 0.4 gives 0 and position 2.5
  // gives 1.5 seconds played.
  const double played = std::max(0.0, timing.position - timing.delay);
  if (includeLoops || timing.duration <= 0.0) return float(played);
  // The share within the current loop is turned back into seconds: a share of 0.25 in a 2 second
  // loop gives 0.5.
  const auto place = TweenManager::Locate(timing, timing.position);
  return float(place.share * timing.duration);
}

float TweenHandle::Duration(bool includeLoops) const {
  if (!IsActive()) return 0.0f;
  const auto& timing = manager_->TimingOf(TweenManager::IdOf(*this));
  if (!includeLoops) return float(timing.duration);
  // Endless loops are stored as -1, which would otherwise give a negative length below. Three
  // loops of 0.5 seconds give 1.5.
  if (timing.loops < 0) return std::numeric_limits<float>::infinity();
  return float(timing.duration * timing.loops);
}

// Just the missing manager is handled here. KillHandle itself turns away stale handles and nested
// tweens, and the other control calls below work the same way.
void TweenHandle::Kill(bool complete) {
  if (manager_) manager_->KillHandle(*this, complete);
}
void TweenHandle::Complete() {
  if (manager_) manager_->CompleteHandle(*this);
}
void TweenHandle::Goto(float seconds, bool andPlay) {
  if (manager_) manager_->GotoHandle(*this, seconds, andPlay);
}
void TweenHandle::Pause() {
  if (manager_) manager_->PauseHandle(*this, true);
}
// Pause and Play share one manager call and differ in the flag, so both follow the same rules for
// nested tweens.
void TweenHandle::Play() {
  if (manager_) manager_->PauseHandle(*this, false);
}
void TweenHandle::Restart() {
  if (manager_) manager_->RestartHandle(*this);
}

// The DoSet calls can be const because the setting lives in the manager's record, not in the
// handle. Any copy of the handle therefore changes the same tween.
void TweenHandle::DoSetEase(Ease ease) const {
  if (manager_) manager_->SetEase(*this, ease);
}
void TweenHandle::DoSetDelay(float seconds) const {
  if (manager_) manager_->SetDelay(*this, seconds);
}
void TweenHandle::DoSetLoops(int count, LoopType type) const {
  if (manager_) manager_->SetLoops(*this, count, type);
}
void TweenHandle::DoSetId(int id) const {
  if (manager_) manager_->SetId(*this, id);
}
void TweenHandle::DoSetAutoKill(bool autoKill) const {
  if (manager_) manager_->SetAutoKill(*this, autoKill);
}
void TweenHandle::DoSetUpdate(bool ignoreTimeScale) const {
  if (manager_) manager_->SetIgnoreTimeScale(*this, ignoreTimeScale);
}
void TweenHandle::DoSetTarget(Ref<Object> target) const {
  if (manager_) manager_->SetTarget(*this, std::move(target));
}
void TweenHandle::DoSetCallback(Hook hook, TweenCallback callback) const {
  if (manager_) manager_->SetCallback(*this, hook, std::move(callback));
}

Tween& Tween::SetRelative(bool relative) {
  if (manager_) manager_->SetRelative(*this, relative);
  // The handle comes back even when the manager refuses the change, so a chain of setters carries
  // on.
  return *this;
}

// ---------------------------------------------------------------------------------------------
// Sequence building

Sequence& Sequence::Append(const Tween& tween) {
  // The time is read before the item is added, so the item starts where the timeline ended until
  // now. The text names the call for the manager.
  if (manager_) manager_->AddItem(*this, tween, manager_->AppendTime(*this), "Append");
  return *this;
}
Sequence& Sequence::Append(const Sequence& sequence) {
  if (manager_) manager_->AddItem(*this, sequence, manager_->AppendTime(*this), "Append");
  return *this;
}
Sequence& Sequence::Join(const Tween& tween) {
  // Join differs from Append just in the start time it asks for; the item goes through the same
  // AddItem.
  if (manager_) manager_->AddItem(*this, tween, manager_->JoinTime(*this), "Join");
  return *this;
}
Sequence& Sequence::Join(const Sequence& sequence) {
  if (manager_) manager_->AddItem(*this, sequence, manager_->JoinTime(*this), "Join");
  return *this;
}
Sequence& Sequence::Insert(float seconds, const Tween& tween) {
  if (manager_) manager_->AddItem(*this, tween, seconds, "Insert");
  return *this;
}
Sequence& Sequence::Insert(float seconds, const Sequence& sequence) {
  if (manager_) manager_->AddItem(*this, sequence, seconds, "Insert");
  return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
  // The flag picks the side: false adds the span at the end, true at the start.
  if (manager_) manager_->AddInterval(*this, seconds, false);
  return *this;
}
Sequence& Sequence::PrependInterval(float seconds) {
  if (manager_) manager_->AddInterval(*this, seconds, true);
  return *this;
}
Sequence& Sequence::AppendCallback(TweenCallback callback) {
  // The callback takes no time of its own; it is placed at the current end of the timeline.
  if (manager_) manager_->AddCallback(*this, manager_->AppendTime(*this), std::move(callback));
  return *this;
}
Sequence& Sequence::InsertCallback(float seconds, TweenCallback callback) {
  if (manager_) manager_->AddCallback(*this, seconds, std::move(callback));
  return *this;
}

}  // namespace engine
