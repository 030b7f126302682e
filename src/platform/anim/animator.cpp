/*
 * Plays short tween clips on an object and its child sprites, measured from a rest pose. Awake
 * records that pose, and until then Rest and Play do nothing. SetTrigger and SetBool look up a
 * clip by name and pass it to Play, which ends the previous clip's tweens and starts new ones. The
 * handles in playing_ tie these together: whatever Play starts, KillClips can end.
 */
#include "platform/anim/animator.h"

#include "platform/engine/engine.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/tween/tween_manager.h"

namespace engine {

void Animator::SetClip(std::string_view name, AnimatorClip clip) { clips_.insert_or_assign(std::string(name), clip); }

void Animator::Awake() {
  const Transform& transform = GetTransform();
  rest_.position = transform.LocalPosition();
  rest_.euler = transform.LocalEulerAngles();
  rest_.scale = transform.LocalScale();
  rest_.alphas.clear();
  // The alphas are stored by position in this list, and Rest and Play ask for the same list again,
  // so index i means the same renderer only while the set of child renderers stays unchanged.
  for (const SpriteRenderer* renderer : GetGameObject()->GetComponentsInChildren<SpriteRenderer>(true)) {
    rest_.alphas.push_back(renderer->GetColor().a);
  }
  rested_ = true;
}

void Animator::OnEnable() {
  // The bool parameters are kept, so one that is still true must turn false before it can play its
  // clip again.
  triggers_.clear();
  state_.clear();
  Rest();
}

void Animator::KillClips() {
  // Only this animator's own tweens: others moving the object (a shake, a fall) are not its to end.
  for (Tween& tween : playing_) tween.Kill();
  playing_.clear();
}

void Animator::Rest() {
  if (!rested_ || !GetGameObject()) return;
  // The tweens end before the pose is written, or they would go on moving the object away from it.
  KillClips();
  Transform& transform = GetTransform();
  transform.SetLocalPosition(rest_.position);
  transform.SetLocalEulerAngles(rest_.euler);
  transform.SetLocalScale(rest_.scale);
  const std::vector<SpriteRenderer*> renderers = GetGameObject()->GetComponentsInChildren<SpriteRenderer>(true);
  // Bounded by both lists, so renderers added after Awake, which have no stored alpha, are left as
  // they are.
  for (size_t i = 0; i < renderers.size() && i < rest_.alphas.size(); ++i) {
    renderers[i]->SetColor(renderers[i]->GetColor().WithAlpha(rest_.alphas[i]));
  }
}

void Animator::SetTrigger(std::string_view name) {
  // Counted before the clip lookup, so a trigger without a clip still shows in TriggerCount.
  ++triggers_[std::string(name)];
  const auto clip = clips_.find(name);
  if (clip == clips_.end()) return;
  state_ = std::string(name);
  Play(clip->second, clip->second.fromRest);
}

void Animator::SetBool(std::string_view name, bool value) {
  // A new name starts as false, so a first call with true counts as a change and plays the clip,
  // while repeating true does not restart it.
  auto [entry, added] = bools_.try_emplace(std::string(name), false);
  const bool turnedTrue = value && !entry->second;
  entry->second = value;
  if (!turnedTrue) return;
  const auto clip = clips_.find(name);
  if (clip == clips_.end()) return;
  state_ = std::string(name);
  Play(clip->second, false);
}

bool Animator::GetBool(std::string_view name) const {
  const auto found = bools_.find(name);
  return found != bools_.end() && found->second;
}

int Animator::TriggerCount(std::string_view name) const {
  const auto found = triggers_.find(name);
  return found == triggers_.end() ? 0 : found->second;
}

void Animator::Play(const AnimatorClip& clip, bool fromRest) {
  if (!rested_ || !GetGameObject()) return;
  if (fromRest) {
    Rest();
  } else {
    KillClips();
  }
  TweenManager& tweens = GetEngine().Tweens();
  GameObject* object = GetGameObject();
  // A zero or negative duration becomes a very short tween.
  const float duration = clip.duration > 0.0f ? clip.duration : 0.01f;
  const int loops = clip.yoyo ? 2 : 1;
  const auto shape = [this, &clip, loops](Tween tween) {
    tween.SetEase(clip.ease).SetLoops(loops, LoopType::Yoyo);
    playing_.push_back(tween);
  };
  // The targets come from the rest pose, not the current one, so repeated clips do not add up:
  // with a rest scale of 1 and a clip scale of 1.2 the target is 1.2 wherever the object is now.
  shape(tweens.Scale(object, rest_.scale * clip.scale, duration));
  shape(tweens.LocalRotate(object, rest_.euler + Vec3{0.0f, 0.0f, clip.rotation}, duration));
  shape(tweens.LocalMove(object, rest_.position + clip.offset, duration));
  const std::vector<SpriteRenderer*> renderers = object->GetComponentsInChildren<SpriteRenderer>(true);
  for (size_t i = 0; i < renderers.size() && i < rest_.alphas.size(); ++i) {
    shape(tweens.Fade(renderers[i], rest_.alphas[i] * clip.alpha, duration));
  }
}

}  // namespace engine
