// The advertising manager and the bridge's advert side over the headless host: the requests as the host reads
// them, every advert answer and what it drives, the interstitial pacing on real time, and the one payment per
// shown video.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/log.h"
#include "platform/host/headless_host.h"
#include "platform/host/host_class_paths.h"
#include "platform/resources/resources.h"
#include "services/ads/third_ad_manager.h"
#include "services/analytics_fixture.h"
#include "services/bridge/advert_settings.h"
#include "services/bridge/host_message_receiver.h"
#include "services/bridge/mivo_bridge_helper.h"
#include "services/host_fixture.h"

namespace Popvale {
namespace {

using testing::HostTest;

struct AdRequest {
  std::string adType;
  std::string adId;
  std::string extra;
  std::string instanceid;
  bool operator==(const AdRequest&) const = default;
};

std::ostream& operator<<(std::ostream& out, const AdRequest& request) {
  return out << request.adType << " / " << request.adId << " / " << request.extra << " / " << request.instanceid;
}

// The host's frames never reach an answer of its own within these tests.
constexpr int kHostNeverAnswers = 1000000;

// An advertising manager on a headless engine, driving a bridge of its own (subscribed to the answers), with the
// analytics recorded and the terms accepted.
struct AdvertRig {
  MivoBridgeHelper bridge;  // outlives the engine
  analytics_test::AnalyticsFixture game;
  ThirdAdManager* ads = ThirdAdManager::Instance(game.engine.GetWorld());
  AdvertRig() {
    ads->UseBridge(bridge);
    bridge.OnStart();
  }
  // Named events ("firebase") and structured ones ("Sensors"), as "service/event".
  std::vector<std::string> EventsSince(std::size_t from) const {
    std::vector<std::string> names;
    for (std::size_t i = from; i < game.sender.events.size(); ++i)
      names.push_back(game.sender.events[i].service + "/" + game.sender.events[i].event);
    return names;
  }
};

class Adverts : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    Host().SetAnswerDelayFrames(kHostNeverAnswers);
    Host().Adverts().SetPreloadDelayFrames(kHostNeverAnswers);
  }

  // Delivers one advert answer as the host would, and hands it over in one frame.
  static void Answer(int code) {
    HostMessageReceiver::java_NimboADSMessage(R"({"code":)" + std::to_string(code) + R"(,"msg":"","data":""})");
    Frames(1);
  }

  // Every advert request the host received, read from the JSON it was given.
  std::vector<AdRequest> AdRequests() {
    std::vector<AdRequest> requests;
    for (const engine::host::RecordedCall& call : Host().Calls()) {
      if (call.method != "showAd") continue;
      EXPECT_EQ(call.classPath, engine::host::kAdsClass);
      EXPECT_EQ(call.args.size(), 1u);
      if (call.args.size() != 1 || !std::holds_alternative<std::string>(call.args[0])) continue;
      const nlohmann::json json = nlohmann::json::parse(std::get<std::string>(call.args[0]));
      requests.push_back({json.at("adType").get<std::string>(), json.at("adId").get<std::string>(),
                          json.at("extra").get<std::string>(), json.at("instanceid").get<std::string>()});
    }
    return requests;
  }
  // The requests from index `from` on, as "adType extra".
  std::vector<std::string> RequestsSince(std::size_t from) {
    const std::vector<AdRequest> all = AdRequests();
    std::vector<std::string> shortForms;
    for (std::size_t i = from; i < all.size(); ++i) shortForms.push_back(all[i].adType + " " + all[i].extra);
    return shortForms;
  }
};

TEST_F(Adverts, EachRequestReachesTheHostWithItsKindAndUnitId) {
  MivoBridgeHelper bridge;
  bridge.SetAdvertSettings({"unit-banner", "unit-inter", "unit-video"});
  engine::LogCapture log;
  bridge.ShowBanner();
  bridge.CloseBanner();
  bridge.GetInterAD();
  bridge.ShowInterAD();
  bridge.GetRewardAD();
  bridge.ShowRewardAD();
  const std::vector<AdRequest> expected = {
      {"banner", "unit-banner", "0", "banner"},
      {"banner", "unit-banner", "2", "banner"},
      {"interstitial", "unit-inter", "0", "interstitial"},
      {"interstitial", "unit-inter", "1", "interstitial"},
      {"rewardVideo", "unit-video", "0", "rewardVideo"},
      {"rewardVideo", "unit-video", "1", "rewardVideo"},
  };
  EXPECT_EQ(AdRequests(), expected);
  // The record's keys in their order, as the host reads them.
  EXPECT_EQ(std::get<std::string>(Host().Calls().front().args[0]),
            R"({"adType":"banner","adId":"unit-banner","extra":"0","instanceid":"banner"})");
  std::size_t at = 0;
  for (const char* line :
       {"展示Banner广告", "关闭Banner广告", "申请插页广告", "展示插页广告", "申请视频广告", "展示视频广告"}) {
    const std::size_t found = log.Text().find(line, at);
    ASSERT_NE(found, std::string::npos) << line << "\n" << log.Text();
    at = found;
  }
}

