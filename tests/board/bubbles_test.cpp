// Live bubbles, covers and leaves: what their hooks do as pools hand them out and take them back, which kinds can
// be destroyed, their explosion effects and sounds.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/board_templates.h"
#include "board/bubbles/blocker_bubble.h"
#include "board/bubbles/booster_bubble.h"
#include "board/bubbles/bubble_cover.h"
#include "board/bubbles/collectable_bubble.h"
#include "board/bubbles/color_bubble.h"
#include "board/bubbles/leaf.h"
#include "board/bubbles/purchasable_booster_bubble.h"
#include "board/bubbles/special_bubble.h"
#include "board/pools/bubble_pool.h"
#include "board/pools/fx_pool.h"
#include "board/pools/object_pool.h"
#include "game/sound_player.h"
#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace Popvale {
namespace {

// Each test builds its own engine, world and pools, so pool counts and reuse start fresh. The
// members are initialised in the order written: world refers into engine, the pools are built in
// that world, and the last two references look into pools. Moving one above the member it reads
// would use it before it exists.
class BubblesTest : public ::testing::Test {
 protected:
  engine::Engine engine;
  engine::World& world = engine.GetWorld();
  BoardPools pools = BuildBoardPools(world);
  BubblePool& bubbles = *pools.bubblePool;
  FxPool& fx = *pools.fxPool;

