/*
 * Assembles the board's template objects from components in code, then hangs one pool per template
 * under two registries. The bubble builders share one root recipe and differ in the component they
 * add and in whether the picture gets an animator; covers, leaves and effects start from a bare
 * template root. BuildBoardPools drives the rest: it walks the type enums from 0, passes each
 * builder's result straight to AddPool and stores the returned pool at the position of its enum
 * value. A builder that returns null therefore ends up as a null slot, which keeps the later
 * positions right.
 */
#include "board/board_templates.h"

#include <memory>

#include "board/bubbles/blocker_bubble.h"
#include "board/bubbles/bubble_animations.h"
#include "board/bubbles/booster_bubble.h"
#include "board/bubbles/bubble_cover.h"
#include "board/bubbles/collectable_bubble.h"
#include "board/bubbles/color_bubble.h"
#include "board/bubbles/falling.h"
#include "board/bubbles/leaf.h"
#include "board/bubbles/purchasable_booster_bubble.h"
#include "board/bubbles/special_bubble.h"
#include "board/pools/auto_kill_pooled.h"
#include "board/pools/burst_fx.h"
#include "board/pools/bubble_pool.h"
#include "board/pools/fx_pool.h"
#include "board/pools/object_pool.h"
#include "platform/anim/animator.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace Popvale {

// Makes a new sprite object on each call, so two templates with the same picture name still hold
// separate sprites. The size is fixed at 100 px / 100 px per unit = 1 world unit; bigger things on
// the board get there by scaling their transform.
engine::SpritePtr MakeTemplateSprite(const std::string& name) {
  return std::make_shared<const engine::Sprite>(name, kTemplateSpritePixels, kTemplateSpritePixels,
                                                kTemplateSpritePixelsPerUnit);
}

// Returns the renderer rather than the child, because callers go on to set its sorting order or
// reach the child through GetGameObject. Call it before adding other children to the root:
// AnimateSprite finds the picture by its position, child 0.
engine::SpriteRenderer* AddTemplateSpriteChild(engine::World& world, engine::GameObject& root,
                                               const std::string& spriteName) {
  engine::GameObject* child = world.CreateObject("Sprite", &root.GetTransform());
  return child->AddComponent<engine::SpriteRenderer>(MakeTemplateSprite(spriteName));
}

namespace {

// A template root with the sprite child, the collider and what a dropped bubble falls with (a kinematic body, at
// rest until Falling throws it); the caller adds the bubble component.
engine::GameObject* BubbleRoot(engine::World& world, const std::string& name) {
  engine::GameObject* root = world.CreateTemplate(name);
  // The root's name doubles as the sprite's name, so renaming a template also changes which
  // picture it asks for.
  AddTemplateSpriteChild(world, *root, name);
  root->AddComponent<engine::CircleCollider2D>(kBubbleRadius);
  root->AddComponent<engine::Rigidbody2D>(engine::RigidbodyType2D::Kinematic);
  root->AddComponent<Falling>();
  return root;
}

// The picture child every template gets first; its Animator plays the object's clips.
void AnimateSprite(engine::GameObject& root, BubbleAnimationSet set) {
  // Nothing is logged when there is no first child; the template then simply has no animator.
  if (engine::Transform* sprite = root.GetTransform().GetChild(0)) AddBubbleAnimator(sprite->GetGameObject(), set);
}

// Joins with an underscore: "ColorBubble" and "Red" give "ColorBubble_Red". The result names the
// template, its sprite and, with "Pool" added, its pool node.
std::string Named(std::string_view prefix, std::string_view typeName) {
  return std::string(prefix) + "_" + std::string(typeName);
}

// A null prefab gives a null pool and no node, which lets the callers push the result without
// checking it. The pool only learns its prefab and starting size here; no objects are made yet.
// For the prefab "Leaf" the node is called "LeafPool".
ObjectPool* AddPool(engine::World& world, engine::GameObject& registry, engine::GameObject* prefab, int32_t size) {
  if (!prefab) return nullptr;
  engine::GameObject* node = world.CreateObject(prefab->Name() + "Pool", &registry.GetTransform());
  auto* pool = node->AddComponent<ObjectPool>();
  pool->Prefab = prefab;
  pool->InitialSize = size;
  return pool;
}

}  // namespace

// The component class is the same for each colour; the Type written here is what tells the
// templates apart, along with their name and picture.
engine::GameObject* BuildColorBubbleTemplate(engine::World& world, ColorBubbleType type) {
  engine::GameObject* root = BubbleRoot(world, Named("ColorBubble", ToString(type)));
  root->AddComponent<ColorBubble>()->Type = type;
  AnimateSprite(*root, BubbleAnimationSet::ColorBubble);
  return root;
}

