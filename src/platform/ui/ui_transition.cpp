/*
 * Plays component timelines by setting child properties and firing sound and nested play keys.
 * PlayRange resets the playback state and shows the start values; Advance then uses up the delay,
 * fires the keys it passes, restarts runs and applies the values at the time reached. Runs end
 * through Finish, which hands control to the completion callback. The description is shared and
 * constant, while the progress lives in the transition. Callbacks may stop the transition or
 * destroy its component, which is why a life token is watched.
 */
#include "platform/ui/ui_transition.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/ui/ui_component.h"

namespace engine::ui {

namespace {

// More wrapped runs than this in one Advance are folded by the remainder (a huge frame on a looping transition).
constexpr int kMaxRunsPerAdvance = 64;

// Needs at least one key. Before the first key its value holds, after the last key that one's.
// Linear keys of 10 at time 0 and 20 at time 2 give 12.5 at time 0.5.
void ValueAt(const UiTransitionTrack& track, float time, float out[4]) {
  const auto& keys = track.keys;
  const UiTransitionKey* from = &keys.front();
  const UiTransitionKey* to = nullptr;
  for (size_t i = 0; i + 1 < keys.size(); ++i) {
    // Of two keys at the same time the later one wins, which also keeps the division below from a
    // zero span.
    if (time >= keys[i + 1].time) {
      from = &keys[i + 1];
      continue;
    }
    if (time >= keys[i].time) {
      from = &keys[i];
      to = &keys[i + 1];
    }
    break;
  }
  float share = 0.0f;
  // Visibility does not blend: the earlier key's value holds until the next key is reached.
  const bool steps = track.property == UiTrackProperty::Visible;
  if (to && !steps && to->time > from->time) share = EaseValue(from->ease, (time - from->time) / (to->time - from->time));
  for (int c = 0; c < 4; ++c) out[c] = to ? from->value[c] + (to->value[c] - from->value[c]) * share : from->value[c];
}

}  // namespace

float UiTransitionDesc::Duration() const {
  float end = 0.0f;
  for (const auto& track : tracks) {
    if (!track.keys.empty()) end = std::max(end, track.keys.back().time);
  }
  for (const auto& sound : sounds) end = std::max(end, sound.time);
  for (const auto& play : plays) end = std::max(end, play.time);
  return end;
}

UiTransition::UiTransition(UiComponent& owner, std::shared_ptr<const UiTransitionDesc> desc)
    : owner_(&owner), desc_(std::move(desc)), duration_(desc_->Duration()) {}

UiTransition::~UiTransition() = default;

void UiTransition::Play(int times, float delay, std::function<void()> onComplete) {
  PlayRange(times, delay, 0.0f, -1.0f, std::move(onComplete));
}

void UiTransition::PlayRange(int times, float delay, float startTime, float endTime,
                             std::function<void()> onComplete) {
  // The old run's callback is called here, before any of the new state is written.
  if (playing_) Stop(false);
  const float end = endTime < 0.0f ? duration_ : std::min(endTime, duration_);
  // The start is limited by the end, so the length is never negative: with a duration of 3, a
  // range of 5 to 4 becomes 3 to 3.
  start_ = std::clamp(startTime, 0.0f, end);
  end_ = end;
  remaining_ = times;
  delay_ = std::isfinite(delay) ? std::max(delay, 0.0f) : 0.0f;
  time_ = start_;
  started_ = false;
  playing_ = true;
  onComplete_ = std::move(onComplete);
  ApplyAt(start_);
  // An empty range with a delay is completed by Advance once the delay is over.
  if (end_ <= start_ && delay_ <= 0.0f) Finish();
}

void UiTransition::Stop(bool setToEnd) {
  if (!playing_) return;
  if (setToEnd) ApplyAt(end_);
  Finish();
}

void UiTransition::Finish() {
  playing_ = false;
  // The callback is moved out and the state cleared first, because it may call Play again or
  // destroy this object. No member is touched after the call.
  std::function<void()> callback = std::move(onComplete_);
  onComplete_ = {};
  if (callback) callback();
}

void UiTransition::Advance(float seconds, const UiSoundSink& sound) {
  // Written as a negation so that NaN is rejected too.
  if (!playing_ || !(seconds >= 0.0f)) return;
  const std::weak_ptr<const int> life = owner_->LifeToken();
  if (!started_) {
    delay_ -= seconds;
    if (delay_ > 0.0f) return;
    // The rest of the frame goes into the first run: a delay of 0.1 and a frame of 0.25 leave
    // 0.15.
    seconds = -delay_;
    delay_ = 0.0f;
    started_ = true;
    FireKeys(start_, start_, true, sound);
    if (life.expired() || !playing_) return;  // a nested play's callback may have ended this one
  }
  const float length = end_ - start_;
  if (length <= 0.0f) {
    ApplyAt(end_);
    Finish();
    return;
  }
  float t = time_ + seconds;
  int runs = 0;
  // Each pass finishes one run. With a range of 0 to 1, time 0.8 and a step of 0.5, keys in (0.8,
  // 1] fire, then those at 0, then those up to 0.3.
  while (t >= end_) {
    FireKeys(time_, end_, false, sound);
    // The local token is tested first, since playing_ may belong to an object that no longer
    // exists.
    if (life.expired() || !playing_) return;
    if (remaining_ == 1) {
      time_ = end_;
      ApplyAt(end_);
      Finish();
      return;
    }
    if (remaining_ > 1) --remaining_;
    t -= length;
    time_ = start_;
    // Whole runs left over are dropped without firing their keys, which bounds the work of one
    // call.
    if (++runs >= kMaxRunsPerAdvance) t = start_ + std::fmod(t - start_, length);
    FireKeys(start_, start_, true, sound);
    if (life.expired() || !playing_) return;
  }
  FireKeys(time_, t, false, sound);
  time_ = t;
  ApplyAt(t);
}

void UiTransition::FireKeys(float after, float upTo, bool includeStart, const UiSoundSink& sound) {
  // A nested play's callback may dispose of this component: the keys stay alive here, and the loop stops.
  const std::shared_ptr<const UiTransitionDesc> desc = desc_;
  const std::weak_ptr<const int> life = owner_->LifeToken();
  // The interval excludes its lower end, so a key on a frame boundary fires once. Keys at the
  // start time need the separate equality case.
  auto due = [&](float key) { return includeStart ? key == upTo : (key > after && key <= upTo); };
  for (const UiTransitionSound& s : desc->sounds) {
    if (due(s.time) && sound) sound(s.name);
  }
  for (const UiTransitionPlay& p : desc->plays) {
    if (life.expired()) return;
    if (!due(p.time)) continue;
    UiObject* target = owner_->GetChildByPath(p.target);
    UiComponent* component = target ? target->AsComponent() : nullptr;
    UiTransition* nested = component ? component->GetTransition(p.transition) : nullptr;
    // A play key that names its own transition is ignored without a warning.
    if (nested && nested != this) {
      nested->Play(p.times);
    } else if (!nested) {
      Log::Warning("UI transition \"" + desc->name + "\": no transition \"" + p.transition + "\" on \"" + p.target +
                   "\"");
    }
  }
}

void UiTransition::ApplyAt(float time) {
  float v[4];
  for (const UiTransitionTrack& track : desc_->tracks) {
    if (track.keys.empty()) continue;
    // Targets are looked up on each call, so a child that is missing at the moment is simply
    // skipped.
    UiObject* target = owner_->GetChildByPath(track.target);
    if (!target) continue;
    ValueAt(track, time, v);
    switch (track.property) {
      case UiTrackProperty::Pos: target->SetPosition({v[0], v[1]}); break;
      case UiTrackProperty::Scale: target->SetScale({v[0], v[1]}); break;
      case UiTrackProperty::Rotation: target->SetRotation(v[0]); break;
      case UiTrackProperty::Alpha: target->SetAlpha(v[0]); break;
      case UiTrackProperty::Color: target->SetColor({v[0], v[1], v[2], v[3]}); break;
      case UiTrackProperty::Visible: target->SetVisible(v[0] >= 0.5f); break;
    }
  }
}

}  // namespace engine::ui
