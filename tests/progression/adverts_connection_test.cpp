// The managers and the advertising manager: the stored base weight, the first requests when the host services
// start, and the progress store's interstitials through the real advertising manager and the headless host.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/host/headless_host.h"
#include "platform/prefs/prefs_store.h"
#include "progression/data_manager.h"
#include "progression/managers.h"
#include "progression/preference_keys.h"
#include "services/ads/third_ad_manager.h"
#include "services/analytics/analy_helper.h"
#include "services/analytics/analytics_gate.h"
#include "services/bridge/host_message_receiver.h"
#include "services/bridge/mivo_bridge_helper.h"
#include "support/analytics_recorder.h"

namespace Popvale {
namespace {

// The managers on a headless engine over a headless host that never answers by itself, with the analytics
// recorded, stepped one frame (the managers' receiver starts the host services when the terms are accepted). The
// advertising manager drives a bridge of the test's own.
struct ConnectedAdverts {
  std::shared_ptr<engine::host::HeadlessHost> host =
      std::make_shared<engine::host::HeadlessHost>(engine::host::HeadlessHostOptions{"", "", 1000000, 1});
  std::shared_ptr<engine::host::HostSdk> previousHost = engine::host::InstallHost(host);
  MivoBridgeHelper bridge;  // outlives the engine
  engine::Engine engine{Options()};
  support::RecordingSender sender;
  ThirdAdManager* ads = nullptr;
  DataManager* data = nullptr;

  explicit ConnectedAdverts(bool termsAccepted, int storedWeight = 0) {
    if (termsAccepted) engine.Prefs().SetInt(AnalyticsGate::kAcceptTermsKey, 1);
    engine.Prefs().SetInt(prefs_keys::kInterstitialAdWeight, storedWeight);
    AnalyticsGate::Instance(engine.GetWorld())->Connect(&sender);
    Managers::Init(engine.GetWorld());
    data = DataManager::Instance();
    ads = ThirdAdManager::Instance(engine.GetWorld());
    ads->UseBridge(bridge);
    bridge.OnStart();
    engine.Step();
  }
  ~ConnectedAdverts() {
    AnalyticsGate::Instance(engine.GetWorld())->Connect(nullptr);
    engine::host::InstallHost(previousHost);
  }
  static engine::EngineOptions Options() {
    engine::EngineOptions options;
    options.assetsRoot = POPVALE_TEST_ASSETS;
    return options;
  }
  static void Answer(int code) {
    HostMessageReceiver::java_NimboADSMessage(R"({"code":)" + std::to_string(code) + R"(,"msg":"","data":""})");
    HostMessageReceiver::Update();
  }
  // The advert requests so far, as the "adType" and "extra" texts of their JSON.
  std::vector<std::string> AdRequests() const {
    std::vector<std::string> requests;
    for (const auto& call : host->Calls()) {
      if (call.method != "showAd") continue;
      const std::string& json = std::get<std::string>(call.args.at(0));
      const auto field = [&json](const std::string& key) {
        const std::size_t at = json.find("\"" + key + "\":\"") + key.size() + 4;
        return json.substr(at, json.find('"', at) - at);
      };
      requests.push_back(field("adType") + " " + field("extra"));
    }
    return requests;
  }
  int Sent(const std::string& event) const {
    return int(std::count_if(sender.events.begin(), sender.events.end(),
                             [&](const support::SentEvent& sent) { return sent.event == event; }));
  }
};

TEST(AdvertsConnection, TheStoredWeightAndTheFirstRequestsOnceTheTermsAreAccepted) {
  ConnectedAdverts run(/*termsAccepted=*/false, /*storedWeight=*/25);
  EXPECT_EQ(run.ads->InterstitialAdBaseWeight(), 25.0f);
  EXPECT_EQ(run.ads->InterstitialAdWeight(), 0.0f);  // the base weight is not the pacing
  EXPECT_TRUE(run.AdRequests().empty());

  // The receiver starts the process's bridge: analytics first, then the first advert requests.
  run.engine.Prefs().SetInt(AnalyticsGate::kAcceptTermsKey, 1);
  run.engine.Step();
  EXPECT_TRUE(AnalyHelper::Instance(run.engine.GetWorld())->AnalyReady);
  EXPECT_EQ(run.AdRequests(), (std::vector<std::string>{"rewardVideo 0", "interstitial 0"}));
  run.engine.Step();
  EXPECT_EQ(run.AdRequests().size(), 2u);
}

TEST(AdvertsConnection, ALevelExitsWeightShowsAnInterstitialThroughTheRealManager) {
  ConnectedAdverts run(/*termsAccepted=*/true);
  run.Answer(25);
  struct Exit {
    double wait;  // real seconds before the exit
    int level;
    bool next, back, retry;
    float weightAfter;
    bool shows;
  };
  const Exit exits[] = {
      {0, 10, true, false, false, 0, false},  {0, 11, false, false, true, 25, false},
      {0, 25, true, false, false, 75, false}, {0, 40, false, true, false, 0, true},
      {30, 41, true, false, false, 0, false},  // within 70 s of the last one: nothing added
      {41, 41, false, true, false, 0, true},
  };
  int closed = 0;
  int shown = 0;
  for (const Exit& exit : exits) {
    SCOPED_TRACE("level " + std::to_string(exit.level));
    if (exit.wait > 0) run.engine.Step(exit.wait);
    run.data->InterstitialAdWeight(exit.level, exit.next, exit.back, exit.retry, "WinPopup", "WinPopup",
                                   [&closed] { ++closed; });
    EXPECT_EQ(run.ads->InterstitialAdWeight(), exit.weightAfter);
    shown += exit.shows ? 1 : 0;
    // Each interstitial shown is reported once, by the progress store.
    EXPECT_EQ(run.Sent("InterstitialShow"), shown);
    EXPECT_EQ(run.Sent("popup_start"), shown);
    if (exit.shows) {
      run.Answer(23);
      run.Answer(23);
      run.Answer(25);
    }
    EXPECT_EQ(closed, shown);
  }
  EXPECT_EQ(run.AdRequests(),
            (std::vector<std::string>{"rewardVideo 0", "interstitial 0", "interstitial 1", "interstitial 1"}));
}

}  // namespace
}  // namespace Popvale
