#include "platform/scene/scene_manager.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/scene/world.h"

namespace engine {

void SceneManager::Register(const std::string& name, Builder builder) { builders_[name] = std::move(builder); }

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

void SceneManager::LoadNow(const std::string& name) {
  World& world = engine_.GetWorld();
  world.ReplaceActiveScene(name);
  // Copy the builder: a builder may register scenes itself.
  const Builder builder = builders_.at(name);
  builder(engine_);
  // Listeners may add or remove listeners; run the ones present when the load finished.
  const auto listeners = listeners_;
  for (const auto& [id, listener] : listeners) listener(world.ActiveScene());
}

void SceneManager::EndOfFrame() {
  // Loads requested while loading (by a builder or a listener) wait for the next frame.
  std::vector<std::string> loads;
  loads.swap(pendingLoads_);
  for (const std::string& name : loads) LoadNow(name);

  std::vector<std::shared_ptr<AsyncSceneLoad>> finished;
  for (auto& load : asyncLoads_) {
    if (load->framesLoading_ < asyncLoadFrames_) {
      ++load->framesLoading_;
      load->progress_ = 0.9f * float(load->framesLoading_) / float(asyncLoadFrames_);
    } else if (load->allowActivation_) {
      finished.push_back(load);
    }
  }
  for (auto& load : finished) {
    asyncLoads_.erase(std::remove(asyncLoads_.begin(), asyncLoads_.end(), load), asyncLoads_.end());
    LoadNow(load->sceneName_);
    load->progress_ = 1.0f;
    load->done_ = true;
    for (auto& callback : load->completed_) callback();
  }
}

}  // namespace engine