TEST(AdvertSettingsFile, TheShippedFileHasEmptyIdsAndABadOneWarnsOnce) {
  {
    engine::LogCapture log;
    const AdvertSettings shipped = AdvertSettings::Load(engine::Resources(POPVALE_TEST_ASSETS));
    EXPECT_EQ(shipped.bannerUnitId, "");
    EXPECT_EQ(shipped.interstitialUnitId, "");
    EXPECT_EQ(shipped.rewardVideoUnitId, "");
    EXPECT_EQ(log.LineCount(), 0) << log.Text();
  }
  struct Case {
    const char* text;
    AdvertSettings settings;
    int warnings;
  };
  const Case cases[] = {
      {R"({"banner_unit_id":"b","interstitial_unit_id":"i","reward_video_unit_id":"r","other":1})", {"b", "i", "r"}, 0},
      {R"({"banner_unit_id":"b","interstitial_unit_id":7,"reward_video_unit_id":"r"})", {"b", "", "r"}, 1},
      {R"({"banner_unit_id":"b")", {}, 1},
      {R"(["b","i","r"])", {}, 1},
      {"", {}, 1},
  };
  for (const Case& c : cases) {
    engine::LogCapture log;
    const AdvertSettings read = AdvertSettings::Parse(c.text, "Adverts.json");
    EXPECT_EQ(read.bannerUnitId, c.settings.bannerUnitId) << c.text;
    EXPECT_EQ(read.interstitialUnitId, c.settings.interstitialUnitId) << c.text;
    EXPECT_EQ(read.rewardVideoUnitId, c.settings.rewardVideoUnitId) << c.text;
    EXPECT_EQ(log.LineCount(), c.warnings) << c.text << "\n" << log.Text();
  }
  engine::LogCapture log;
  const AdvertSettings missing = AdvertSettings::Load(engine::Resources("/nonexistent-assets"));
  EXPECT_EQ(missing.bannerUnitId, "");
  EXPECT_EQ(log.LineCount(), 1) << log.Text();
}

TEST_F(Adverts, OnStartAsksForAVideoThenAnInterstitialAndBannersReportTheirScene) {
  AdvertRig rig;
  rig.ads->OnStart();
  rig.ads->ShowBannerAd("WinPopup", "WinPopup");
  EXPECT_EQ(rig.bridge.BannerScene, "WinPopup");
  rig.ads->CloseBannerAd("WinPopup", "WinPopup");
  EXPECT_EQ(RequestsSince(0), (std::vector<std::string>{"rewardVideo 0", "interstitial 0", "banner 0", "banner 2"}));
  EXPECT_EQ(rig.EventsSince(0), (std::vector<std::string>{"Sensors/BannerShow", "Sensors/BannerHide"}));
  EXPECT_NE(rig.game.sender.events[0].properties.find(R"("video_scene_id":"WinPopup")"), std::string::npos);
}

// Where an answer finds the adverts: just started, a rewarded video loaded, one shown, an interstitial shown, or a
// banner shown from the win popup.
enum class Before { Started, VideoReady, VideoShown, InterstitialShown, BannerShown };

