// The desktop game from its start: the loading screen with the terms on a first run, the level list, a level
// with the desktop's pieces, and Esc as the way back (it quits only outside a level).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/desktop_flow.h"
#include "app/desktop_game.h"
#include "app/keyboard_aim.h"
#include "app/host_setup.h"
#include "level/level_scene.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs_store.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"
#include "platform/ui/ui_button.h"
#include "progression/game_scenes.h"
#include "progression/level_screen.h"
#include "progression/loading_screen.h"
#include "progression/popups/legal_links.h"
#include "progression/popups/terms_popup.h"

namespace app {
namespace {

DesktopFlowOptions Headless() {
  DesktopFlowOptions options;
  options.assetsRoot = POPVALE_TEST_ASSETS;
  options.realClock = false;
  return options;
}

// Until `scene` is active and live (a scene built over frames is active, but Building, before that).
bool StepUntil(DesktopFlow& game, const char* scene, int frames) {
  const auto live = [&] {
    return game.SceneName() == scene && !game.GetEngine().GetWorld().ActiveScene().Building();
  };
  for (int i = 0; i < frames && !live(); ++i) {
    game.GetEngine().Step();
    game.AfterFrame();
  }
  return live();
}

TEST(DesktopFlow, FirstRunTermsThenTheListThenALevelAndBackWithEsc) {
  DesktopFlow game(Headless());
  engine::Engine& engine = game.GetEngine();
  engine.Step();
  EXPECT_EQ(game.SceneName(), Popvale::kLoadingScene);
  EXPECT_TRUE(game.EscapeQuits());
  auto* loading = engine.GetWorld().FindObjectOfType<Popvale::LoadingScreen>();
  ASSERT_NE(loading, nullptr);
  ASSERT_NE(loading->TermsPopup(), nullptr);
  loading->TermsPopup()->Accept();
  ASSERT_TRUE(StepUntil(game, Popvale::kLevelScreenScene, 60));

  auto* list = engine.GetWorld().FindObjectOfType<Popvale::LevelScreen>();
  ASSERT_NE(list, nullptr);
  list->LevelButtons().at(2)->Click();
  ASSERT_TRUE(StepUntil(game, Popvale::kGameScreenScene, 60));
  ASSERT_NE(game.Level(), nullptr);
  EXPECT_EQ(game.LevelNumber(), 3);
  EXPECT_NE(engine.GetWorld().FindObjectOfType<KeyboardAim>(), nullptr);
  EXPECT_FALSE(game.EscapeQuits());

  engine.GetInput().PushKey(engine::Key::Escape, true);
  engine.Step();
  engine.GetInput().PushKey(engine::Key::Escape, false);
  ASSERT_TRUE(StepUntil(game, Popvale::kLevelScreenScene, 60));
  EXPECT_EQ(game.Level(), nullptr);
  EXPECT_TRUE(game.EscapeQuits());
}

// The terms popup's links go to the browser the flow was given, the legal links only.
TEST(DesktopFlow, TheTermsPopupsLinksGoToTheLegalLinksBrowser) {
  LegalLinkOpener browser(/*startPrograms=*/false);
  DesktopFlowOptions options = Headless();
  options.urlOpener = &browser;
  DesktopFlow game(options);
  for (int frame = 0; frame < 3; ++frame) {
    game.GetEngine().Step();
    game.AfterFrame();
  }
  auto* loading = game.GetEngine().GetWorld().FindObjectOfType<Popvale::LoadingScreen>();
  ASSERT_NE(loading, nullptr);
  ASSERT_NE(loading->TermsPopup(), nullptr);
  EXPECT_TRUE(loading->TermsPopup()->OpenLink(std::string(Popvale::url_PrivacyPolicy)));
  EXPECT_TRUE(loading->TermsPopup()->OpenLink(std::string(Popvale::url_TermsOfUse)));
  EXPECT_EQ(browser.Opened(),
            (std::vector<std::string>{std::string(Popvale::url_PrivacyPolicy), std::string(Popvale::url_TermsOfUse)}));
  // The browser itself refuses what is not a legal link, whoever asks.
  browser.OpenUrl("https://popvale.example/legal/terms-of-use?next=elsewhere");
  EXPECT_EQ(browser.Opened().size(), 2u);
}

}  // namespace
}  // namespace app
