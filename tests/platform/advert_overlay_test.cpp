// The adverts drawn over the game on a headless engine: pressed through the engine's input path, counted down on
// fixed frames, and holding every press and key while a full-window one is up.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/headless_runner.h"
#include "platform/host/advert_host.h"
#include "platform/host/advert_overlay.h"
#include "platform/input/input.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_component.h"
#include "platform/ui/ui_root.h"

namespace engine::host {
namespace {

std::string AdInfo(const std::string& type, const std::string& extra) {
  return nlohmann::json{{"adType", type}, {"adId", ""}, {"extra", extra}, {"instanceid", type}}.dump();
}

// A headless engine with the adverts drawn on its UI root and a button under them, filling the screen.
class OverlayFixture : public testing::Test {
 protected:
  OverlayFixture() {
    host.SetAnswerSink([this](std::string_view, std::string_view json) {
      codes.push_back(nlohmann::json::parse(json)["code"].get<int>());
    });
    auto view = std::make_unique<ui::UiComponent>();
    view->SetSize(Root().Size());
    auto button = std::make_unique<ui::UiButton>();
    button->SetSize(Root().Size());
    button->onClick = [this](ui::UiButton&) { ++underneathClicks; };
    underneath = static_cast<ui::UiButton*>(view->AddChild(std::move(button)));
    Root().AddView(std::move(view));
    overlay = std::make_unique<AdvertOverlay>(Root(), host);
  }

  ui::UiRoot& Root() { return runner.GetEngine().GetUi(); }
  const Input& GameInput() { return runner.GetEngine().GetInput(); }

  // Frames as the game runs them: the engine's, then the host's count.
  void Frames(int frames) {
    for (int i = 0; i < frames; ++i) {
      runner.StepFrames(1);
      host.OnFrame();
    }
  }
  // Loads and shows an advert of this type; the load's answer is heard.
  void LoadAndShow(const std::string& type) {
    host.ShowAd(AdInfo(type, "0"));
    Frames(1);
    host.ShowAd(AdInfo(type, "1"));
    codes.clear();
  }
  // The screen point (y up) of the centre of a button of the overlay.
  static Vec2 ScreenCentre(const ui::UiObject& object) {
    const Vec2 root = object.LocalToRoot().Apply(object.Size() * 0.5f);
    return {root.x, 1920.0f - root.y};
  }
  void Press(const ui::UiObject* object) {
    ASSERT_NE(object, nullptr);
    runner.Click(ScreenCentre(*object));
    Frames(2);
  }

