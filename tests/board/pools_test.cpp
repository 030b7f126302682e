// Object pools: first-in first-out reuse, returning twice, reset, effects that return themselves, and the
// registries' lookups by type.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/board_templates.h"
#include "board/pools/auto_kill_pooled.h"
#include "board/pools/bubble_pool.h"
#include "board/pools/fx_pool.h"
#include "board/pools/object_pool.h"
#include "board/pools/pooled_object.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"

namespace Popvale {
namespace {

// Tests for object pools and the two registries that find a pool by type. gtest builds a new
// fixture for each test, so no pool, object or engine clock carries over. A test makes pools under
// nodes in the fixture's world, takes and returns objects, and then checks both the active flags
// and the order of the idle queue, instances. Effects that return themselves move on only when the
// test calls engine.Step, which lets the timing checks count frames instead of waiting.
class PoolsTest : public ::testing::Test {
 protected:
  engine::Engine engine;
  // Bound to the engine's own world, so it must stay declared after engine: members are
  // initialised in declaration order.
  engine::World& world = engine.GetWorld();

  // The pool comes back without Initialize having been called, so its queue is still empty. With
  // size 0 the first GetObject therefore has to create its object.
  ObjectPool* MakePool(const std::string& name, int32_t size) {
    engine::GameObject* node = world.CreateObject(name);
    auto* pool = node->AddComponent<ObjectPool>();
    pool->Prefab = BuildEffectTemplate(world, name + "Item", 1.0f);
    pool->InitialSize = size;
    return pool;
  }
};

TEST_F(PoolsTest, InitializeMakesInactiveMarkedCopiesUnderThePoolNode) {
  ObjectPool* pool = MakePool("Pool", 3);
  pool->Initialize();
  engine::Transform& node = pool->GetTransform();
  ASSERT_EQ(node.ChildCount(), 3);
  ASSERT_EQ(pool->instances.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    engine::GameObject& obj = node.GetChild(i)->GetGameObject();
    EXPECT_FALSE(obj.ActiveSelf());
    // Template status must not carry over from the prefab to its copies.
    EXPECT_FALSE(obj.IsTemplate());
    ASSERT_NE(obj.GetComponent<PooledObject>(), nullptr);
    EXPECT_EQ(obj.GetComponent<PooledObject>()->Pool.Get(), pool);
    // The queue order matches the child order, which lets later tests predict which object is
    // handed out first.
    EXPECT_EQ(pool->instances[size_t(i)].Get(), &obj);
  }
  // A second call creates that many more.
  pool->Initialize();
  // Initialize does not top up to InitialSize: 3 existing plus 3 new gives 6.
  EXPECT_EQ(node.ChildCount(), 6);
  EXPECT_EQ(pool->IdleCount(), 6);
}

TEST_F(PoolsTest, GetObjectTakesTheOldestIdleAndCreatesWhenEmpty) {
  ObjectPool* pool = MakePool("Pool", 2);
  pool->Initialize();
  engine::GameObject* first = pool->GetObject();
  engine::GameObject* second = pool->GetObject();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first, &pool->GetTransform().GetChild(0)->GetGameObject());
  EXPECT_EQ(second, &pool->GetTransform().GetChild(1)->GetGameObject());
  EXPECT_TRUE(first->ActiveSelf());

  // The queue is empty: a new object, active, marked and under the node.
  engine::GameObject* third = pool->GetObject();
  ASSERT_NE(third, nullptr);
  EXPECT_TRUE(third->ActiveSelf());
  EXPECT_EQ(third->GetTransform().Parent(), &pool->GetTransform());
  EXPECT_EQ(third->GetComponent<PooledObject>()->Pool.Get(), pool);

