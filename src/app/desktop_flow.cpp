/*
 * Builds an engine from the given options, opens the first scene in it and reports what is
 * showing. The constructor does all the set-up; the accessors then look up the scene state afresh
 * on each call, so they follow scene changes without being told. AfterFrame does the per-frame
 * work: frame counting, the F3 toggle and handing over the URL opener.
 */
#include "app/desktop_flow.h"

#include <utility>

#include "app/desktop_game.h"
#include "board/config/table_source.h"
#include "board/level_info.h"
#include "level/game_screen.h"
#include "platform/core/clock.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs_store.h"
#include "platform/resources/resources.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/world.h"
#include "progression/game_scenes.h"
#include "progression/game_screen_flow.h"
#include "progression/popups/popup_manager.h"

namespace app {

DesktopFlow::DesktopFlow(DesktopFlowOptions options) {
  engine::EngineOptions engineOptions;
  engineOptions.seed = options.seed;
  engineOptions.assetsRoot = options.assetsRoot.empty() ? engine::DefaultAssetsRoot() : options.assetsRoot;
  engineOptions.prefsPath = options.prefsPath;
  if (options.realClock) engineOptions.clock = std::make_shared<engine::SteadyClock>();
  engineOptions.wallClock = std::move(options.wallClock);
  engine_ = std::make_unique<engine::Engine>(std::move(engineOptions));
  // The tables and the configuration record (read by the progress store at its creation) come from the same
  // assets folder.
  Popvale::SetTableSource(std::make_shared<Popvale::ResourcesTableSource>(engine_->GetResources()));

  Popvale::GameScenesOptions scenes;
  scenes.onLevelBuilt = [](engine::Engine& engine, Popvale::LevelScene& scene) {
    AddDesktopPieces(engine.GetWorld(), scene);
  };
  Popvale::RegisterGameScenes(*engine_, std::move(scenes));
  // Comes after the registration and the table source, so that both are in place when the first
  // scene opens.
  Popvale::OpenFirstScene(*engine_);
  urlOpener_ = options.urlOpener;
}

DesktopFlow::~DesktopFlow() = default;

std::string DesktopFlow::SceneName() const { return engine_->Scenes().ActiveSceneName(); }

// Null outside the game screen scene, and inside it while there is no flow object or its scene is
// not ok. The pointer leads into the flow object, so don't keep it past that object's life.
Popvale::LevelScene* DesktopFlow::Level() {
  if (SceneName() != Popvale::kGameScreenScene) return nullptr;
  Popvale::GameScreenFlow* flow = engine_->GetWorld().FindObjectOfType<Popvale::GameScreenFlow>();
  return flow && flow->scene.ok() ? &flow->scene : nullptr;
}

// 0 means no level, or one whose screen or level info is not set yet.
int DesktopFlow::LevelNumber() {
  const Popvale::LevelScene* level = Level();
  return level && level->gameScreen && level->gameScreen->levelInfo ? level->gameScreen->levelInfo->Number : 0;
}

std::string DesktopFlow::OverlayLine() {
  Popvale::GameScreenFlow* flow = engine_->GetWorld().FindObjectOfType<Popvale::GameScreenFlow>();
  return flow ? flow->ResultLine() : "";
}

bool DesktopFlow::EscapeQuits() const { return SceneName() != Popvale::kGameScreenScene; }

// A missing setting counts as on; a stored value other than 1 counts as off.
bool DesktopFlow::SoundEnabled() const { return engine_->Prefs().GetInt("sound_enabled", 1) == 1; }

engine::Engine* DesktopFlow::AfterFrame() {
  frameRate_.Count(engine_->GetTime().realtimeSinceStartup);
  if (engine_->GetInput().GetKeyDown(engine::Key::F3)) showFps_ = !showFps_;
  if (urlOpener_) {
    // Tried every frame, because the popup manager may not exist yet. An opener it already has is
    // kept.
    if (Popvale::PopupManager* popups = Popvale::PopupManager::Instance(); popups && !popups->urlOpener) {
      popups->urlOpener = urlOpener_;
    }
  }
  return nullptr;
}

}  // namespace app
