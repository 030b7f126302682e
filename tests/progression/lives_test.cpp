/*
 * Drives the countdown that hands lives back over time, inside a program run whose wall clock is
 * moved by hand. A test stores a life count and perhaps a due time, starts a timer on them, moves
 * the clock or steps frames, then compares the stored lives, the remaining seconds and the last
 * line a subscriber heard. The clock outlives the run, so time can pass between two runs. Limits
 * are read from the game config, so most expectations are relations to the maximum and the
 * interval. The text form of a countdown is checked by itself at the end.
 */
#include "progression/check_for_free_lives.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "progression/countdown_text.h"
#include "progression/progress_fixture.h"
#include "progression/stored_dates.h"
#include "support/scratch_dir.h"

namespace Popvale {
namespace {

using testing::kTestNow;
using testing::ProgressRun;

// What the subscribers of one timer were told, in order: "update 1800 4", "finish 5".
struct Heard {
  std::vector<std::string> lines;
  void Update(int64_t remaining, int lives) {
    lines.push_back("update " + std::to_string(remaining) + " " + std::to_string(lives));
  }
  void Finish(int lives) { lines.push_back("finish " + std::to_string(lives)); }
  std::string Last() const { return lines.empty() ? "" : lines.back(); }
};

class LivesTest : public ::testing::Test {
 protected:
  // Stores lives and a due time, then starts a timer on them (as the next scene or the next launch would).
  CheckForFreeLives& StartTimer(int lives, std::optional<int64_t> due) {
    // Lives and due time must be stored before the timer is made, since it settles overdue lives
    // as it starts.
    run_->data->SetLives(lives);
    if (due) run_->Prefs().SetString("next_life_time", FormatBinaryLocalDate(*due));
    return StartTimer();
  }
  CheckForFreeLives& StartTimer() {
    CheckForFreeLives& timer = *run_->game->GetWorld().CreateObject("Lives")->AddComponent<CheckForFreeLives>();
    // Subscribing reports the current state at once, so heard_ has a line before the first frame.
    timer.Subscribe([this](int64_t r, int l) { heard_.Update(r, l); }, [this](int l) { heard_.Finish(l); });
    return timer;
  }
  // One second of wall time over 60 frames.
  void PlaySeconds(int seconds) {
    // The clock moves before the frames run, so a life due in this second is given within the same
    // call.
    for (int s = 0; s < seconds; ++s) {
      clock_->Advance(1);
      run_->Step(60);
    }
  }
  int Lives() { return run_->data->Lives(); }
  // A new program run; the old one goes first, as a DataManager is the first of its kind.
  void Restart(const std::string& save = {}) {
    // Assigning alone would build the new run while the old one still lives. The clock and heard_
    // are kept across the restart.
    run_.reset();
    run_ = std::make_unique<ProgressRun>(clock_, save);
  }

