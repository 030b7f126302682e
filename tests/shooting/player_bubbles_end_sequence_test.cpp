// The end-of-level sequence of a won level: the shots left fly out of the launcher as bonus points, the
// remaining-bubbles display counts down, and the win popup opens after the last bubble's removal.

#include <algorithm>
#include <cmath>
#include <vector>

#include "board/config/game_configuration.h"
#include "game/game_loop_state.h"
#include "game/pending_work.h"
#include "level/game_screen.h"
#include "rules/game_logic.h"
#include "shooting/player_bubbles_fixture.h"

namespace Popvale::launcher_test {
namespace {

// Steps a won level frame by frame and checks what becomes of the shots left over. Won brings a
// launcher to rest and calls TestWin; from there the tests advance the harness and read the
// launcher's bubble list and displayed number, the scores shown by the rules, the screen's popup
// and the pending work. References to bubbles are taken before they fly, because a removed bubble
// can be recognised only by its object going inactive. The cases cover two and eight shots left,
// too few shots for a sequence, and a restart in the middle of one.
constexpr int kEndScore = 500;  // defaultEndGameBubbleScore
// defaultBubbleScore + numCombos x 10 - 10, with no combo.
constexpr int kOrdinaryScore = 40;
// Frames of 1/60 s.
constexpr int kStartFrames = 60;
// 0.1 s at 60 frames per second: the gap between two steps of the countdown.
constexpr int kBetweenFrames = 6;
// 0.5 s, counted from the last bubble's removal, or from the win itself when no sequence plays.
constexpr int kPopupFrames = 30;

// The accessors dereference scene pointers, so call them only after Start has succeeded; Win keeps
// to that order.
struct Won : Launcher {
  explicit Won(int numBubbles) : Launcher(numBubbles) {}
  GameLogic& Rules() { return *harness->Scene().gameLogic; }
  GameScreen& Screen() { return *harness->Scene().gameScreen; }
  PendingWork& Work() { return *harness->Scene().work; }
  // Started, settled and won with every shot left.
  ::testing::AssertionResult Win() {
    // Start's own result is passed on, so a failing ASSERT_TRUE(l.Win()) prints the real reason.
    if (auto started = Start(); !started) return started;
    // The win must not fall into a refill or swap, or the slots could still change while the
    // sequence collects its bubbles.
    if (!Settle()) return ::testing::AssertionFailure() << "the launcher never settled";
    Rules().TestWin();
    return ::testing::AssertionSuccess();
  }
  // Bubbles go back to a pool and are switched off rather than destroyed, so an inactive object
  // counts as removed just like an empty reference.
  bool Gone(const engine::Ref<engine::GameObject>& bubble) const { return !bubble || !bubble->ActiveSelf(); }
};

// Where a bubble is, how large, in each frame until it is removed.
struct Track {
  // Both vectors grow together in Add, so an index found in one names the same frame in the other.
  std::vector<engine::Vec3> positions;
  std::vector<float> scales;
  void Add(const engine::Ref<engine::GameObject>& bubble) {
    positions.push_back(PositionOf(bubble));
    scales.push_back(ScaleOf(bubble));
  }
};

// Projects p onto the line through a and b and clamps the result to the segment, so a point beyond
// an end is measured to that end. With a = (0,0), b = (4,0) and p = (7,4), t is 28/16 = 1.75,
// clamped to 1, and the distance is that from (4,0), which is 5. The lower bound on the divisor
// avoids dividing by zero when a equals b; the distance to a results.
float DistanceToSegment(engine::Vec3 p, engine::Vec3 a, engine::Vec3 b) {
  const engine::Vec3 ab = b - a;
  const float t = std::clamp(engine::Dot(p - a, ab) / std::max(1e-9f, engine::Dot(ab, ab)), 0.0f, 1.0f);
  return (p - (a + ab * t)).Magnitude();
}

// The box in which a flight may end, borders included; z is not checked. The exact end differs
// from bubble to bubble, so tests check only this range.
bool InFlightRange(engine::Vec3 p) { return p.x >= -2.5f && p.x <= 2.5f && p.y >= 1.5f && p.y <= 2.8f; }

TEST(PlayerBubblesEndSequence, TwoLeftThePrimaryFliesStraightOutAndTheSecondaryTakesItsPathFirst) {
  Won l(2);
  ASSERT_TRUE(l.Win());
  PlayerBubbles& pb = l.pb();
  const engine::Ref<engine::GameObject> primary = pb.primaryBubble;
  const engine::Ref<engine::GameObject> secondary = pb.secondaryBubble;
  // These checks run before a single frame is stepped: the flag, phase, banner, sound and pending
  // work must all be set by the win call itself.
  EXPECT_TRUE(pb.isPlayingEndGameSequence);
  EXPECT_EQ(l.harness->Phase(), GameLoopState::Wait);
  EXPECT_TRUE(l.Screen().levelCompletedAnimation) << "the level-completed banner";
  EXPECT_EQ(SoundPlayer::CountOf("LevelComplete"), 1);
  EXPECT_FALSE(l.Work().IsIdle()) << "the sequence is pending work";

  // The list stays unfilled during the one-second start delay; the extra frame steps past its end.
  l.harness->StepFrames(kStartFrames + 1);
  ASSERT_EQ(pb.remainBubblesList.size(), 2u) << "no new bubble for two shots";
  EXPECT_TRUE(pb.remainBubblesList[0] == primary && pb.remainBubblesList[1] == secondary);

  Track first, second;
  // Positions are sampled before each step, so the last entry is where the bubble was in its final
  // active frame. The limit of 120 keeps a bubble that is never removed from hanging the test.
  for (int frame = 0; frame < 120 && !(l.Gone(primary) && l.Gone(secondary)); ++frame) {
    if (!l.Gone(primary)) first.Add(primary);
    if (!l.Gone(secondary)) second.Add(secondary);
    l.harness->StepFrames(1);
  }
  ASSERT_TRUE(l.Gone(primary) && l.Gone(secondary)) << "both are removed";
  // A handful of samples would make the straight-line check below nearly meaningless, since two
  // points always lie on a line.
  ASSERT_GT(first.positions.size(), 10u);
  // The test does not know the flight's target, so the last recorded position serves as the
  // segment's end.
  const engine::Vec3 firstEnd = first.positions.back();
  EXPECT_TRUE(InFlightRange(firstEnd));
  for (const engine::Vec3& at : first.positions) {
    EXPECT_LT(DistanceToSegment(at, l.P(), firstEnd), 1e-3f) << "the primary flies on a straight line";
  }
  EXPECT_TRUE(
      std::all_of(first.scales.begin(), first.scales.end(), [](float s) { return std::abs(s - 1.0f) < 1e-4f; }));
  // The secondary rises over S + (0, 0.5) to P, growing to full size, and only then flies out.
  const auto nearP = std::find_if(second.positions.begin(), second.positions.end(),
                                  [&](engine::Vec3 p) { return (p - l.P()).Magnitude() < 0.05f; });
  ASSERT_NE(nearP, second.positions.end()) << "the secondary reaches P";
  // Turned into an index so that the scale of the same frame can be read.
  const size_t atP = size_t(nearP - second.positions.begin());
  EXPECT_NEAR(second.scales[atP], 1.0f, 0.05f);
  // Only frames before the arrival at P are searched; one must lie more than 0.3 above S while
  // still more than 0.3 to the left of P, which a direct rise close to P would not satisfy.
  EXPECT_TRUE(std::any_of(second.positions.begin(), second.positions.begin() + long(atP), [&](engine::Vec3 p) {
    return p.y > l.S().y + 0.3f && p.x < l.P().x - 0.3f;
  })) << "the path bows up above S before P";
  EXPECT_TRUE(InFlightRange(second.positions.back()));
  EXPECT_FALSE(pb.isPlayingEndGameSequence);
  EXPECT_FALSE(l.Screen().levelCompletedAnimation) << "closed at the end of the routine";
}

TEST(PlayerBubblesEndSequence, EightLeftMakeSixBubblesThatGrowRiseAndFlyOutWhileTheDisplayCountsDown) {
  Won l(8);
  ASSERT_TRUE(l.Win());
  PlayerBubbles& pb = l.pb();
  ASSERT_TRUE(l.harness->StepUntil([&] { return !pb.remainBubblesList.empty(); }, kStartFrames + 2));
  ASSERT_EQ(pb.remainBubblesList.size(), 8u);
  // Entries 0 and 1 are the bubbles already loaded; the six after them are new. ScaleOf gives -1
  // for an empty reference, so a scale of 0 also proves that the bubble exists.
  for (size_t i = 2; i < 8; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(Near(PositionOf(pb.remainBubblesList[i]), l.S()));
    EXPECT_EQ(ScaleOf(pb.remainBubblesList[i]), 0.0f);
  }

  // Bubble 2: grows to 0.7 at S, then runs to P while growing to 1, then flies out. The display: one less every
  // 0.1 s from the first bubble's start on.
  const engine::Ref<engine::GameObject> made = pb.remainBubblesList[2];
  Track track;
  std::vector<std::pair<int, int>> shown;  // (frame, number) at each change
  shown.emplace_back(0, pb.amountNumberShown);
  for (int frame = 1; frame < 90; ++frame) {
    if (!l.Gone(made)) track.Add(made);
    l.harness->StepFrames(1);
    // Only changes are stored, so the size of the list is the starting number plus the count of
    // steps.
    if (pb.amountNumberShown != shown.back().second) shown.emplace_back(frame, pb.amountNumberShown);
  }
  EXPECT_TRUE(pb.amountNumberEndSequence);
  // Eight entries for 7, 6, 5, 4, 3, 2, 1, 0: the first bubble is already taken off when the list
  // appears.
  ASSERT_EQ(shown.size(), 8u);
  EXPECT_EQ(shown.front().second, 7);
  for (size_t i = 1; i < shown.size(); ++i) {
    EXPECT_EQ(shown[i].second, shown[i - 1].second - 1);
    EXPECT_NEAR(shown[i].first - shown[i - 1].first, kBetweenFrames, 1);
  }
  EXPECT_EQ(shown.back().second, 0);
  EXPECT_EQ(pb.NumBubblesLeft, 8) << "the count itself stays";

  const auto grown =
      std::find_if(track.scales.begin(), track.scales.end(), [](float s) { return std::abs(s - 0.7f) < 0.03f; });
  ASSERT_NE(grown, track.scales.end());
  EXPECT_TRUE(Near(track.positions[size_t(grown - track.scales.begin())], l.S())) << "it grows where it was made";
  const auto atP = std::find_if(track.positions.begin(), track.positions.end(),
                                [&](engine::Vec3 p) { return (p - l.P()).Magnitude() < 0.05f; });
  ASSERT_NE(atP, track.positions.end());
  EXPECT_NEAR(track.scales[size_t(atP - track.positions.begin())], 1.0f, 0.05f);
  EXPECT_TRUE(l.Gone(made));
  EXPECT_TRUE(InFlightRange(track.positions.back()));
}

// Every bubble sent out scores the end score, also those whose flight ends after the routine has cleared its flag;
// once the last one is removed, removals are ordinary again.
TEST(PlayerBubblesEndSequence, EveryBubbleSentOutScoresTheEndScoreAndTheWinPopupOpensAfterTheLast) {
  Won l(8);
  ASSERT_TRUE(l.Win());
  PlayerBubbles& pb = l.pb();
  GameLogic& rules = l.Rules();
  // The baseline, so that only points earned by the sequence are counted below.
  const int scoreAtWin = rules.GameState().Score;
  ASSERT_TRUE(l.harness->StepUntil([&] { return !pb.remainBubblesList.empty(); }, kStartFrames + 2));
  const engine::Ref<engine::GameObject> last = pb.remainBubblesList.back();

  int lastRemovedFrame = -1;
  int popupFrame = -1;
  int ended = 0;
  int endedAfterTheFlag = 0;
  for (int frame = 0; frame < 300 && popupFrame < 0; ++frame) {
    // Read before the step, so a score shown in the very frame that clears the flag still counts
    // as scored under it.
    const bool flagBefore = pb.isPlayingEndGameSequence;
    const size_t scoresBefore = rules.shownScores.size();
    l.harness->StepFrames(1);
    // Looks only at the entries this frame has added.
    for (size_t i = scoresBefore; i < rules.shownScores.size(); ++i) {
      EXPECT_EQ(rules.shownScores[i].points, kEndScore) << "frame " << frame;
      ++ended;
      if (!flagBefore) ++endedAfterTheFlag;
    }
    if (lastRemovedFrame < 0 && l.Gone(last)) lastRemovedFrame = frame;
    if (l.Screen().IsWinPopupOpen()) popupFrame = frame;
    if (lastRemovedFrame < 0) {
      EXPECT_FALSE(l.Screen().IsWinPopupOpen()) << "not before the last removal";
    }
  }
  EXPECT_EQ(ended, 8);
  EXPECT_GE(endedAfterTheFlag, 1) << "the last flights end after the flag was cleared";
  // Eight bubbles at 500 add 4000 points, the two loaded ones included.
  EXPECT_EQ(rules.GameState().Score, scoreAtWin + 8 * kEndScore);
  ASSERT_GE(popupFrame, 0);
  EXPECT_NEAR(popupFrame - lastRemovedFrame, kPopupFrames, 1);
  EXPECT_EQ(rules.winStars, rules.StarsForScore(rules.GameState().Score)) << "stars of the final score";
  EXPECT_TRUE(l.harness->LevelOver());
  l.harness->StepFrames(1);
  EXPECT_TRUE(l.Work().IsIdle()) << "every token of the sequence is back";

  // The sequence is over: a board bubble removed now scores as an ordinary one.
  Bubble* board = rules.level()->GetTile(0, 0);
  ASSERT_NE(board, nullptr);
  const size_t scoresBefore = rules.shownScores.size();
  rules.DestroyBubble(board, true);
  ASSERT_EQ(rules.shownScores.size(), scoresBefore + 1);
  EXPECT_EQ(rules.shownScores.back().points, kOrdinaryScore);
}

TEST(PlayerBubblesEndSequence, ZeroOrOneShotLeftOpensTheWinPopupHalfASecondLater) {
  for (const int left : {0, 1}) {
    SCOPED_TRACE(left);
    Won l(2);
    ASSERT_TRUE(l.Start());
    ASSERT_TRUE(l.Settle());
    // The count is lowered after the launcher has settled, which is why Win cannot be used here:
    // it would win with both shots left.
    l.pb().NumBubblesLeft = left;
    l.Rules().TestWin();
    EXPECT_FALSE(l.pb().isPlayingEndGameSequence);
    EXPECT_FALSE(l.Screen().levelCompletedAnimation);
    EXPECT_EQ(SoundPlayer::CountOf("LevelComplete"), 0);
    // 28 frames must leave the popup closed and 31 must find it open, which brackets the 30 frames
    // of the delay.
    l.harness->StepFrames(kPopupFrames - 2);
    EXPECT_FALSE(l.Screen().IsWinPopupOpen());
    l.harness->StepFrames(3);
    EXPECT_TRUE(l.Screen().IsWinPopupOpen());
    EXPECT_EQ(SoundPlayer::CountOf("Win"), 1);
    EXPECT_TRUE(l.pb().remainBubblesList.empty());
    EXPECT_EQ(l.Rules().GameState().Score, 0);
  }
}

TEST(PlayerBubblesEndSequence, ARestartMidSequenceLeavesNothingBehind) {
  Won l(8);
  ASSERT_TRUE(l.Win());
  PlayerBubbles& pb = l.pb();
  // 40 frames into the flights, some bubbles have scored and others are still to go; the two
  // assertions below confirm both.
  l.harness->StepFrames(kStartFrames + 40);
  ASSERT_TRUE(pb.isPlayingEndGameSequence);
  ASSERT_GT(l.Rules().GameState().Score, 0) << "mid-sequence: some bubbles are out already";

  ASSERT_TRUE(l.Rules().RestartGame());
  EXPECT_FALSE(pb.isPlayingEndGameSequence);
  EXPECT_TRUE(pb.remainBubblesList.empty());
  EXPECT_FALSE(l.Screen().levelCompletedAnimation);
  EXPECT_TRUE(l.Work().IsIdle()) << "no token of the sequence is held";
  ASSERT_TRUE(l.Settle());
  // Two seconds is well beyond the popup's half-second delay, so a leftover callback of the old
  // sequence would show up here.
  l.harness->StepFrames(120);
  EXPECT_FALSE(l.Screen().IsWinPopupOpen());
  EXPECT_FALSE(l.harness->LevelOver());
  EXPECT_EQ(l.Rules().GameState().Score, 0) << "no old flight scored afterwards";
  EXPECT_EQ(l.harness->Phase(), GameLoopState::Aim_2);
  EXPECT_EQ(pb.NumBubblesLeft, 8);
  EXPECT_EQ(pb.amountNumberShown, 8);
  EXPECT_FALSE(pb.amountNumberEndSequence);
  EXPECT_TRUE(Near(PositionOf(pb.primaryBubble), l.P()) && Near(PositionOf(pb.secondaryBubble), l.S()));
  EXPECT_EQ(ScaleOf(pb.secondaryBubble), PlayerBubbles::kWaitingScale);
}

}  // namespace
}  // namespace Popvale::launcher_test
