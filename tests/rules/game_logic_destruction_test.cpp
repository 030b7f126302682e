// Destruction: the ring order and schedule of a group, score and counters, floating islands and sticky bubbles,
// and the guards that keep overlapping destructions and cut-short timers from corrupting the board.

#include <map>

#include "board/bubbles/falling.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/sprite_renderer.h"
#include "game/sound_player.h"
#include "rules/game_scroll.h"
#include "rules/rules_fixture.h"

namespace Popvale::rules_test {
namespace {

using DestructionTest = RulesTest;

bool IsFalling(const Bubble* bubble) {
  const Falling* falling = bubble->GetGameObject()->GetComponent<Falling>();
  return falling && falling->falling;
}

// Watches bubbles leave their cells frame by frame.
struct Departures {
  struct Seen {
    Bubble* bubble;
    int row, column;
    long long frame = -1;
    bool falling = false;
  };
  std::vector<Seen> watched;
  std::vector<Bubble*> order;

  void Watch(Bubble* bubble) { watched.push_back({bubble, bubble->Row, bubble->Column}); }
  void Check(const Level& level, long long frame) {
    for (Seen& seen : watched) {
      if (seen.frame >= 0 || level.GetTile(seen.row, seen.column) == seen.bubble) continue;
      seen.frame = frame;
      seen.falling = IsFalling(seen.bubble);
      order.push_back(seen.bubble);
    }
  }
  long long FrameOf(const Bubble* bubble) const {
    for (const Seen& seen : watched) {
      if (seen.bubble == bubble) return seen.frame;
    }
    return -1;
  }
};

TEST_F(DestructionTest, AMatchOfThreeExplodesRingByRingFromTheShot) {
  Play(kMatchBoard);
  Bubble* upper = At(1, 1);
  Bubble* lower = At(2, 1);
  const int explodes = SoundPlayer::CountOf("Explode");
  Bubble* shot = Land(ColorBubbleType::Red, 2, 2, lower);
  Departures departures;
  for (Bubble* bubble : {shot, upper, lower}) departures.Watch(bubble);

  ASSERT_TRUE(Harness().StepUntil([&] { return Phase() == GameLoopState::Match_5; }, 10));
  const long long resolved = Frame();
  bool busyAfterLast = true;
  for (int i = 0; i < 12; ++i) {
    Step();
    departures.Check(Board(), Frame());
    if (departures.FrameOf(lower) == Frame()) busyAfterLast = Rules().IsRemovingMatches;
  }
  // Ring 0 is the shot; ring 1 lists (1,1) before (2,1). The i-th goes at i x 0.04 s + 0.03 s.
  EXPECT_EQ(departures.order, (std::vector<Bubble*>{shot, upper, lower}));
  EXPECT_EQ(departures.FrameOf(shot) - resolved, FramesFor(0.03));
  EXPECT_EQ(departures.FrameOf(upper) - resolved, FramesFor(0.07));
  EXPECT_EQ(departures.FrameOf(lower) - resolved, FramesFor(0.11));
  // The end-of-group steps run right after the last destruction.
  EXPECT_FALSE(busyAfterLast);
  for (Bubble* bubble : {shot, upper, lower}) EXPECT_FALSE(Active(bubble)) << "back in its pool";
  EXPECT_EQ(SoundPlayer::CountOf("Explode"), explodes + 3);
}

// Each destroyed bubble scores 50 + 10 x (combo - 1), each fallen one 20 more; the combo of a match counts itself.
TEST_F(DestructionTest, ScoreAndCountersFollowTheComboRun) {
  struct Case {
    const char* what;
    int combosBefore;
    bool byMatch;
    int score;
  };
  const Case cases[] = {
      {"first match: 3 x 50 + 2 x 70", 0, true, 290},
      {"third combo: 3 x 70 + 2 x 90", 2, true, 390},
      {"after a miss: 2 x 40 + 2 x 60", 0, false, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Play(kMatchBoard);
    Rules().numCombos = c.combosBefore;
    if (c.byMatch) {
      Land(ColorBubbleType::Red, 2, 2, At(2, 1));
    } else {
      Rules().DestroyTiles({At(1, 1), At(2, 1)}, false, true);
    }
    ASSERT_TRUE(Harness().StepUntil(
        [&] {
          return Phase() == GameLoopState::Aim_2 && Rules().isMatchEnd && !Rules().IsRemovingMatches &&
                 At(3, 0) == nullptr;
        },
        300));
    EXPECT_EQ(Rules().GameState().Score, c.score);
    EXPECT_EQ(Exploded(ColorBubbleType::Red), c.byMatch ? 3 : 2);
    EXPECT_EQ(Exploded(ColorBubbleType::Yellow), 1);
    EXPECT_EQ(Exploded(ColorBubbleType::Green), 1);
    EXPECT_EQ(Exploded(ColorBubbleType::Blue), 0);
  }
}

TEST_F(DestructionTest, AnIslandCutLooseFallsForTheDropDelayAndReturnsToItsPoolTwoSecondsLater) {
  Play(kMatchBoard);
  Bubble* yellow = At(3, 0);
  Bubble* green = At(4, 0);
  const float restingY = yellow->GetTransform().Position().y;
  Land(ColorBubbleType::Red, 2, 2, At(2, 1));

  // IsRemovingFloating holds from the island search to the drop, 0.04 s later, and at no other time.
  long long firstBusy = -1;
  long long lastBusy = -1;
  int busyFrames = 0;
  long long dropped = -1;
  for (int i = 0; i < 60 && dropped < 0; ++i) {
    Step();
    if (Rules().IsRemovingFloating) {
      if (firstBusy < 0) firstBusy = Frame();
      lastBusy = Frame();
      ++busyFrames;
    }
    if (At(3, 0) != yellow) dropped = Frame();
  }
  ASSERT_GE(dropped, 0);
  EXPECT_EQ(busyFrames, FramesFor(0.04));
  EXPECT_EQ(lastBusy - firstBusy + 1, busyFrames) << "one unbroken stretch";
  EXPECT_EQ(dropped, lastBusy + 1);
  EXPECT_FALSE(Rules().IsRemovingFloating);
  EXPECT_EQ(At(4, 0), nullptr);
  EXPECT_TRUE(IsFalling(yellow));
  EXPECT_TRUE(IsFalling(green));
  EXPECT_EQ(Exploded(ColorBubbleType::Yellow), 1);
  EXPECT_EQ(Exploded(ColorBubbleType::Green), 1);

  Step(FramesFor(2.0) - 1);
  EXPECT_TRUE(Active(yellow));
  EXPECT_LT(yellow->GetTransform().Position().y, restingY - 1.0f) << "it fell";
  Step(1);
  EXPECT_FALSE(Active(yellow));
  EXPECT_FALSE(Active(green));
  EXPECT_EQ(Exploded(ColorBubbleType::Yellow), 1) << "counted once";
}

TEST_F(DestructionTest, AStickyBubbleHoldsItsIslandButGoesWhenAlone) {
  Play(kStickyBoard);
  Bubble* holding = At(3, 0);
  Bubble* held = At(4, 0);
  Bubble* alone = At(3, 2);
  const int stickyClips = SoundPlayer::CountOf("Sticky");
  Land(ColorBubbleType::Red, 2, 2, At(2, 1));
  ASSERT_TRUE(Harness().StepUntil([&] { return Phase() == GameLoopState::Match_5; }, 10));
  ASSERT_TRUE(Harness().StepUntil([&] { return Phase() == GameLoopState::Aim_2 && Rules().isMatchEnd; }, 300));
  Step(FramesFor(0.5));

  EXPECT_EQ(At(3, 0), holding);
  EXPECT_EQ(At(4, 0), held);
  EXPECT_FALSE(IsFalling(held));
  EXPECT_EQ(Exploded(ColorBubbleType::Green), 0);
  // The lone sticky bubble is destroyed where it is, not dropped.
  EXPECT_EQ(At(3, 2), nullptr);
  EXPECT_FALSE(IsFalling(alone));
  EXPECT_FALSE(Active(alone));
  EXPECT_EQ(SoundPlayer::CountOf("Sticky"), stickyClips + 1);
}

TEST_F(DestructionTest, DestroyTilesWithNothingOnlyRefreshesTheLauncherColours) {
  Play(kMatchBoard);
  GameLogic& rules = Rules();
  BubbleFactory& factory = *Harness().Scene().factory;
  auto hasRed = [&] {
    const auto& types = factory.ShootingColorTypes;
    return std::find(types.begin(), types.end(), ColorBubbleType::Red) != types.end();
  };
  ASSERT_TRUE(hasRed());
  // The reds leave the board behind the rules' back.
  for (auto [row, column] : {std::pair{1, 1}, std::pair{2, 1}, std::pair{1, 4}}) {
    Board().Tiles[size_t(row)][size_t(column)].Reset();
  }
  const int scrolls = Harness().Scene().gameScroll->scrollRequests;
  const int checks = rules.goalChecks;

  rules.DestroyTiles({}, false, true);
  EXPECT_FALSE(hasRed());
  Step(30);
  EXPECT_EQ(Harness().Scene().gameScroll->scrollRequests, scrolls);
  EXPECT_EQ(rules.goalChecks, checks);
  EXPECT_FALSE(rules.IsRemovingMatches);
  EXPECT_EQ(Phase(), GameLoopState::Aim_2);
  EXPECT_EQ(rules.GameState().Score, 0);
}

// A column of blue bubbles 24 rows deep: (r, 0) touches (r + 1, 0) on every row.
std::vector<std::vector<int>> TallColumn() { return std::vector<std::vector<int>>(24, std::vector<int>{kB}); }

// Every member explodes, in ring order around the given centre (the first member without one), and members the
// 20 searched rings cannot reach go last, in list order.
TEST_F(DestructionTest, TheExplosionOrderIsCentredOnTheTriggerAndMissesNoMember) {
  struct Case {
    const char* what;
    std::vector<int> rows;  // members, by row in column 0, in list order
    int centreRow;          // -1: no centre given
    std::vector<int> order;
  };
  const Case cases[] = {
      {"no centre: the first member", {2, 0, 1}, -1, {2, 1, 0}},
      {"centre given", {0, 1, 2}, 2, {2, 1, 0}},
      {"a member beyond 20 rings", {23, 0}, 0, {0, 23}},
      {"a centre far away", {0, 1}, 23, {0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Play(TallColumn());
    std::vector<Bubble*> members;
    Departures departures;
    for (int row : c.rows) {
      members.push_back(At(row, 0));
      departures.Watch(members.back());
    }
    Bubble* centre = c.centreRow >= 0 ? At(c.centreRow, 0) : nullptr;
    Rules().DestroyTiles(members, false, true, centre);
    const long long scheduled = Frame();
    for (int i = 0; i < 40; ++i) {
      Step();
      departures.Check(Board(), Frame());
    }
    std::vector<Bubble*> expected;
    for (int row : c.order) {
      const auto index = std::find(c.rows.begin(), c.rows.end(), row) - c.rows.begin();
      expected.push_back(members[size_t(index)]);
    }
    EXPECT_EQ(departures.order, expected);
    for (size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(departures.FrameOf(expected[i]) - scheduled, FramesFor(double(i) * 0.04 + 0.03)) << "turn " << i;
    }
    // Exploded on their turns, not dropped with the loose column afterwards.
    for (const Departures::Seen& seen : departures.watched) {
      EXPECT_FALSE(seen.falling);
      EXPECT_FALSE(Active(seen.bubble));
    }
  }
}

}  // namespace
}  // namespace Popvale::rules_test
