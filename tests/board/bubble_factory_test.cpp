// The bubble factory: the shuffled colour list and its stored copy, resolving tiles into bubbles, the shooting and
// starting colour sets, and the errors of level data it guards against.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "board/board_templates.h"
#include "board/bubble_factory.h"
#include "board/bubbles/blocker_bubble.h"
#include "board/bubbles/booster_bubble.h"
#include "board/bubbles/collectable_bubble.h"
#include "board/bubbles/color_bubble.h"
#include "board/bubbles/game_rules.h"
#include "board/level.h"
#include "board/level_info.h"
#include "board/pools/bubble_pool.h"
#include "board/pools/object_pool.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/engine/engine.h"
#include "platform/prefs/prefs_store.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace Popvale {
namespace {

using C = ColorBubbleType;

// Builds the factory on a real engine, world, prefs store and small pools, so a test can compare
// what it deals with the pools' own objects. Members initialise in declaration order, so the
// engine stands first: the world, the prefs, the pools and the factory are taken from it or made
// in it. SetUp then hands the factory its pool and rules. From there a test runs
// PreLevelInitialize for the shuffled list or PostLevelInitialize for the board's colours, and the
// helpers turn colours into pools and tiles into bubbles for the checks.
class BubbleFactoryTest : public ::testing::Test {
 protected:
  engine::Engine engine;
  engine::World& world = engine.GetWorld();
  engine::PrefsStore& prefs = engine.Prefs();
  // Two objects a pool is the number the pre-fill checks expect, and few enough to drain in a
  // short loop.
  BoardPools pools = BuildBoardPools(world, {.bubblePoolSize = 2});
  BubbleFactory& factory = *world.CreateObject("Factory")->AddComponent<BubbleFactory>();
  // Only compared by address: the factory stamps it into every bubble.
  struct RulesStandIn final : GameRules {
    void SetMatches(Bubble*, int, int, Bubble*) override {}
    bool IsAboveBoard(engine::Vec2) const override { return false; }
    void LandLostShot(Bubble*) override {}
  } rulesStandIn;
  GameRules* logic = &rulesStandIn;

  void SetUp() override {
    factory.BubblePool = pools.bubblePool;
    factory.GameLogic = logic;
  }

  // Writes the layout ReadStoredColors reads: the count, then one key per index. {Green, Red}
  // becomes a count of 2, entry 0 Green and entry 1 Red. Entries past the new count are not
  // deleted.
  void StoreColors(const std::vector<C>& colors) {
    prefs.SetInt(BubbleFactory::kNumAvailableColorsKey, int32_t(colors.size()));
    for (size_t i = 0; i < colors.size(); ++i) prefs.SetInt(BubbleFactory::AvailableColorKey(int(i)), int(colors[i]));
  }

  // The colour's number is the index into the pool list, with no range check, so pass real colours
  // only.
  ObjectPool* PoolOf(C color) { return pools.bubblePool->ColorBubblePools[size_t(color)]; }
  // Keeps the order given, so comparing the result with a factory list checks the sequence as well
  // as the members.
  std::vector<ObjectPool*> PoolsOf(const std::vector<C>& colors) {
    std::vector<ObjectPool*> list;
    for (C color : colors) list.push_back(PoolOf(color));
    return list;
  }

  // Null for a null object and for one without a ColorBubble, so a test can assert once on the
  // result.
  ColorBubble* Color(engine::GameObject* obj) { return obj ? obj->GetComponent<ColorBubble>() : nullptr; }
  // The factory gets the tile's address for the length of the call, which is why a temporary tile
  // may be passed.
  ColorBubble* FromTile(const TileInfo& tile) { return Color(factory.CreateBubble(&tile)); }

