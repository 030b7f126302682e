// The window's host: the debug keys reach the adverts through the game's advertising manager, and a level built on
// a new engine gets the overlay while the advert up on the old one ends.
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
#include "platform/core/log.h"
#include "platform/prefs/prefs_store.h"
#include "services/terms_consent.h"
#include "support/scratch_dir.h"

namespace app {
namespace {

TEST(WindowHost, DebugKeysShowAdvertsAndANewLevelEngineTakesThemOver) {
  Popvale::support::ScratchDir folder;
  DesktopGameOptions options;
  options.realClock = false;
  options.assetsRoot = POPVALE_DEFAULT_ASSETS;
  options.hostReceiver = true;  // as the window's game has it
  DesktopGame game(options);
  {
    WindowHost host((folder / "prefs.dat").string(), "", true);
    ASSERT_TRUE(game.Load(1));
    game.GetEngine().Prefs().SetInt(Popvale::kAcceptTermsPreference, 1);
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

    // The manager asks for its first video once the terms are accepted; the host loads it.
    const bool verbose = engine::Log::IsVerbose();
    engine::Log::SetVerbose(true);
    engine::LogCapture log;
    frames(engine::host::kDefaultAdvertPreloadFrames + 2);
    press(engine::Key::F6);
    engine::Log::SetVerbose(verbose);
    ASSERT_NE(host.Overlay()->VideoView(), nullptr) << log.Text();
    EXPECT_TRUE(game.GetEngine().GetUi().Capturing());
    press(engine::Key::F8);  // taken by the video
    EXPECT_EQ(host.Overlay()->BannerView(), nullptr);

    // A new level's engine: the video up on the old one ends as skipped, and its requester hears it.
    ASSERT_TRUE(game.Load(2));
    host.Attach(game.GetEngine());
    frames(3);
    EXPECT_TRUE(log.Contains("F6: the rewarded video paid nothing (answer 34)")) << log.Text();
    EXPECT_FALSE(game.GetEngine().GetUi().Capturing());

    press(engine::Key::F8);
    EXPECT_NE(host.Overlay()->BannerView(), nullptr);
    EXPECT_EQ(game.GetEngine().GetUi().ViewAt(game.GetEngine().GetUi().ViewCount() - 1), host.Overlay()->BannerView());
    std::vector<std::string> requests;
    for (const auto& call : host.Host().Calls()) {
      if (call.method == "showAd") requests.push_back(std::get<std::string>(call.args[0]));
    }
    // The first level's video request and show; the second level's manager asks for its own video and
    // interstitial; the banner: F8 during the video never called.
    ASSERT_EQ(requests.size(), 6u);
    EXPECT_NE(requests[2].find(R"("adType":"rewardVideo","adId":"","extra":"1")"), std::string::npos) << requests[2];
    EXPECT_NE(requests[5].find(R"("adType":"banner","adId":"","extra":"0")"), std::string::npos) << requests[5];
  }
}

}  // namespace
}  // namespace app
