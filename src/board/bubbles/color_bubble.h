#pragma once
// A matchable bubble of one colour. Its first child is the visual; a second child, when present, is the cover the
// factory attached. Two colour bubbles match when their Type is equal; covers take no part.
//
// The bubble keeps a reference to the cover object it carries rather than looking for it by child position.
// Whenever the bubble is deactivated (returned to its pool) the cover is detached to its own pool's node and
// returned to that pool, so a pooled bubble always comes back bare and never carries two covers. Activation
// also drops a cover still attached (a bubble returned while its parent was inactive ran no deactivation hook).

#include "board/bubbles/bubble.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Popvale {

class ColorBubble : public engine::ComponentOf<ColorBubble, Bubble> {
 public:
  static constexpr BubbleKind kKind = BubbleKind::Color;
  ColorBubble() : ComponentOf(kKind) {}

  ColorBubbleType Type = ColorBubbleType::Black;
  Popvale::CoverType CoverType = CoverType::None;
  float accTime = 0.0f;
  engine::Transform* childTransform = nullptr;
  engine::Vec3 originalScale = {1, 1, 1};
  // The cover object attached by the factory, or empty.
  engine::Ref<engine::GameObject> cover;

  // True while the visual is inside the main camera's view.
  bool Visible() const;

  // Attaches a cover object as a child at local position (0, 0, 0) and remembers it; a cover already carried is
  // released first. Does not change CoverType (the caller sets it).
  void AttachCover(engine::GameObject* coverObject);
  // Detaches the carried cover to its own pool's node and returns it to that pool; nothing when bare. A cover
  // that no pool made is destroyed with a log line, so the bubble is bare either way.
  void ReleaseCover();

  void ShowExplosionFx(FxPool& fxPool) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace Popvale
