// The goal check, win and loss with the progress they store, continue and restart, on small boards.

#include <algorithm>
#include <string>

#include "board/bubble_factory.h"
#include "game/event_manager.h"
#include "game/pending_work.h"
#include "game/sound_player.h"
#include "level/game_screen.h"
#include "platform/prefs/prefs_store.h"
#include "platform/render/particle_system.h"
#include "rules/events/collected_events.h"
#include "rules/rules_fixture.h"
#include "shooting/shooter.h"
#include "support/level_play.h"

namespace Popvale::rules_test {
namespace {

class GoalsTest : public ::testing::Test {
 protected:
  void Play(const std::string& text) {
    harness_.reset();  // the previous level's singletons go before the next level is built
    harness_ = std::make_unique<LevelHarness>(support::TextLevel(text, 7));
    ASSERT_TRUE(harness_->Scene().ok()) << harness_->Scene().error;
    ASSERT_TRUE(harness_->StartPlay());
  }
  LevelHarness& H() { return *harness_; }
  GameLogic& Rules() { return *harness_->Scene().gameLogic; }
  PlayerBubbles& Launcher() { return *harness_->Scene().playerBubbles; }
  engine::PrefsStore& Prefs() { return harness_->GetEngine().Prefs(); }
  PendingWork& Work() { return *harness_->Scene().work; }
  GameLoopState Phase() { return harness_->Phase(); }
  // The launcher has just fired its last bubble: nothing waits in a slot, no shot is left.
  void EmptyLauncher() {
    Launcher().NumBubblesLeft = 0;
    Launcher().primaryBubble.Reset();
    Launcher().CurrentBubble.Reset();
  }
  // A red shot handed to the rules at (2,2): with kFishBoard it matches and drops the fish.
  void LandRed() {
    engine::GameObject* object = harness_->Scene().factory->CreateColorBubble(ColorBubbleType::Red);
    ASSERT_NE(object, nullptr);
    object->GetTransform().SetPosition(harness_->LauncherPosition());
    Rules().SetMatches(object->GetComponent<Bubble>(), 2, 2, nullptr);
  }
  bool StepUntilSettled() {
    return harness_->StepUntil([this] { return Work().IsIdle() && !Launcher().IsShotInFlight(); }, 600);
  }

