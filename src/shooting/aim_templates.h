#pragma once
// Headless templates for the aim's two pooled visuals, and the pools built from them. The level scene builder
// calls BuildAimPools once; the prediction takes its ghosts and markers from these pools and returns them there.
//
//   "PreviewBubble"  the landing ghost: a root with a "Sprite" child carrying a translucent SpriteRenderer
//                    (alpha kPreviewAlpha), one world unit wide like a bubble. The blink fades that renderer.
//   "MatchesBubble"  the match marker: a root with a "Sprite" child carrying a SpriteRenderer drawn in front of
//                    the board bubbles (sorting order kMarkerSortingOrder).
//   "AimDot"         a super-aim dot: a root scaled to kAimDotScale with a "Sprite" child carrying a SpriteRenderer
//                    drawn behind the bubbles (sorting order kAimDotSortingOrder), so the dots stacked at the
//                    launcher hide under its bubble.
//
// The aim line's three templates. Each coloured part is an object with a ParticleSystem (its start colour is the
// part's colour) and a SpriteRenderer that draws it; beside it (a child "Halo") an untinted light band with a
// dark edge of the same shape, drawn just behind, so the part reads against the playfield whatever its colour.
// The whole line is drawn behind the bubbles (the launcher's bubble covers its start).
//   "AimLineBody"    "LineBody" (the pivot) with "Line_SubFlash" (a soft wide band, its renderer Sliced and its
//                    object scaled by 1 / AimLine::kBodyLengthScale so a stretch length of distance x a draws
//                    `distance` long) and "Line" (the line: a band whose sprite is 1 / AimLine::kBodyLineScale
//                    long from its pivot, so a y scale of distance x b draws `distance` long; it points along the
//                    pivot's +y); "Line_glow" with its child "Particle System" (a glow dot); "Line_ParticleEnd"
//                    (an end dot).
//   "AimLineHead"    the same with "LineHead" and the head's factors, and no glow.
//   "AimLineStart"   a ring around the launch point, just outside a bubble.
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
inline constexpr int kAimDotSortingOrder = -1;
// The aim line's layers: the flash, the halos, the coloured parts.
inline constexpr int kAimFlashSortingOrder = -4;
inline constexpr int kAimHaloSortingOrder = -3;
inline constexpr int kAimLineSortingOrder = -2;

struct AimPools {
  ObjectPool* previewBubblePool = nullptr;
  ObjectPool* matchesBubblePool = nullptr;
};

engine::GameObject* BuildPreviewBubbleTemplate(engine::World& world);
engine::GameObject* BuildMatchesBubbleTemplate(engine::World& world);
engine::GameObject* BuildAimDotTemplate(engine::World& world);
engine::GameObject* BuildAimLineBodyTemplate(engine::World& world);
engine::GameObject* BuildAimLineHeadTemplate(engine::World& world);
engine::GameObject* BuildAimLineStartTemplate(engine::World& world);

AimPools BuildAimPools(engine::World& world, engine::Transform* parent = nullptr);

}  // namespace Popvale