  // A board of colour bubbles placed from the top row down; C(-1) leaves a cell empty.
  Level Board(const std::vector<std::vector<int>>& rows) {
    Level level(int(rows.size()), 4);
    for (size_t r = 0; r < rows.size(); ++r) {
      for (size_t c = 0; c < rows[r].size(); ++c) {
        if (rows[r][c] < 0) continue;
        // Asks for the colour directly, without a tile, so a board can be built before any
        // shuffled list exists.
        level.Tiles[r][c] = factory.CreateColorBubble(C(rows[r][c]))->GetComponent<Bubble>();
      }
    }
    return level;
  }
};

// Follows one stored list through its life: shuffled and saved, reused on re-entry, deleted, then
// replaced although it is still stored.
TEST_F(BubbleFactoryTest, FirstPreLevelInitializeShufflesStoresAndPrefillsOnce) {
  LevelInfo level;
  level.AvailableColors = {C::Red, C::Blue, C::Green, C::Yellow, C::Purple};
  // Fisher-Yates over the engine's random source: k in [0, n) swapped with n - 1, n from the length down to 2.
  std::vector<C> expected = level.AvailableColors;
  // A copy of the random source: it yields the numbers the factory is about to draw without
  // advancing the engine's own. It has to be taken before the call it predicts.
  engine::Random replay = engine.GetRandom();
  // Five colours take four draws: Range(0, 5) picks the partner of entry 4, and the last, Range(0,
  // 2), that of entry 1.
  for (int n = int(expected.size()); n >= 2; --n)
    std::swap(expected[size_t(replay.Range(0, n))], expected[size_t(n - 1)]);

  EXPECT_TRUE(factory.PreLevelInitialize(level));
  // The shuffled order is written back into the level's own list as well as into the prefs.
  EXPECT_EQ(level.AvailableColors, expected);
  EXPECT_EQ(BubbleFactory::ReadStoredColors(prefs), expected);
  EXPECT_EQ(prefs.GetInt("num_available_colors"), 5);
  EXPECT_EQ(prefs.GetInt("available_colors_0"), int(expected[0]));
  EXPECT_EQ(factory.RandomizedColorBubblePrefabs, PoolsOf(expected));
  EXPECT_TRUE(factory.poolsInitialized);
  EXPECT_EQ(PoolOf(expected[0])->IdleCount(), 2);
  // Black is not among the level's colours, so its pool is not pre-filled.
  EXPECT_EQ(PoolOf(C::Black)->IdleCount(), 0);

  // Re-entered within the same attempt of the same level: same order, the level's list untouched, no second
  // pre-fill.
  LevelInfo again;
  // Listed in the unshuffled order and with the same default Number as the first level, so a
  // reused list can be told from a new shuffle.
  again.AvailableColors = {C::Red, C::Blue, C::Green, C::Yellow, C::Purple};
  // Cleared by hand because Reset would make the next call a restart, which shuffles anew, as the
  // loop at the end shows.
  factory.RandomizedColorBubblePrefabs.clear();
  EXPECT_TRUE(factory.PreLevelInitialize(again));
  EXPECT_EQ(again.AvailableColors, (std::vector<C>{C::Red, C::Blue, C::Green, C::Yellow, C::Purple}));
  EXPECT_EQ(factory.RandomizedColorBubblePrefabs, PoolsOf(expected));
  EXPECT_EQ(PoolOf(expected[0])->IdleCount(), 2);

  // Without Reset the list is appended to.
  factory.PreLevelInitialize(again);
  // Five pools from the call before and five from this one.
  EXPECT_EQ(factory.RandomizedColorBubblePrefabs.size(), 10u);

  // Once the goals were shown the keys are gone: the next start shuffles again and stores the new order.
  BubbleFactory::DeleteStoredColors(prefs);
  EXPECT_FALSE(prefs.HasKey("num_available_colors"));
  EXPECT_FALSE(prefs.HasKey("available_colors_4"));
  factory.Reset();
  // The reused order was never copied into this list, so the new shuffle starts from the level's
  // original order.
  std::vector<C> reshuffled = again.AvailableColors;
  // Copied again because the first shuffle has moved the engine's source on.
  replay = engine.GetRandom();
  for (int n = int(reshuffled.size()); n >= 2; --n) {
    std::swap(reshuffled[size_t(replay.Range(0, n))], reshuffled[size_t(n - 1)]);
  }
  factory.PreLevelInitialize(again);
  EXPECT_EQ(again.AvailableColors, reshuffled);
  EXPECT_EQ(BubbleFactory::ReadStoredColors(prefs), reshuffled);
  EXPECT_EQ(factory.RandomizedColorBubblePrefabs, PoolsOf(reshuffled));

  // With the list still stored, a restart of the level and another level both shuffle anew.
  for (const bool restart : {true, false}) {
    SCOPED_TRACE(restart ? "restart" : "another level");
    LevelInfo next;
    // The two passes differ in one thing each: a restart keeps the number and calls Reset, another
    // level changes the number and skips Reset.
    next.Number = restart ? again.Number : again.Number + 1;
    next.AvailableColors = {C::Red, C::Blue, C::Green, C::Yellow, C::Purple};
    if (restart) factory.Reset();
    std::vector<C> shuffled = next.AvailableColors;
    replay = engine.GetRandom();
    for (int n = int(shuffled.size()); n >= 2; --n)
      std::swap(shuffled[size_t(replay.Range(0, n))], shuffled[size_t(n - 1)]);
    // If the new order happened to equal the stored one, the check after the call could not tell a
    // fresh shuffle from a reused list.
    ASSERT_NE(BubbleFactory::ReadStoredColors(prefs), shuffled) << "the seed gives the same order twice";
    EXPECT_TRUE(factory.PreLevelInitialize(next));
    EXPECT_EQ(BubbleFactory::ReadStoredColors(prefs), shuffled);
  }
}

TEST_F(BubbleFactoryTest, RandomTilesResolveThroughTheShuffledListWithModulo) {
  // The stored order is the reverse of the level's and is kept by the call below, which makes the
  // expected colours fixed instead of dependent on a shuffle.
  StoreColors({C::Green, C::Red});
  LevelInfo level;
  level.AvailableColors = {C::Red, C::Green};
  factory.PreLevelInitialize(level);
  struct Case {
    RandomBubbleType tile;
    C color;
  };
  const Case cases[] = {
      {RandomBubbleType::Random1, C::Green},
      {RandomBubbleType::Random2, C::Red},
      {RandomBubbleType::Random3, C::Green},  // 2 modulo 2 = entry 0
      {RandomBubbleType::Random10, C::Red},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(ToString(c.tile)));
    // The tile's number less one, modulo the list's length, is the entry: Random10 gives 9 modulo
    // 2 = 1, which is Red.
    ColorBubble* bubble = FromTile(RandomBubbleTileInfo(c.tile, CoverType::None));
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->Type, c.color);
    EXPECT_EQ(bubble->GameLogic, logic);
  }
}