  // Members are built in this order and depend on it: the run takes the clock, and the two limits
  // are read from the first run's config.
  std::shared_ptr<engine::ManualWallClock> clock_ = std::make_shared<engine::ManualWallClock>(kTestNow);
  std::unique_ptr<ProgressRun> run_ = std::make_unique<ProgressRun>(clock_);
  const int max_ = run_->data->gameConfig.MaxLives();
  const int64_t t_ = run_->data->gameConfig.TimeToNextLife();
  Heard heard_;
};

TEST_F(LivesTest, FreshInstallIsFullAndALostLevelStartsAFullCountdownThatGivesItsLifeOnTime) {
  ASSERT_GE(max_, 2);
  // With an interval below 2 the later PlaySeconds(t_ - 2) would get a negative count.
  ASSERT_GE(t_, 2);
  CheckForFreeLives& timer = StartTimer();
  EXPECT_EQ(Lives(), max_);
  EXPECT_FALSE(timer.IsRunningCountdown());
  EXPECT_EQ(heard_.Last(), "finish " + std::to_string(max_));

  timer.RemoveLife();
  EXPECT_EQ(Lives(), max_ - 1);
  EXPECT_EQ(heard_.Last(), "update " + std::to_string(t_) + " " + std::to_string(max_ - 1));
  PlaySeconds(1);
  EXPECT_EQ(heard_.Last(), "update " + std::to_string(t_ - 1) + " " + std::to_string(max_ - 1));
  // 1 second has passed already, so this reaches t_ - 1, the last second without the life.
  PlaySeconds(int(t_) - 2);
  EXPECT_EQ(Lives(), max_ - 1);
  PlaySeconds(1);  // exactly TimeToNextLife after the loss: no drift from frame counting
  EXPECT_EQ(Lives(), max_);
  EXPECT_EQ(heard_.Last(), "finish " + std::to_string(max_));
  EXPECT_FALSE(timer.IsRunningCountdown());
}

TEST_F(LivesTest, ACountdownStartedAtZeroSecondsGivesItsLifeOnTheNextFrame) {
  CheckForFreeLives& timer = StartTimer(max_ - 2, std::nullopt);
  timer.StartCountdown(0);
  // Starting at zero only reports the countdown; the life itself waits for the next frame, which
  // also begins a full interval.
  EXPECT_EQ(heard_.Last(), "update 0 " + std::to_string(max_ - 2));
  run_->Step();
  EXPECT_EQ(Lives(), max_ - 1);
  EXPECT_EQ(heard_.Last(), "update " + std::to_string(t_) + " " + std::to_string(max_ - 1));
  // A minus sign in a line would mean that a listener was told a negative remaining time.
  for (const std::string& line : heard_.lines) EXPECT_EQ(line.find('-'), std::string::npos) << line;
}

TEST_F(LivesTest, ADueTimeInThePastGivesOneLifePerIntervalUpToTheMaximum) {
  struct Case {
    int lives;
    int64_t overdue;  // seconds past the due time
    int expectedLives;
    int64_t expectedRemaining;  // 0: full, no countdown
  };
  // One life falls due at the due time itself and one more after each full interval. With t_ at
  // 100 the third case is 205 overdue: moments 0, 100 and 200 have passed, so 1 life becomes 4 and
  // 95 seconds remain, unless the maximum is reached first.
  const std::vector<Case> cases = {
      {1, 0, 2, t_},
      {1, t_ / 2, 2, t_ - t_ / 2},
      {1, 2 * t_ + 5, std::min(4, max_), 4 < max_ ? t_ - 5 : 0},
      {0, 1000 * t_, max_, 0},
      {max_ - 1, 10, max_, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("lives " + std::to_string(c.lives) + " overdue " + std::to_string(c.overdue));
    Restart();
    // Restart keeps the old lines, and a "finish" left from an earlier case could satisfy the
    // check below.
    heard_.lines.clear();
    CheckForFreeLives& timer = StartTimer(c.lives, clock_->UnixSeconds() - c.overdue);
    EXPECT_EQ(Lives(), c.expectedLives);
    EXPECT_EQ(timer.IsRunningCountdown(), c.expectedRemaining > 0);
    EXPECT_EQ(timer.RemainingSeconds(), c.expectedRemaining);
    if (c.expectedRemaining == 0) {
      EXPECT_EQ(heard_.Last(), "finish " + std::to_string(max_));
    }
  }
}

TEST_F(LivesTest, AClockSetBackwardsNeverGivesLivesAndCapsTheCountdownAtOneInterval) {
  CheckForFreeLives& timer = StartTimer(max_ - 2, clock_->UnixSeconds() + t_ / 2);
  // The due time is now 50.5 intervals ahead, yet the countdown shows one. The steps that follow
  // prove that the life really arrives after that one interval, not just that the display is
  // capped.
  clock_->Advance(-50 * t_);
  run_->Step();
  EXPECT_EQ(Lives(), max_ - 2);
  EXPECT_EQ(timer.RemainingSeconds(), t_);
  PlaySeconds(int(t_) - 1);
  EXPECT_EQ(Lives(), max_ - 2);
  PlaySeconds(1);
  EXPECT_EQ(Lives(), max_ - 1);

  // A save whose due time lies far ahead (written under a clock that was ahead) is capped the same way.
  Restart();
  CheckForFreeLives& later = StartTimer(1, clock_->UnixSeconds() + 100 * t_);
  EXPECT_EQ(later.RemainingSeconds(), t_);
  EXPECT_EQ(Lives(), 1);
}

TEST_F(LivesTest, ADamagedDueTimeIsTreatedAsAbsentRewrittenAndReportedOnce) {
  // The samples include a word, a fraction, a hexadecimal form and a number of 20 digits, too
  // large for 64 bits.
  for (const char* damaged : {"", "soon", "12.5", "99999999999999999999", "0x7f"}) {
    SCOPED_TRACE(damaged);
    Restart();
    run_->data->SetLives(2);
    run_->Prefs().SetString("next_life_time", damaged);
    // Capturing starts after the bad value is stored, so the one line counted comes from the
    // timer's start.
    engine::LogCapture log;
    CheckForFreeLives& timer = StartTimer();
    EXPECT_EQ(log.LineCount(), 1) << log.Text();
    EXPECT_EQ(Lives(), 2);
    EXPECT_EQ(timer.RemainingSeconds(), t_);
    // The stored value is replaced by a due time one interval from now, so the next start finds a
    // readable one.
    EXPECT_EQ(ParseBinaryLocalDate(run_->Prefs().GetString("next_life_time")), clock_->UnixSeconds() + t_);
  }
}

TEST_F(LivesTest, TheCountdownCarriesOnAcrossAProgramRestart) {
  const support::ScratchDir scratch;
  const std::string save = (scratch / "prefs.dat").string();
  Restart(save);
  CheckForFreeLives& timer = StartTimer();
  timer.RemoveLife();
  timer.RemoveLife();  // a running countdown is not restarted
  EXPECT_EQ(Lives(), max_ - 2);
  // No frame runs between this and the restart, so the life must come from the saved due time. It
  // is 10 seconds overdue: one life is given and t_ - 10 seconds remain.
  clock_->Advance(t_ + 10);
  Restart(save);  // the program ends (the engine saves at exit) and starts again
  CheckForFreeLives& next = StartTimer();
  EXPECT_EQ(Lives(), max_ - 1);
  EXPECT_EQ(next.RemainingSeconds(), t_ - 10);
}

TEST_F(LivesTest, RemoveLifeClampsAtZeroRefillSpendsAndUnsubscribedListenersHearNothing) {
  // The due time 5 seconds ahead keeps a countdown running at zero lives, which the removal must
  // leave alone.
  CheckForFreeLives& timer = StartTimer(0, clock_->UnixSeconds() + 5);
  timer.RemoveLife();
  EXPECT_EQ(Lives(), 0);
  EXPECT_TRUE(timer.IsRunningCountdown());

  run_->data->SetCoins(30);
  int otherHeard = 0;
  const SubscriptionId other = timer.Subscribe([&](int64_t, int) { ++otherHeard; }, [&](int) { ++otherHeard; });
  // The one call is the report made on subscribing; the count must still be 1 after the refill.
  EXPECT_EQ(otherHeard, 1);
  EXPECT_TRUE(timer.Unsubscribe(other));
  EXPECT_FALSE(timer.Unsubscribe(other));
  timer.RefillLives();
  EXPECT_EQ(Lives(), max_);
  EXPECT_EQ(run_->data->Coins(), 0) << "ExtraBubblesCost is spent, clamped at 0";
  EXPECT_FALSE(timer.IsRunningCountdown());
  EXPECT_EQ(heard_.Last(), "finish " + std::to_string(max_));
  EXPECT_EQ(otherHeard, 1);
}

TEST_F(LivesTest, QuittingDuringALevelCostsALifeAndOnTheMapItDoesNot) {
  CheckForFreeLives& timer = StartTimer();
  timer.OnApplicationQuit();
  EXPECT_EQ(Lives(), max_);
  // A bare object with this name is enough to count as being in a level; no component is added to
  // it.
  run_->game->GetWorld().CreateObject("GameScreen");
  timer.OnApplicationQuit();
  EXPECT_EQ(Lives(), max_ - 1);
}

TEST(CountdownText, MinutesAndSecondsBelowAnHourAndHoursFromSixtyMinutesOn) {
  // Minutes are padded to two digits and hours are not: 3900 is 1 hour and 5 minutes, "1:05:00". A
  // negative count reads as zero.
  const std::vector<std::pair<int64_t, const char*>> cases = {
      {0, "00:00"},    {59, "00:59"},      {1800, "30:00"},     {1799, "29:59"},
      {3599, "59:59"}, {3600, "1:00:00"}, {3900, "1:05:00"}, {-1, "00:00"}, {36000, "10:00:00"}};
  for (const auto& [seconds, text] : cases) EXPECT_EQ(CountdownText(seconds), text) << seconds;
}

}  // namespace
}  // namespace Popvale
