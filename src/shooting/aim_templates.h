#pragma once
// Headless templates for the aim's two pooled visuals, and the pools built from them. The level scene builder
// calls BuildAimPools once; the prediction takes its ghosts and markers from these pools and returns them there.
//
//   "PreviewBubble"  the landing ghost: a root with a "Sprite" child carrying a translucent SpriteRenderer
//                    (alpha kPreviewAlpha), one world unit wide like a bubble. The blink fades that renderer.
//   "MatchesBubble"  the match marker: a root with a "Sprite" child carrying a SpriteRenderer drawn in front of
//                    the board bubbles (sorting order kMarkerSortingOrder).
//   "AimDot"         a super-aim dot: a root scaled to kAimDotScale with a "Sprite" child carrying a SpriteRenderer
//                    drawn in front of the board (sorting order kAimDotSortingOrder).
//
// BuildAimPools makes one object "AimPools" (under `parent` when given) with two children, "PreviewBubblePool"
// and "MatchesBubblePool", each an ObjectPool of its template with InitialSize kAimPoolSize, already initialised.

#include <cstdint>

namespace engine {
class GameObject;
class Transform;
class World;
}  // namespace engine

namespace Popvale {

class ObjectPool;

inline constexpr float kPreviewAlpha = 0.5f;
inline constexpr int kMarkerSortingOrder = 10;
inline constexpr int32_t kAimPoolSize = 8;
inline constexpr float kAimDotScale = 0.2f;
inline constexpr int kAimDotSortingOrder = 15;

struct AimPools {
  ObjectPool* previewBubblePool = nullptr;
  ObjectPool* matchesBubblePool = nullptr;
};

engine::GameObject* BuildPreviewBubbleTemplate(engine::World& world);
engine::GameObject* BuildMatchesBubbleTemplate(engine::World& world);
engine::GameObject* BuildAimDotTemplate(engine::World& world);

AimPools BuildAimPools(engine::World& world, engine::Transform* parent = nullptr);

}  // namespace Popvale
