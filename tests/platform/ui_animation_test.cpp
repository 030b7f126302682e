// Controller pages and transitions: values at chosen times, sound and nested keys, the completion callback once.
#include <gtest/gtest.h>

#include "platform/resources/resources.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_component.h"
#include "platform/ui/ui_packages.h"
#include "platform/ui/ui_text.h"

namespace engine::ui {
namespace {

constexpr const char* kPackage = R"(<package name="Anim" id="anim0001">
  <component name="Main" size="1080,1920">
    <controller name="stars" pages="none,one,two,three" selected="0"/>
    <image name="star1" sprite="StarEmpty" pos="100,80" size="180,180">
      <when controller="stars" page="one two three" sprite="Star"/>
    </image>
    <image name="star2" sprite="StarEmpty" pos="300,80" size="180,180">
      <when controller="stars" page="two" sprite="Star"/>
      <when controller="stars" page="3" sprite="StarGold" pos="300,60"/>
    </image>
    <group name="row">
      <text name="label" text="Off" pos="0,400" size="300,60">
        <when controller="stars" page="three" text="All" visible="true"/>
      </text>
    </group>
    <component name="n63" pos="0,0" size="100,100">
      <image name="ribbon" sprite="Ribbon" size="100,100"/>
      <transition name="ani_caidai">
        <track target="ribbon" property="rotation"><key time="0" value="0"/><key time="1" value="90"/></track>
      </transition>
    </component>
    <transition name="show">
      <track target="star1" property="pos">
        <key time="0" value="0,0"/>
        <key time="1" value="100,200"/>
      </track>
      <track target="star1" property="scale">
        <key time="0.5" value="0,0" ease="in-quad"/>
        <key time="1.5" value="1,1"/>
      </track>
      <track target="star2" property="visible">
        <key time="0" value="false"/>
        <key time="0.6" value="true"/>
      </track>
      <track target="row.label" property="color">
        <key time="0" value="#000000"/>
        <key time="2" value="#FF000080"/>
      </track>
      <sound time="0" name="Popup"/>
      <sound time="1.2" name="Star"/>
      <play time="0.25" target="n63" transition="ani_caidai"/>
    </transition>
  </component>
</package>)";

class UiAnimationTest : public testing::Test {
 protected:
  UiAnimationTest() : packages_(resources_) {
    packages_.AddPackageFromText(kPackage, "UI/Anim");
    view_ = packages_.CreateComponent("Anim", "Main");
  }
  Resources resources_{""};
  UiPackages packages_;
  std::unique_ptr<UiComponent> view_;
};

TEST_F(UiAnimationTest, ControllerPagesSetTheirValuesAndRestoreTheDeclaredOnes) {
  ASSERT_NE(view_, nullptr);
  UiController* stars = view_->GetController("stars");
  ASSERT_NE(stars, nullptr);
  EXPECT_EQ(stars->PageCount(), 4);
  int changes = 0;
  stars->onChanged = [&](UiController&) { ++changes; };
  struct Page {
    int index;
    const char* star1;
    const char* star2;
    float star2Y;
    const char* label;
  };
  for (const Page& page : {Page{0, "StarEmpty", "StarEmpty", 80, "Off"}, Page{1, "Star", "StarEmpty", 80, "Off"},
                           Page{2, "Star", "Star", 80, "Off"}, Page{3, "Star", "StarGold", 60, "All"},
                           Page{1, "Star", "StarEmpty", 80, "Off"}}) {
    SCOPED_TRACE(page.index);
    stars->SetSelectedIndex(page.index);
    EXPECT_EQ(view_->GetChild("star1")->SpriteName(), page.star1);
    EXPECT_EQ(view_->GetChild("star2")->SpriteName(), page.star2);
    EXPECT_EQ(view_->GetChild("star2")->Position().y, page.star2Y);
    EXPECT_EQ(view_->GetChildByPath("row.label")->Text(), page.label);
  }
  EXPECT_EQ(changes, 4);  // page 0 was the start page: selecting it changed nothing
  stars->SetSelectedIndex(1);  // already selected: no change, no callback
  stars->SetSelectedIndex(7);  // out of range: refused
  EXPECT_EQ(changes, 4);
  EXPECT_EQ(stars->SelectedIndex(), 1);
  EXPECT_TRUE(stars->SetSelectedPage("three"));
  EXPECT_EQ(stars->SelectedIndex(), 3);
}

TEST_F(UiAnimationTest, ATransitionsValuesAtChosenTimesItsKeysAndItsCallbackOnce) {
  ASSERT_NE(view_, nullptr);
  UiTransition* show = view_->GetTransition("show");
  ASSERT_NE(show, nullptr);
  EXPECT_FLOAT_EQ(show->Duration(), 2.0f);
  std::vector<std::string> sounds;
  const UiSoundSink sink = [&](std::string_view clip) { sounds.emplace_back(clip); };
  int completed = 0;
  UiObject* star1 = view_->GetChild("star1");
  UiObject* star2 = view_->GetChild("star2");
  UiObject* label = view_->GetChildByPath("row.label");
  UiObject* ribbon = view_->GetChildByPath("n63.ribbon");

  show->Play(1, 0.0f, [&] { ++completed; });
  // The start values are set at once.
  EXPECT_EQ(star1->Position().x, 0.0f);
  EXPECT_FALSE(star2->Visible());
  EXPECT_EQ(star1->Scale().x, 0.0f);  // before its first key a track holds the first value

  auto advance = [&](float seconds) {
    show->Advance(seconds, sink);
    view_->GetChildAs<UiComponent>("n63")->AdvanceTransitions(seconds, sink);
  };
  advance(0.5f);
  EXPECT_FLOAT_EQ(star1->Position().x, 50.0f);
  EXPECT_FLOAT_EQ(star1->Position().y, 100.0f);
  EXPECT_FALSE(star2->Visible());  // steps, no easing
  EXPECT_EQ(sounds, std::vector<std::string>{"Popup"});
  EXPECT_TRUE(view_->GetChildAs<UiComponent>("n63")->GetTransition("ani_caidai")->Playing());
  advance(0.5f);  // t = 1.0: in-quad at half way gives a quarter
  EXPECT_FLOAT_EQ(star1->Scale().x, 0.25f);
  EXPECT_TRUE(star2->Visible());
  // The nested play started in the first frame and advances with whole frames: 0.5 + 0.5 s, its full second.
  EXPECT_FLOAT_EQ(ribbon->Rotation(), 90.0f);
  advance(0.5f);  // t = 1.5
  EXPECT_EQ(sounds, (std::vector<std::string>{"Popup", "Star"}));
  EXPECT_FLOAT_EQ(star1->Scale().x, 1.0f);
  EXPECT_NEAR(label->GetColor().r, 0.75f, 1e-4f);
  EXPECT_EQ(completed, 0);
  advance(5.0f);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(show->Playing());
  EXPECT_NEAR(label->GetColor().a, 128.0f / 255.0f, 1e-4f);
  advance(1.0f);
  EXPECT_EQ(completed, 1);

  // Stopped early: end values, the callback once; a second Stop does nothing.
  show->Play(1, 0.0f, [&] { ++completed; });
  advance(0.2f);
  show->Stop();
  EXPECT_EQ(completed, 2);
  EXPECT_EQ(star1->Position().x, 100.0f);
  show->Stop();
  EXPECT_EQ(completed, 2);

  // A replay of a running transition ends the running play (its callback runs) and starts anew.
  int first = 0, second = 0;
  show->Play(1, 0.0f, [&] { ++first; });
  advance(0.2f);
  show->Play(2, 0.0f, [&] { ++second; });
  EXPECT_EQ(first, 1);
  advance(2.5f);  // one run of two and a bit
  EXPECT_EQ(second, 0);
  advance(2.0f);
  EXPECT_EQ(second, 1);

  // The skip: a zero-length range at 1.25 s sets that moment's values and completes at once, even "forever".
  int skipped = 0;
  show->PlayRange(0, 0.0f, 1.25f, 1.25f, [&] { ++skipped; });
  EXPECT_EQ(skipped, 1);
  EXPECT_FALSE(show->Playing());
  EXPECT_FLOAT_EQ(star1->Position().x, 100.0f);
  EXPECT_NEAR(star1->Scale().x, 0.5625f, 1e-5f);  // in-quad at 0.75

  // A delay holds the start values, then runs; forever loops until stopped, and never loops endlessly in a frame.
  int looped = 0;
  show->Play(0, 1.0f, [&] { ++looped; });
  advance(0.9f);
  EXPECT_EQ(star1->Position().x, 0.0f);
  advance(1000.0f);
  EXPECT_TRUE(show->Playing());
  show->Stop(false);
  EXPECT_EQ(looped, 1);
}

TEST_F(UiAnimationTest, AToggleButtonFlipsThenClicks) {
  UiButton button;
  button.mode = UiButtonMode::Toggle;
  std::vector<std::string> events;
  button.onChanged = [&](UiButton& b) { events.push_back(b.Selected() ? "on" : "off"); };
  button.onClick = [&](UiButton&) { events.push_back("click"); };
  button.Click();
  button.Click();
  EXPECT_EQ(events, (std::vector<std::string>{"on", "click", "off", "click"}));
  UiButton push;
  push.SetSelected(true);
  EXPECT_FALSE(push.Selected());
}

}  // namespace
}  // namespace engine::ui
