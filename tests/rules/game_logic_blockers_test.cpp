// Blockers and covers on small boards: stones, iron, voids and their chain, ice, clouds, leaves and collectables;
// what each removes, leaves, counts and scores, and the sound it plays.

#include <algorithm>

#include "board/bubbles/blocker_bubble.h"
#include "board/bubbles/collectable_bubble.h"
#include "board/bubbles/falling.h"
#include "board/bubbles/leaf.h"
#include "board/pools/bubble_pool.h"
#include "board/pools/object_pool.h"
#include "game/sound_player.h"
#include "level/game_screen.h"
#include "platform/anim/animator.h"
#include "rules/rules_fixture.h"

namespace Popvale::rules_test {
namespace {

using cells::kIron;
using cells::kStone;
using cells::kVoid;
constexpr int kIcedRed = 100 + kR;
constexpr int kCloudedBlue = 200 + kB;

class BlockersTest : public RulesTest {
 protected:
  // Steps until nothing of the rules is pending and the phase is back at Aim_2.
  bool Settle(int maxFrames = 600) {
    return Harness().StepUntil([&] { return Rules().context->work->IsIdle() && Phase() == GameLoopState::Aim_2; },
                               maxFrames);
  }
  int Clips(const char* name) { return SoundPlayer::CountOf(name); }
  bool IsBlocker(const Bubble* bubble, BlockerBubbleType type) {
    const auto* blocker = BubbleAs<BlockerBubble>(bubble);
    return blocker && blocker->Type == type;
  }
  std::vector<engine::Ref<engine::GameObject>>& Leaves() { return Harness().Scene().gameScreen->leaves; }
  // A blocker from its pool written straight into a stored cell, inside the grid or not.
  Bubble* PutBlocker(BlockerBubbleType type, int row, int column) {
    ObjectPool* pool = Harness().Scene().pools.bubblePool->GetBlockerBubblePool(type);
    engine::GameObject* object = pool ? pool->GetObject() : nullptr;
    Bubble* bubble = object ? object->GetComponent<Bubble>() : nullptr;
    if (!bubble) return nullptr;
    Board().Tiles[size_t(row)][size_t(column)] = bubble;
    bubble->Row = row;
    bubble->Column = column;
    return bubble;
  }
};

bool IsFalling(const Bubble* bubble) {
  const Falling* falling = bubble->GetGameObject()->GetComponent<Falling>();
  return falling && falling->falling;
}

// The red shot at (2,2) matches (1,1) and (2,1). The stone at (1,2) touches that group; the stone at (1,3) only
// touches the first stone.
TEST_F(BlockersTest, AStoneBreaksNextToADestroyedColourBubbleButNotNextToABrokenStone) {
  Play({{kB, kB, kB, kB, kB, kB}, {kB, kR, kStone, kStone, kB}, {0, kR, 0, 0, 0, 0}});
  Bubble* touching = At(1, 2);
  Bubble* behind = At(1, 3);
  const int stones = Clips("Stone");
  Land(ColorBubbleType::Red, 2, 2, At(2, 1));
  ASSERT_TRUE(Harness().StepUntil([&] { return At(1, 2) == nullptr; }, 30));
  // The stone leaves its cell at once and scores half a second later.
  const int scoreWhenBroken = Rules().GameState().Score;
  ASSERT_TRUE(Settle());

  EXPECT_EQ(At(1, 3), behind);
  EXPECT_TRUE(Active(behind));
  EXPECT_FALSE(Active(touching)) << "back in its pool";
  EXPECT_EQ(Clips("Stone"), stones + 1);
  EXPECT_EQ(Exploded(ColorBubbleType::Red), 3);
  // Three reds and the stone at 50 each (the first matching shot in a row).
  EXPECT_LT(scoreWhenBroken, 200);
  EXPECT_EQ(Rules().GameState().Score, 200);
}

// An iron bubble in an exploding area is not destroyed; once its holders are gone it falls with its island.
TEST_F(BlockersTest, AnIronBubbleSurvivesAnAreaAndFallsWhenCutOff) {
  Play({{kB, kB, kB, kB, kB, kB}, {kB, kR, 0, 0, 0}, {0, kR, 0, 0, 0, 0}, {0, kIron, 0, 0, 0}});
  Bubble* iron = At(3, 1);
  Rules().DestroyTiles({At(1, 1), At(2, 1), iron}, false, true);
  ASSERT_TRUE(Harness().StepUntil([&] { return At(3, 1) == nullptr; }, 30));
  EXPECT_TRUE(IsFalling(iron)) << "dropped, not exploded";
  EXPECT_TRUE(Active(iron));
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Exploded(ColorBubbleType::Red), 2);
}

// The red shot at (2,2) matches (1,1) and (2,1) and touches the voids at (1,2) and (2,3): both turn red. A second
// later the two new reds and the red at (1,3) are a group of three, destroyed once.
TEST_F(BlockersTest, VoidsTakeTheDestroyedColourAndTheirChainDestroysTheNewGroupOnce) {
  Play({{kB, kB, kB, kB, kB, kB}, {kB, kR, kVoid, kR, kB}, {0, kR, 0, kVoid, 0, 0}});
  Bubble* third = At(1, 3);
  const int voids = Clips("Void");
  const int explodes = Clips("Explode");
  Land(ColorBubbleType::Red, 2, 2, At(2, 1));
  ASSERT_TRUE(Harness().StepUntil([&] { return !IsBlocker(At(1, 2), BlockerBubbleType::VoidBubble); }, 30));

  Bubble* madeUpper = At(1, 2);
  Bubble* madeLower = At(2, 3);
  for (Bubble* made : {madeUpper, madeLower}) {
    const auto* colour = BubbleAs<ColorBubble>(made);
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(colour->Type, ColorBubbleType::Red);
  }
  EXPECT_EQ(Clips("Void"), voids + 2);
  EXPECT_TRUE(Rules().shouldChainVoids || Rules().IsChainingVoids);

  // The chain waits a second after the first group, then its group goes; the flag stays up 0.5 s longer.
  ASSERT_TRUE(Harness().StepUntil([&] { return At(1, 2) == nullptr; }, 120));
  const long long chainDestroyed = Frame();
  EXPECT_TRUE(Rules().IsChainingVoids);
  EXPECT_NE(Phase(), GameLoopState::Aim_2);
  ASSERT_TRUE(Harness().StepUntil([&] { return !Rules().IsChainingVoids; }, 60));
  // The chain's group started 0.03 s before its first bubble, (1,2), left.
  EXPECT_NEAR(double(Frame() - chainDestroyed), double(FramesFor(0.47)), 1.0);
  ASSERT_TRUE(Settle());

  EXPECT_FALSE(Active(third));
  EXPECT_EQ(At(2, 3), nullptr);
  EXPECT_EQ(Rules().voidCounter, 0);
  EXPECT_EQ(Exploded(ColorBubbleType::Red), 6);
  EXPECT_EQ(Clips("Explode"), explodes + 6) << "one destruction of the chain's group, not two";
}

// Areas that do not transform voids (a touched board booster, a landing launcher booster) leave the voids next to
// them as they are.
TEST_F(BlockersTest, AnAreaWithoutTransformationLeavesTheVoidsBesideIt) {
  Play({{kB, kB, kB, kB, kB, kB}, {kB, kR, kVoid, kR, kB}, {0, kR, 0, kVoid, 0, 0}});
  Bubble* upperVoid = At(1, 2);
  const int voids = Clips("Void");
  Rules().DestroyTiles({At(1, 1), At(1, 3)}, false, false);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(At(1, 2), upperVoid);
  EXPECT_TRUE(IsBlocker(At(2, 3), BlockerBubbleType::VoidBubble));
  EXPECT_EQ(Clips("Void"), voids);
  EXPECT_FALSE(Rules().IsChainingVoids);
}

// A void scheduled in an area that does not transform it is turned red by another destruction before its turn:
// neither that turn nor a later direct destruction of the old void clears, counts or scores anything.
TEST_F(BlockersTest, ATransformedVoidIsNeverDestroyedAgainAndItsNewBubbleKeepsTheCell) {
  Play({{kB, kB, kB, kB, kB, kB}, {kB, kR, kVoid, kR, kB}, {0, kR, 0, kVoid, 0, 0}});
  GameLogic& rules = Rules();
  Bubble* oldVoid = At(1, 2);
  // The area's turns: (1,1) at 0.03 s, the void at 0.07 s (rings around (2,1)).
  rules.DestroyTiles({At(1, 1), oldVoid}, false, false, At(2, 1));
  // A match elsewhere (it now is the latest list) destroys (1,3) at 0.03 s and turns both voids red.
  rules.DestroyTiles({At(1, 3)}, false, true);
  ASSERT_TRUE(Harness().StepUntil([&] { return At(1, 2) != oldVoid; }, 10));
  Bubble* made = At(1, 2);
  ASSERT_NE(BubbleAs<ColorBubble>(made), nullptr);
  EXPECT_TRUE(oldVoid->IsBeingDestroyed);
  Step(FramesFor(0.2));
  rules.DestroyBubble(oldVoid, true);
  ASSERT_TRUE(Settle());

  EXPECT_EQ(At(1, 2), made);
  EXPECT_TRUE(Active(made));
  EXPECT_FALSE(made->IsBeingDestroyed);
  // Two reds at 40 each (no combo); the void itself scores nothing.
  EXPECT_EQ(rules.GameState().Score, 80);
  EXPECT_EQ(Exploded(ColorBubbleType::Red), 2);
}

// A red line over 30 columns: pairs of reds between voids. Each group turns the next void red and chains on, nine
// chains in all; every one ends and the phase returns to Aim_2 only after the last.
TEST_F(BlockersTest, TheLongestVoidChainEndsAndThePhaseReturnsToAim) {
  constexpr int kColumns = 30;
  std::vector<int> top(kColumns, kB);
  std::vector<int> line;
  for (int column = 0; column < kColumns - 1; ++column) line.push_back(column % 3 == 2 ? kVoid : kR);
  Play({top, line, {}}, kColumns);
  const int voids = int(std::count(line.begin(), line.end(), kVoid));
  ASSERT_EQ(voids, 9);
  const int voidClips = Clips("Void");
  Land(ColorBubbleType::Red, 2, 1, At(1, 1));

  int mostChains = 0;
  bool aimWhileChaining = false;
  ASSERT_TRUE(Harness().StepUntil(
      [&] {
        mostChains = std::max(mostChains, Rules().voidCounter);
        if (Rules().IsChainingVoids && Phase() == GameLoopState::Aim_2) aimWhileChaining = true;
        return Rules().context->work->IsIdle() && Phase() == GameLoopState::Aim_2;
      },
      60 * 20));

  EXPECT_FALSE(aimWhileChaining);
  EXPECT_FALSE(Rules().IsChainingVoids);
  EXPECT_EQ(Rules().voidCounter, 0);
  EXPECT_EQ(mostChains, 2) << "each chain's last wait overlaps the next chain's start";
  EXPECT_EQ(Clips("Void"), voidClips + voids);
  EXPECT_EQ(Exploded(ColorBubbleType::Red), 3 + 3 * voids);
  for (int column = 0; column < kColumns - 1; ++column) EXPECT_EQ(At(1, column), nullptr) << column;
  EXPECT_TRUE(Harness().Settled());
}

// The iced red at (0,1) is part of a match: the ice goes, the bubble and the leaf above it stay. A second match
// through it destroys it and collects the leaf.
TEST_F(BlockersTest, IceTakesOneDestructionAndKeepsTheLeafAboveIt) {
  Play({{kB, kIcedRed, kB, kB, kB, kB}, {0, kR, 0, 0, 0}});
  auto* iced = BubbleAs<ColorBubble>(At(0, 1));
  ASSERT_NE(iced, nullptr);
  engine::GameObject* ice = iced->cover.Get();
  ASSERT_NE(ice, nullptr);
  ASSERT_TRUE(Leaves().at(1));
  const int iceClips = Clips("Ice");
  Land(ColorBubbleType::Red, 1, 2, At(1, 1));
  ASSERT_TRUE(Settle());

  EXPECT_EQ(At(0, 1), iced);
  EXPECT_EQ(iced->CoverType, CoverType::None);
  EXPECT_EQ(iced->cover.Get(), nullptr) << "the ice object went back to its pool";
  EXPECT_FALSE(ice->ActiveInHierarchy());
  EXPECT_EQ(Clips("Ice"), iceClips + 1);
  EXPECT_EQ(Exploded(ColorBubbleType::Red), 2);
  EXPECT_EQ(Rules().GameState().CollectedLeaves, 0);
  EXPECT_TRUE(Leaves().at(1));

  Land(ColorBubbleType::Red, 1, 1);
  ASSERT_TRUE(Settle());
  engine::GameObject* leafObject = Leaves().at(1).Get();
  const int leafClips = Clips("Leaf");
  Land(ColorBubbleType::Red, 1, 0);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(At(0, 1), nullptr);
  EXPECT_EQ(Exploded(ColorBubbleType::Red), 5);
  EXPECT_EQ(Rules().GameState().CollectedLeaves, 1);
  EXPECT_EQ(Clips("Leaf"), leafClips + 1);
  EXPECT_FALSE(Leaves().at(1));
  EXPECT_EQ(leafObject->GetComponent<Leaf>()->animator->CurrentState(), "Release");
}

// A shot that matches nothing still blows away the cloud next to it; the bubble under the cloud stays. A clouded
// bubble that is destroyed loses its cloud with it.
TEST_F(BlockersTest, ACloudGoesWhenAShotLandsNextToIt) {
  Play({{kB, kB, kB, kB, kB, kB}, {0, kCloudedBlue, 0, 0, kCloudedBlue}});
  auto* clouded = BubbleAs<ColorBubble>(At(1, 1));
  auto* far = BubbleAs<ColorBubble>(At(1, 4));
  ASSERT_NE(clouded, nullptr);
  ASSERT_EQ(clouded->CoverType, CoverType::Cloud);
  engine::GameObject* cloud = clouded->cover.Get();
  const int clouds = Clips("Cloud");
  Land(ColorBubbleType::Yellow, 2, 1, clouded);
  // Gone from the rules when the shot is resolved; its object 0.1 s later.
  ASSERT_TRUE(Harness().StepUntil([&] { return clouded->CoverType == CoverType::None; }, 10));
  EXPECT_TRUE(cloud->ActiveInHierarchy());
  ASSERT_TRUE(Settle());

  EXPECT_EQ(At(1, 1), clouded);
  EXPECT_FALSE(cloud->ActiveInHierarchy());
  EXPECT_EQ(Clips("Cloud"), clouds + 1);
  EXPECT_EQ(far->CoverType, CoverType::Cloud) << "not next to the shot";
  EXPECT_EQ(Rules().GameState().Score, 0);

  Rules().DestroyBubble(far, true);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(At(1, 4), nullptr);
  EXPECT_EQ(Clips("Cloud"), clouds + 2);
  EXPECT_EQ(Exploded(ColorBubbleType::Blue), 1);
}

// A level with a leaves goal hangs a leaf above every occupied top-row cell, one tile above the row; a blocker in
// the top row collects its leaf too.
TEST_F(BlockersTest, LeavesHangAboveTheTopRowOnlyForALeavesGoal) {
  Play({{kB, 0, kStone, kB, 0, kB}, {kB, kR, 0, 0, 0}});
  ASSERT_EQ(Leaves().size(), 6u);
  GameScreen& screen = *Harness().Scene().gameScreen;
  for (int column = 0; column < 6; ++column) {
    engine::GameObject* leaf = Leaves()[size_t(column)].Get();
    EXPECT_EQ(leaf != nullptr, At(0, column) != nullptr) << column;
    if (!leaf) continue;
    EXPECT_FLOAT_EQ(leaf->GetTransform().Position().x, screen.tilePositions[0][size_t(column)].x);
    EXPECT_FLOAT_EQ(leaf->GetTransform().Position().y, screen.GetTopRowHeight() + screen.tileHeight);
  }

  Rules().DestroyBubble(At(0, 2), true);
  EXPECT_EQ(Rules().GameState().CollectedLeaves, 1);
  EXPECT_FALSE(Leaves()[2]);
  ASSERT_TRUE(Settle());
}

TEST(BlockersLeavesTest, ALevelWithAnotherGoalHasNoLeaves) {
  std::string text = support::LevelText(6, {{kB, kB, kB, kB, kB, kB}}, 20);
  const std::string leavesGoal = "\"Goals\": \"0,99\"";
  ASSERT_NE(text.find(leavesGoal), std::string::npos);
  text.replace(text.find(leavesGoal), leavesGoal.size(), "\"Goals\": \"2,1,3\"");
  LevelHarnessOptions options;
  options.scene.levelText = text;
  LevelHarness harness(options);
  ASSERT_TRUE(harness.Scene().ok()) << harness.Scene().error;
  EXPECT_TRUE(harness.Scene().gameScreen->leaves.empty());
}

// Cells outside the grid read as empty: a void in the spare row below the board and a stone stored past that odd
// row's width take no part, and leaves of columns outside the top row do not exist.
TEST_F(BlockersTest, CellsOutsideTheGridReadAsEmpty) {
  Play({{kB, kB, kB, kB, kB, kB}, {kB, kB, kB, kB, kB}, {0, 0, 0, 0, 0, kR}});
  GameLogic& rules = Rules();
  ASSERT_EQ(Board().Rows, 3);
  // The spare row 3 stores 6 cells, one more than an odd row's width: (3,4) and (3,5) lie under the red (2,5).
  ASSERT_EQ(Board().Tiles.at(3).size(), 6u);
  Bubble* spareVoid = PutBlocker(BlockerBubbleType::VoidBubble, 3, 4);
  Bubble* stone = PutBlocker(BlockerBubbleType::Stone, 3, 5);
  ASSERT_TRUE(stone && spareVoid);
  const int stones = Clips("Stone");
  const int voids = Clips("Void");
  const int leaves = Clips("Leaf");

  rules.DestroyBubble(At(2, 5), true);
  for (const int column : {-1, 6, 100}) rules.DestroyLeaf(column);
  Step(FramesFor(0.6));

  EXPECT_EQ(Board().Tiles[3][5].Get(), stone);
  EXPECT_EQ(Board().Tiles[3][4].Get(), spareVoid);
  EXPECT_FALSE(stone->IsBeingDestroyed);
  EXPECT_FALSE(spareVoid->IsBeingDestroyed);
  EXPECT_EQ(Clips("Stone"), stones);
  EXPECT_EQ(Clips("Void"), voids);
  EXPECT_EQ(Clips("Leaf"), leaves);
  EXPECT_TRUE(rules.newBubbles.empty());
  EXPECT_EQ(Exploded(ColorBubbleType::Red), 1);
}

// A fish hanging from a matched group does not fall: it is collected, counted once towards its goal, and scored.
TEST_F(BlockersTest, ACollectableCutOffIsCollectedOnce) {
  Play({{kB, kB, kB, kB, kB, kB}, {kB, kR, 0, 0, 0}, {0, kR, 0, 0, 0, 0}, {0, kFish, 0, 0, 0}});
  Bubble* fish = At(3, 1);
  ASSERT_NE(BubbleAs<CollectableBubble>(fish), nullptr);
  Land(ColorBubbleType::Red, 2, 2, At(2, 1));
  ASSERT_TRUE(Settle());

  EXPECT_EQ(At(3, 1), nullptr);
  EXPECT_FALSE(Active(fish));
  EXPECT_FALSE(IsFalling(fish));
  EXPECT_EQ(Rules().GameState().CollectedCollectables[size_t(CollectableBubbleType::Fish)], 1);
  // Three reds and the fish at 50 each.
  EXPECT_EQ(Rules().GameState().Score, 200);
}

}  // namespace
}  // namespace Popvale::rules_test