 private:
  std::unique_ptr<LevelHarness> harness_;
};

TEST_F(GoalsTest, GoalsAreMetExactlyAtTheirAmount) {
  const struct {
    const char* what;
    std::string goal;
    std::function<void()> collectOne;
    int amount;
  } cases[] = {
      {"leaves", "0,5", [] { EventManager::RaiseEvent(LeavesCollectedEvent{1}); }, 5},
      {"monkeys", "2,1,3",
       [] {
         // A fish does not count towards monkeys.
         EventManager::RaiseEvent(CollectablesCollectedEvent{CollectableBubbleType::Fish, 1});
         EventManager::RaiseEvent(CollectablesCollectedEvent{CollectableBubbleType::Monkey, 1});
       },
       3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Play(GoalLevel(kMatchBoard, c.goal, 20));
    for (int i = 0; i < c.amount - 1; ++i) c.collectOne();
    Rules().CheckGoals();
    EXPECT_FALSE(Rules().GameWon) << "one short";
    EXPECT_FALSE(Rules().GameLost) << "shots are left";
    EXPECT_TRUE(Rules().GameStarted);
    c.collectOne();
    Rules().CheckGoals();
    EXPECT_TRUE(Rules().GameWon);
    EXPECT_FALSE(Rules().GameStarted);
    EXPECT_EQ(Phase(), GameLoopState::Wait);
    EXPECT_TRUE(Rules().endSequenceDue) << "20 shots left become the end-of-level sequence";
    // Decided once: further checks and counts change nothing.
    const int checks = Rules().goalChecks;
    EmptyLauncher();
    Rules().CheckGoals();
    EXPECT_FALSE(Rules().GameLost);
    EXPECT_EQ(Rules().goalChecks, checks + 1);
  }
}

TEST_F(GoalsTest, TheLastShotWinsOrLosesOnlyOnceItsDropHasBeenCounted) {
  const struct {
    const char* what;
    std::string goal;
    bool won;
  } cases[] = {
      {"the fish the last shot drops meets the goal", "2,0,1", true},
      {"one fish short", "2,0,2", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Play(GoalLevel(kFishBoard, c.goal, 1));
    EmptyLauncher();
    LandRed();
    // The drop runs after the group's explosions: nothing is decided while the attempt is still busy.
    ASSERT_TRUE(H().StepUntil([this] { return Rules().goalChecks > 0; }, 600));
    EXPECT_FALSE(Rules().GameLost) << "a loss declared while the shot's work still runs";
    ASSERT_TRUE(StepUntilSettled());
    H().StepFrames(2);
    EXPECT_EQ(Rules().GameState().CollectedCollectables[size_t(CollectableBubbleType::Fish)], 1);
    EXPECT_EQ(Rules().GameWon, c.won);
    EXPECT_EQ(Rules().GameLost, !c.won);
    EXPECT_EQ(Phase(), GameLoopState::Wait);
    EXPECT_FALSE(Rules().endSequenceDue);
  }
}

// A last shot that does not match: the check at its resolution finds the goal unmet, but its scroll request (or a
// bomb, a void chain) is still pending, and what completes the goal then must win, not be offered a continue.
TEST_F(GoalsTest, AGoalCompletedAfterTheLastShotsFirstCheckWins) {
  for (const bool completes : {true, false}) {
    SCOPED_TRACE(completes ? "completed while settling" : "never completed");
    // A yellow shot straight up lands below the blue top row without matching.
    Play(GoalLevel(kMatchBoard, "0,5", 1, 1, "10"));
    H().Shoot(H().AimPointAt(90.0f));
    ASSERT_TRUE(H().StepUntil([this] { return Rules().goalChecks > 0; }, 600));
    EXPECT_EQ(Launcher().NumBubblesLeft, 0);
    EXPECT_FALSE(Rules().GameLost) << "declared at the first check, with work still pending";
    EXPECT_TRUE(Rules().lossCheckPending);
    ASSERT_FALSE(Work().IsIdle());
    if (completes) {
      for (int i = 0; i < 5; ++i) EventManager::RaiseEvent(LeavesCollectedEvent{1});
      Rules().CheckGoals();
    }
    ASSERT_TRUE(StepUntilSettled());
    EXPECT_EQ(Rules().GameWon, completes);
    EXPECT_EQ(Rules().GameLost, !completes);
  }
}

TEST_F(GoalsTest, AWinStoresTheUnlockAndTheStarsOfTheScore) {
  const struct {
    const char* what;
    int number;
    int storedNext;   // -1: absent
    int storedStars;  // -1: absent
    int score;
    int next, unlocked, stars;
  } cases[] = {
      {"fresh install, level 1", 1, -1, -1, 150, 2, 1, 1},
      {"highest unlocked level 5", 5, 5, -1, 200, 6, 1, 2},
      {"replay of level 3, fewer stars kept", 3, 6, 3, 99, 6, 0, 3},
      {"replay of level 3, more stars stored", 3, 6, 1, 300, 6, 0, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // One shot left: no end-of-level sequence adds to the score before the win popup stores the stars.
    Play(GoalLevel(kMatchBoard, "0,5", 1, c.number));
    const std::string starsKey = "level_stars_" + std::to_string(c.number);
    if (c.storedNext >= 0) Prefs().SetInt("next_level", c.storedNext);
    if (c.storedStars >= 0) Prefs().SetInt(starsKey, c.storedStars);
    Rules().GameState().Score = c.score;
    Rules().TestWin();
    EXPECT_EQ(Prefs().GetInt("next_level", -1), c.next);
    EXPECT_EQ(Prefs().GetInt("unlocked_next_level", -1), c.unlocked);
    EXPECT_EQ(Prefs().GetInt(starsKey, -1), c.storedStars) << "the stars wait for the win popup";
    ASSERT_TRUE(H().StepUntil([this] { return H().LevelOver(); }, 60));
    EXPECT_EQ(Prefs().GetInt(starsKey, -1), c.stars);
    EXPECT_EQ(Rules().winStars, Rules().StarsForScore(c.score));
    EXPECT_TRUE(H().Scene().shooter->fireworks->IsPlaying());
  }
}

TEST_F(GoalsTest, AContinueAddsTheOfferedShotsAndKeepsTheBoardAndTheCounts) {
  const struct {
    const char* what;
    void (PlayerBubbles::*offer)();
    int shots;
  } cases[] = {
      {"advert", &PlayerBubbles::OnWatchVideoAddThreeBubbles, 3},
      {"coins", &PlayerBubbles::SpendCoinsAddFiveBubbles, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Play(GoalLevel(kFishBoard, "2,0,2", 1));
    EmptyLauncher();
    LandRed();
    ASSERT_TRUE(H().StepUntil([this] { return Rules().GameLost; }, 600));
    const int score = Rules().GameState().Score;
    const int bubbles = support::CountBoardBubbles(H());
    EXPECT_GT(score, 0);

    (Launcher().*c.offer)();
    EXPECT_FALSE(Rules().GameLost);
    EXPECT_TRUE(Rules().GameStarted);
    EXPECT_EQ(Launcher().NumBubblesLeft, c.shots);
    ASSERT_TRUE(H().StepUntilAim());
    EXPECT_TRUE(Launcher().CurrentBubble);
    EXPECT_EQ(Rules().GameState().Score, score);
    EXPECT_EQ(Rules().GameState().CollectedCollectables[size_t(CollectableBubbleType::Fish)], 1);
    EXPECT_EQ(support::CountBoardBubbles(H()), bubbles);
  }
}

// A restart in the middle of a group's destruction: every counter and flag starts again, the loop is back to
// aiming, and the old attempt's timers do nothing to the new board.
TEST_F(GoalsTest, ARestartDuringAMatchResetsEveryCounterAndCancelsTheOldAttempt) {
  Play(GoalLevel(kFishBoard, "2,0,1", 3));
  const int startBubbles = support::CountBoardBubbles(H());
  LandRed();
  ASSERT_TRUE(H().StepUntil([this] { return Rules().IsRemovingMatches && Rules().GameState().Score > 0; }, 120));
  ASSERT_EQ(Phase(), GameLoopState::Match_5);
  Rules().numCombos = 4;
  Rules().ShowScore(10, {});
  EventManager::RaiseEvent(LeavesCollectedEvent{2});

  ASSERT_TRUE(Rules().RestartGame());
  const GameLogic& rules = Rules();
  EXPECT_EQ(Phase(), GameLoopState::Aim_2);
  EXPECT_TRUE(rules.GameStarted);
  EXPECT_FALSE(rules.GameWon || rules.GameLost || rules.IsRemovingMatches || rules.IsRemovingFloating ||
               rules.IsChainingVoids || rules.shouldChainVoids || rules.lossCheckPending);
  EXPECT_TRUE(rules.isMatchEnd);
  EXPECT_EQ(rules.GameState().Score, 0);
  EXPECT_EQ(rules.GameState().CollectedLeaves, 0);
  EXPECT_EQ(rules.GameState().ExplodedBubbles[size_t(ColorBubbleType::Red)], 0);
  EXPECT_EQ(rules.numCombos, 0);
  EXPECT_EQ(rules.voidCounter, 0);
  EXPECT_EQ(rules.goalChecks, 0);
  EXPECT_TRUE(rules.shownScores.empty() && rules.currentExplodingBubbles.empty() && rules.newBubbles.empty());
  EXPECT_EQ(support::CountBoardBubbles(H()), startBubbles);
  EXPECT_EQ(Launcher().NumBubblesLeft, 3);

  // The old group's explosions, drop and scroll request would have run within a second.
  H().StepFrames(90);
  EXPECT_EQ(support::CountBoardBubbles(H()), startBubbles) << "an old timer acted on the new board";
  EXPECT_EQ(Rules().GameState().Score, 0);
  EXPECT_FALSE(Rules().GameWon);
  EXPECT_EQ(Phase(), GameLoopState::Aim_2);
  EXPECT_EQ(support::CheckBoardBookkeeping(H()), "");
  // And the new attempt plays.
  LandRed();
  ASSERT_TRUE(H().StepUntil([this] { return Rules().GameWon; }, 600));
}

// A restart during a landing's glide: the old shot's resolution never runs (its "Bubble" sound included).
TEST_F(GoalsTest, ARestartDuringTheGlideDropsTheOldShotsResolution) {
  Play(GoalLevel(kFishBoard, "2,0,1", 3));
  SoundPlayer::ClearRequestedClips();
  LandRed();
  ASSERT_TRUE(Rules().RestartGame());
  H().StepFrames(60);
  EXPECT_EQ(SoundPlayer::CountOf("Bubble"), 0);
  EXPECT_EQ(Rules().goalChecks, 0);
  EXPECT_TRUE(Rules().isMatchEnd);
  EXPECT_TRUE(Work().IsIdle()) << Work().Count();
}

// A stored shuffled colour list the game cannot use, or one made for another attempt, is replaced: the level
// starts and deals only its own colours.
TEST(GoalsColourListTest, AnUnusableOrStaleStoredListIsReshuffled) {
  LevelHarness harness(support::ShippedLevel(5, 3));
  ASSERT_TRUE(harness.Scene().ok()) << harness.Scene().error;
  ASSERT_TRUE(harness.StartPlay());
  GameLogic& rules = *harness.Scene().gameLogic;
  engine::PrefsStore& prefs = harness.GetEngine().Prefs();
  const std::vector<ColorBubbleType> listed = rules.levelInfo()->AvailableColors;
  ASSERT_LT(listed.size(), size_t(kColorBubbleTypeCount));
  ColorBubbleType outside = ColorBubbleType::Black;
  for (int i = 0; i < kColorBubbleTypeCount; ++i) {
    if (std::find(listed.begin(), listed.end(), ColorBubbleType(i)) == listed.end()) outside = ColorBubbleType(i);
  }
  const struct {
    const char* what;
    std::function<void()> store;
  } cases[] = {
      {"a count of 0", [&] { prefs.SetInt(BubbleFactory::kNumAvailableColorsKey, 0); }},
      {"a text count", [&] { prefs.SetString(BubbleFactory::kNumAvailableColorsKey, "3"); }},
      {"a fraction count", [&] { prefs.SetFloat(BubbleFactory::kNumAvailableColorsKey, 2.5f); }},
      {"a colour outside the level's list",
       [&] {
         prefs.SetInt(BubbleFactory::kNumAvailableColorsKey, 1);
         prefs.SetInt(BubbleFactory::AvailableColorKey(0), int32_t(outside));
       }},
      {"a sound list of another attempt",
       [&] {
         prefs.SetInt(BubbleFactory::kNumAvailableColorsKey, 1);
         prefs.SetInt(BubbleFactory::AvailableColorKey(0), int32_t(listed.front()));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.store();
    ASSERT_TRUE(rules.RestartGame()) << harness.Scene().gameScreen->loadError;
    const std::vector<ColorBubbleType> stored = BubbleFactory::ReadStoredColors(prefs);
    EXPECT_EQ(stored.size(), listed.size());
    for (ColorBubbleType colour : stored) {
      EXPECT_NE(std::find(listed.begin(), listed.end(), colour), listed.end()) << int(colour);
    }
  }
}

}  // namespace
}  // namespace Popvale::rules_test