TEST_F(BubbleFactoryTest, ColourTilesComeOutScaledLastAndCovered) {
  engine::GameObject* earlier = factory.CreateColorBubble(C::Blue);
  ColorBubble* bubble = FromTile(BubbleTileInfo(C::Orange, CoverType::Cloud));
  ASSERT_NE(bubble, nullptr);
  engine::Transform& transform = bubble->GetTransform();
  EXPECT_EQ(bubble->Type, C::Orange);
  EXPECT_EQ(bubble->GameLogic, logic);
  EXPECT_EQ(bubble->CoverType, CoverType::Cloud);
  // A bare bubble has one child of its own, so the cover is the second, at index 1.
  ASSERT_EQ(transform.ChildCount(), 2);
  EXPECT_EQ(transform.GetChild(1)->GetGameObject().Name(), "Cover_Cloud");
  EXPECT_EQ(bubble->cover.Get(), &transform.GetChild(1)->GetGameObject());
  EXPECT_EQ(transform.GetSiblingIndex(), transform.Parent()->ChildCount() - 1);
  EXPECT_EQ(transform.LocalScale(), (engine::Vec3{1.0f, 1.0f, 1.0f}));
  EXPECT_NE(earlier, nullptr);

  // Returned and dealt again: bare until a cover is added; the cloud went back to its own pool.
  engine::GameObject* cloud = bubble->cover.Get();
  ObjectPool* pool = PoolOf(C::Orange);
  // Shrunk before it goes back, so the full scale seen later must come from the factory dealing it
  // again.
  transform.SetLocalScale({0.3f, 0.3f, 1.0f});
  pool->ReturnObject(bubble->GetGameObject());
  while (pool->IdleCount() > 1) pool->GetObject();  // leave the returned one at the front
  ColorBubble* reused = FromTile(BubbleTileInfo(C::Orange, CoverType::None));
  // Without the same object coming back, the checks on leftover cover and scale would prove
  // nothing.
  ASSERT_EQ(reused, bubble);
  EXPECT_EQ(reused->CoverType, CoverType::None);
  EXPECT_EQ(transform.ChildCount(), 1);
  EXPECT_EQ(transform.LocalScale(), (engine::Vec3{1.0f, 1.0f, 1.0f}));
  ObjectPool* cloudPool = pools.bubblePool->GetCoverPool(CoverType::Cloud);
  // The returned cloud is the one idle object in its pool, so taking a cover off also hands it
  // back and moves it under the pool.
  ASSERT_EQ(cloudPool->IdleCount(), 1);
  EXPECT_EQ(cloudPool->instances.front().Get(), cloud);
  EXPECT_EQ(cloud->GetTransform().Parent(), &cloudPool->GetTransform());
}