  // Hands out an object and looks up the wanted component on it. The result is null both when the
  // pool gives nothing and when the object lacks a T, so the tests assert on it before going on.
  // Asking for Bubble also finds the derived kinds, which lets mixed lists be built.
  template <class T>
  T* Take(ObjectPool* pool) {
    engine::GameObject* obj = pool->GetObject();
    return obj ? obj->GetComponent<T>() : nullptr;
  }
  ColorBubble* TakeColor(ColorBubbleType type) { return Take<ColorBubble>(bubbles.GetColorBubblePool(type)); }
};

// Follows one bubble through take, play, return and second take. The visual's scale is changed on
// the prefab before the first take, because the instance copies it at creation; 0.9 instead of 1
// shows that the hooks restore the bubble's own scale and not a fixed one.
TEST_F(BubblesTest, ColorBubbleHooksOnTakeAndReturn) {
  ObjectPool* pool = bubbles.GetColorBubblePool(ColorBubbleType::Blue);
  // The visual starts at a scale of its own, which the hooks keep.
  pool->Prefab->GetTransform().GetChild(0)->SetLocalScale({0.9f, 0.9f, 1.0f});
  ColorBubble* bubble = TakeColor(ColorBubbleType::Blue);
  ASSERT_NE(bubble, nullptr);
  engine::GameObject& obj = *bubble->GetGameObject();

  // Creation cached its own parts.
  EXPECT_EQ(bubble->circleCollider, obj.GetComponent<engine::CircleCollider2D>());
  ASSERT_NE(bubble->spriteRenderer, nullptr);
  // The sprite sits on a direct child, not on the bubble's root, so scaling the visual leaves the
  // root's transform alone.
  EXPECT_EQ(bubble->spriteRenderer->GetGameObject()->GetTransform().Parent(), &obj.GetTransform());
  EXPECT_EQ(bubble->originalSprite, bubble->spriteRenderer->GetSprite());
  EXPECT_EQ(bubble->childTransform, obj.GetTransform().GetChild(0));
  EXPECT_EQ(bubble->originalScale, (engine::Vec3{0.9f, 0.9f, 1.0f}));

  // Play changes everything the hooks look after.
  const engine::SpritePtr original = bubble->originalSprite;
  // Every value is set to the opposite of its idle state, so a reset that skips one of them fails
  // below.
  bubble->shooting = true;
  bubble->CollidingWithAnotherBubble = true;
  bubble->IsBeingDestroyed = true;
  bubble->CoverType = CoverType::Ice;
  // Explode switches the collider off at once, while the bubble is still out of its pool.
  bubble->Explode();
  EXPECT_FALSE(bubble->circleCollider->Enabled());
  bubble->spriteRenderer->SetSprite(std::make_shared<const engine::Sprite>("Flash", 10, 10));
  bubble->childTransform->SetLocalScale({2.0f, 2.0f, 1.0f});

  // Sprite and scale are checked directly after the return, before the bubble is taken again, so
  // the return itself has to restore them. The flags, the collider and the cover type are checked
  // only after the next take.
  pool->ReturnObject(&obj);
  EXPECT_EQ(bubble->spriteRenderer->GetSprite(), original);
  EXPECT_EQ(bubble->childTransform->LocalScale(), (engine::Vec3{0.9f, 0.9f, 1.0f}));

  // The pool must hand back the same object. A newly made bubble would pass the checks below
  // without showing that anything was reset.
  ASSERT_EQ(TakeColor(ColorBubbleType::Blue), bubble);
  EXPECT_FALSE(bubble->shooting);
  EXPECT_FALSE(bubble->CollidingWithAnotherBubble);
  EXPECT_FALSE(bubble->IsBeingDestroyed);
  EXPECT_TRUE(bubble->circleCollider->Enabled());
  EXPECT_TRUE(bubble->circleCollider->IsRegistered());
  EXPECT_EQ(bubble->CoverType, CoverType::None);

  // Switching the collider by this call also takes it out of physics registration and puts it
  // back, so a disabled bubble cannot be hit.
  bubble->SetColliderEnabled(false);
  EXPECT_FALSE(bubble->circleCollider->IsRegistered());
  bubble->SetColliderEnabled(true);
  EXPECT_TRUE(bubble->circleCollider->IsRegistered());
}

// The camera has to exist and carry its tag before the bubble is taken, since the bubble caches it
// at creation. Visible then depends on two things: the sprite's overlap with the view and whether
// the visual child is active.
TEST_F(BubblesTest, CreationFindsTheMainCameraAndVisibleFollowsIt) {
  engine::GameObject* cameraObject = world.CreateObject("Main Camera");
  cameraObject->SetTag(engine::kMainCameraTag);
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  ColorBubble* bubble = TakeColor(ColorBubbleType::Red);
  ASSERT_EQ(bubble->mainCamera, camera);

  // The default view is 5 units high on each side of the camera.
  bubble->GetTransform().SetPosition({0.0f, 4.0f, 0.0f});
  EXPECT_TRUE(bubble->Visible());
  bubble->GetTransform().SetPosition({0.0f, 5.4f, 0.0f});  // half a unit of the sprite still inside
  EXPECT_TRUE(bubble->Visible());
  // The sprite's lower edge is now at 5.6 - 0.5 = 5.1, beyond the view's edge at 5.
  bubble->GetTransform().SetPosition({0.0f, 5.6f, 0.0f});
  EXPECT_FALSE(bubble->Visible());
  bubble->GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
  // Back at the centre of the view, so only the inactive visual can make this false.
  bubble->childTransform->GetGameObject().SetActive(false);
  EXPECT_FALSE(bubble->Visible());
}

TEST_F(BubblesTest, OnlyAnIronBlockerCannotBeDestroyed) {
  for (int i = 0; i < kBlockerBubbleTypeCount; ++i) {
    // The cast relies on the blocker types being numbered from 0 without gaps up to the count.
    const auto type = BlockerBubbleType(i);
    SCOPED_TRACE(std::string(ToString(type)));
    BlockerBubble* blocker = Take<BlockerBubble>(bubbles.GetBlockerBubblePool(type));
    ASSERT_NE(blocker, nullptr);
    EXPECT_EQ(blocker->Type, type);
    EXPECT_EQ(blocker->CanBeDestroyed(), type != BlockerBubbleType::IronBubble);
  }
  // One bubble from each of the other kinds, which have no exception like the iron blocker's.
  std::vector<Bubble*> others = {
      TakeColor(ColorBubbleType::Black),
      Take<Bubble>(bubbles.GetBoosterBubblePool(BoosterBubbleType::ColorBomb)),
      Take<Bubble>(bubbles.GetCollectableBubblePool(CollectableBubbleType::Panda)),
      Take<Bubble>(bubbles.EnergyBubblePool),
      Take<Bubble>(bubbles.GetPurchasableBoosterBubblePool(PurchasableBoosterBubbleType::Missile)),
  };
  for (Bubble* bubble : others) {
    ASSERT_NE(bubble, nullptr);
    EXPECT_TRUE(bubble->CanBeDestroyed()) << bubble->GetGameObject()->Name();
  }
}

// Shows one effect per case and counts the children of every effect pool, so an effect from a
// wrong pool is caught as well as a missing one.
TEST_F(BubblesTest, ExplosionFxComesFromTheMatchingPoolAtTheBubble) {
  struct Case {
    Bubble* bubble;
    ObjectPool* fxPool;  // nullptr: the kind shows nothing
  };
  // The indices are part of what is tested: Pink must map to colour pool 5, VoidBubble to blocker
  // pool 2, HorizontalBomb to booster pool 1 and Monkey to collectable pool 1. Reordering a type
  // or a pool array breaks the match.
  const Case cases[] = {
      {TakeColor(ColorBubbleType::Pink), fx.ColorBubbleParticlePools[5]},
      {Take<Bubble>(bubbles.GetBlockerBubblePool(BlockerBubbleType::VoidBubble)), fx.BlockerBubbleParticlePools[2]},
      {Take<Bubble>(bubbles.GetBoosterBubblePool(BoosterBubbleType::HorizontalBomb)), fx.BoosterBubbleParticlePools[1]},
      {Take<Bubble>(bubbles.GetCollectableBubblePool(CollectableBubbleType::Monkey)),
       fx.CollectableBubbleParticlePools[1]},
      {Take<Bubble>(bubbles.EnergyBubblePool), nullptr},
      {Take<Bubble>(bubbles.GetPurchasableBoosterBubblePool(PurchasableBoosterBubbleType::CircleBomb)), nullptr},
  };
  std::vector<ObjectPool*> all = fx.AllPools();
  // Each bubble gets an x of its own, 1, 2, 3 and so on, so an effect left at the origin or at an
  // earlier bubble's place shows.
  float x = 1.0f;
  for (const Case& c : cases) {
    ASSERT_NE(c.bubble, nullptr);
    SCOPED_TRACE(c.bubble->GetGameObject()->Name());
    const engine::Vec3 at = {x, -2.0f, 0.0f};
    x += 1.0f;
    c.bubble->GetTransform().SetPosition(at);
    c.bubble->ShowExplosionFx(fx);
    // An effect in use stays a child of its pool, so the child count tells how many were shown.
    // For a kind without an effect fxPool is null, no pool equals it, and every count must be 0.
    for (ObjectPool* pool : all) {
      const int shown = pool->GetTransform().ChildCount();
      EXPECT_EQ(shown, pool == c.fxPool ? 1 : 0) << pool->GetGameObject()->Name();
    }
    // The zero counts above already cover this kind, and there is no effect to inspect.
    if (!c.fxPool) continue;
    engine::GameObject& effect = c.fxPool->GetTransform().GetChild(0)->GetGameObject();
    EXPECT_TRUE(effect.ActiveSelf());
    EXPECT_EQ(effect.GetTransform().Position(), at);
    c.fxPool->ReturnObject(&effect);
    // Leave the pool empty of children again for the next case's count.
    effect.GetTransform().SetParent(nullptr);
  }
}

// Every template hands out a bubble that reports its class's kind, and BubbleAs finds that class only.
TEST_F(BubblesTest, EachBubbleCarriesTheKindOfItsClass) {
  // Pairs a bubble with the kind it must report. The order matters, as the checks after the loop
  // pick entries 0 and 5 by index.
  struct Case {
    Bubble* bubble;
    BubbleKind kind;
  };
  const Case cases[] = {
      {TakeColor(ColorBubbleType::Red), BubbleKind::Color},
      {Take<Bubble>(bubbles.GetBlockerBubblePool(BlockerBubbleType::VoidBubble)), BubbleKind::Blocker},
      {Take<Bubble>(bubbles.GetBoosterBubblePool(BoosterBubbleType::ColorBomb)), BubbleKind::BoardBooster},
      {Take<Bubble>(bubbles.GetCollectableBubblePool(CollectableBubbleType::Panda)), BubbleKind::Collectable},
      {Take<Bubble>(bubbles.EnergyBubblePool), BubbleKind::Special},
      {Take<Bubble>(bubbles.GetPurchasableBoosterBubblePool(PurchasableBoosterBubbleType::Missile)),
       BubbleKind::LauncherBooster},
  };
  for (const Case& c : cases) {
    ASSERT_NE(c.bubble, nullptr);
    SCOPED_TRACE(BubbleKindName(c.kind));
    EXPECT_EQ(c.bubble->Kind(), c.kind);
    // Of these six casts exactly one may succeed for each case. Comparing both sides as booleans
    // checks the five refusals together with the one match.
    EXPECT_EQ(BubbleAs<ColorBubble>(c.bubble) != nullptr, c.kind == BubbleKind::Color);
    EXPECT_EQ(BubbleAs<BlockerBubble>(c.bubble) != nullptr, c.kind == BubbleKind::Blocker);
    EXPECT_EQ(BubbleAs<BoosterBubble>(c.bubble) != nullptr, c.kind == BubbleKind::BoardBooster);
    EXPECT_EQ(BubbleAs<CollectableBubble>(c.bubble) != nullptr, c.kind == BubbleKind::Collectable);
    EXPECT_EQ(BubbleAs<SpecialBubble>(c.bubble) != nullptr, c.kind == BubbleKind::Special);
    EXPECT_EQ(BubbleAs<PurchasableBoosterBubble>(c.bubble) != nullptr, c.kind == BubbleKind::LauncherBooster);
  }
  // Entry 5 is the missile. The helper needs both the launcher kind and the right type: another
  // type fails on the second, and the red bubble of entry 0 fails on the first.
  EXPECT_TRUE(IsLauncherBooster(cases[5].bubble, PurchasableBoosterBubbleType::Missile));
  EXPECT_FALSE(IsLauncherBooster(cases[5].bubble, PurchasableBoosterBubbleType::RainbowBubble));
  EXPECT_FALSE(IsLauncherBooster(cases[0].bubble, PurchasableBoosterBubbleType::Missile));
  // A null bubble is valid input and gives null. The cast supplies the pointer type that a bare
  // nullptr lacks.
  EXPECT_EQ(BubbleAs<ColorBubble>(static_cast<Bubble*>(nullptr)), nullptr);
}

TEST_F(BubblesTest, SoundFxNamesTheClipOfEachKind) {
  std::vector<std::string> played;
  // The device is shared by the whole process, so the earlier one is kept for putting back. The
  // lambda stores its clips in the local vector above.
  SoundPlayer::Device previous = SoundPlayer::SetDevice([&](std::string_view clip) { played.emplace_back(clip); });
  struct Case {
    Bubble* bubble;
    const char* clip;  // nullptr: silent
  };
  const auto booster = [&](BoosterBubbleType t) { return Take<Bubble>(bubbles.GetBoosterBubblePool(t)); };
  const auto bought = [&](PurchasableBoosterBubbleType t) {
    return Take<Bubble>(bubbles.GetPurchasableBoosterBubblePool(t));
  };
  const Case cases[] = {
      {booster(BoosterBubbleType::Bomb), "Bomb"},
      {booster(BoosterBubbleType::HorizontalBomb), "BombHorizontal"},
      {booster(BoosterBubbleType::ColorBomb), nullptr},
      {bought(PurchasableBoosterBubbleType::CircleBomb), "BigBomb"},
      {bought(PurchasableBoosterBubbleType::HorizontalBomb), "BombHorizontal"},
      {bought(PurchasableBoosterBubbleType::RainbowBubble), "Windmill"},
      {bought(PurchasableBoosterBubbleType::Missile), "Missile"},
      {TakeColor(ColorBubbleType::Red), nullptr},
      {Take<Bubble>(bubbles.GetBlockerBubblePool(BlockerBubbleType::Stone)), nullptr},
      {Take<Bubble>(bubbles.EnergyBubblePool), nullptr},
  };
  for (const Case& c : cases) {
    ASSERT_NE(c.bubble, nullptr);
    SCOPED_TRACE(c.bubble->GetGameObject()->Name());
    // Emptied for each case, so the comparison below sees only this bubble's clips. Comparing
    // whole lists also catches a clip played twice, or one from a kind that must be silent.
    played.clear();
    c.bubble->PlaySoundFx();
    EXPECT_EQ(played, c.clip ? std::vector<std::string>{c.clip} : std::vector<std::string>{});
  }
  // The recording device refers to a local vector and must not stay connected after the test ends.
  SoundPlayer::SetDevice(previous);
  // With no device connected the clip is still recorded, and nothing else happens.
  SoundPlayer::SetDevice({});
  // The request record is static and may hold clips from earlier calls, so it is emptied before
  // the single expected "Bomb" and again afterwards.
  SoundPlayer::ClearRequestedClips();
  cases[0].bubble->PlaySoundFx();
  EXPECT_EQ(SoundPlayer::RequestedClips(), std::vector<std::string>{"Bomb"});
  SoundPlayer::ClearRequestedClips();
  SoundPlayer::SetDevice(previous);
}

// Takes a cover through its whole round: attached, altered, returned along with its bubble, then
// handed out again. The cover must land in its own pool, not stay on the bubble or go to the
// bubble's pool.
TEST_F(BubblesTest, ACoverComesOffWithItsBubble) {
  ObjectPool* bubblePool = bubbles.GetColorBubblePool(ColorBubbleType::Green);
  ObjectPool* cloudPool = bubbles.GetCoverPool(CoverType::Cloud);
  ColorBubble* bubble = TakeColor(ColorBubbleType::Green);
  engine::GameObject* cloud = cloudPool->GetObject();
  bubble->AttachCover(cloud);
  bubble->CoverType = CoverType::Cloud;
  // Child 0 is the visual and child 1 the cover. The visual has to keep index 0, where the bubble
  // looks for it.
  ASSERT_EQ(bubble->GetTransform().ChildCount(), 2);
  EXPECT_EQ(bubble->GetTransform().GetChild(1), &cloud->GetTransform());
  EXPECT_EQ(cloud->GetTransform().LocalPosition(), (engine::Vec3{0.0f, 0.0f, 0.0f}));

  // The cloud's look changes while it is on the board; its pool gets it back as it was made.
  auto* cloudCover = cloud->GetComponent<CloudCover>();
  const engine::SpritePtr cloudSprite = cloudCover->originalSprite;
  ASSERT_NE(cloudSprite, nullptr);
  cloudCover->spriteRenderer->SetSprite(std::make_shared<const engine::Sprite>("Cracked", 10, 10));
  cloudCover->spriteRenderer->SetSortingOrder(9);

  // Only the bubble is returned here; its hook has to find the cover and send it home. That shows
  // as the cloud being inactive, parented to the cloud pool and listed there once. A double return
  // would list it twice and let two bubbles share one cloud.
  bubblePool->ReturnObject(bubble->GetGameObject());
  EXPECT_EQ(bubble->GetTransform().ChildCount(), 1);
  EXPECT_EQ(cloud->GetTransform().Parent(), &cloudPool->GetTransform());
  EXPECT_FALSE(cloud->ActiveSelf());
  ASSERT_EQ(cloudPool->instances.size(), 1u);
  EXPECT_EQ(cloudPool->instances.front().Get(), cloud);
  EXPECT_EQ(cloudCover->spriteRenderer->GetSprite(), cloudSprite);
  // The 9 set above is gone, and 2 is the order the cloud was made with.
  EXPECT_EQ(cloudCover->spriteRenderer->SortingOrder(), 2);

  ASSERT_EQ(TakeColor(ColorBubbleType::Green), bubble);
  EXPECT_EQ(bubble->CoverType, CoverType::None);
  EXPECT_EQ(bubble->GetTransform().ChildCount(), 1);
  // The bubble must also forget the cover, or its next return would release a cloud that may by
  // then ride on another bubble.
  EXPECT_FALSE(bubble->cover);

  // The next cloud handed out is the same object, and only one cover ever rides on the bubble.
  engine::GameObject* again = cloudPool->GetObject();
  EXPECT_EQ(again, cloud);
  bubble->AttachCover(again);
  bubble->AttachCover(bubbles.GetCoverPool(CoverType::Ice)->GetObject());
  EXPECT_EQ(bubble->GetTransform().ChildCount(), 2);
  // Attaching the ice released the cloud first: the children are the visual and the ice, and the
  // cloud is idle in its pool again.
  EXPECT_EQ(cloudPool->instances.size(), 1u);
}

// Covers are normally released as a bubble is deactivated. Here the bubble is already inactive
// through its parent when it is returned, so the release has to happen at the next take instead.
TEST_F(BubblesTest, ACoverIsDroppedEvenWhenTheBubbleWasReturnedInsideAnInactiveParent) {
  ObjectPool* bubblePool = bubbles.GetColorBubblePool(ColorBubbleType::Red);
  ObjectPool* icePool = bubbles.GetCoverPool(CoverType::Ice);
  engine::GameObject* board = world.CreateObject("Board");
  ColorBubble* bubble = TakeColor(ColorBubbleType::Red);
  // Under the board, the bubble goes inactive with it although its own active flag is untouched.
  bubble->GetTransform().SetParent(&board->GetTransform());
  bubble->AttachCover(icePool->GetObject());
  bubble->CoverType = CoverType::Ice;
  board->SetActive(false);  // the cover is released with the deactivation
  EXPECT_EQ(icePool->instances.size(), 1u);

  // Put a cover back by hand while the bubble is inactive: no hook runs, yet taking the bubble drops it.
  bubble->AttachCover(icePool->GetObject());
  EXPECT_EQ(bubble->GetTransform().ChildCount(), 2);
  bubblePool->ReturnObject(bubble->GetGameObject());
  // Moved out of the inactive board, so that taking the bubble really activates it.
  bubble->GetTransform().SetParent(&bubblePool->GetTransform());
  ASSERT_EQ(TakeColor(ColorBubbleType::Red), bubble);
  EXPECT_EQ(bubble->GetTransform().ChildCount(), 1);
  // The ice is listed once, although it was released two times in this test: with the board, and
  // now with the take.
  EXPECT_EQ(icePool->instances.size(), 1u);
}

// A destroyed bubble owns its cover, unlike a returned one, which gives it back to the pool.
TEST_F(BubblesTest, DestroyingACoveredBubbleTakesTheCoverAlong) {
  ColorBubble* bubble = TakeColor(ColorBubbleType::Red);
  engine::GameObject* ice = bubbles.GetCoverPool(CoverType::Ice)->GetObject();
  bubble->AttachCover(ice);
  // This reference turns false once its object is destroyed, where the raw pointer would dangle.
  const engine::Ref<engine::GameObject> iceRef(ice);
  world.Destroy(bubble->GetGameObject());
  // The checks wait for a step, so a destruction carried out at the end of the frame is done by
  // then.
  engine.Step();
  EXPECT_FALSE(iceRef);
  EXPECT_EQ(bubbles.GetCoverPool(CoverType::Ice)->IdleCount(), 0);
}

// Destroy only starts a countdown. The leaf stays active until more than two seconds have been
// counted, then resets its look, fires the trigger and goes back to its pool.
TEST_F(BubblesTest, LeafReturnsTwoSecondsAfterDestroy) {
  Leaf* leaf = Take<Leaf>(bubbles.LeafPool);
  ASSERT_NE(leaf, nullptr);
  ASSERT_NE(leaf->mouth, nullptr);
  ASSERT_NE(leaf->tears, nullptr);
  ASSERT_NE(leaf->animator, nullptr);
  EXPECT_EQ(leaf->mouth->Name(), "Mouth");
  EXPECT_EQ(leaf->tears->Name(), "Tears");
  // An altered mouth scale, so the reset to 1 can be seen later.
  leaf->mouth->GetTransform().SetLocalScale({1.4f, 0.6f, 1.0f});
  EXPECT_FALSE(leaf->tears->ActiveSelf());

  // If this half second counted, the 1.9 s below would add up to 2.4 and the leaf would be gone
  // too early.
  engine.Step(0.5);  // not yet destroying: nothing counts
  EXPECT_EQ(leaf->accTime, 0.0f);
  leaf->Destroy();
  for (int i = 0; i < 19; ++i) engine.Step(0.1);  // 1.9 s
  EXPECT_TRUE(leaf->GetGameObject()->ActiveSelf());
  EXPECT_EQ(leaf->animator->TriggerCount("Reset"), 0);
  // The total goes from 1.9 to 2.1 s, clear of 2 on both sides, so rounding in the summed steps
  // cannot decide the result.
  engine.Step(0.2);
  EXPECT_FALSE(leaf->GetGameObject()->ActiveSelf());
  EXPECT_EQ(leaf->animator->CurrentState(), "Reset");
  EXPECT_EQ(leaf->animator->TriggerCount("Reset"), 1);
  EXPECT_EQ(leaf->mouth->GetTransform().LocalScale(), (engine::Vec3{1.0f, 1.0f, 1.0f}));
  // The tears were inactive at the start, but the reset leaves them active.
  EXPECT_TRUE(leaf->tears->ActiveSelf());
  EXPECT_EQ(bubbles.LeafPool->IdleCount(), 1);

  ASSERT_EQ(Take<Leaf>(bubbles.LeafPool), leaf);
  // Flag and time are both cleared on reuse; a flag left set would count the new leaf down at
  // once.
  EXPECT_FALSE(leaf->destroy);
  EXPECT_EQ(leaf->accTime, 0.0f);
}

// The leaf does not find the effect pools itself: whoever takes it has to set FxPool.
TEST_F(BubblesTest, LeafParticleFx) {
  Leaf* leaf = Take<Leaf>(bubbles.LeafPool);
  leaf->GetTransform().SetPosition({2.0f, 3.0f, 0.0f});
  {
    // The capture covers only the call without pools, which logs a line and returns instead of
    // failing.
    engine::LogCapture log;
    leaf->PlayParticleFx();
    EXPECT_TRUE(log.Contains("no effect pools"));
  }
  leaf->FxPool = &fx;
  leaf->PlayParticleFx();
  // Asserted because the next line reads child 0.
  ASSERT_EQ(fx.LeafParticlePool->GetTransform().ChildCount(), 1);
  engine::GameObject& effect = fx.LeafParticlePool->GetTransform().GetChild(0)->GetGameObject();
  EXPECT_TRUE(effect.ActiveSelf());
  EXPECT_EQ(effect.GetTransform().Position(), (engine::Vec3{2.0f, 3.0f, 0.0f}));
}

}  // namespace
}  // namespace Popvale
