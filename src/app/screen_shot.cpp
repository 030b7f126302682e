/*
 * Starts the game on the given engine up to the wanted screen and checks that it is the one
 * showing. The language and the accepted terms are stored before the scenes are registered and the
 * first one opened, so the start already finds them. After the frames are stepped, the active
 * scene's name decides between success and an error text.
 */
#include "app/screen_shot.h"

#include <algorithm>
#include <memory>

#include "app/command_line.h"
#include "board/config/table_source.h"
#include "platform/core/stop_request.h"
#include "platform/engine/engine.h"
#include "platform/prefs/prefs_store.h"
#include "platform/scene/scene_manager.h"
#include "progression/game_scenes.h"
#include "progression/language_table.h"
#include "progression/preference_keys.h"
#include "progression/loading_screen.h"

namespace app {

bool BuildScreenShot(engine::Engine& engine, const AppOptions& options, std::string& error) {
  Popvale::SetTableSource(std::make_shared<Popvale::ResourcesTableSource>(engine.GetResources()));
  engine::PrefsStore& prefs = engine.Prefs();
  if (!options.uiLanguage.empty()) {
    const auto& languages = Popvale::kLanguages;
    const auto found = std::find_if(languages.begin(), languages.end(), [&](const Popvale::Language& language) {
      return language.suffix == options.uiLanguage;
    });
    // An unknown suffix fails here, before anything is stored or any scene registered.
    if (found == languages.end()) {
      error = "--lang " + options.uiLanguage + ": the game has no such language";
      return false;
    }
    prefs.SetInt(Popvale::prefs_keys::kLanguage, found->code);
  }
  const bool list = options.scene == ShotScene::Levels;
  if (list) prefs.SetInt(Popvale::LoadingScreen::kAcceptTermsKey, 1);

  Popvale::RegisterGameScenes(engine);
  Popvale::OpenFirstScene(engine);
  // Loading steps nothing; the others have a minimum, so --frames 1 steps one frame for the terms
  // but two for the level list.
  const int frames = options.scene == ShotScene::Loading ? 0 : std::max(options.frames.value_or(1), list ? 2 : 1);
  for (int frame = 0; frame < frames && !engine::StopRequested(); ++frame) engine.Step();
  const char* expected = list ? Popvale::kLevelScreenScene : Popvale::kLoadingScene;
  if (engine.Scenes().ActiveSceneName() != expected) {
    error = std::string("the game left the ") + (list ? "level list" : "loading screen") + " within " +
            std::to_string(frames) + " frames";
    return false;
  }
  return true;
}

}  // namespace app
