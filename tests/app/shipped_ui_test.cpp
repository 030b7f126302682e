// The shipped packages as the popups use them: built through the registry from the game's assets.

#include <gtest/gtest.h>

#include "platform/resources/resources.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_component.h"
#include "platform/ui/ui_packages.h"

namespace app {
namespace {

using engine::ui::UiButton;

// A settings switch that is off (selected) greys its icon and shows the red bar; switched on again it looks as
// it was built.
TEST(ShippedUiTest, SettingsSwitchesShowWhenTheyAreOff) {
  const engine::Resources resources(POPVALE_DEFAULT_ASSETS);
  engine::ui::UiPackages packages(resources);
  ASSERT_NE(packages.AddPackage("UI/Settings"), nullptr);
  auto view = packages.CreateComponent("Settings", "Main");
  ASSERT_NE(view, nullptr);
  for (const char* name : {"n0.btn_sound", "n0.btn_music"}) {
    SCOPED_TRACE(name);
    auto* button = view->GetChildAs<UiButton>(name);
    ASSERT_NE(button, nullptr);
    engine::ui::UiObject* icon = button->GetChild("icon");
    engine::ui::UiObject* off = button->GetChild("off");
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(off, nullptr);
    const engine::Color onColour = icon->GetColor();
    EXPECT_FALSE(off->Visible());

    button->Click();
    EXPECT_TRUE(button->Selected());
    EXPECT_TRUE(off->Visible());
    EXPECT_NE(icon->GetColor(), onColour);
    button->SetPressed(true);  // a press keeps the off look until the release flips it
    EXPECT_TRUE(off->Visible());
    button->SetPressed(false);

    button->Click();
    EXPECT_FALSE(button->Selected());
    EXPECT_FALSE(off->Visible());
    EXPECT_EQ(icon->GetColor(), onColour);
  }
}

}  // namespace
}  // namespace app