TEST_F(BubbleFactoryTest, OtherTileKindsComeFromTheirPools) {
  auto* blocker = factory.CreateBubble(std::make_shared<BlockerTileInfo>(BlockerBubbleType::IronBubble));
  ASSERT_NE(blocker, nullptr);
  EXPECT_EQ(blocker->GetComponent<BlockerBubble>()->Type, BlockerBubbleType::IronBubble);
  EXPECT_EQ(blocker->GetComponent<Bubble>()->GameLogic, logic);

  auto* booster = factory.CreateBubble(std::make_shared<BoosterTileInfo>(BoosterBubbleType::HorizontalBomb));
  ASSERT_NE(booster, nullptr);
  EXPECT_NE(booster->GetComponent<HorizontalBombBubble>(), nullptr);
  EXPECT_EQ(booster->GetComponent<Bubble>()->GameLogic, logic);

  // A collectable counted in an earlier level is uncounted again when it is dealt.
  ObjectPool* fishPool = pools.bubblePool->GetCollectableBubblePool(CollectableBubbleType::Fish);
  engine::GameObject* old = fishPool->GetObject();
  // Set by hand in place of a collection during play; returning the fish to its pool is not
  // expected to clear it.
  old->GetComponent<CollectableBubble>()->isCollected = true;
  fishPool->ReturnObject(old);
  while (fishPool->instances.front().Get() != old) fishPool->GetObject();
  auto* fish = factory.CreateBubble(std::make_shared<CollectableTileInfo>(CollectableBubbleType::Fish));
  // A different fish could be uncounted simply because it was never collected.
  ASSERT_EQ(fish, old);
  EXPECT_FALSE(fish->GetComponent<CollectableBubble>()->isCollected);
  EXPECT_EQ(fish->GetComponent<Bubble>()->GameLogic, logic);

  // A tile kind the factory does not know is answered like a null tile: with no bubble.
  struct OddTile : TileInfo {};
  EXPECT_EQ(factory.CreateBubble(TileInfoPtr()), nullptr);
  EXPECT_EQ(factory.CreateBubble(std::make_shared<OddTile>()), nullptr);
}

TEST_F(BubbleFactoryTest, PostLevelResetKeepsFirstSeenOrderAndDropsAVanishedColour) {
  // Read row by row from the left, the second Red and the second Blue add nothing, which gives
  // Red, Blue, Green from these two rows.
  Level level = Board({{int(C::Red), int(C::Blue), -1, int(C::Red)}, {-1, int(C::Green), int(C::Blue)}});
  // A covered bubble and a blocker: the first counts, the second does not.
  level.Tiles[2][0] = FromTile(BubbleTileInfo(C::Yellow, CoverType::Ice));
  level.Tiles[2][1] =
      factory.CreateBubble(std::make_shared<BlockerTileInfo>(BlockerBubbleType::Stone))->GetComponent<Bubble>();
  factory.PostLevelInitialize(level);
  const std::vector<C> start = {C::Red, C::Blue, C::Green, C::Yellow};
  EXPECT_EQ(factory.ShootingColorTypes, start);
  EXPECT_EQ(factory.ShootingColorBubblePrefabs, PoolsOf(start));
  EXPECT_EQ(factory.LevelColorBubblePrefabs, PoolsOf(start));

  // The last blue bubbles are destroyed.
  for (auto [r, c] : {std::pair{0, 1}, std::pair{1, 2}}) {
    // The object is returned while the cell still points to it; the cell is then cleared because
    // PostLevelReset reads the colours from the board.
    PoolOf(C::Blue)->ReturnObject(level.Tiles[size_t(r)][size_t(c)]->GetGameObject());
    level.Tiles[size_t(r)][size_t(c)] = nullptr;
  }
  factory.PostLevelReset(level);
  EXPECT_EQ(factory.ShootingColorTypes, (std::vector<C>{C::Red, C::Green, C::Yellow}));
  EXPECT_EQ(factory.ShootingColorBubblePrefabs, PoolsOf({C::Red, C::Green, C::Yellow}));
  // The starting colours stay as PostLevelInitialize found them, blue included; the reset narrows
  // the shooting lists alone.
  EXPECT_EQ(factory.LevelColorBubblePrefabs, PoolsOf(start));
}

