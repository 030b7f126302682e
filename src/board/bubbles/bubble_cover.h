#pragma once
// Covers: pooled overlays that the factory attaches as a child of a colour bubble (see ColorBubble::AttachCover);
// the bubble's CoverType says which one it carries. BubbleCover is the shared base (not a component of its own).

#include "platform/render/sprite.h"
#include "platform/scene/component.h"

namespace engine {
class SpriteRenderer;
}

namespace Popvale {

class FxPool;

class BubbleCover : public engine::Component {};

class IceCover : public engine::ComponentOf<IceCover, BubbleCover> {};

// Creation caches the renderer in its children and that renderer's sprite; deactivation puts the sprite back and
// the renderer's sorting order to 2, so a reused cloud looks as it did when the pool made it.
class CloudCover : public engine::ComponentOf<CloudCover, BubbleCover> {
 public:
  static constexpr int kSortingOrder = 2;

  // The effect pools its removal draws from (wired in the scene).
  FxPool* destructionFxPool = nullptr;
  engine::SpriteRenderer* spriteRenderer = nullptr;
  engine::SpritePtr originalSprite;

  void Awake() override;
  void OnDisable() override;
  void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace Popvale
