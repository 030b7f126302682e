#pragma once
// The short animations the board's objects play through their animation-state holders (engine::Animator), and
// the one way the rules and the launcher fire them. Each template carries its Animator on its sprite child (the
// "first child" the rules name), so a clip moves the picture and never the object the rules and physics place.
//
//   colour bubble  "Explode" pops (swells and fades) just before it goes; "Falling" tumbles and shrinks as it drops
//   blocker        "Fall" drops, tilts and fades while it waits to be pooled
//   cover          "Explode" bursts (swells and fades) before it goes
//   leaf           "Release" droops when its bubble goes; "Reset" settles back to its rest pose
//   missile / circle-bomb launcher boosters   "Aim" raises the booster (it swells), "Stand" lowers it
// Clips are presentation only and never longer than the rules wait before removing their object.

#include <string_view>

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace Popvale {

enum class BubbleAnimationSet { ColorBubble, Blocker, Cover, Leaf, AimPose };

// Adds an Animator with the set's clips to `spriteChild`.
engine::Animator* AddBubbleAnimator(engine::GameObject& spriteChild, BubbleAnimationSet set);

// The first active Animator in the object or its children, or nullptr.
engine::Animator* FindAnimator(const engine::GameObject* object);
// Fires the trigger on that Animator; nothing when there is none.
void FireAnimatorTrigger(const engine::GameObject* object, std::string_view trigger);

}  // namespace Popvale
