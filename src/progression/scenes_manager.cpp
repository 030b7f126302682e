#include "progression/scenes_manager.h"

#include <memory>
#include <utility>

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/scene/scene_manager.h"
#include "services/analytics/sensers_helper.h"

namespace Popvale {

namespace {

// The engine's progress is 0.9 exactly once every building step is done.
constexpr float kActivationProgress = 0.9f;

engine::SceneManager& EngineScenes(const engine::Component& component) {
  return component.GetGameObject()->GetWorld().GetEngine().Scenes();
}

}  // namespace

void ScenesManager::LoadScene(const std::string& sceneName, Callback onStart, Callback onEnd) {
  if (onStart) onStart();
  SensersHelper::Instance(GetGameObject()->GetWorld())->OnWindowShow(sceneName, sceneName);
  engine::Engine& engine = GetGameObject()->GetWorld().GetEngine();
  engine::SceneManager& scenes = engine.Scenes();
  if (!onEnd || !engine.InFrame()) {
    if (scenes.LoadScene(sceneName) && onEnd) onEnd();
    return;
  }
  // During a frame the engine builds the scene at the end of it: onEnd waits for that load, once.
  auto id = std::make_shared<int>(0);
  *id = scenes.AddSceneLoaded([&scenes, id, onEnd = std::move(onEnd)](const engine::Scene&) {
    scenes.RemoveSceneLoaded(*id);
    onEnd();
  });
  if (!scenes.LoadScene(sceneName)) scenes.RemoveSceneLoaded(*id);
}

void ScenesManager::LoadSceneASync(const std::string& sceneName, Callback onStart, EndRoutine onEnd) {
  asyncRoutine_ = StartRoutine(LoadAsyncRoutine(sceneName, std::move(onStart), std::move(onEnd)));
}

engine::Routine ScenesManager::LoadAsyncRoutine(std::string sceneName, Callback onStart, EndRoutine onEnd) {
  if (onStart) onStart();
  engine::Log::Debug("Start Load Scenc ");
  std::shared_ptr<engine::AsyncSceneLoad> load = EngineScenes(*this).LoadSceneAsync(sceneName);
  if (!load) co_return;  // an unknown scene (the engine logged it)
  load->SetAllowSceneActivation(false);
  asyncLoad_ = load;
  while (!load->IsDone()) {
    if (load->Progress() >= kActivationProgress) load->SetAllowSceneActivation(true);
    co_await engine::NextFrame{};
  }
  // A failed build already loaded the fallback scene (the engine logged why): there is nothing to end.
  if (onEnd && !load->Failed()) co_await onEnd();
  asyncLoad_ = nullptr;
  engine::Log::Debug("Loaded Scenc");
}

float ScenesManager::LoadProgress() const { return asyncLoad_ ? asyncLoad_->Progress() : 0.0f; }

int ScenesManager::AddLoadAction(LoadAction action) {
  return EngineScenes(*this).AddSceneLoaded(
      [action = std::move(action)](const engine::Scene& scene) { action(scene, LoadSceneMode::Single); });
}

void ScenesManager::RemoveLoadAction(int id) { EngineScenes(*this).RemoveSceneLoaded(id); }

}  // namespace Popvale
