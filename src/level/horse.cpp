#include "level/horse.h"

#include "platform/anim/skeleton_animation.h"
#include "platform/scene/game_object.h"

namespace Popvale {

engine::SkeletonAnimation* Horse::Skeleton() const {
  engine::SkeletonAnimation* skeleton = GetGameObject()->GetComponent<engine::SkeletonAnimation>();
  return skeleton && skeleton->Skeleton() ? skeleton : nullptr;
}

void Horse::Play(int track, std::string_view animation, bool loop, std::function<void()> onComplete) {
  if (engine::SkeletonAnimation* skeleton = Skeleton()) skeleton->Play(track, animation, loop, std::move(onComplete));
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
