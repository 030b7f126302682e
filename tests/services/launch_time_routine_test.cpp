// The launch-time routine on a hand-moved clock, reported to a fake analytics side.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "services/bridge/launch_time_routine.h"

namespace Popvale {
namespace {

// The launch-time routine runs here on a clock moved by hand, and each reported step is stored
// with the minute at which it arrived. Start reports the first step at once, and repeated Update
// calls report the rest as the elapsed time passes each mark. The routine reads time through a
// function given to it, so the tests decide what counts as zero.
struct Step {
  std::string id;
  std::string name;
  int time = 0;
  int stepTime = 0;
  std::string previousId;
  double atMinutes = 0.0;
};

// Keeps a reference to the clock so that it can stamp each step on arrival; the clock must
// therefore outlive the reporter.
class RecordingReporter final : public ILaunchStepReporter {
 public:
  explicit RecordingReporter(const engine::ManualClock& clock) : clock_(clock) {}
  void OnLaunchStep(const std::string& launchId, const std::string& launchName, int launchTime, int launchStepTime,
                    const std::string& launchPrevId) override {
    steps.push_back({launchId, launchName, launchTime, launchStepTime, launchPrevId, clock_.Now() / 60.0});
  }
  std::vector<Step> steps;

 private:
  const engine::ManualClock& clock_;
};

TEST(LaunchTimeRoutine, TwelveStepsInAnHourAtTheirMarks) {
  engine::ManualClock clock;
  clock.Advance(12.5);  // the routine counts from its start, not from the clock's zero
  RecordingReporter reporter(clock);
  // Subtracting the 12.5 s already on the clock makes the elapsed time 0 at Start.
  LaunchTimeRoutine routine([&] { return clock.Now() - 12.5; }, reporter);
  routine.Update();  // nothing before Start
  EXPECT_TRUE(reporter.steps.empty());
  routine.Start();
  ASSERT_EQ(reporter.steps.size(), 1u);
  EXPECT_EQ(reporter.steps[0].name, "0分钟发送");

  // One frame in 60 s of a game played for 70 minutes.
  for (int second = 0; second < 70 * 60 && routine.Running(); ++second) {
    clock.Advance(1.0);
    routine.Update();
  }
  EXPECT_FALSE(routine.Running());
  // Another hour after the end must add no thirteenth step.
  clock.Advance(3600.0);
  routine.Update();
  ASSERT_EQ(reporter.steps.size(), 12u);

  const int marks[] = {0, 1, 2, 3, 5, 7, 10, 15, 20, 30, 45, 60};
  for (std::size_t i = 0; i < reporter.steps.size(); ++i) {
    const Step& step = reporter.steps[i];
    EXPECT_EQ(step.id, std::to_string(i)) << i;
    EXPECT_EQ(step.time, marks[i]) << i;
    // The step time is the gap to the previous mark: at i = 4 the marks are 5 and 3, so it is 2.
    EXPECT_EQ(step.stepTime, i == 0 ? 0 : marks[i] - marks[i - 1]) << i;
    EXPECT_EQ(step.previousId, i == 0 ? "0" : std::to_string(i - 1)) << i;
    EXPECT_EQ(step.name, i == 0 ? "0分钟发送" : "Time") << i;
    // The clock's head start is taken off, and one second of tolerance covers the size of a frame.
    EXPECT_NEAR(step.atMinutes - 12.5 / 60.0, marks[i], 1.0 / 60.0) << i;
  }
  EXPECT_EQ(reporter.steps.back().id, "11");
  EXPECT_EQ(reporter.steps.back().previousId, "10");
  EXPECT_EQ(reporter.steps.back().time, 60);
}

TEST(LaunchTimeRoutine, AMarkIsNotReportedASecondEarly) {
  engine::ManualClock clock;
  RecordingReporter reporter(clock);
  LaunchTimeRoutine routine([&] { return clock.Now(); }, reporter);
  routine.Start();
  routine.Start();  // a second start changes nothing
  // At 59 s only the step from Start exists; one second more reaches the 60 s mark and adds the
  // second.
  clock.Advance(59.0);
  routine.Update();
  EXPECT_EQ(reporter.steps.size(), 1u);
  clock.Advance(1.0);
  routine.Update();
  EXPECT_EQ(reporter.steps.size(), 2u);
}

}  // namespace
}  // namespace Popvale