engine::GameObject* BuildBlockerBubbleTemplate(engine::World& world, BlockerBubbleType type) {
  engine::GameObject* root = BubbleRoot(world, Named("BlockerBubble", ToString(type)));
  root->AddComponent<BlockerBubble>()->Type = type;
  AnimateSprite(*root, BubbleAnimationSet::Blocker);
  return root;
}

// Each booster has its own component class, so the type picks the class as well as the Type value.
// A value that matches no case leaves the root without a bubble component, and the null check
// keeps Type from being written through a null pointer. No animator is added to these.
engine::GameObject* BuildBoosterBubbleTemplate(engine::World& world, BoosterBubbleType type) {
  engine::GameObject* root = BubbleRoot(world, Named("BoosterBubble", ToString(type)));
  BoosterBubble* bubble = nullptr;
  switch (type) {
    case BoosterBubbleType::Bomb: bubble = root->AddComponent<BombBubble>(); break;
    case BoosterBubbleType::HorizontalBomb: bubble = root->AddComponent<HorizontalBombBubble>(); break;
    case BoosterBubbleType::ColorBomb: bubble = root->AddComponent<ColorBombBubble>(); break;
  }
  if (bubble) bubble->Type = type;
  return root;
}

engine::GameObject* BuildCollectableBubbleTemplate(engine::World& world, CollectableBubbleType type) {
  engine::GameObject* root = BubbleRoot(world, Named("CollectableBubble", ToString(type)));
  root->AddComponent<CollectableBubble>()->Type = type;
  return root;
}

engine::GameObject* BuildPurchasableBoosterBubbleTemplate(engine::World& world, PurchasableBoosterBubbleType type) {
  // Tested before BubbleRoot so that no half-built template is left in the world for a type that
  // has no bubble.
  if (type == PurchasableBoosterBubbleType::SuperAim) return nullptr;
  engine::GameObject* root = BubbleRoot(world, Named("PurchasableBoosterBubble", ToString(type)));
  PurchasableBoosterBubble* bubble = nullptr;
  switch (type) {
    // Not reached, as this type has returned above; it is listed so the switch names it too.
    case PurchasableBoosterBubbleType::SuperAim: break;
    case PurchasableBoosterBubbleType::RainbowBubble: bubble = root->AddComponent<RainbowBoosterBubble>(); break;
    case PurchasableBoosterBubbleType::HorizontalBomb:
      bubble = root->AddComponent<HorizontalBombBoosterBubble>();
      break;
    case PurchasableBoosterBubbleType::CircleBomb: bubble = root->AddComponent<BombBoosterBubble>(); break;
    case PurchasableBoosterBubbleType::Missile: bubble = root->AddComponent<MissileBombBoosterBubble>(); break;
  }
  if (bubble) bubble->Type = type;
  // Just these two get the aim pose animation; the rainbow bubble and the horizontal bomb keep a
  // still picture.
  if (type == PurchasableBoosterBubbleType::Missile || type == PurchasableBoosterBubbleType::CircleBomb) {
    AnimateSprite(*root, BubbleAnimationSet::AimPose);
  }
  return root;
}

engine::GameObject* BuildEnergyBubbleTemplate(engine::World& world) {
  engine::GameObject* root = BubbleRoot(world, "EnergyBubble");
  root->AddComponent<SpecialBubble>();
  return root;
}

// Refuses any value other than the two covers built here, so an unknown number gives null just as
// None does. The root does not come from BubbleRoot: a cover has no collider, body or Falling of
// its own.
engine::GameObject* BuildCoverTemplate(engine::World& world, CoverType type) {
  if (type != CoverType::Ice && type != CoverType::Cloud) return nullptr;
  engine::GameObject* root = world.CreateTemplate(Named("Cover", ToString(type)));
  engine::SpriteRenderer* renderer = AddTemplateSpriteChild(world, *root, root->Name());
  if (type == CoverType::Ice) {
    root->AddComponent<IceCover>();
  } else {
    // The cloud gets an explicit sorting order, while ice stays at the renderer's default. This is
    // the one use of the renderer that AddTemplateSpriteChild returns.
    renderer->SetSortingOrder(CloudCover::kSortingOrder);
    root->AddComponent<CloudCover>();
  }
  AnimateSprite(*root, BubbleAnimationSet::Cover);
  return root;
}

