#pragma once
// The game screen's launcher character: a skeletal animation of kSkeletonResource beside the launcher. It plays
// "idle" looping from InitializeLevel and after a continue, "happly" once for the second and later consecutive
// combo, "win" at the start of the end-of-level sequence, "lose" on the out-of-shots path; "happly" and "win"
// return to "idle" when they end (their callers ask for that), "lose" holds its last pose.
//
// It needs a SkeletonAnimation on the same object (the level scene adds both); without a skeleton every call
// does nothing. PlayOnce / PlayLoop / Play are all the character ports of the layers below need.

#include <functional>
#include <string>
#include <string_view>

#include "platform/scene/component.h"
#include "rules/character_port.h"

namespace engine {
class SkeletonAnimation;
}

namespace Popvale {

class Horse : public engine::SceneComponentOf<Horse>, public CharacterPort {
 public:
  static constexpr const char* kComponentName = "Horse";
  // The character's skeleton file in the shipped assets.
  static constexpr const char* kSkeletonResource = "UI/Horse/horse_SkeletonData";

  void PlayOnce(std::string_view animation, std::function<void()> onComplete = {}) override;
  void PlayLoop(std::string_view animation) override;
  // Any track, looping or once; onComplete as the animation state calls it.
  void Play(int track, std::string_view animation, bool loop, std::function<void()> onComplete = {});
  // Track 0's animation, "" when none.
  std::string CurrentAnimation() const;

 private:
  engine::SkeletonAnimation* Skeleton() const;
};

}  // namespace Popvale
