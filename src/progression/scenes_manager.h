#pragma once
// The scene loader of the managers: loads a scene by name, at once or spread over frames.
//
// LoadScene(name, onStart, onEnd): onStart, the scene reported as a window shown (SensersHelper::OnWindowShow with
// the scene's name as name and path), then the engine's load (asked during a frame it happens at the end of
// that frame, see platform/scene/scene_manager.h), then onEnd once the new scene is built.
//
// LoadSceneASync(name, onStart, onEnd) runs a routine on the loader's own object (which persists, so the routine
// survives the load it starts):
//   1. onStart; the debug line "Start Load Scenc "; the engine starts loading the scene over frames, held before
//      activation;
//   2. every frame while the load is not done: once its progress reaches 0.9 the scene may activate;
//   3. when it is done: the routine onEnd returns, run to completion (when given and the build did not fail);
//      the debug line "Loaded Scenc".
// While it runs LoadProgress() reads the engine's progress (0.9 x the share of building steps done, then 1 once
// the scene is live).
//
// AddLoadAction / RemoveLoadAction subscribe to the engine's scene-loaded notification.

#include <functional>
#include <memory>
#include <string>

#include "game/mono_single.h"
#include "platform/routine/routine.h"
#include "platform/routine/routine_handle.h"

namespace engine {
class AsyncSceneLoad;
class Scene;
}  // namespace engine

namespace Popvale {

// How a scene was loaded, as the scene-loaded notification tells it (the game always replaces the scene).
enum class LoadSceneMode { Single };

class ScenesManager : public engine::SceneComponentOf<ScenesManager, MonoSingle<ScenesManager>> {
 public:
  static constexpr const char* kComponentName = "ScenesManager";
  using Callback = std::function<void()>;
  using EndRoutine = std::function<engine::Routine()>;
  using LoadAction = std::function<void(const engine::Scene&, LoadSceneMode)>;

  void LoadScene(const std::string& sceneName, Callback onStart = {}, Callback onEnd = {});
  void LoadSceneASync(const std::string& sceneName, Callback onStart = {}, EndRoutine onEnd = {});

  // True from LoadSceneASync until its routine ends.
  bool IsLoadingAsync() const { return asyncLoad_ != nullptr; }
  // The running asynchronous load's progress; 0 when there is none.
  float LoadProgress() const;

  // Returns an id for RemoveLoadAction.
  int AddLoadAction(LoadAction action);
  void RemoveLoadAction(int id);

 private:
  engine::Routine LoadAsyncRoutine(std::string sceneName, Callback onStart, EndRoutine onEnd);

  std::shared_ptr<engine::AsyncSceneLoad> asyncLoad_;
  engine::RoutineHandle asyncRoutine_;
};

}  // namespace Popvale
