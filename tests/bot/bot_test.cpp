// The bot's choice on small boards: the aim that clears the most, a drop counted in the landing's score, and a
// whole attempt played to its end through the harness.

#include <gtest/gtest.h>

#include <vector>

#include "board/bubbles/bubble.h"
#include "board/level.h"
#include "bot/bot.h"
#include "platform/scene/game_object.h"
#include "rules/game_logic.h"
#include "shooting/player_bubbles.h"
#include "support/level_text.h"

namespace Popvale {
namespace {

using namespace cells;
constexpr int R = kRed;
constexpr int B = kBlue;
constexpr int G = kGreen;
constexpr int _ = kEmpty;

LevelHarnessOptions Options(const std::string& text, uint64_t seed = 1) {
  LevelHarnessOptions options;
  options.scene.levelText = text;
  options.seed = seed;
  return options;
}

// A red group of four on the left of row 0 (reached through the free cells below it); every other group, red,
// blue or green, is a pair: whatever the launcher holds or waits with, the best landing clears five and every
// other at most three.
const std::vector<std::vector<int>> kTwoGroups = {{R, R, R, R, B, G, B, R, R, G}, {_, _, _, _, G, B, G, _, _}};

TEST(Bot, ChoosesTheAimThatClearsTheMostAndPlaysIt) {
  LevelHarness harness(Options(support::LevelText(10, kTwoGroups, 8, "8")));
  ASSERT_TRUE(harness.StartPlay());
  BotOptions seeded;
  seeded.seed = 3;
  Bot bot(harness, seeded);
  const std::optional<BotChoice> choice = bot.Choose();
  ASSERT_TRUE(choice);
  EXPECT_EQ(choice->cleared, 5);
  EXPECT_EQ(choice->cell.Row, 1);
  EXPECT_LE(choice->cell.Column, 3);
  EXPECT_GT(choice->degrees, 90.0f) << "the group lies left of the launcher";

  ASSERT_TRUE(bot.PlayShot());
  ASSERT_TRUE(harness.StepUntilAim());
  const Level& level = *harness.Scene().gameLogic->level();
  for (int column = 0; column < 4; ++column) EXPECT_EQ(level.GetTile(0, column), nullptr) << column;
  EXPECT_NE(level.GetTile(0, 7), nullptr) << "the pair stays";
}

// Clearing the red pair of row 0 leaves the blue pair below it hanging from nothing: it drops, and the landing
// that clears the pair scores the drop too.
TEST(Bot, LandingScoreCountsTheDrop) {
  const std::vector<std::vector<int>> board = {{B, B, _, _, _, R, R, _, _, B}, {_, _, _, _, B, B, _, _, _}};
  LevelHarness harness(Options(support::LevelText(10, board, 8, "8")));
  ASSERT_TRUE(harness.StartPlay());
  Level& level = *harness.Scene().gameLogic->level();
  const Bubble* shot = harness.Scene().playerBubbles->CurrentBubble->GetComponent<Bubble>();
  ASSERT_NE(shot, nullptr);
  const LandingScore pair = ScoreLanding(level, *shot, harness.Scene().gameLogic->GetEmptyTile(0, 7));
  EXPECT_EQ(pair.cleared, 3);
  EXPECT_EQ(pair.dropped, 2);
  EXPECT_EQ(pair.score, 3 * 10 + 2 * 15);
  const LandingScore lone = ScoreLanding(level, *shot, harness.Scene().gameLogic->GetEmptyTile(0, 3));
  EXPECT_EQ(lone.score, 0) << "next to nothing red";
  EXPECT_NE(level.GetTile(0, 5), nullptr) << "the board is as it was";
  EXPECT_NE(level.GetTile(1, 4), nullptr);
}

// Without a goal that can be met, an attempt ends when the shots run out, with every shot played; the same
// seed plays the same attempt.
TEST(Bot, AttemptEndsWhenTheShotsRunOutAndRepeatsWithItsSeed) {
  const std::string text = support::RandomLevelText(5, 6, 10, {kRed, kBlue, kGreen}, 6, 0.8f);
  std::vector<int> scores;
  for (int run = 0; run < 2; ++run) {
    LevelHarness harness(Options(text, 4));
    ASSERT_TRUE(harness.StartPlay());
    BotOptions seeded;
    seeded.seed = 9;
    Bot bot(harness, seeded);
    const BotAttempt attempt = bot.PlayAttempt();
    EXPECT_FALSE(attempt.stuck) << attempt.error;
    EXPECT_EQ(attempt.shotsUsed, 6);
    EXPECT_FALSE(harness.Scene().playerBubbles->HasBubblesLeftToShoot());
    scores.push_back(attempt.score);
  }
  EXPECT_EQ(scores[0], scores[1]);
  EXPECT_GT(scores[0], 0) << "six chosen shots on a dense three-colour board clear something";
}

}  // namespace
}  // namespace Popvale