  // Returned second, then first: they come back in that order.
  pool->ReturnObject(second);
  pool->ReturnObject(first);
  EXPECT_FALSE(second->ActiveSelf());
  // A last-in first-out pool would hand back first here, so the order of the two returns above is
  // what tells the schemes apart.
  EXPECT_EQ(pool->GetObject(), second);
  EXPECT_EQ(pool->GetObject(), first);
}

TEST_F(PoolsTest, ReturningTwiceLeavesOneQueueEntry) {
  ObjectPool* pool = MakePool("Pool", 0);
  engine::GameObject* obj = pool->GetObject();
  pool->ReturnObject(obj);
  pool->ReturnObject(obj);
  // A second entry would let two callers hold the same object at once.
  ASSERT_EQ(pool->instances.size(), 1u);
  EXPECT_EQ(pool->GetObject(), obj);
  // Not handed out a second time: the next one is new.
  engine::GameObject* next = pool->GetObject();
  EXPECT_NE(next, obj);
}

TEST_F(PoolsTest, ResetReturnsOnlyItsOwnActiveObjects) {
  ObjectPool* pool = MakePool("Pool", 0);
  ObjectPool* other = MakePool("Other", 0);
  engine::GameObject* a = pool->GetObject();
  engine::GameObject* b = pool->GetObject();
  engine::GameObject* idle = pool->GetObject();
  // This one is queued before Reset, so it must stay at the front and must not be queued again.
  pool->ReturnObject(idle);
  // An object of another pool parked under this pool's node is not this pool's to take.
  engine::GameObject* foreign = other->GetObject();
  // Parentage alone would now claim this object; its PooledObject still names the other pool, and
  // that is what Reset has to go by.
  foreign->GetTransform().SetParent(&pool->GetTransform());

  pool->Reset();
  EXPECT_FALSE(a->ActiveSelf());
  EXPECT_FALSE(b->ActiveSelf());
  EXPECT_TRUE(foreign->ActiveSelf());
  // One already idle plus two returned gives 3. A count of 4 would mean that idle was queued twice
  // or foreign was taken.
  ASSERT_EQ(pool->instances.size(), 3u);
  EXPECT_EQ(pool->instances[0].Get(), idle);
  EXPECT_EQ(pool->instances[1].Get(), a);
  EXPECT_EQ(pool->instances[2].Get(), b);
}

TEST_F(PoolsTest, RefusesWithOneLogLine) {
  ObjectPool* pool = MakePool("Pool", 0);
  ObjectPool* other = MakePool("Other", 0);
  engine::GameObject* foreign = other->GetObject();
  {
    // The inner block ends this capture before the next one starts, so each line count covers a
    // single refusal.
    engine::LogCapture log;
    pool->ReturnObject(foreign);
    EXPECT_EQ(log.LineCount(), 1);
    EXPECT_TRUE(log.Contains("\"Pool\""));
  }
  EXPECT_TRUE(pool->instances.empty());
  EXPECT_TRUE(foreign->ActiveSelf());

  // The queue is empty, so GetObject has to create an object, and without a prefab it can only log
  // and return null.
  pool->Prefab = nullptr;
  engine::LogCapture log;
  EXPECT_EQ(pool->GetObject(), nullptr);
  EXPECT_EQ(log.LineCount(), 1);
  EXPECT_TRUE(log.Contains("no template"));
}

TEST_F(PoolsTest, AnObjectDestroyedWhileIdleIsSkipped) {
  ObjectPool* pool = MakePool("Pool", 2);
  pool->Initialize();
  // Both pointers are read before the destroy; afterwards doomed is not used again.
  engine::GameObject* doomed = pool->instances.front().Get();
  engine::GameObject* survivor = pool->instances.back().Get();
  world.Destroy(doomed);
  engine.Step();
  // Two objects were queued, but the count covers only those that still exist.
  EXPECT_EQ(pool->IdleCount(), 1);
  EXPECT_EQ(pool->GetObject(), survivor);
}

TEST_F(PoolsTest, AutoKillPooledReturnsAfterItsDelayEveryTime) {
  ObjectPool* pool = MakePool("Fx", 0);
  // Set on the prefab before the first GetObject, so that the copy made from it carries the 0.5 s
  // delay.
  pool->Prefab->GetComponent<AutoKillPooled>()->Delay = 0.5f;
  engine::GameObject* fx = pool->GetObject();
  ASSERT_NE(fx->GetComponent<AutoKillPooled>()->pooledObject, nullptr);
  for (int i = 0; i < 24; ++i) engine.Step(0.02);  // 0.48 s
  EXPECT_TRUE(fx->ActiveSelf());
  // 26 steps make 0.52 s. Stopping at 25 would land right on 0.5 s, where float rounding could
  // decide the result.
  for (int i = 0; i < 2; ++i) engine.Step(0.02);
  EXPECT_FALSE(fx->ActiveSelf());
  EXPECT_EQ(pool->IdleCount(), 1);

  // Taken again, it waits its full delay again.
  ASSERT_EQ(pool->GetObject(), fx);
  // Time left over from the first showing would send the effect back almost at once.
  EXPECT_EQ(fx->GetComponent<AutoKillPooled>()->accTime, 0.0f);
  for (int i = 0; i < 24; ++i) engine.Step(0.02);
  EXPECT_TRUE(fx->ActiveSelf());
  for (int i = 0; i < 2; ++i) engine.Step(0.02);
  EXPECT_FALSE(fx->ActiveSelf());
}

// An effect bursts each time it is shown: its sprite grows from the start scale to the end scale and fades out
// within the burst's time, and the next showing starts again from the start.
TEST_F(PoolsTest, AnEffectBurstsAgainEachTimeItIsShown) {
  ObjectPool* pool = MakePool("Fx", 0);
  // The first showing creates the effect, and the second reuses it from the queue, which is where
  // stale scale or colour would show.
  for (int showing = 0; showing < 2; ++showing) {
    SCOPED_TRACE("showing " + std::to_string(showing));
    engine::GameObject* fx = pool->GetObject();
    engine::Transform& sprite = *fx->GetTransform().GetChild(0);
    const engine::SpriteRenderer* renderer = sprite.GetGameObject().GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(renderer, nullptr);
    engine.Step(0.02);
    EXPECT_NEAR(sprite.LocalScale().x, kBurstStartScale, 0.05f);
    EXPECT_NEAR(renderer->GetColor().a, 1.0f, 0.05f);
    for (int i = 0; i < 12; ++i) engine.Step(0.02);  // about half the burst
    EXPECT_GT(sprite.LocalScale().x, kBurstStartScale + 0.3f);
    EXPECT_GT(renderer->GetColor().a, 0.05f);
    EXPECT_LT(renderer->GetColor().a, 0.95f);
    // 1 + 12 + 14 = 27 steps, or 0.54 s, by which time the burst must have reached its end values.
    for (int i = 0; i < 14; ++i) engine.Step(0.02);
    EXPECT_NEAR(sprite.LocalScale().x, kBurstEndScale, 0.01f);
    EXPECT_NEAR(renderer->GetColor().a, 0.0f, 0.01f);
    // The cap of 30 steps keeps the test from hanging if the effect never returns.
    for (int i = 0; i < 30 && fx->ActiveSelf(); ++i) engine.Step(0.02);
    // If it were still out, the next showing would get a new object and prove nothing about reuse.
    ASSERT_FALSE(fx->ActiveSelf());
  }
}

// A bomb's effect spans its blast: its neighbours, a circle bomb's two rings, a horizontal bomb's row.
TEST_F(PoolsTest, BlastsSpanTheReachOfTheirBomb) {
  BoardPools pools = BuildBoardPools(world);
  const auto size = [&](ObjectPool* pool) { return pool->Prefab->GetTransform().LocalScale(); };
  EXPECT_EQ(size(pools.fxPool->GetColorBubblePool(ColorBubbleType::Red)).x, 1.0f);
  // One neighbour on each side of the bomb makes 3 cells across; two rings make 1 + 2 + 2 = 5.
  EXPECT_GE(size(pools.fxPool->GetBoosterBubblePool(BoosterBubbleType::Bomb)).x, 3.0f);
  EXPECT_GE(size(pools.fxPool->GetPurchasableBoosterBubblePool(PurchasableBoosterBubbleType::CircleBomb)).x, 5.0f);
  const engine::Vec3 row = size(pools.fxPool->GetBoosterBubblePool(BoosterBubbleType::HorizontalBomb));
  EXPECT_GE(row.x, 11.0f);
  // The row effect is stretched in width only, so a uniform scale of 11 would fail here.
  EXPECT_LT(row.y, 2.0f);
}

TEST_F(PoolsTest, RegistryGettersByType) {
  BoardPools pools = BuildBoardPools(world);
  BubblePool& bubbles = *pools.bubblePool;
  FxPool& fx = *pools.fxPool;
  // The enum's value is the index into the list: Red is 7, StickyBubble 3 and Cloud 2.
  EXPECT_EQ(bubbles.GetColorBubblePool(ColorBubbleType::Red), bubbles.ColorBubblePools[7]);
  EXPECT_EQ(bubbles.GetBlockerBubblePool(BlockerBubbleType::StickyBubble), bubbles.BlockerBubblePools[3]);
  EXPECT_EQ(fx.GetCoverPool(CoverType::Cloud), fx.CoverParticlePools[2]);
  EXPECT_EQ(bubbles.GetColorBubblePool(ColorBubbleType::Red)->Prefab->Name(), "ColorBubble_Red");

  struct Case {
    const char* what;
    // A plain function pointer, so the lambdas below capture nothing and receive the pools as an
    // argument.
    ObjectPool* (*get)(const BoardPools&);
    const char* logged;
  };
  // Covers three ways to miss: an index past the end (12 in a list of 10), a negative index, and
  // an index in range whose entry is empty.
  const Case cases[] = {
      {"colour 12", [](const BoardPools& p) { return p.bubblePool->GetColorBubblePool(ColorBubbleType(12)); },
       "ColorBubblePools (the list has 10 entries)"},
      {"blocker 45", [](const BoardPools& p) { return p.bubblePool->GetBlockerBubblePool(BlockerBubbleType(45)); },
       "BlockerBubblePools (the list has 4 entries)"},
      {"negative booster",
       [](const BoardPools& p) { return p.bubblePool->GetBoosterBubblePool(BoosterBubbleType(-1)); },
       "type -1 in BoosterBubblePools"},
      {"cover None", [](const BoardPools& p) { return p.bubblePool->GetCoverPool(CoverType::None); },
       "type 0 (None) in CoverPools (the entry is empty)"},
      {"super aim",
       [](const BoardPools& p) {
         return p.bubblePool->GetPurchasableBoosterBubblePool(PurchasableBoosterBubbleType::SuperAim);
       },
       "PurchasableBoosterBubblePools (the entry is empty)"},
      {"collectable fx 3",
       [](const BoardPools& p) { return p.fxPool->GetCollectableBubblePool(CollectableBubbleType(3)); },
       "FxPool: no pool for type 3 in CollectableBubbleParticlePools"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::LogCapture log;
    // Each miss must give null and exactly one line naming the list, so a caller can carry on and
    // the log shows which entry was wanted.
    EXPECT_EQ(c.get(pools), nullptr);
    EXPECT_EQ(log.LineCount(), 1);
    EXPECT_TRUE(log.Contains(c.logged)) << log.Text();
  }
}

}  // namespace
}  // namespace Popvale
