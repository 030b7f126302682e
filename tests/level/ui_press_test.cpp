// A press on a UI button over the launcher belongs to the UI: the button clicks and no shot leaves. The same press
// without the button fires a shot.

#include <gtest/gtest.h>

#include "board/bubbles/bubble.h"
#include "level/level_harness.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_root.h"
#include "shooting/player_bubbles.h"

namespace Popvale {
namespace {

TEST(UiPressTest, APressOnAUiButtonNeverReachesTheLauncher) {
  for (const bool withButton : {true, false}) {
    SCOPED_TRACE(withButton ? "with the button" : "without it");
    LevelHarnessOptions options;
    options.scene.levelNumber = 1;
    LevelHarness harness(options);
    ASSERT_TRUE(harness.StartPlay());
    engine::ui::UiRoot& root = harness.GetEngine().GetUi();
    int clicks = 0;
    if (withButton) {
      auto button = std::make_unique<engine::ui::UiButton>();
      button->SetPosition({0, root.Size().y / 2});  // the lower half of the screen: the launcher and above it
      button->SetSize({root.Size().x, root.Size().y / 2});
      button->onClick = [&](engine::ui::UiButton&) { ++clicks; };
      engine::ui::UiObject* added = root.AddView(std::move(button));
      // The harness presses half a unit above the launcher: that point is on the button.
      const engine::Vec3 launcher = harness.LauncherPosition();
      const auto screen = harness.Runner().WorldToScreen({launcher.x, launcher.y + 0.5f, launcher.z});
      ASSERT_TRUE(screen.has_value());
      ASSERT_EQ(root.HitTest(root.ScreenToRoot(*screen)), added);
    }
    harness.Shoot(harness.AimPointAt(90.0f));
    harness.StepFrames(20);
    const bool shot = harness.Scene().playerBubbles->LastShotBubble.Get() != nullptr;
    EXPECT_EQ(clicks, withButton ? 1 : 0);
    EXPECT_EQ(shot, !withButton);
  }
}

}  // namespace
}  // namespace Popvale