TEST_F(Adverts, EveryAnswerCodeDrivesItsOutcome) {
  struct Case {
    int code;
    Before before;
    bool rewardReady;
    bool interReady;
    std::vector<std::string> calls;  // the callbacks run: "video <success> <code>", "closed", "banner <scene>"
    std::vector<std::string> requests;
    bool bannerTap;
    const char* logLine;
  };
  const Case cases[] = {
      {0, Before::Started, false, false, {}, {}, false, "广告系统初始化成功"},
      {36, Before::Started, true, false, {}, {}, false, "奖励广告预加载完成"},
      {35, Before::VideoShown, false, false, {"video 1 35"}, {"rewardVideo 0"}, false, "奖励广告播放完成"},
      {33, Before::VideoShown, false, false, {"video 0 33"}, {"rewardVideo 0"}, false, "奖励广告错误,再次获取"},
      {34, Before::VideoShown, false, false, {"video 0 34"}, {"rewardVideo 0"}, false, "提前退出,奖励广告播放未完成"},
      {40, Before::VideoShown, false, false, {"video 0 40"}, {"rewardVideo 0"}, false, "奖励广告获取失败,再次获取"},
      // A video's end with no video shown pays nothing, and the request at start still waits: none is added.
      {35, Before::Started, false, false, {}, {}, false, "奖励广告播放完成"},
      {34, Before::Started, false, false, {}, {}, false, "提前退出,奖励广告播放未完成"},
      // An error or a failed load with no video shown answers the waiting request: the next one goes out.
      {33, Before::Started, false, false, {}, {"rewardVideo 0"}, false, "奖励广告错误,再次获取"},
      {40, Before::Started, false, false, {}, {"rewardVideo 0"}, false, "奖励广告获取失败,再次获取"},
      // With a video loaded a stray end asks for none; an error drops the loaded video and asks for the next.
      {35, Before::VideoReady, true, false, {}, {}, false, "奖励广告播放完成"},
      {33, Before::VideoReady, false, false, {}, {"rewardVideo 0"}, false, "奖励广告错误,再次获取"},
      {25, Before::Started, false, true, {}, {}, false, "插页广告预加载完成"},
      {23, Before::InterstitialShown, false, false, {"closed"}, {}, false, "插页广告被关闭"},
      {23, Before::Started, false, false, {}, {}, false, "插页广告被关闭"},
      {11, Before::BannerShown, false, false, {"banner WinPopup"}, {}, true, "Banner条被点击: 位置==>WinPopup"},
      {11, Before::Started, false, false, {}, {}, true, "发送 banner_tap 数据"},
      {10, Before::BannerShown, false, false, {}, {}, false, "advert answer 10"},
      {14, Before::BannerShown, false, false, {}, {}, false, "advert answer 14"},
      {20, Before::InterstitialShown, false, false, {}, {}, false, "advert answer 20"},
      {30, Before::VideoShown, false, false, {}, {}, false, "advert answer 30"},
      {-1, Before::VideoShown, false, false, {}, {}, false, "advert answer -1"},
      {2147483647, Before::VideoShown, false, false, {}, {}, false, "advert answer 2147483647"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("code " + std::to_string(c.code) + ", before " + std::to_string(int(c.before)));
    AdvertRig rig;
    std::vector<std::string> calls;
    rig.bridge.BannerClickAction = [&](const std::string& scene) { calls.push_back("banner " + scene); };
    rig.ads->OnStart();
    switch (c.before) {
      case Before::Started: break;
      case Before::VideoReady: Answer(36); break;
      case Before::VideoShown:
        Answer(36);
        rig.ads->ShowVideoAd(ThirdAdOP("btn_watchVideo", "11005", "第5关"), [&](bool success, int code) {
          calls.push_back("video " + std::to_string(success) + " " + std::to_string(code));
        });
        ASSERT_TRUE(rig.bridge.RewardVideoShowing());
        break;
      case Before::InterstitialShown:
        Answer(25);
        ASSERT_TRUE(rig.ads->ShowInterstitialAd(100.0f, [&] { calls.push_back("closed"); }));
        break;
      case Before::BannerShown: rig.ads->ShowBannerAd("WinPopup", "WinPopup"); break;
    }
    const std::size_t requestsBefore = AdRequests().size();
    const std::size_t eventsBefore = rig.game.sender.events.size();
    engine::LogCapture log;
    Answer(c.code);
    EXPECT_EQ(rig.bridge.RewardADReady, c.rewardReady);
    EXPECT_EQ(rig.bridge.InterADReady, c.interReady);
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(RequestsSince(requestsBefore), c.requests);
    EXPECT_EQ(rig.EventsSince(eventsBefore),
              c.bannerTap ? std::vector<std::string>{"firebase/banner_tap"} : std::vector<std::string>{});
    EXPECT_TRUE(log.Contains(c.logLine)) << log.Text();
    // Each answer runs only its own line: a banner click never logs a video's, and so on.
    for (const char* other : {"广告系统初始化成功", "奖励广告预加载完成", "奖励广告播放完成", "插页广告被关闭",
                              "插页广告预加载完成", "Banner条被点击"}) {
      if (std::string(c.logLine).find(other) == std::string::npos) {
        EXPECT_FALSE(log.Contains(other)) << other;
      }
    }
  }
}

TEST_F(Adverts, AVideoThatIsNotReadyFailsAtOnceAndAShownVideoIsNoLongerReady) {
  AdvertRig rig;
  rig.ads->OnStart();
  std::vector<std::string> results;
  const auto record = [&results](const char* who) {
    return [&results, who](bool success, int code) {
      results.push_back(std::string(who) + " " + std::to_string(success) + " " + std::to_string(code));
    };
  };
  const std::size_t eventsBefore = rig.game.sender.events.size();
  rig.ads->ShowVideoAd(ThirdAdOP("btn_watchVideo", "LevelScene", "LevelScene"), record("early"));
  EXPECT_EQ(results, std::vector<std::string>{"early 0 40"});  // inside the call, with the no-video code
  EXPECT_EQ(ThirdAdManager::kNoVideoCode, 40);
  EXPECT_EQ(RequestsSince(0), (std::vector<std::string>{"rewardVideo 0", "interstitial 0"}));  // nothing shown
  // The request is still counted and reported.
  EXPECT_EQ(rig.EventsSince(eventsBefore),
            (std::vector<std::string>{"firebase/Ad_Btn_btn_watchVideo", "Sensors/VideoShow"}));

  Answer(36);
  rig.ads->ShowVideoAd(ThirdAdOP("btn_watchVideo", "11005", "第5关"), record("first"));
  EXPECT_FALSE(rig.bridge.RewardADReady);
  EXPECT_FALSE(rig.ads->IsVideoReady());
  // A second requester while the first one's video shows is refused at once; the first keeps its video.
  rig.ads->ShowVideoAd(ThirdAdOP("btn_watchVideo", "11005", "第5关"), record("second"));
  EXPECT_EQ(results, (std::vector<std::string>{"early 0 40", "second 0 40"}));
  EXPECT_EQ(RequestsSince(2), std::vector<std::string>{"rewardVideo 1"});
  Answer(35);
  EXPECT_EQ(results, (std::vector<std::string>{"early 0 40", "second 0 40", "first 1 35"}));
}

TEST_F(Adverts, AShownVideoPaysItsRequesterOnceWhateverAnswersFollow) {
  AdvertRig rig;
  rig.ads->OnStart();
  Answer(36);
  int paid = 0;
  int failed = 0;
  rig.ads->ShowVideoAd(ThirdAdOP("btn_watchVideo", "11005", "第5关"),
                       [&](bool success, int) { ++(success ? paid : failed); });
  for (int copy = 0; copy < 100; ++copy) HostMessageReceiver::java_NimboADSMessage(R"({"code":35,"msg":"","data":""})");
  Frames(1);
  EXPECT_EQ(paid, 1);
  EXPECT_EQ(failed, 0);
  // One request for the next video, not one per answer.
  EXPECT_EQ(RequestsSince(2), (std::vector<std::string>{"rewardVideo 1", "rewardVideo 0"}));
  EXPECT_TRUE(rig.bridge.RewardVideoRequested());
  // Later ending answers with no video shown call nothing.
  for (int code : {35, 34, 33, 40}) Answer(code);
  EXPECT_EQ(paid, 1);
  EXPECT_EQ(failed, 0);
  EXPECT_FALSE(rig.bridge.RewardADAction);

  // The next requester's video pays the next requester only.
  Answer(36);
  int nextPaid = 0;
  rig.ads->ShowVideoAd(ThirdAdOP("btn_watchVideo", "LevelScene", "LevelScene"),
                       [&](bool success, int code) { nextPaid += success && code == 35 ? 1 : 100; });
  Answer(35);
  Answer(35);
  EXPECT_EQ(nextPaid, 1);
  EXPECT_EQ(paid, 1);
}

// A start on a host other than the last start's forgets what the old host had loaded or was showing: the shown
// video's requester hears it paid nothing, and the new host is asked for a video of its own.
TEST_F(Adverts, AStartOnAnotherHostForgetsTheOldHostsAdverts) {
  AdvertRig rig;
  rig.ads->OnStart();
  Answer(36);
  Answer(25);
  std::vector<std::string> results;
  rig.ads->ShowVideoAd(ThirdAdOP("btn_watchVideo", "LevelScene", "LevelScene"), [&](bool success, int code) {
    results.push_back(std::to_string(success) + " " + std::to_string(code));
  });
  ASSERT_TRUE(rig.bridge.RewardVideoShowing());

  auto other = std::make_shared<engine::host::HeadlessHost>(engine::host::HeadlessHostOptions{});
  const auto previous = engine::host::InstallHost(other);
  rig.bridge.OnStart();
  EXPECT_EQ(results, std::vector<std::string>{"0 40"});
  EXPECT_FALSE(rig.bridge.RewardADReady);
  EXPECT_FALSE(rig.bridge.InterADReady);
  EXPECT_FALSE(rig.bridge.RewardVideoShowing());
  rig.ads->OnStart();
  int requests = 0;
  for (const auto& call : other->Calls()) requests += call.method == "showAd";
  EXPECT_EQ(requests, 2) << "a video and an interstitial asked of the new host";
  // The old host's late answer to the video pays nothing.
  Answer(35);
  EXPECT_EQ(results.size(), 1u);
  engine::host::InstallHost(previous);
}

TEST_F(Adverts, AStrayRewardAnswerPaysNothing) {
  AdvertRig rig;
  std::vector<std::string> results;
  rig.ads->ShowVideoAd(ThirdAdOP("btn_watchVideo", "LevelScene", "LevelScene"), [&](bool success, int code) {
    results.push_back(std::to_string(success) + " " + std::to_string(code));
  });
  for (int code : {35, 34, 35, 34}) Answer(code);
  EXPECT_EQ(results, std::vector<std::string>{"0 40"});  // the refusal only
  // The first stray answer asks for a video; the others find that request waiting.
  EXPECT_EQ(RequestsSince(0), std::vector<std::string>{"rewardVideo 0"});
}

TEST_F(Adverts, AnInterstitialClosesOnceAndOnlyWhenShown) {
  AdvertRig rig;
  int closed = 0;
  EXPECT_FALSE(rig.ads->ShowInterstitialAd(100.0f, [&] { ++closed; }));  // not ready
  Answer(23);
  EXPECT_EQ(closed, 0);
  EXPECT_EQ(rig.ads->InterstitialAdWeight(), 0.0f);  // a call while not ready adds nothing
  Answer(25);
  ASSERT_TRUE(rig.ads->ShowInterstitialAd(100.0f, [&] { ++closed; }));
  EXPECT_FALSE(rig.bridge.InterADReady);
  Answer(23);
  Answer(23);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(RequestsSince(0), std::vector<std::string>{"interstitial 1"});
}

TEST_F(Adverts, InterstitialPacingWaitsSeventyRealSeconds) {
  AdvertRig rig;
  engine::Engine& engine = rig.game.engine;
  int closed = 0;
  const auto close = [&closed] { ++closed; };
  Answer(25);
  EXPECT_FALSE(rig.ads->LastInterstitialAdTime().has_value());
  ASSERT_TRUE(rig.ads->ShowInterstitialAd(100.0f, close));  // the first check counts as long ago
  EXPECT_EQ(rig.ads->InterstitialAdWeight(), 0.0f);
  EXPECT_EQ(rig.ads->LastInterstitialAdTime(), 0.0);
  Answer(23);
  Answer(25);

  // Each Step below is one frame: game time moves at most a third of a second, real time by the whole advance.

  struct Step {
    double advance;  // real seconds before the call
    float weight;
    bool shows;
    float weightAfter;
  };
  const Step steps[] = {
      {10.0, 50.0f, false, 0.0f},
      {30.0, 50.0f, false, 0.0f},  // within 70 s: nothing added
      {30.0, 50.0f, false, 0.0f},  // exactly 70 s is not more than 70
      {0.5, 50.0f, false, 50.0f},
      {0.0, 50.0f, true, 0.0f},  // past 70 s: the second call reaches 100
      {71.0, std::numeric_limits<float>::quiet_NaN(), false, 0.0f},
      {0.0, 99.0f, false, 99.0f},
      {0.0, 1.0f, true, 0.0f},
  };
  double now = 0.0;
  for (const Step& s : steps) {
    if (s.advance > 0.0) engine.Step(s.advance);
    now += s.advance;
    SCOPED_TRACE("at " + std::to_string(now) + " s, weight " + std::to_string(s.weight));
    const bool shown = rig.ads->ShowInterstitialAd(s.weight, close);
    EXPECT_EQ(shown, s.shows);
    EXPECT_EQ(rig.ads->InterstitialAdWeight(), s.weightAfter);
    if (shown) {
      EXPECT_EQ(rig.ads->LastInterstitialAdTime(), now);
      Answer(23);
      Answer(25);
    }
  }
  EXPECT_EQ(closed, 3);
  EXPECT_EQ(RequestsSince(0), (std::vector<std::string>(3, "interstitial 1")));
}

}  // namespace
}  // namespace Popvale