TEST_F(BubbleFactoryTest, RandomColourBubblesDrawFromTheShootingColoursOrTheStartingOnes) {
  Level level = Board({{int(C::Red), int(C::Blue), int(C::White)}});
  factory.PostLevelInitialize(level);
  // The draw is Range(0, n) of the engine's random source over the list.
  for (int i = 0; i < 6; ++i) {
    // Each bubble dealt uses up a draw, so the source is copied anew on every pass.
    engine::Random replay = engine.GetRandom();
    const C expected = factory.ShootingColorTypes[size_t(replay.Range(0, 3))];
    ColorBubble* bubble = Color(factory.CreateRandomColorBubble(false));
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->Type, expected);
    EXPECT_EQ(bubble->GameLogic, logic);
    EXPECT_EQ(bubble->CoverType, CoverType::None);
  }

  // Only red is left on the board: the launcher gets red, except during the end sequence.
  for (int c : {1, 2}) level.Tiles[0][size_t(c)] = nullptr;
  factory.PostLevelReset(level);
  std::set<C> normal, ending;
  // With three colours, the chance that 40 draws miss a given one is (2/3)^40, about one in ten
  // million. No bubble is returned meanwhile, so the pools have to supply new ones.
  for (int i = 0; i < 40; ++i) {
    normal.insert(Color(factory.CreateRandomColorBubble(false))->Type);
    ending.insert(Color(factory.CreateRandomColorBubble(true))->Type);
  }
  EXPECT_EQ(normal, (std::set<C>{C::Red}));
  EXPECT_EQ(ending, (std::set<C>{C::Red, C::Blue, C::White}));

  // The board holds no colour bubble at all: the starting colours again.
  level.Tiles[0][0] = nullptr;
  factory.PostLevelReset(level);
  EXPECT_TRUE(factory.ShootingColorBubblePrefabs.empty());
  std::set<C> empty;
  for (int i = 0; i < 40; ++i) empty.insert(Color(factory.CreateRandomColorBubble(false))->Type);
  EXPECT_EQ(empty, (std::set<C>{C::Red, C::Blue, C::White}));
}

// The starting colours are outside what Reset clears: that list still holds Red afterwards.
TEST_F(BubbleFactoryTest, ResetEmptiesTheShuffledAndShootingLists) {
  StoreColors({C::Red});
  LevelInfo info;
  factory.PreLevelInitialize(info);
  Level level = Board({{int(C::Red)}});
  factory.PostLevelInitialize(level);
  factory.Reset();
  EXPECT_TRUE(factory.RandomizedColorBubblePrefabs.empty());
  EXPECT_TRUE(factory.ShootingColorBubblePrefabs.empty());
  EXPECT_EQ(factory.LevelColorBubblePrefabs, PoolsOf({C::Red}));
}