// The sprite child has to be made before "Mouth" and "Tears". With another order child 0 would be
// one of those, and the leaf's animator would land on it instead of on the picture.
engine::GameObject* BuildLeafTemplate(engine::World& world) {
  engine::GameObject* root = world.CreateTemplate("Leaf");
  AddTemplateSpriteChild(world, *root, "Leaf");
  world.CreateObject("Mouth", &root->GetTransform());
  world.CreateObject("Tears", &root->GetTransform())->SetActive(false);
  AnimateSprite(*root, BubbleAnimationSet::Leaf);
  root->AddComponent<Leaf>();
  return root;
}

engine::GameObject* BuildEffectTemplate(engine::World& world, const std::string& name, float delay, engine::Vec3 size) {
  engine::GameObject* root = world.CreateTemplate(name);
  root->GetTransform().SetLocalScale(size);
  engine::SpriteRenderer* sprite = AddTemplateSpriteChild(world, *root, name);
  // The burst: from a little under its size out to well over it, fading as it goes.
  engine::Transform& spriteTransform = sprite->GetGameObject()->GetTransform();
  spriteTransform.SetLocalScale({kBurstStartScale, kBurstStartScale, 1.0f});
  engine::Animator* animator = sprite->GetGameObject()->AddComponent<engine::Animator>();
  engine::AnimatorClip burst;
  burst.duration = kBurstSeconds;
  burst.ease = engine::Ease::OutSine;
  // The clip's scale is a factor on the sprite's starting scale, not a final value, hence the
  // division: 2.1 / 0.9 is about 2.33, and 0.9 x 2.33 comes back to 2.1.
  burst.scale = kBurstEndScale / kBurstStartScale;
  burst.alpha = 0.0f;
  // Registered under BurstFx's own trigger constant, so the clip and the component agree on the
  // name.
  animator->SetClip(BurstFx::kTrigger, burst);
  root->AddComponent<BurstFx>();
  // The delay should not be shorter than kBurstSeconds, or the effect goes back to its pool in
  // mid-burst. The default of 1.0 leaves half a second after the 0.5 second burst.
  root->AddComponent<AutoKillPooled>()->Delay = delay;
  return root;
}

// Both strings have to match, since "HorizontalBomb" exists under two kinds. The type names must
// be spelt as ToString spells them: a name that is not in the table is no error, it quietly gets
// the one-unit size, as "ColorBubble" with "Red" does.
engine::Vec3 EffectSize(std::string_view kind, std::string_view typeName) {
  struct Blast {
    std::string_view kind;
    std::string_view type;
    engine::Vec3 size;
  };
  // A horizontal blast spans a row of the widest board the game has.
  static constexpr Blast kBlasts[] = {
      {"BoosterBubble", "Bomb", {3.2f, 3.2f, 1.0f}},
      {"BoosterBubble", "HorizontalBomb", {12.0f, 1.6f, 1.0f}},
      {"BoosterBubble", "ColorBomb", {2.6f, 2.6f, 1.0f}},
      {"PurchasableBoosterBubble", "CircleBomb", {5.2f, 5.2f, 1.0f}},
      {"PurchasableBoosterBubble", "HorizontalBomb", {12.0f, 1.6f, 1.0f}},
      {"PurchasableBoosterBubble", "RainbowBubble", {2.6f, 2.6f, 1.0f}},
      {"PurchasableBoosterBubble", "Missile", {2.0f, 2.0f, 1.0f}},
  };
  for (const Blast& blast : kBlasts) {
    if (blast.kind == kind && blast.type == typeName) return blast.size;
  }
  return {1.0f, 1.0f, 1.0f};
}

