/*
 * Builds the clip set for each kind of board object and fires those clips by name.
 * AddBubbleAnimator runs once per sprite child and registers clips under string names; later
 * FireAnimatorTrigger looks the Animator up from the owning object and passes it a trigger. Those
 * strings are the only link between the two halves, so renaming a clip means changing its callers
 * too.
 */
#include "board/bubbles/bubble_animations.h"

#include "platform/anim/animator.h"
#include "platform/scene/game_object.h"

namespace Popvale {

namespace {

// Sets timing only; every pose field keeps its AnimatorClip default, so each case below lists just
// what it changes.
engine::AnimatorClip Clip(float duration, engine::Ease ease) {
  engine::AnimatorClip clip;
  clip.duration = duration;
  clip.ease = ease;
  return clip;
}

}  // namespace

engine::Animator* AddBubbleAnimator(engine::GameObject& spriteChild, BubbleAnimationSet set) {
  auto* animator = spriteChild.AddComponent<engine::Animator>();
  // There is no default case: a new set without its own case would get an Animator holding no
  // clips.
  switch (set) {
    case BubbleAnimationSet::ColorBubble: {
      engine::AnimatorClip pop = Clip(0.08f, engine::Ease::OutQuad);
      pop.scale = 1.35f;
      pop.alpha = 0.0f;
      animator->SetClip("Explode", pop);
      engine::AnimatorClip tumble = Clip(0.8f, engine::Ease::InQuad);
      tumble.rotation = 140.0f;
      tumble.scale = 0.85f;
      animator->SetClip("Falling", tumble);
      break;
    }
    case BubbleAnimationSet::Blocker: {
      engine::AnimatorClip fall = Clip(0.45f, engine::Ease::InQuad);
      fall.offset = {0.0f, -0.6f, 0.0f};
      fall.rotation = -25.0f;
      fall.alpha = 0.0f;
      animator->SetClip("Fall", fall);
      break;
    }
    case BubbleAnimationSet::Cover: {
      engine::AnimatorClip burst = Clip(0.1f, engine::Ease::OutQuad);
      burst.scale = 1.3f;
      burst.alpha = 0.0f;
      animator->SetClip("Explode", burst);
      break;
    }
    case BubbleAnimationSet::Leaf: {
      // A collected leaf lifts off: up, a little larger, a small turn, fading as it goes.
      engine::AnimatorClip lift = Clip(0.6f, engine::Ease::OutQuad);
      lift.rotation = 15.0f;
      lift.offset = {0.0f, 0.9f, 0.0f};
      lift.scale = 1.3f;
      lift.alpha = 0.0f;
      animator->SetClip("Release", lift);
      engine::AnimatorClip settle = Clip(0.2f, engine::Ease::OutQuad);
      // The only clip here that clears fromRest; it gives no pose values, just 0.2 seconds of
      // easing.
      settle.fromRest = false;
      animator->SetClip("Reset", settle);
      break;
    }
    case BubbleAnimationSet::AimPose: {
      engine::AnimatorClip raise = Clip(0.15f, engine::Ease::OutBack);
      raise.scale = 1.15f;
      animator->SetClip("Aim", raise);
      animator->SetClip("Stand", Clip(0.15f, engine::Ease::OutQuad));
      break;
    }
  }
  return animator;
}

// Searches on every call and caches nothing; a null object gives nullptr.
engine::Animator* FindAnimator(const engine::GameObject* object) {
  return object ? object->GetComponentInChildren<engine::Animator>() : nullptr;
}

void FireAnimatorTrigger(const engine::GameObject* object, std::string_view trigger) {
  if (engine::Animator* animator = FindAnimator(object)) animator->SetTrigger(trigger);
}

}  // namespace Popvale
