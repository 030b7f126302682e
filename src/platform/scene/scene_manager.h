#pragma once
// Loads scenes by name. A scene is built by code registered under its name (scenes are code): a plain builder,
// or a planner that splits the work into steps (scene_steps.h).
//
// LoadScene: requested during a frame, the load happens at the end of that frame (after deferred destruction);
// requested between frames it happens at once. Loading destroys every object of the active scene (objects kept
// with DontDestroyOnLoad stay), runs every step of the new scene, then notifies every SceneLoaded listener.
// LoadSceneAsync: the building is spread over frames. At the end of the frame of the request the old scene goes
// and the new one starts Building (its components awake but not started, nothing of it drawn); at the end of
// each frame steps run while the frame's work stays under BuildBudgetSeconds (at least one step a frame).
// Progress is 0.9 x the share of steps done; once every step is done and scene activation is allowed, the
// activation steps run, the scene goes live, the SceneLoaded listeners run, progress becomes 1, IsDone turns true
// and the operation's completion callbacks run.
// A step that fails (either way of loading): one error line, the half-built scene is discarded and the fallback
// scene (when set) loads in its place; an asynchronous load then ends Failed, without its completion callbacks.
// An asynchronous load whose scene another load replaces while it builds ends Failed the same way.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/scene_steps.h"

namespace engine {

class Clock;
class Engine;
class Scene;

class AsyncSceneLoad {
 public:
  explicit AsyncSceneLoad(std::string sceneName) : sceneName_(std::move(sceneName)) {}
  const std::string& SceneName() const { return sceneName_; }
  float Progress() const { return progress_; }
  bool IsDone() const { return done_; }
  // Done without a scene: a step failed (Error says why).
  bool Failed() const { return !error_.empty(); }
  const std::string& Error() const { return error_; }
  // False holds the built scene (Building, progress 0.9) until set true again.
  bool AllowSceneActivation() const { return allowActivation_; }
  void SetAllowSceneActivation(bool allow) { allowActivation_ = allow; }
  void OnCompleted(std::function<void()> callback) { completed_.push_back(std::move(callback)); }

 private:
  friend class SceneManager;
  std::string sceneName_;
  float progress_ = 0.0f;
  bool done_ = false;
  bool allowActivation_ = true;
  std::string error_;
  std::unique_ptr<SceneSteps> steps_;  // set once building starts
  std::vector<std::function<void()>> completed_;
};

class SceneManager {
 public:
  using Builder = std::function<void(Engine&)>;
  using Planner = std::function<void(Engine&, SceneSteps&)>;
  using LoadedListener = std::function<void(const Scene&)>;

  // The work of a frame's building steps, when a real clock measures it.
  static constexpr double kBuildBudgetSeconds = 0.004;

  explicit SceneManager(Engine& engine) : engine_(engine) {}

  // A plain builder is one step.
  void Register(const std::string& name, Builder builder);
  void RegisterSteps(const std::string& name, Planner planner);
  bool IsRegistered(const std::string& name) const { return planners_.count(name) > 0; }
  // Loaded when a scene's build fails; "" for none.
  void SetFallbackScene(std::string name) { fallback_ = std::move(name); }

  // An unknown name logs one line and changes nothing (false).
  bool LoadScene(const std::string& name);
  // nullptr (and one log line) for an unknown name.
  std::shared_ptr<AsyncSceneLoad> LoadSceneAsync(const std::string& name);

  // Listeners run after every load, in the order they were added. Returns an id for RemoveSceneLoaded.
  int AddSceneLoaded(LoadedListener listener);
  void RemoveSceneLoaded(int id);

  const std::string& ActiveSceneName() const;
  // What times the building steps; nullptr (headless): one step a frame, so runs replay exactly.
  void SetBuildClock(const Clock* clock) { buildClock_ = clock; }
  // The longest work of one frame's building steps so far, in seconds (0 without a build clock).
  double LongestBuildFrameSeconds() const { return longestBuildFrame_; }

  // The engine calls this at the end of every frame: runs requested loads and advances async ones.
  void EndOfFrame();

 private:
  void LoadNow(const std::string& name);
  // Replaces the active scene with `name`, Building, and plans its steps.
  std::unique_ptr<SceneSteps> BeginBuild(const std::string& name);
  // Runs the activation steps, makes the scene live and notifies the listeners; false (nothing live) on failure.
  bool Activate(const std::string& name, SceneSteps& steps);
  void Discard(const std::string& name, const SceneSteps& steps);
  void AdvanceAsync();

  Engine& engine_;
  std::map<std::string, Planner> planners_;
  std::vector<std::pair<int, LoadedListener>> listeners_;
  int nextListenerId_ = 1;
  std::vector<std::string> pendingLoads_;
  std::vector<std::shared_ptr<AsyncSceneLoad>> asyncLoads_;
  std::string fallback_;
  const Clock* buildClock_ = nullptr;
  double longestBuildFrame_ = 0.0;
};

}  // namespace engine
