// The weight a level exit hands to the advertising manager, and the impression reported when it shows one.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "progression/progress_fixture.h"
#include "services/ads/interstitial_ads.h"
#include "services/analytics/analytics_gate.h"
#include "support/analytics_recorder.h"

namespace Popvale::testing {
namespace {

// Stands in for the advertising manager: records what it was asked, answers with shows, and keeps
// the close action for the test to run.
struct FakeInterstitialAds : InterstitialAds {
  struct Request {
    // Starts at a value that no case expects.
    float weight = -1.0f;
    std::string sceneId;
    std::string sceneName;
  };
  bool shows = false;
  std::vector<Request> requests;
  std::function<void()> onClose;
  bool ShowInterstitialAd(float addWeight, std::string_view sceneId, std::string_view sceneName,
                          std::function<void()> close) override {
    // The names arrive as views, so they are copied into strings that stay valid after the call.
    requests.push_back({addWeight, std::string(sceneId), std::string(sceneName)});
    onClose = std::move(close);
    return shows;
  }
};

struct WeightRun {
  ProgressRun run{std::make_shared<engine::ManualWallClock>(kTestNow)};
  FakeInterstitialAds ads;
  support::RecordingSender sender;
  WeightRun() {
    run.Prefs().SetInt(AnalyticsGate::kAcceptTermsKey, 1);
    AnalyticsGate::Instance(run.game->GetWorld())->Connect(&sender);
    run.data->ConnectInterstitialAds(&ads);
  }
  // The destructor body runs before any member is destroyed, so the gate lets go of sender while
  // both still exist.
  ~WeightRun() { AnalyticsGate::Instance(run.game->GetWorld())->Connect(nullptr); }
};

TEST(InterstitialAdWeight, TheWeightFollowsTheLevelAndTheButtonThatLeftIt) {
  struct Case {
    int level;
    bool next, ret, restart;
    float weight;
  };
  // Up to level 10 the weight is 0. From 11 to 40, next and return give 50 and restart 25; from 41
  // these double to 100 and 50. Without a button it is 0, and with all three set at 41 the result
  // is 50, so restart wins. The pairs 10/11 and 40/41 pin the borders.
  const Case cases[] = {
      {10, false, false, true, 0},  {10, true, false, false, 0},   {11, false, false, true, 25},
      {11, true, false, false, 50}, {40, true, false, false, 50},  {40, false, true, false, 50},
      {40, false, false, true, 25}, {41, false, true, false, 100}, {41, true, false, false, 100},
      {41, false, false, true, 50}, {41, true, true, true, 50},    {41, false, false, false, 0},
      {25, false, false, false, 0}, {0, true, false, false, 0},    {-3, false, false, true, 0},
  };
  WeightRun weights;
  for (const Case& c : cases) {
    weights.run.data->InterstitialAdWeight(c.level, c.next, c.ret, c.restart, "LosePopup", "LosePopup", {});
    // Must stop the test on failure, because back() on an empty vector is undefined.
    ASSERT_FALSE(weights.ads.requests.empty());
    EXPECT_EQ(weights.ads.requests.back().weight, c.weight)
        << "level " << c.level << " next " << c.next << " return " << c.ret << " restart " << c.restart;
  }
  // A weight of 0 still makes a request; the decision to show is left to the manager.
  EXPECT_EQ(weights.ads.requests.size(), std::size(cases));
  // The manager showed none of them: no impression.
  EXPECT_TRUE(weights.sender.events.empty());
}

TEST(InterstitialAdWeight, AShownInterstitialReportsItsImpressionAndGetsTheCloseAction) {
  WeightRun weights;
  // Both events below depend on this answer: with false, as in the test above, neither is sent.
  weights.ads.shows = true;
  int closed = 0;
  weights.run.data->InterstitialAdWeight(41, true, false, false, "WinPopup", "WinPopup", [&closed] { ++closed; });
  ASSERT_EQ(weights.ads.requests.size(), 1u);
  EXPECT_EQ(weights.ads.requests[0].sceneId, "WinPopup");
  ASSERT_EQ(weights.sender.events.size(), 2u);
  EXPECT_EQ(weights.sender.events[0], (support::SentEvent{"firebase", "popup_start", ""}));
  EXPECT_EQ(weights.sender.events[1].event, "InterstitialShow");
  // Calling an empty std::function throws, so this is asserted first.
  ASSERT_TRUE(weights.ads.onClose);
  weights.ads.onClose();
  EXPECT_EQ(closed, 1);
}

TEST(InterstitialAdWeight, WithoutAnAdvertisingManagerNothingIsAskedOrReported) {
  WeightRun weights;
  // Replaces the fake connected by WeightRun, which still exists and so can show that it was not
  // called.
  weights.run.data->ConnectInterstitialAds(nullptr);
  weights.run.data->InterstitialAdWeight(41, true, false, false, "WinPopup", "WinPopup", {});
  EXPECT_TRUE(weights.ads.requests.empty());
  EXPECT_TRUE(weights.sender.events.empty());
}

}  // namespace
}  // namespace Popvale::testing
