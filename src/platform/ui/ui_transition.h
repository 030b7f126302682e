#pragma once
// Transitions: named timelines of a component. Tracks key a child's position, scale, rotation, alpha, colour or
// visibility; sound keys play a clip through the sound sink; play keys start a transition of a nested component.
//
// Playing (times <= 0: forever; `delay` seconds of waiting first):
//   Play          the values at the start time are set at once, even during the delay
//   Advance(dt)   the root calls it every frame with the frame's time; keys between the last time and the new
//                 one fire in time order (sound and play keys at the start time fire when the delay is over)
//   end of a run  the next run starts at the start time; after the last one the values at the end time stay
//   completion    onComplete runs exactly once per Play: when the last run ends, or when Stop ends it early
// Stop(setToEnd) sets the end values (unless told not to) and completes. Play on a playing transition first stops
// the running play (its callback runs), then starts anew. PlayRange plays only [startTime, endTime]; a range of
// zero length (startTime == endTime) sets the values at that time and completes at once, whatever `times` says.
// A transition whose component is destroyed while it plays ends without its callback.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/tween/ease.h"

namespace engine::ui {

class UiComponent;

enum class UiTrackProperty : uint8_t { Pos, Scale, Rotation, Alpha, Color, Visible };

struct UiTransitionKey {
  float time = 0.0f;
  float value[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  Ease ease = Ease::Linear;  // the curve from this key to the next
};

struct UiTransitionTrack {
  std::string target;  // dotted path inside the component; empty: the component itself
  UiTrackProperty property = UiTrackProperty::Alpha;
  std::vector<UiTransitionKey> keys;  // sorted by time
};

struct UiTransitionSound {
  float time = 0.0f;
  std::string name;
};

struct UiTransitionPlay {
  float time = 0.0f;
  std::string target;
  std::string transition;
  int times = 1;
};

struct UiTransitionDesc {
  std::string name;
  int line = 0;
  std::vector<UiTransitionTrack> tracks;
  std::vector<UiTransitionSound> sounds;
  std::vector<UiTransitionPlay> plays;
  // The time of the last key of any kind.
  float Duration() const;
};

using UiSoundSink = std::function<void(std::string_view clip)>;

class UiTransition {
 public:
  UiTransition(UiComponent& owner, std::shared_ptr<const UiTransitionDesc> desc);
  ~UiTransition();
  UiTransition(const UiTransition&) = delete;
  UiTransition& operator=(const UiTransition&) = delete;

  const std::string& Name() const { return desc_->name; }
  float Duration() const { return duration_; }
  bool Playing() const { return playing_; }

  void Play(int times = 1, float delay = 0.0f, std::function<void()> onComplete = {});
  // endTime < 0: the transition's end.
  void PlayRange(int times, float delay, float startTime, float endTime, std::function<void()> onComplete = {});
  void Stop(bool setToEnd = true);

  // Moves a playing transition on by `seconds`.
  void Advance(float seconds, const UiSoundSink& sound);
  // Sets every track's value at `time` on its target (no sound, no nested play).
  void ApplyAt(float time);

 private:
  void FireKeys(float after, float upTo, bool includeStart, const UiSoundSink& sound);
  void Finish();

  UiComponent* owner_;
  std::shared_ptr<const UiTransitionDesc> desc_;
  float duration_ = 0.0f;
  bool playing_ = false;
  bool started_ = false;  // the delay is over and the start keys fired
  int remaining_ = 0;     // runs left including the current one; <= 0 forever
  float delay_ = 0.0f;
  float start_ = 0.0f;
  float end_ = 0.0f;
  float time_ = 0.0f;
  std::function<void()> onComplete_;
};

}  // namespace engine::ui
