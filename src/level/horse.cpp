/*
 * Runs the idle animation on track 0 as a small state machine around the skeleton component.
 * PlayIdle starts the loop, OnIdleLoop counts finished passes and starts a single last one, and
 * that pass's callback picks the wake time that Update later compares with the clock. The phase in
 * idle_ ties these together: callbacks check it before acting, so one that arrives after a change
 * of phase does nothing.
 */
#include "level/horse.h"

#include "platform/anim/skeleton_animation.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/scene/game_object.h"

namespace Popvale {

engine::SkeletonAnimation* Horse::Skeleton() const {
  engine::SkeletonAnimation* skeleton = GetGameObject()->GetComponent<engine::SkeletonAnimation>();
  return skeleton && skeleton->Skeleton() ? skeleton : nullptr;
}

namespace {

constexpr std::string_view kIdle = "idle";

}  // namespace

void Horse::Play(int track, std::string_view animation, bool loop, std::function<void()> onComplete) {
  engine::SkeletonAnimation* skeleton = Skeleton();
  if (!skeleton) return;
  // A call with its own callback takes the plain path below, because PlayIdle installs OnIdleLoop
  // as the callback and would drop the caller's.
  if (track == 0 && loop && animation == kIdle && !onComplete) {
    PlayIdle();
    return;
  }
  // Only track 0 carries the idle, so playing on another track leaves its phase and count running.
  if (track == 0) idle_ = IdlePhase::None;
  skeleton->Play(track, animation, loop, std::move(onComplete));
}

void Horse::PlayIdle() {
  engine::SkeletonAnimation* skeleton = Skeleton();
  if (!skeleton) return;
  idle_ = IdlePhase::Looping;
  // The last pass is played separately by OnIdleLoop: with kIdlePlays at 2, one looping pass is
  // counted here.
  loopsLeft_ = kIdlePlays - 1;
  skeleton->Play(0, kIdle, true, [this] { OnIdleLoop(); });
}

void Horse::OnIdleLoop() {
  // The phase is tested first, so a stale callback does not use up a pass. With loopsLeft_ at 1,
  // the first completion brings it to 0 and execution goes on to the last pass.
  if (idle_ != IdlePhase::Looping || --loopsLeft_ > 0) return;
  engine::SkeletonAnimation* skeleton = Skeleton();
  if (!skeleton) return;
  // One more loop played once: a finished one-shot holds its last pose.
  idle_ = IdlePhase::LastLoop;
  skeleton->Play(0, kIdle, false, [this] {
    if (idle_ != IdlePhase::LastLoop) return;
    idle_ = IdlePhase::Resting;
    wakeAt_ = GetEngine().GetTime().unscaledTime + double(random_.Range(kRestMinSeconds, kRestMaxSeconds));
  });
}

bool Horse::InputSeen() {
  const engine::Input& input = GetEngine().GetInput();
  const engine::Vec2 pointer = input.MousePosition();
  const bool moved = pointer.x != lastPointer_.x || pointer.y != lastPointer_.y;
  lastPointer_ = pointer;
  bool buttons = false;
  for (int button = 0; button < engine::kMouseButtonCount; ++button) buttons = buttons || input.RawMouseButton(button);
  return moved || buttons || input.TouchCount() > 0 || input.AnyKey();
}

void Horse::Update() {
  // Read in every phase, even where the result is ignored, to keep lastPointer_ current; otherwise
  // old pointer movement would count as fresh input on entering a later phase.
  const bool input = InputSeen();
  switch (idle_) {
    case IdlePhase::None: break;
    case IdlePhase::Looping:
      if (input) loopsLeft_ = kIdlePlays - 1;
      break;
    case IdlePhase::LastLoop:
      if (input) {
        // Loop on after this pass through the idle, without a jump.
        if (engine::SkeletonAnimation* skeleton = Skeleton()) {
          // Leaving LastLoop here makes the running pass's completion callback return early, so
          // the horse does not rest while the queued loop takes over.
          idle_ = IdlePhase::Looping;
          loopsLeft_ = kIdlePlays - 1;
          skeleton->State().AddAnimation(0, std::string(kIdle), true, 0.0f, [this] { OnIdleLoop(); });
        }
      }
      break;
    case IdlePhase::Resting:
      if (input || GetEngine().GetTime().unscaledTime >= wakeAt_) PlayIdle();
      break;
  }
}

void Horse::PlayOnce(std::string_view animation, std::function<void()> onComplete) {
  Play(0, animation, false, std::move(onComplete));
}

void Horse::PlayLoop(std::string_view animation) { Play(0, animation, true); }

std::string Horse::CurrentAnimation() const {
  const engine::SkeletonAnimation* skeleton = Skeleton();
  return skeleton ? skeleton->CurrentAnimation() : std::string();
}

}  // namespace Popvale