BoardPools BuildBoardPools(engine::World& world, const BoardTemplateOptions& options, engine::Transform* parent) {
  BoardPools result;
  result.root = world.CreateObject("BoardPools", parent);

  engine::GameObject* bubbleNode = world.CreateObject("BubblePool", &result.root->GetTransform());
  BubblePool& bubbles = *bubbleNode->AddComponent<BubblePool>();
  const int32_t size = options.bubblePoolSize;
  // Slot i belongs to enum value i, here and in the loops below. This relies on the enum values
  // running from 0 without gaps, and on no iteration skipping its push.
  for (int i = 0; i < kColorBubbleTypeCount; ++i) {
    bubbles.ColorBubblePools.push_back(
        AddPool(world, *bubbleNode, BuildColorBubbleTemplate(world, ColorBubbleType(i)), size));
  }
  for (int i = 0; i < kBoosterBubbleTypeCount; ++i) {
    bubbles.BoosterBubblePools.push_back(
        AddPool(world, *bubbleNode, BuildBoosterBubbleTemplate(world, BoosterBubbleType(i)), size));
  }
  for (int i = 0; i < kBlockerBubbleTypeCount; ++i) {
    bubbles.BlockerBubblePools.push_back(
        AddPool(world, *bubbleNode, BuildBlockerBubbleTemplate(world, BlockerBubbleType(i)), size));
  }
  for (int i = 0; i < kCollectableBubbleTypeCount; ++i) {
    bubbles.CollectableBubblePools.push_back(
        AddPool(world, *bubbleNode, BuildCollectableBubbleTemplate(world, CollectableBubbleType(i)), size));
  }
  // For None the builder returns null and AddPool passes it on, so slot 0 is filled with null and
  // the real covers keep their positions. SuperAim works the same way in the purchasable boosters
  // below.
  for (int i = 0; i < kCoverTypeCount; ++i) {
    bubbles.CoverPools.push_back(AddPool(world, *bubbleNode, BuildCoverTemplate(world, CoverType(i)), size));
  }
  for (int i = 0; i < kPurchasableBoosterBubbleTypeCount; ++i) {
    bubbles.PurchasableBoosterBubblePools.push_back(AddPool(
        world, *bubbleNode, BuildPurchasableBoosterBubbleTemplate(world, PurchasableBoosterBubbleType(i)), size));
  }
  bubbles.EnergyBubblePool = AddPool(world, *bubbleNode, BuildEnergyBubbleTemplate(world), size);
  bubbles.LeafPool = AddPool(world, *bubbleNode, BuildLeafTemplate(world), size);

  engine::GameObject* fxNode = world.CreateObject("FxPool", &result.root->GetTransform());
  FxPool& fx = *fxNode->AddComponent<FxPool>();
  // Builds one effect and its pool. EffectSize gets the plain names, while the template gets "Fx"
  // on the end: "BoosterBubble" and "Bomb" give the size 3.2, the template "BoosterBubble_BombFx"
  // and the pool node "BoosterBubble_BombFxPool".
  const auto effect = [&](std::string_view kind, std::string_view typeName) {
    return AddPool(world, *fxNode,
                   BuildEffectTemplate(world, Named(kind, typeName) + "Fx", options.fxDelay, EffectSize(kind, typeName)),
                   options.fxPoolSize);
  };
  for (int i = 0; i < kColorBubbleTypeCount; ++i) {
    fx.ColorBubbleParticlePools.push_back(effect("ColorBubble", ToString(ColorBubbleType(i))));
  }
  for (int i = 0; i < kBlockerBubbleTypeCount; ++i) {
    fx.BlockerBubbleParticlePools.push_back(effect("BlockerBubble", ToString(BlockerBubbleType(i))));
  }
  for (int i = 0; i < kBoosterBubbleTypeCount; ++i) {
    fx.BoosterBubbleParticlePools.push_back(effect("BoosterBubble", ToString(BoosterBubbleType(i))));
  }
  for (int i = 0; i < kCollectableBubbleTypeCount; ++i) {
    fx.CollectableBubbleParticlePools.push_back(effect("CollectableBubble", ToString(CollectableBubbleType(i))));
  }
  // The None test has to be made here: BuildEffectTemplate accepts any name and never returns
  // null, so without it slot 0 would get a pool for a cover that does not exist. SuperAim needs
  // the same test below.
  for (int i = 0; i < kCoverTypeCount; ++i) {
    fx.CoverParticlePools.push_back(CoverType(i) == CoverType::None ? nullptr
                                                                    : effect("Cover", ToString(CoverType(i))));
  }
  for (int i = 0; i < kPurchasableBoosterBubbleTypeCount; ++i) {
    const auto type = PurchasableBoosterBubbleType(i);
    fx.PurchasableBoosterBubbleParticlePools.push_back(
        type == PurchasableBoosterBubbleType::SuperAim ? nullptr : effect("PurchasableBoosterBubble", ToString(type)));
  }
  // The leaf and the energy bubble have no type enum, so they bypass the lambda and take the
  // default size of one unit.
  fx.LeafParticlePool =
      AddPool(world, *fxNode, BuildEffectTemplate(world, "LeafFx", options.fxDelay), options.fxPoolSize);
  fx.EnergyBubblePool =
      AddPool(world, *fxNode, BuildEffectTemplate(world, "EnergyBubbleFx", options.fxDelay), options.fxPoolSize);

  // The result holds plain pointers to objects and components the world created; it owns none of
  // them.
  result.bubblePool = &bubbles;
  result.fxPool = &fx;
  return result;
}

}  // namespace Popvale