  HeadlessRunner runner;
  AdvertHost host{{.answerDelayFrames = 1, .preloadDelayFrames = 1}};
  std::unique_ptr<AdvertOverlay> overlay;
  ui::UiButton* underneath = nullptr;
  int underneathClicks = 0;
  std::vector<int> codes;
};

TEST_F(OverlayFixture, SkipEndsTheVideoAtOnceAsSkipped) {
  LoadAndShow("rewardVideo");
  ASSERT_NE(overlay->VideoView(), nullptr);
  Frames(60);
  EXPECT_TRUE(codes.empty());
  Press(overlay->VideoView()->GetChildByPath("frame.skip"));
  EXPECT_EQ(codes, std::vector<int>{34});
  EXPECT_EQ(overlay->VideoView(), nullptr);
  EXPECT_FALSE(Root().Capturing());
  EXPECT_EQ(underneathClicks, 0);
  // The game has its presses back.
  runner.Click({540, 960});
  Frames(2);
  EXPECT_EQ(underneathClicks, 1);
}

TEST_F(OverlayFixture, TheCountdownRunsFiveSecondsOfFramesEvenWhenTheGameIsPaused) {
  runner.GetEngine().SetTimeScale(0.0f);
  LoadAndShow("rewardVideo");
  ui::UiObject* view = overlay->VideoView();
  ASSERT_NE(view, nullptr);
  ui::UiObject* close = view->GetChildByPath("frame.close");
  ui::UiObject* skip = view->GetChildByPath("frame.skip");
  ASSERT_TRUE(close && skip);
  const auto shownDigit = [&] {
    std::string shown;
    for (int digit = 1; digit <= 5; ++digit) {
      if (view->GetChildByPath("frame.count.n" + std::to_string(digit))->Visible()) shown += std::to_string(digit);
    }
    return shown;
  };
  EXPECT_EQ(shownDigit(), "5");
  Frames(61);
  EXPECT_EQ(shownDigit(), "4");
  Frames(299 - 61);
  EXPECT_EQ(shownDigit(), "1");
  EXPECT_FALSE(close->Visible());
  EXPECT_FALSE(overlay->VideoDone());
  Frames(1);  // 300 frames: five seconds
  EXPECT_TRUE(overlay->VideoDone());
  EXPECT_TRUE(close->Visible());
  EXPECT_FALSE(skip->Visible());
  EXPECT_EQ(shownDigit(), "");
  EXPECT_EQ(view->GetChildByPath("frame.reward")->Text(), "Reward earned!");
  EXPECT_TRUE(codes.empty());  // the player still has to close it
  Press(close);
  EXPECT_EQ(codes, std::vector<int>{35});
  EXPECT_EQ(overlay->VideoView(), nullptr);
}

TEST_F(OverlayFixture, NoPressOrKeyReachesTheGameOrTheViewsUnderAFullWindowAdvert) {
  // A press the game holds when the advert comes up is taken away: its release clicks nothing.
  runner.PointerDown({540, 960});
  Frames(1);
  EXPECT_TRUE(underneath->Pressed());
  runner.GetEngine().GetInput().PushKey(Key::LeftArrow, true);
  Frames(1);
  EXPECT_TRUE(GameInput().GetKey(Key::LeftArrow));
  LoadAndShow("rewardVideo");
  Frames(1);
  EXPECT_FALSE(underneath->Pressed());
  EXPECT_FALSE(GameInput().GetKey(Key::LeftArrow));
  runner.PointerUp({540, 960});
  Frames(1);
  EXPECT_FALSE(GameInput().GetMouseButtonUp(0));

  // A popup opened during the advert goes under it.
  auto popup = std::make_unique<ui::UiButton>();
  popup->SetSize(Root().Size());
  int popupClicks = 0;
  popup->onClick = [&](ui::UiButton&) { ++popupClicks; };
  Root().AddView(std::move(popup));

  Input& input = runner.GetEngine().GetInput();
  for (const Key key : {Key::Space, Key::Tab, Key::Enter, Key::Escape}) {
    input.PushKey(key, true);
    runner.StepFrames(1);
    EXPECT_TRUE(GameInput().RawKeyDown(key));
    EXPECT_FALSE(GameInput().GetKeyDown(key));
    EXPECT_FALSE(GameInput().AnyKeyDown());
    input.PushKey(key, false);
    runner.StepFrames(1);
    EXPECT_FALSE(GameInput().GetKeyUp(key));
  }
  runner.PointerDown({540, 960});
  runner.StepFrames(1);
  EXPECT_FALSE(GameInput().GetMouseButtonDown(0));
  runner.PointerUp({540, 960});
  runner.TouchDown({300, 300});
  runner.StepFrames(1);
  EXPECT_EQ(GameInput().TouchCount(), 0);
  runner.TouchUp({300, 300});
  Frames(2);
  EXPECT_EQ(underneathClicks + popupClicks, 0);
  EXPECT_TRUE(codes.empty());

  Press(overlay->VideoView()->GetChildByPath("frame.skip"));
  input.PushKey(Key::Space, true);
  runner.StepFrames(1);
  EXPECT_TRUE(GameInput().GetKeyDown(Key::Space));
  runner.Click({540, 960});
  Frames(2);
  EXPECT_EQ(popupClicks, 1);  // the popup is on top of the old view
}

TEST_F(OverlayFixture, AnInterstitialIsShownThenClosedByItsButton) {
  LoadAndShow("interstitial");
  Frames(1);
  EXPECT_EQ(codes, std::vector<int>{20});
  ASSERT_NE(overlay->InterstitialView(), nullptr);
  EXPECT_TRUE(Root().Capturing());
  // While it is up a video cannot come on top of it.
  host.ShowAd(AdInfo("rewardVideo", "0"));
  Frames(1);
  host.ShowAd(AdInfo("rewardVideo", "1"));
  Frames(1);
  EXPECT_EQ(codes, (std::vector<int>{20, 36, 33}));
  EXPECT_EQ(overlay->VideoView(), nullptr);
  Frames(120);
  Press(overlay->InterstitialView()->GetChildByPath("frame.panel.close"));
  EXPECT_EQ(codes, (std::vector<int>{20, 36, 33, 23}));
  EXPECT_EQ(overlay->InterstitialView(), nullptr);
  EXPECT_EQ(underneathClicks, 0);
}

TEST_F(OverlayFixture, TheBannerTakesOnlyThePressesOnItself) {
  host.ShowAd(AdInfo("banner", "0"));
  Frames(1);
  EXPECT_EQ(codes, std::vector<int>{10});
  ASSERT_NE(overlay->BannerView(), nullptr);
  ui::UiObject* strip = overlay->BannerView()->GetChildByPath("strip");
  ASSERT_NE(strip, nullptr);
  EXPECT_GE(ScreenCentre(*strip).y, 0.0f);
  EXPECT_LT(ScreenCentre(*strip).y, 200.0f);  // along the bottom
  EXPECT_FALSE(Root().Capturing());
  Press(strip);
  Press(strip);
  EXPECT_EQ(codes, (std::vector<int>{10, 11, 11}));
  EXPECT_EQ(underneathClicks, 0);
  runner.Click({540, 960});
  Frames(2);
  EXPECT_EQ(underneathClicks, 1);
  host.ShowAd(AdInfo("banner", "2"));
  Frames(1);
  EXPECT_EQ(codes, (std::vector<int>{10, 11, 11, 14}));
  EXPECT_EQ(overlay->BannerView(), nullptr);
}

TEST_F(OverlayFixture, APresenterThatGoesAwayEndsWhatItShowedAndTheNextOneShowsTheBanner) {
  host.ShowAd(AdInfo("banner", "0"));
  LoadAndShow("rewardVideo");
  ASSERT_NE(overlay->VideoView(), nullptr);
  overlay.reset();
  EXPECT_EQ(Root().ViewCount(), 1u);  // only the view underneath
  Frames(1);
  EXPECT_EQ(codes, std::vector<int>{34});
  EXPECT_EQ(host.Presenter(), nullptr);

  overlay = std::make_unique<AdvertOverlay>(Root(), host);
  EXPECT_NE(overlay->BannerView(), nullptr);
  LoadAndShow("interstitial");
  ASSERT_NE(overlay->InterstitialView(), nullptr);
  AdvertOverlay next(Root(), host);  // another presenter takes over
  EXPECT_EQ(overlay->InterstitialView(), nullptr);
  EXPECT_EQ(overlay->BannerView(), nullptr);
  EXPECT_NE(next.BannerView(), nullptr);
  Frames(1);
  EXPECT_EQ(codes, (std::vector<int>{20, 23}));
  EXPECT_FALSE(host.FullWindowShown());
}

TEST(AdvertOverlay, OutlivingItsEngineOrItsHostIsSafe) {
  auto host = std::make_unique<AdvertHost>(AdvertHostOptions{.answerDelayFrames = 1, .preloadDelayFrames = 1});
  auto engine = std::make_unique<Engine>();
  auto overlay = std::make_unique<AdvertOverlay>(engine->GetUi(), *host);
  host->ShowAd(AdInfo("banner", "0"));
  host->ShowAd(AdInfo("rewardVideo", "0"));
  host->OnFrame();
  host->ShowAd(AdInfo("rewardVideo", "1"));
  ASSERT_NE(overlay->VideoView(), nullptr);
  engine.reset();
  EXPECT_EQ(overlay->VideoView(), nullptr);
  host.reset();
  overlay.reset();
}

}  // namespace
}  // namespace engine::host
