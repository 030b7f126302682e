#include "progression/game_scenes.h"

#include <memory>
#include <string>
#include <utility>

#include "board/file_utils.h"
#include "level/level_scene.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/resources/resources.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/scene_steps.h"
#include "platform/scene/world.h"
#include "progression/base_screen.h"
#include "progression/booster_shop_link.h"
#include "progression/game_screen_flow.h"
#include "progression/level_screen.h"
#include "progression/loading_screen.h"
#include "progression/managers.h"
#include "progression/popups/popup_manager.h"

namespace Popvale {

namespace {

// More levels than any list shows: the count stops here even if the folder holds more.
constexpr int kMaxListedLevels = 200;

using Options = std::shared_ptr<const GameScenesOptions>;

// The scene's canvas: the popup manager puts the popups' backdrops under it.
void MakeCanvas(engine::Engine& engine) { engine.GetWorld().CreateObject("Canvas")->SetTag(PopupManager::kCanvasTag); }

// A screen without a board still has a main camera: the scene is drawn (its background) under the UI.
void MakeCamera(engine::Engine& engine) {
  engine::GameObject* object = engine.GetWorld().CreateObject("Main Camera");
  object->SetTag(engine::kMainCameraTag);
  object->GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
  object->AddComponent<engine::Camera>()->SetPixelSize(1080, 1920);
}

template <class Screen>
Screen* MakeScreen(engine::Engine& engine, const Options& options) {
  MakeCamera(engine);
  MakeCanvas(engine);
  engine::GameObject* object = engine.GetWorld().CreateObject(Screen::kComponentName);
  object->SetTag(kScreenTag);
  Screen* screen = object->AddComponent<Screen>();
  screen->options = options;
  return screen;
}

void BuildLoadingScene(engine::Engine& engine, const Options& options) {
  LoadingScreen* screen = MakeScreen<LoadingScreen>(engine, options);
  screen->Created();
  screen->BuildView();
}

void BuildLevelList(engine::Engine& engine, const Options& options) {
  LevelScreen* screen = MakeScreen<LevelScreen>(engine, options);
  screen->BuildView(options->levelCount > 0 ? options->levelCount : CountShippedLevels(engine));
}

// The level scene of the level layer, playing the stored "last_selected_level", built in steps. Its GameScreen
// is the level layer's; the managers come first, as every screen's start makes them. A level that cannot be
// loaded fails the build (the scene manager then loads the level list); the desktop's additions and the flow
// come at activation, once the level is laid out.
void PlanGameScene(engine::Engine& engine, const Options& options, engine::SceneSteps& steps) {
  steps.Add([&engine] {
    Managers::Init(engine.GetWorld());
    ApplySoundSettings();
    MakeCanvas(engine);
  });
  LevelSceneOptions sceneOptions;
  sceneOptions.levelNumber = 0;
  auto scene = std::make_shared<LevelScene>();
  PlanLevelScene(engine, sceneOptions, steps, scene);
  const auto failIfBroken = [scene, &steps] {
    if (!scene->ok()) steps.Fail("the level could not be loaded: " + scene->error);
  };
  steps.Add(failIfBroken);
  steps.AtActivation([&engine, options, scene, failIfBroken] {
    failIfBroken();
    if (!scene->ok()) return;
    ConnectBoosterShop(engine.GetWorld(), scene->boosters);
    if (options->onLevelBuilt) options->onLevelBuilt(engine, *scene);
    auto* flow = engine.GetWorld().CreateObject(GameScreenFlow::kComponentName)->AddComponent<GameScreenFlow>();
    flow->scene = *scene;
  });
}

}  // namespace

int CountShippedLevels(engine::Engine& engine) {
  const engine::Resources& resources = engine.GetResources();
  int count = 0;
  while (count < kMaxListedLevels && resources.Exists(FileUtils::LevelResourceName(count + 1))) ++count;
  return count;
}

void RegisterGameScenes(engine::Engine& engine, GameScenesOptions options) {
  const Options shared = std::make_shared<const GameScenesOptions>(std::move(options));
  engine::SceneManager& scenes = engine.Scenes();
  scenes.Register(kLoadingScene, [shared](engine::Engine& e) { BuildLoadingScene(e, shared); });
  scenes.Register(kLevelScreenScene, [shared](engine::Engine& e) { BuildLevelList(e, shared); });
  scenes.RegisterSteps(kGameScreenScene,
                       [shared](engine::Engine& e, engine::SceneSteps& steps) { PlanGameScene(e, shared, steps); });
  scenes.SetFallbackScene(kLevelScreenScene);
}

void OpenFirstScene(engine::Engine& engine) { engine.Scenes().LoadScene(kLoadingScene); }

}  // namespace Popvale
