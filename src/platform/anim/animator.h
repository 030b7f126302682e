#pragma once
// A small animation-state holder: named triggers and bool parameters, each leading to a state whose clip is a
// short tween animation of this object (its local scale, rotation and position) and of the sprite renderers in
// its children (their alpha).
//
//   SetTrigger(name)      enters the trigger's state and plays its clip from the rest pose.
//   SetBool(name, value)  stores the parameter; a change to true enters the parameter's state and plays its clip
//                         from where the object is now.
// A name with no clip is still stored and counted, so asking for it is never an error. The rest pose is what the
// object shows when the animator wakes; every activation (a pooled object coming back) ends the clips and
// restores it, so a clip never carries over into an object's next life. Clips are presentation only: they never
// change game state, and nothing waits for them.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween_handle.h"

namespace engine {

class SpriteRenderer;

struct AnimatorClip {
  float duration = 0.25f;
  Ease ease = Ease::OutQuad;
  // Targets relative to the rest pose: the scale times `scale`, the z rotation plus `rotation` degrees, the
  // position plus `offset` (local units), the renderers' alpha times `alpha`.
  float scale = 1.0f;
  float rotation = 0.0f;
  Vec3 offset = {0.0f, 0.0f, 0.0f};
  float alpha = 1.0f;
  // Plays there and back again (a pop that settles).
  bool yoyo = false;
  // A trigger's clip starts from the rest pose unless this is false (then from where the object is, as a bool
  // parameter's clip always does: a clip that settles back).
  bool fromRest = true;
};

class Animator final : public ComponentOf<Animator> {
 public:
  // The clip the trigger or the bool parameter (turning true) plays.
  void SetClip(std::string_view name, AnimatorClip clip);
  bool HasClip(std::string_view name) const { return clips_.find(name) != clips_.end(); }

  void SetTrigger(std::string_view name);
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;

  // The last state entered, "" before any.
  const std::string& CurrentState() const { return state_; }
  // How many times a trigger was fired since the object last woke or was activated.
  int TriggerCount(std::string_view name) const;

  // Ends the clips and puts the object back in its rest pose.
  void Rest();

  void Awake() override;
  void OnEnable() override;

 private:
  void Play(const AnimatorClip& clip, bool fromRest);
  void KillClips();

  struct RestPose {
    Vec3 position;
    Vec3 euler;
    Vec3 scale;
    std::vector<float> alphas;  // by renderer, in GetComponentsInChildren order
  };
  std::map<std::string, AnimatorClip, std::less<>> clips_;
  std::map<std::string, bool, std::less<>> bools_;
  std::map<std::string, int, std::less<>> triggers_;
  std::string state_;
  RestPose rest_;
  std::vector<Tween> playing_;
  bool rested_ = false;
};

}  // namespace engine
