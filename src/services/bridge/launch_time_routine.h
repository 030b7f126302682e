#pragma once
// Reports how long the game has been running: one step at the start ("0", "0分钟发送", 0, 0, "0"), then one at
// each minute mark of kLaunchMarkMinutes, counted in game time from Start: launch id i + 1, name "Time", the mark,
// the minutes since the previous mark and previous id i. It ends after the last mark. Update runs once per frame
// and reports every mark reached since the last one, in order.

#include <array>
#include <functional>

#include "services/bridge/launch_step_port.h"

namespace Popvale {

inline constexpr std::array<int, 11> kLaunchMarkMinutes = {1, 2, 3, 5, 7, 10, 15, 20, 30, 45, 60};

class LaunchTimeRoutine {
 public:
  // gameSeconds reads the game time; reporter receives the steps. Both must outlive the routine.
  LaunchTimeRoutine(std::function<double()> gameSeconds, ILaunchStepReporter& reporter);

  void Start();
  void Update();
  bool Running() const { return started_ && nextMark_ < kLaunchMarkMinutes.size(); }

 private:
  std::function<double()> gameSeconds_;
  ILaunchStepReporter& reporter_;
  bool started_ = false;
  double startSeconds_ = 0.0;
  std::size_t nextMark_ = 0;
};

}  // namespace Popvale
