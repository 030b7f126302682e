#pragma once
// Headless templates for everything the board's pools hand out, and the two pool registries built from them. Tests,
// the validate command and scene builders use it to get a working set of pools without any art loaded.
//
// Every bubble template is a root carrying a CircleCollider2D (radius kBubbleRadius) and its bubble component, with
// a "Sprite" child carrying a SpriteRenderer showing a 100 x 100 px sprite at 100 pixels per unit (one world unit
// wide). Covers have the same "Sprite" child and their cover component; a leaf has the children "Sprite", "Mouth"
// and "Tears" (inactive); an effect is a root with a "Sprite" child and an AutoKillPooled.
//
// BuildBoardPools makes one root object "BoardPools" with two children: "BubblePool" (a BubblePool registry) and
// "FxPool" (an FxPool registry), each with one child pool node (an ObjectPool) per registry entry. Entries that are
// never asked for stay empty: cover 0 (None) and purchasable booster 0 (SuperAim) in both registries. The pools are
// not initialised: call Initialize (or let GetObject create on demand).

#include <cstdint>
#include <string>
#include <string_view>

#include "board/bubble_types.h"
#include "platform/render/sprite.h"

namespace engine {
class GameObject;
class SpriteRenderer;
class Transform;
class World;
}  // namespace engine

namespace Popvale {

class BubblePool;
class FxPool;

inline constexpr float kBubbleRadius = 0.5f;
inline constexpr int kTemplateSpritePixels = 100;
inline constexpr float kTemplateSpritePixelsPerUnit = 100.0f;

// A sprite of the templates' size (kTemplateSpritePixels square at kTemplateSpritePixelsPerUnit: one world
// unit); its pixels come from the art by name.
engine::SpritePtr MakeTemplateSprite(const std::string& name);
// A "Sprite" child under root showing MakeTemplateSprite(spriteName).
engine::SpriteRenderer* AddTemplateSpriteChild(engine::World& world, engine::GameObject& root,
                                               const std::string& spriteName);

struct BoardTemplateOptions {
  int32_t bubblePoolSize = 0;  // InitialSize of the bubble, cover and leaf pools
  int32_t fxPoolSize = 0;      // InitialSize of the effect pools
  float fxDelay = 1.0f;        // AutoKillPooled.Delay of every effect
};

struct BoardPools {
  engine::GameObject* root = nullptr;
  BubblePool* bubblePool = nullptr;
  FxPool* fxPool = nullptr;
};

// Template roots (World::CreateTemplate); names are the kind's name, e.g. "ColorBubble_Red".
engine::GameObject* BuildColorBubbleTemplate(engine::World& world, ColorBubbleType type);
engine::GameObject* BuildBlockerBubbleTemplate(engine::World& world, BlockerBubbleType type);
engine::GameObject* BuildBoosterBubbleTemplate(engine::World& world, BoosterBubbleType type);
engine::GameObject* BuildCollectableBubbleTemplate(engine::World& world, CollectableBubbleType type);
// nullptr for SuperAim, which has no bubble.
engine::GameObject* BuildPurchasableBoosterBubbleTemplate(engine::World& world, PurchasableBoosterBubbleType type);
engine::GameObject* BuildEnergyBubbleTemplate(engine::World& world);
// nullptr for None.
engine::GameObject* BuildCoverTemplate(engine::World& world, CoverType type);
engine::GameObject* BuildLeafTemplate(engine::World& world);
// An effect "<name>" (its sprite of the same name) that bursts each time it is shown: the sprite grows from
// kBurstStartScale to kBurstEndScale of `size` (world units, one per bubble) and fades out over kBurstSeconds, and
// the effect returns to its pool after `delay`.
inline constexpr float kBurstStartScale = 0.9f;
inline constexpr float kBurstEndScale = 2.1f;
inline constexpr float kBurstSeconds = 0.5f;
engine::GameObject* BuildEffectTemplate(engine::World& world, const std::string& name, float delay,
                                        engine::Vec3 size = {1.0f, 1.0f, 1.0f});
// The size of a kind's effect: a bubble's for what pops alone, the reach of a blast for the bombs (a bomb's
// neighbours, a circle bomb's two rings, a horizontal bomb's whole row).
engine::Vec3 EffectSize(std::string_view kind, std::string_view typeName);

BoardPools BuildBoardPools(engine::World& world, const BoardTemplateOptions& options = {},
                           engine::Transform* parent = nullptr);

}  // namespace Popvale
