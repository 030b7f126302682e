// The window's host: the debug keys reach the adverts through the game's call path, and a level built on a new
// engine gets the overlay while the advert up on the old one ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/desktop_game.h"
#include "app/window_host.h"
#include "platform/engine/engine.h"
#include "platform/host/advert_overlay.h"
#include "platform/host/headless_host.h"
#include "platform/host/host_call.h"
#include "platform/input/input.h"
#include "platform/ui/ui_root.h"
#include "support/scratch_dir.h"

namespace app {
namespace {

TEST(WindowHost, DebugKeysShowAdvertsAndANewLevelEngineTakesThemOver) {
  Popvale::support::ScratchDir folder;
  DesktopGameOptions options;
  options.realClock = false;
  options.assetsRoot = POPVALE_DEFAULT_ASSETS;
  DesktopGame game(options);
  ASSERT_TRUE(game.Load(1));
  std::vector<std::string> answers;
  engine::host::InstallAnswerSink([&](std::string_view, std::string_view json) { answers.emplace_back(json); });
  {
    WindowHost host((folder / "prefs.dat").string(), "", true);
    host.Attach(game.GetEngine());
    const auto frames = [&](int count) {
      for (int i = 0; i < count; ++i) {
        game.GetEngine().Step();
        host.AfterFrame(game.GetEngine());
      }
    };
    const auto press = [&](engine::Key key) {
      game.GetEngine().GetInput().PushKey(key, true);
      frames(1);
      game.GetEngine().GetInput().PushKey(key, false);
      frames(1);
    };

    press(engine::Key::F6);
    frames(engine::host::kDefaultAdvertPreloadFrames);
    ASSERT_NE(host.Overlay()->VideoView(), nullptr);
    EXPECT_TRUE(game.GetEngine().GetUi().Capturing());
    press(engine::Key::F8);  // taken by the video
    EXPECT_EQ(host.Overlay()->BannerView(), nullptr);

    ASSERT_TRUE(game.Load(2));
    host.Attach(game.GetEngine());
    frames(1);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_NE(answers[0].find("\"code\":36"), std::string::npos) << answers[0];
    EXPECT_NE(answers[1].find("\"code\":34"), std::string::npos) << answers[1];
    EXPECT_FALSE(game.GetEngine().GetUi().Capturing());

    press(engine::Key::F8);
    EXPECT_NE(host.Overlay()->BannerView(), nullptr);
    EXPECT_EQ(game.GetEngine().GetUi().ViewAt(game.GetEngine().GetUi().ViewCount() - 1), host.Overlay()->BannerView());
    EXPECT_EQ(host.Host().Calls().size(), 3u);  // request, show, banner: F8 during the video never called
  }
  engine::host::InstallAnswerSink({});
}

}  // namespace
}  // namespace app
