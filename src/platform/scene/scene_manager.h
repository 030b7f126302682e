#pragma once
// Loads scenes by name. A scene is built by a function registered under its name (scenes are code).
//
// LoadScene: requested during a frame, the load happens at the end of that frame (after deferred destruction);
// requested between frames it happens at once. Loading destroys every object of the active scene (objects kept
// with DontDestroyOnLoad stay), builds the new scene, then notifies every SceneLoaded listener.
// LoadSceneAsync: the load is spread over frames: progress climbs to 0.9 over `AsyncLoadFrames()` frames; if
// scene activation is allowed the scene is then built at the end of the next frame, progress becomes 1, IsDone
// turns true and the operation's completion callbacks run, after the SceneLoaded listeners.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Engine;
class Scene;

class AsyncSceneLoad {
 public:
  explicit AsyncSceneLoad(std::string sceneName) : sceneName_(std::move(sceneName)) {}
  const std::string& SceneName() const { return sceneName_; }
  float Progress() const { return progress_; }
  bool IsDone() const { return done_; }
  // False holds the load at 0.9 until set true again.
  bool AllowSceneActivation() const { return allowActivation_; }
  void SetAllowSceneActivation(bool allow) { allowActivation_ = allow; }
  void OnCompleted(std::function<void()> callback) { completed_.push_back(std::move(callback)); }

 private:
  friend class SceneManager;
  std::string sceneName_;
  float progress_ = 0.0f;
  bool done_ = false;
  bool allowActivation_ = true;
  int framesLoading_ = 0;
  std::vector<std::function<void()>> completed_;
};

class SceneManager {
 public:
  using Builder = std::function<void(Engine&)>;
  using LoadedListener = std::function<void(const Scene&)>;

  explicit SceneManager(Engine& engine) : engine_(engine) {}

  void Register(const std::string& name, Builder builder);
  bool IsRegistered(const std::string& name) const { return builders_.count(name) > 0; }

  // An unknown name logs one line and changes nothing (false).
  bool LoadScene(const std::string& name);
  // nullptr (and one log line) for an unknown name.
  std::shared_ptr<AsyncSceneLoad> LoadSceneAsync(const std::string& name);

  // Listeners run after every load, in the order they were added. Returns an id for RemoveSceneLoaded.
  int AddSceneLoaded(LoadedListener listener);
  void RemoveSceneLoaded(int id);

  const std::string& ActiveSceneName() const;
  int AsyncLoadFrames() const { return asyncLoadFrames_; }
  void SetAsyncLoadFrames(int frames) { asyncLoadFrames_ = frames < 1 ? 1 : frames; }

  // The engine calls this at the end of every frame: runs requested loads and advances async ones.
  void EndOfFrame();

 private:
  void LoadNow(const std::string& name);

  Engine& engine_;
  std::map<std::string, Builder> builders_;
  std::vector<std::pair<int, LoadedListener>> listeners_;
  int nextListenerId_ = 1;
  std::vector<std::string> pendingLoads_;
  std::vector<std::shared_ptr<AsyncSceneLoad>> asyncLoads_;
  int asyncLoadFrames_ = 3;
};

}  // namespace engine
