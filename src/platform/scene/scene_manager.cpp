#include "platform/scene/scene_manager.h"

#include <algorithm>

#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/scene/world.h"

namespace engine {

namespace {

// The progress of a built scene that waits to go live.
constexpr float kBuiltProgress = 0.9f;

}  // namespace

void SceneManager::Register(const std::string& name, Builder builder) {
  planners_[name] = [builder = std::move(builder)](Engine& engine, SceneSteps& steps) {
    steps.Add([builder, &engine] { builder(engine); });
  };
}

void SceneManager::RegisterSteps(const std::string& name, Planner planner) { planners_[name] = std::move(planner); }

bool SceneManager::LoadScene(const std::string& name) {
  if (!IsRegistered(name)) {
    Log::Error("LoadScene: no scene named \"" + name + "\"");
    return false;
  }
  if (engine_.InFrame()) {
    pendingLoads_.push_back(name);
  } else {
    LoadNow(name);
  }
  return true;
}

std::shared_ptr<AsyncSceneLoad> SceneManager::LoadSceneAsync(const std::string& name) {
  if (!IsRegistered(name)) {
    Log::Error("LoadSceneAsync: no scene named \"" + name + "\"");
    return nullptr;
  }
  auto load = std::make_shared<AsyncSceneLoad>(name);
  asyncLoads_.push_back(load);
  return load;
}

int SceneManager::AddSceneLoaded(LoadedListener listener) {
  listeners_.emplace_back(nextListenerId_, std::move(listener));
  return nextListenerId_++;
}

void SceneManager::RemoveSceneLoaded(int id) {
  listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [id](const auto& l) { return l.first == id; }),
                   listeners_.end());
}

const std::string& SceneManager::ActiveSceneName() const { return engine_.GetWorld().ActiveScene().Name(); }

std::unique_ptr<SceneSteps> SceneManager::BeginBuild(const std::string& name) {
  World& world = engine_.GetWorld();
  world.ReplaceActiveScene(name);
  world.ActiveScene().SetBuilding(true);
  auto steps = std::make_unique<SceneSteps>();
  // Copied: a planner may register scenes itself.
  const Planner planner = planners_.at(name);
  planner(engine_, *steps);
  return steps;
}

bool SceneManager::Activate(const std::string& name, SceneSteps& steps) {
  steps.Activate();
  if (steps.Failed()) {
    Discard(name, steps);
    return false;
  }
  World& world = engine_.GetWorld();
  world.ActiveScene().SetBuilding(false);
  // Listeners may add or remove listeners; run the ones present when the load finished.
  const auto listeners = listeners_;
  for (const auto& [id, listener] : listeners) listener(world.ActiveScene());
  return true;
}

void SceneManager::Discard(const std::string& name, const SceneSteps& steps) {
  const bool fallback = !fallback_.empty() && fallback_ != name && IsRegistered(fallback_);
  Log::Error("scene \"" + name + "\" could not be built: " + steps.Error() +
             (fallback ? "; loading \"" + fallback_ + "\"" : ""));
  if (fallback) {
    LoadNow(fallback_);
    return;
  }
  // No half-built scene stays: an empty one takes its place.
  engine_.GetWorld().ReplaceActiveScene(name);
}

void SceneManager::LoadNow(const std::string& name) {
  // A scene replacing one still being built ends that build (its steps would reach destroyed objects).
  if (!asyncLoads_.empty() && asyncLoads_.front()->steps_) {
    const std::shared_ptr<AsyncSceneLoad> cut = asyncLoads_.front();
    asyncLoads_.erase(asyncLoads_.begin());
    cut->error_ = "replaced by \"" + name + "\"";
    cut->done_ = true;
  }
  std::unique_ptr<SceneSteps> steps = BeginBuild(name);
  while (steps->RunNext()) {
  }
  if (steps->Failed()) {
    Discard(name, *steps);
    return;
  }
  Activate(name, *steps);
}

void SceneManager::AdvanceAsync() {
  if (asyncLoads_.empty()) return;
  // One scene is built at a time: the world has one active scene.
  const std::shared_ptr<AsyncSceneLoad> load = asyncLoads_.front();
  if (!load->steps_) load->steps_ = BeginBuild(load->sceneName_);
  SceneSteps& steps = *load->steps_;

  const double start = buildClock_ ? buildClock_->Now() : 0.0;
  double longestStep = 0.0;
  for (bool first = true; steps.StepsLeft(); first = false) {
    const double before = buildClock_ ? buildClock_->Now() : 0.0;
    // Without a clock one step a frame; with one, the next step must fit in what is left of the budget as the
    // frame's longest step so far did.
    if (!first && (!buildClock_ || before - start + longestStep > kBuildBudgetSeconds)) break;
    steps.RunNext();
    if (buildClock_) longestStep = std::max(longestStep, buildClock_->Now() - before);
  }
  if (buildClock_) longestBuildFrame_ = std::max(longestBuildFrame_, buildClock_->Now() - start);

  // The load leaves the list before anything that may load another scene.
  const auto leave = [this] { asyncLoads_.erase(asyncLoads_.begin()); };
  if (steps.Failed()) {
    leave();
    load->error_ = steps.Error();
    load->done_ = true;
    Discard(load->sceneName_, steps);
    return;
  }
  if (steps.StepsLeft()) {
    const float share = float(steps.Done()) / float(steps.Total());
    load->progress_ = std::max(load->progress_, std::min(kBuiltProgress * share, kBuiltProgress));
    return;
  }
  load->progress_ = kBuiltProgress;
  if (!load->allowActivation_) return;
  leave();
  const bool live = Activate(load->sceneName_, steps);
  load->done_ = true;
  if (!live) {
    load->error_ = steps.Error();
    return;
  }
  load->progress_ = 1.0f;
  for (auto& callback : load->completed_) callback();
}

void SceneManager::EndOfFrame() {
  // Loads requested while loading (by a builder or a listener) wait for the next frame.
  std::vector<std::string> loads;
  loads.swap(pendingLoads_);
  for (const std::string& name : loads) LoadNow(name);
  AdvanceAsync();
}

}  // namespace engine
