#pragma once
// The game screen's launcher character: a skeletal animation of kSkeletonResource beside the launcher. It plays
// "idle" looping from InitializeLevel and after a continue, "happly" once for the second and later consecutive
// combo, "win" at the start of the end-of-level sequence, "lose" on the out-of-shots path; "happly" and "win"
// return to "idle" when they end (their callers ask for that), "lose" holds its last pose.
//
// The "idle" loop rests, so that a level waiting for the player stops changing the picture: it plays kIdlePlays
// passes after the last input, the last of them once, and then holds that pass's final pose (which is also its
// first) until the next input (a key, a button or finger down, the pointer moving) or a random moment
// kRestMinSeconds to kRestMaxSeconds of unscaled time later, when it loops again from the start. Input while
// looping counts the passes afresh; input during the last pass keeps it looping without a jump. The random
// moments come from the horse's own seeded source, so the game's random sequence is not touched.
//
// It needs a SkeletonAnimation on the same object (the level scene adds both); without a skeleton every call
// does nothing. PlayOnce / PlayLoop / Play are all the character ports of the layers below need.

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/math.h"
#include "platform/core/random.h"
#include "platform/scene/component.h"
#include "rules/character_port.h"

namespace engine {
class SkeletonAnimation;
}

namespace Popvale {

class Horse : public engine::SceneComponentOf<Horse>, public CharacterPort {
 public:
  static constexpr const char* kComponentName = "Horse";
  static constexpr int kIdlePlays = 2;
  static constexpr float kRestMinSeconds = 12.0f;
  static constexpr float kRestMaxSeconds = 30.0f;
  // The character's skeleton file in the shipped assets.
  static constexpr const char* kSkeletonResource = "UI/Horse/horse_SkeletonData";

  void PlayOnce(std::string_view animation, std::function<void()> onComplete = {}) override;
  void PlayLoop(std::string_view animation) override;
  // Any track, looping or once; onComplete as the animation state calls it.
  void Play(int track, std::string_view animation, bool loop, std::function<void()> onComplete = {});
  // Track 0's animation, "" when none.
  std::string CurrentAnimation() const;
  // True while the idle has played out and holds its pose.
  bool Resting() const { return idle_ == IdlePhase::Resting; }

  void Update() override;

 private:
  enum class IdlePhase { None, Looping, LastLoop, Resting };

  engine::SkeletonAnimation* Skeleton() const;
  void PlayIdle();
  void OnIdleLoop();
  // Whether the player did anything this frame.
  bool InputSeen();

  IdlePhase idle_ = IdlePhase::None;
  int loopsLeft_ = 0;
  double wakeAt_ = 0.0;
  engine::Vec2 lastPointer_;
  engine::Random random_{0x1d1e};
};

}  // namespace Popvale
