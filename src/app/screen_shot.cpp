#include "app/screen_shot.h"

#include <algorithm>
#include <memory>

#include "app/command_line.h"
#include "board/config/table_source.h"
#include "platform/engine/engine.h"
#include "platform/prefs/prefs_store.h"
#include "platform/scene/scene_manager.h"
#include "progression/game_scenes.h"
#include "progression/language_codes.h"
#include "progression/loading_screen.h"

namespace app {

bool BuildScreenShot(engine::Engine& engine, const AppOptions& options, std::string& error) {
  Popvale::SetTableSource(std::make_shared<Popvale::ResourcesTableSource>(engine.GetResources()));
  engine::PrefsStore& prefs = engine.Prefs();
  if (!options.uiLanguage.empty()) {
    const auto codes = Popvale::LanguageCodes();
    const auto found = std::find_if(codes.begin(), codes.end(),
                                    [&](const Popvale::LanguageCode& code) { return code.suffix == options.uiLanguage; });
    if (found == codes.end()) {
      error = "--lang " + options.uiLanguage + ": the game has no such language";
      return false;
    }
    prefs.SetInt("language", found->code);
  }
  const bool list = options.scene == ShotScene::Levels;
  if (list) prefs.SetInt(Popvale::LoadingScreen::kAcceptTermsKey, 1);

  Popvale::RegisterGameScenes(engine);
  Popvale::OpenFirstScene(engine);
  const int frames = options.scene == ShotScene::Loading ? 0 : std::max(options.frames.value_or(1), list ? 2 : 1);
  for (int frame = 0; frame < frames; ++frame) engine.Step();
  const char* expected = list ? Popvale::kLevelScreenScene : Popvale::kLoadingScene;
  if (engine.Scenes().ActiveSceneName() != expected) {
    error = std::string("the game left the ") + (list ? "level list" : "loading screen") + " within " +
            std::to_string(frames) + " frames";
    return false;
  }
  return true;
}

}  // namespace app
