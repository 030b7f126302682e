/*
 * Turns elapsed game time into launch-step reports, with nextMark_ holding the index of the next
 * mark to report.
 */
#include "services/bridge/launch_time_routine.h"

#include <string>
#include <utility>

namespace Popvale {

LaunchTimeRoutine::LaunchTimeRoutine(std::function<double()> gameSeconds, ILaunchStepReporter& reporter)
    : gameSeconds_(std::move(gameSeconds)), reporter_(reporter) {}

void LaunchTimeRoutine::Start() {
  if (started_) return;
  started_ = true;
  startSeconds_ = gameSeconds_();
  reporter_.OnLaunchStep("0", "0分钟发送", 0, 0, "0");
}

void LaunchTimeRoutine::Update() {
  if (!started_) return;
  const double elapsedMinutes = (gameSeconds_() - startSeconds_) / 60.0;
  // Loops because one update may pass several marks: at 5.2 minutes with nextMark_ at 2 it reports
  // mark 3 (id 3, step 1), then mark 5 (id 4, step 2).
  while (nextMark_ < kLaunchMarkMinutes.size() && elapsedMinutes >= kLaunchMarkMinutes[nextMark_]) {
    const int mark = kLaunchMarkMinutes[nextMark_];
    const int previousMark = nextMark_ == 0 ? 0 : kLaunchMarkMinutes[nextMark_ - 1];
    reporter_.OnLaunchStep(std::to_string(nextMark_ + 1), "Time", mark, mark - previousMark, std::to_string(nextMark_));
    ++nextMark_;
  }
}

}  // namespace Popvale
