/*
 * Turns a skeleton's animation into sprites on child objects. SetSkeleton builds one sprite per
 * attachment and one child renderer per slot, both in the data's order, so the indices the pose
 * reports can be used directly. After that, Update or Advance moves the animation state, and
 * Refresh rebuilds the pose from it and writes the result to the children. Refresh depends only on
 * the current state, so skipped refreshes leave nothing to catch up on.
 */
#include "platform/anim/skeleton_animation.h"

#include "platform/anim/skeleton_library.h"
#include "platform/engine/engine.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/clone_map.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace engine {

bool SkeletonAnimation::Initialize(std::string_view skeletonResource) {
  SetSkeleton(GetEngine().Skeletons().Load(skeletonResource));
  // A failed load still replaces the previous skeleton, leaving the component empty.
  return Skeleton() != nullptr;
}

void SkeletonAnimation::SetSkeleton(std::shared_ptr<const anim::SkeletonData> data) {
  GameObject* owner = GetGameObject();
  for (SpriteRenderer* renderer : slotRenderers_) {
    if (renderer && renderer->GetGameObject()) owner->GetWorld().Destroy(renderer->GetGameObject());
  }
  slotRenderers_.clear();
  sprites_.clear();
  pose_ = anim::SkeletonPose(data);
  // The new state has no tracks and no onComplete listener, so a listener set through State() must
  // be set again after this.
  state_ = anim::AnimationState(data);
  if (!data) return;
  const float unit = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
  for (const anim::AttachmentData& attachment : data->attachments) {
    // Sizes are rounded to the nearest pixel (31.6 becomes 32). The unit is fixed into the sprites
    // here while Refresh reads pixelsPerUnit anew, so set it before the skeleton to keep sizes and
    // positions in step.
    sprites_.push_back(std::make_shared<const Sprite>(attachment.sprite, int(attachment.size.x + 0.5f),
                                                      int(attachment.size.y + 0.5f), unit));
  }
  for (const anim::SlotData& slot : data->slots) {
    GameObject* child = owner->GetWorld().CreateObject(slot.name, &owner->GetTransform());
    child->SetLayer(owner->Layer());
    auto* renderer = child->AddComponent<SpriteRenderer>();
    slotRenderers_.push_back(renderer);
  }
  Refresh();
}

bool SkeletonAnimation::Play(int track, std::string_view animation, bool loop, std::function<void()> onComplete) {
  // Returning here keeps the state from logging an error for each call made without a skeleton.
  if (!Skeleton()) return false;
  return state_.SetAnimation(track, animation, loop, std::move(onComplete));
}

bool SkeletonAnimation::PlayLoop(std::string_view animation) { return Play(0, animation, true); }

bool SkeletonAnimation::PlayOnce(std::string_view animation, std::function<void()> onComplete) {
  return Play(0, animation, false, std::move(onComplete));
}

std::string SkeletonAnimation::CurrentAnimation() const {
  const anim::AnimationData* current = state_.Current(0);
  return current ? current->name : std::string();
}

void SkeletonAnimation::Update() {
  if (!Skeleton()) return;
  // Time and completions always move on (the game reacts to them); the parts are posed only for frames that
  // someone will see.
  state_.Update(GetEngine().GetTime().deltaTime);
  if (GetEngine().DrawsFrames()) Refresh();
}

void SkeletonAnimation::Advance(float deltaSeconds) {
  if (!Skeleton()) return;
  state_.Update(deltaSeconds);
  // Unlike Update, this poses the parts even when the engine draws no frames.
  Refresh();
}

void SkeletonAnimation::Refresh() {
  const std::shared_ptr<const anim::SkeletonData>& data = Skeleton();
  if (!data) return;
  // Animations key only some bones and slots, so the pose is reset first; otherwise values from an
  // earlier animation would linger. The world transforms come last because they are computed from
  // the applied pose.
  pose_.SetToSetupPose();
  state_.Apply(pose_);
  pose_.UpdateWorld();
  const float unit = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
  for (size_t i = 0; i < slotRenderers_.size(); ++i) {
    SpriteRenderer* renderer = slotRenderers_[i];
    if (!renderer) continue;
    const int attachmentIndex = pose_.SlotAttachment(int(i));
    const bool shown = attachmentIndex >= 0;
    // A negative index means the slot shows nothing now. Its child stays and is enabled again when
    // an attachment returns.
    if (renderer->Enabled() != shown) renderer->SetEnabled(shown);
    if (!shown) continue;
    const anim::AttachmentData& attachment = data->attachments[size_t(attachmentIndex)];
    const anim::WorldTransform& bone = pose_.World(data->slots[i].bone);
    const Vec2 at = bone.Apply(attachment.position);
    const Vec2 scale = bone.Scale();
    Transform& transform = renderer->GetTransform();
    // The attachment's position goes through the bone in design pixels and is then divided by the
    // unit: 250 pixels at 100 per unit gives 2.5.
    transform.SetLocalPosition({at.x / unit, at.y / unit, 0.0f});
    transform.SetLocalEulerAngles({0.0f, 0.0f, bone.RotationDegrees() + attachment.rotation});
    transform.SetLocalScale({scale.x, scale.y, 1.0f});
    const SpritePtr& sprite = sprites_[size_t(attachmentIndex)];
    if (renderer->GetSprite() != sprite) renderer->SetSprite(sprite);
    const Color slotColor = pose_.SlotColor(int(i));
    // Tint and sorting are written on each refresh, so changes to the public fields show at the
    // next one.
    renderer->SetColor({slotColor.r * color.r, slotColor.g * color.g, slotColor.b * color.b, slotColor.a * color.a});
    renderer->SetSortingLayer(sortingLayer);
    renderer->SetSortingOrder(sortingOrder + int(i));
  }
}

SpriteRenderer* SkeletonAnimation::SlotRenderer(int slot) const {
  return slot >= 0 && size_t(slot) < slotRenderers_.size() ? slotRenderers_[size_t(slot)] : nullptr;
}

void SkeletonAnimation::RemapReferences(const CloneMap& map) {
  // In a cloned object the copied pointers still name the source's renderers; mapping them makes
  // the clone draw through its own children.
  for (SpriteRenderer*& renderer : slotRenderers_) renderer = map.Map(renderer);
}

}  // namespace engine
