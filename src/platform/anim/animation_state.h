#pragma once
// Which animations a character plays: tracks (0 .. kMaxTracks - 1), each with a current animation and a queue of
// next ones. Tracks are applied in order, so a higher track's timelines win over a lower one's for the bones and
// slots they key. There is no mixing: a new animation takes over at once.
//
//   SetAnimation(track, name, loop)        plays it now, from its start; the track's queue is dropped.
//   AddAnimation(track, name, loop, delay) queues it after what the track already holds: it starts `delay`
//                                          seconds after the entry before it started, or, with delay <= 0, when
//                                          that entry has played once, plus delay. On an empty track it starts now.
// Completion: a looping entry completes at the end of every loop, a one-shot entry once, at its end; an entry
// replaced or cleared before its end does not complete. Each completion calls the entry's own callback, then
// `onComplete`, after the whole update has changed the tracks, so a callback may set or add animations. One
// update completes an entry at most once, however many loops its time step covers. A finished one-shot entry
// keeps its last pose until something replaces it.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/skeleton_data.h"

namespace engine::anim {

class SkeletonPose;

class AnimationState {
 public:
  static constexpr int kMaxTracks = 4;
  // A track's queue holds at most this many entries; further AddAnimation calls are refused.
  static constexpr size_t kMaxQueued = 16;

  AnimationState() = default;
  explicit AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}

  // False (logged) for an unknown animation or a track out of range.
  bool SetAnimation(int track, std::string_view name, bool loop, std::function<void()> onEntryComplete = {});
  bool AddAnimation(int track, std::string_view name, bool loop, float delay,
                    std::function<void()> onEntryComplete = {});
  void ClearTrack(int track);
  void ClearTracks();

  void Update(float deltaSeconds);
  void Apply(SkeletonPose& pose) const;

  // The track's current animation, or nullptr.
  const AnimationData* Current(int track) const;
  bool IsLooping(int track) const;
  // Seconds the current entry has played (growing past its duration while it loops).
  float TrackTime(int track) const;

  // Called for every completion, after the entry's own callback.
  std::function<void(int track, const std::string& animation)> onComplete;

 private:
  struct Entry {
    const AnimationData* animation = nullptr;
    bool loop = false;
    float delay = 0.0f;
    float time = 0.0f;
    bool completed = false;
    std::function<void()> onComplete;
  };
  struct Completion {
    int track = 0;
    const AnimationData* animation = nullptr;
    std::function<void()> callback;
  };
  const AnimationData* Find(int track, std::string_view name, const char* what) const;
  void UpdateTrack(int track, float deltaSeconds, std::vector<Completion>& completions);

  std::shared_ptr<const SkeletonData> data_;
  std::array<std::vector<Entry>, kMaxTracks> tracks_;
};

}  // namespace engine::anim
