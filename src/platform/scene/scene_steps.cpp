#include "platform/scene/scene_steps.h"

#include <utility>

namespace engine {

void SceneSteps::Add(Step step) {
  if (!running_) {
    steps_.push_back(std::move(step));
    return;
  }
  steps_.insert(steps_.begin() + std::ptrdiff_t(insertAt_), std::move(step));
  ++insertAt_;
}

void SceneSteps::Fail(std::string why) {
  if (failed_) return;
  failed_ = true;
  // Never empty: an empty reason would read as no failure.
  error_ = why.empty() ? "a building step failed" : std::move(why);
}

bool SceneSteps::RunNext() {
  if (!StepsLeft()) return false;
  // Moved out: the step may add steps, which moves the list.
  Step step = std::move(steps_[next_]);
  ++next_;
  insertAt_ = next_;
  running_ = true;
  step();
  running_ = false;
  return true;
}

void SceneSteps::Activate() {
  if (failed_) return;
  std::vector<Step> steps;
  steps.swap(activation_);
  for (Step& step : steps) {
    if (failed_) return;
    step();
  }
}

}  // namespace engine
