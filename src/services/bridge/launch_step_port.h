#pragma once
// What the launch-time routine reports each time a mark is reached (the analytics side implements it).

#include <string>

namespace Popvale {

class ILaunchStepReporter {
 public:
  virtual ~ILaunchStepReporter() = default;
  virtual void OnLaunchStep(const std::string& launchId, const std::string& launchName, int launchTime,
                            int launchStepTime, const std::string& launchPrevId) = 0;
};

}  // namespace Popvale
