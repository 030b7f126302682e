#pragma once
// The work of building one scene, as a list of steps run in order. A scene's planner adds the first steps; a
// running step may add more, which run right after it (in the order added), before the steps already queued.
// Activation steps run once every step is done, when the scene goes live (see scene_manager.h).
// A step that calls Fail stops the build: no further step runs and the half-built scene is discarded.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class SceneSteps {
 public:
  using Step = std::function<void()>;

  void Add(Step step);
  void AtActivation(Step step) { activation_.push_back(std::move(step)); }
  void Fail(std::string why);

  bool Failed() const { return failed_; }
  const std::string& Error() const { return error_; }
  // Steps run so far and steps known so far (activation steps not counted).
  int Done() const { return int(next_); }
  int Total() const { return int(steps_.size()); }
  bool StepsLeft() const { return !failed_ && next_ < steps_.size(); }

  // Runs the next step; false when none is left or the build failed.
  bool RunNext();
  // Runs the activation steps once, unless the build failed.
  void Activate();

 private:
  std::vector<Step> steps_;
  std::vector<Step> activation_;
  size_t next_ = 0;
  // Where Add puts a step: the end while planning, right after the running step's additions while it runs.
  size_t insertAt_ = 0;
  bool running_ = false;
  bool failed_ = false;
  std::string error_;
};

}  // namespace engine
