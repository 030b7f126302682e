// A press on an open popup belongs to the popup: it never reaches the launcher, even with the shoot flag forced
// back on; once the popup has closed the same press fires a shot.

#include <gtest/gtest.h>

#include "board/bubbles/bubble.h"
#include "level/level_harness.h"
#include "progression/popups/popup_manager.h"
#include "progression/popups/terms_popup.h"
#include "progression/popup_fixture.h"
#include "shooting/player_bubbles.h"

namespace Popvale {
namespace {

bool Shot(LevelHarness& harness) { return harness.Scene().playerBubbles->LastShotBubble.Get() != nullptr; }

TEST(PopupPressTest, APressOnAPopupNeverReachesTheLauncher) {
  for (const bool forceShootFlag : {false, true}) {
    SCOPED_TRACE(forceShootFlag ? "shoot flag forced on" : "shoot flag as the manager set it");
    LevelHarnessOptions options;
    options.scene.levelNumber = 1;
    options.assetsRoot = POPVALE_TEST_ASSETS;
    LevelHarness harness(options);
    ASSERT_TRUE(harness.StartPlay());
    PopupManager* popups = popup_test::AddPopupManager(harness.GetEngine());
    FTernsPopup* terms = popups->OpenFPopup<FTernsPopup>();
    harness.StepFrames(2);
    if (forceShootFlag) harness.Scene().playManager->SetIsCanShoot(true);
    harness.StepFrames(2);

    harness.Shoot(harness.AimPointAt(90.0f));
    harness.StepFrames(20);
    EXPECT_FALSE(Shot(harness));
    EXPECT_TRUE(popups->IsOpen(terms));

    terms->Close();
    harness.StepFrames(2);
    ASSERT_TRUE(harness.Scene().playManager->IsCanShoot());
    harness.Shoot(harness.AimPointAt(90.0f));
    harness.StepFrames(20);
    EXPECT_TRUE(Shot(harness));
  }
}

}  // namespace
}  // namespace Popvale