TEST_F(BubbleFactoryTest, LevelDataErrorsGiveOneLineAndNoBubble) {
  struct Case {
    const char* what;
    TileInfoPtr tile;
    const char* logged;
  };
  // The list is empty here, as no PreLevelInitialize has run; Random3 would otherwise compute 2
  // modulo 0, which is undefined. The other tiles carry numbers with no pool behind them.
  const Case cases[] = {
      {"random tile, no colours", std::make_shared<RandomBubbleTileInfo>(RandomBubbleType::Random3, CoverType::None),
       "random tile Random3 has no colour: the shuffled colour list is empty"},
      {"colour 12", std::make_shared<BubbleTileInfo>(C(12), CoverType::None), "ColorBubblePools"},
      {"blocker 45", std::make_shared<BlockerTileInfo>(BlockerBubbleType(45)), "type 45 in BlockerBubblePools"},
      {"booster 7", std::make_shared<BoosterTileInfo>(BoosterBubbleType(7)), "BoosterBubblePools"},
      {"collectable 3", std::make_shared<CollectableTileInfo>(CollectableBubbleType(3)), "CollectableBubblePools"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Opened anew for each case, so the count of one covers this tile alone.
    engine::LogCapture log;
    EXPECT_EQ(factory.CreateBubble(c.tile), nullptr);
    EXPECT_EQ(log.LineCount(), 1);
    EXPECT_TRUE(log.Contains(c.logged)) << log.Text();
  }

  // An unknown cover leaves the bubble bare instead of carrying a cover it has no object for.
  {
    engine::LogCapture log;
    ColorBubble* bubble = FromTile(BubbleTileInfo(C::Red, CoverType(5)));
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->CoverType, CoverType::None);
    EXPECT_EQ(bubble->GetTransform().ChildCount(), 1);
    EXPECT_TRUE(log.Contains("CoverPools"));
  }

  // Nothing on the board and no starting colours.
  {
    engine::LogCapture log;
    EXPECT_EQ(factory.CreateRandomColorBubble(false), nullptr);
    EXPECT_EQ(factory.CreateRandomColorBubble(true), nullptr);
    // One line per call: neither the shooting nor the starting list has been filled in this test.
    EXPECT_EQ(log.LineCount(), 2);
    EXPECT_TRUE(log.Contains("no colour to deal"));
  }

  // A level listing no colours at all.
  {
    engine::LogCapture log;
    LevelInfo info;
    EXPECT_FALSE(factory.PreLevelInitialize(info));
    EXPECT_TRUE(log.Contains("no available colours"));
    // The default of -1 separates a stored 0 from a missing key: the empty list is still saved.
    EXPECT_EQ(prefs.GetInt("num_available_colors", -1), 0);
  }
}

// Whatever the stored list holds, the level must still start with its own colours, shuffled and
// saved over the old entries.
TEST_F(BubbleFactoryTest, ADamagedStoredListIsReplacedByAFreshShuffle) {
  struct Case {
    const char* what;
    // Raw keys and values, because StoreColors can only write a count that matches its entries.
    std::vector<std::pair<std::string, int>> stored;
    const char* logged;  // "": nothing is reported
  };
  const Case cases[] = {
      {"absurd count", {{"num_available_colors", 1000000000}}, "outside 0..100"},
      {"negative count", {{"num_available_colors", -3}}, "outside 0..100"},
      {"missing entry", {{"num_available_colors", 2}, {"available_colors_0", 3}}, "\"available_colors_1\" is missing"},
      {"not a colour", {{"num_available_colors", 1}, {"available_colors_0", 44}}, "is 44, not a colour"},
      {"a count of 0", {{"num_available_colors", 0}}, "\"num_available_colors\" is 0"},
      {"another level's list, quietly", {{"num_available_colors", 1}, {"available_colors_0", int(C::Red)}}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case leaves a good two-colour list behind; without this, "missing entry" would find the
    // available_colors_1 saved by the case before it.
    prefs.DeleteAll();
    for (const auto& [key, value] : c.stored) prefs.SetInt(key, value);
    // Empties the pool list, which would otherwise grow by two with each case and fail the last
    // comparison.
    factory.Reset();
    LevelInfo info;
    info.AvailableColors = {C::Pink, C::Brown};
    engine::LogCapture log;
    EXPECT_TRUE(factory.PreLevelInitialize(info));
    if (*c.logged == '\0') {
      EXPECT_EQ(log.LineCount(), 0) << log.Text();
    } else {
      EXPECT_TRUE(log.Contains(c.logged)) << log.Text();
    }
    // The shuffled order was written back into the level, so its list serves as the expected value
    // without replaying the draws.
    EXPECT_EQ(BubbleFactory::ReadStoredColors(prefs), info.AvailableColors);
    EXPECT_EQ(factory.RandomizedColorBubblePrefabs, PoolsOf(info.AvailableColors));
  }
}

}  // namespace
}  // namespace Popvale
