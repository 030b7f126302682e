/*
 * Keeps a queue of animations per track and decides which one plays at what time. An entry waits
 * behind the front one until UpdateTrack hands over to it, and only the front entry's clock runs.
 * Update moves all tracks first and collects the completions, then runs the callbacks, so these
 * can change the queues freely. Apply only reads the queues, so it can be repeated without moving
 * time.
 */
#include "platform/anim/animation_state.h"

#include <cmath>

#include "platform/anim/skeleton_pose.h"
#include "platform/core/log.h"

namespace engine::anim {

namespace {

// Where an entry stands in its animation: looping entries wrap, one-shot entries stop at the end.
float LocalTime(float time, float duration, bool loop) {
  // With a duration of 1.0, a time of 2.5 gives 0.5 when looping and 1.0 when not, so a finished
  // one-shot holds its last pose.
  if (loop) return std::fmod(time, duration);
  return time < duration ? time : duration;
}

}  // namespace

const AnimationData* AnimationState::Find(int track, std::string_view name, const char* what) const {
  const std::string skeleton = data_ ? data_->name : std::string("(none)");
  // The range is tested before the name because the callers index tracks_ with the track number as
  // soon as this returns an animation.
  if (track < 0 || track >= kMaxTracks) {
    Log::Error(std::string(what) + ": track " + std::to_string(track) + " is out of range (0 to " +
               std::to_string(kMaxTracks - 1) + ")");
    return nullptr;
  }
  const AnimationData* animation = data_ ? data_->FindAnimation(name) : nullptr;
  if (!animation) {
    Log::Error(std::string(what) + ": skeleton \"" + skeleton + "\" has no animation \"" + std::string(name) + "\"");
  }
  return animation;
}

bool AnimationState::SetAnimation(int track, std::string_view name, bool loop, std::function<void()> onEntryComplete) {
  const AnimationData* animation = Find(track, name, "SetAnimation");
  // A failed lookup returns before the clear, so a wrong name leaves the track playing what it
  // had.
  if (!animation) return false;
  std::vector<Entry>& entries = tracks_[size_t(track)];
  entries.clear();
  entries.push_back({animation, loop, 0.0f, 0.0f, false, std::move(onEntryComplete)});
  return true;
}

bool AnimationState::AddAnimation(int track, std::string_view name, bool loop, float delay,
                                  std::function<void()> onEntryComplete) {
  const AnimationData* animation = Find(track, name, "AddAnimation");
  if (!animation) return false;
  std::vector<Entry>& entries = tracks_[size_t(track)];
  // The playing entry counts towards the limit, so at most 15 can wait behind it.
  if (entries.size() >= kMaxQueued) {
    Log::Error("AddAnimation: track " + std::to_string(track) + " already holds " + std::to_string(kMaxQueued) +
               " animations; \"" + std::string(name) + "\" is not queued");
    return false;
  }
  // A delay that is not finite becomes 0, which means "after the previous entry has played once".
  // On an empty track the delay is never read, since only the second entry's delay is looked at.
  entries.push_back({animation, loop, std::isfinite(delay) ? delay : 0.0f, 0.0f, false, std::move(onEntryComplete)});
  return true;
}

void AnimationState::ClearTrack(int track) {
  if (track >= 0 && track < kMaxTracks) tracks_[size_t(track)].clear();
}

void AnimationState::ClearTracks() {
  for (std::vector<Entry>& entries : tracks_) entries.clear();
}

void AnimationState::UpdateTrack(int track, float deltaSeconds, std::vector<Completion>& completions) {
  std::vector<Entry>& entries = tracks_[size_t(track)];
  if (entries.empty()) return;
  Entry& current = entries.front();
  const float duration = current.animation->duration;
  const float before = current.time;
  current.time += deltaSeconds;
  if (current.loop) {
    // The clock of a loop is not wrapped, so crossing a multiple of the duration marks a loop's
    // end. With duration 1.0, going from 0.9 to 3.2 raises the floor from 0 to 3 and still gives
    // one completion.
    if (std::floor(current.time / duration) > std::floor(before / duration)) {
      completions.push_back({track, current.animation, current.onComplete});
    }
  } else if (!current.completed && current.time >= duration) {
    current.completed = true;
    // The callback is copied because the hand-over below may erase this entry before Update calls
    // it.
    completions.push_back({track, current.animation, current.onComplete});
  }
  // The next entry takes over when its start is reached; the time past its start carries over. The queue is
  // bounded, so this loop is too.
  while (entries.size() > 1) {
    const Entry& playing = entries.front();
    const Entry& next = entries[1];
    // A positive delay counts from the playing entry's start, any other from the end of its first
    // pass. With duration 1.0 and delay -0.25 the next entry starts at 0.75; if the clock reads
    // 0.80 by then, it begins at 0.05.
    const float startAt = next.delay > 0.0f ? next.delay : std::max(0.0f, playing.animation->duration + next.delay);
    if (playing.time < startAt) break;
    // Taken before the erase, which invalidates both references.
    const float carried = playing.time - startAt;
    entries.erase(entries.begin());
    entries.front().time = carried;
  }
}

void AnimationState::Update(float deltaSeconds) {
  // Written as a negated comparison so that NaN is refused along with zero and negative steps.
  if (!(deltaSeconds > 0.0f) || !std::isfinite(deltaSeconds)) return;
  std::vector<Completion> completions;
  for (int track = 0; track < kMaxTracks; ++track) UpdateTrack(track, deltaSeconds, completions);
  for (Completion& completion : completions) {
    if (completion.callback) completion.callback();
    if (onComplete) onComplete(completion.track, completion.animation->name);
  }
}

void AnimationState::Apply(SkeletonPose& pose) const {
  for (const std::vector<Entry>& entries : tracks_) {
    if (entries.empty()) continue;
    const Entry& current = entries.front();
    pose.Apply(*current.animation, LocalTime(current.time, current.animation->duration, current.loop));
  }
}

const AnimationData* AnimationState::Current(int track) const {
  if (track < 0 || track >= kMaxTracks || tracks_[size_t(track)].empty()) return nullptr;
  return tracks_[size_t(track)].front().animation;
}

bool AnimationState::IsLooping(int track) const {
  // Current returns nullptr for a bad track number or an empty track, so it guards the indexing
  // here and in TrackTime.
  return Current(track) && tracks_[size_t(track)].front().loop;
}

float AnimationState::TrackTime(int track) const {
  return Current(track) ? tracks_[size_t(track)].front().time : 0.0f;
}

}  // namespace engine::anim
