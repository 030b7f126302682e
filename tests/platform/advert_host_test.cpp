// The desktop host's adverts without a presenter: which answer each request gets, and on which frame.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

#include "platform/core/log.h"
#include "platform/host/advert_host.h"
#include "platform/host/headless_host.h"
#include "platform/host/host_call.h"
#include "platform/host/host_class_paths.h"

namespace engine::host {
namespace {

// Checks which answer codes an advert host gives to showAd requests and on which counted frame.
// Requests are JSON strings built here, where "extra" picks the action for the advert type. A
// table of timed requests is played through one parameterised test, which feeds the host frame by
// frame and compares everything its sink heard. Two further tests cover requests the host must
// ignore and the route through the installed headless host, whose host and sink are process-wide
// and are put back at the end.
std::string Info(const std::string& type, const std::string& extra) {
  return nlohmann::json{{"adType", type}, {"adId", "unit"}, {"extra", extra}, {"instanceid", type}}.dump();
}

// A request made after `after` frames have been counted.
struct Request {
  int after = 0;
  std::string info;
};

// An answer: its code and the frame (counted from 1) that gave it.
struct Heard {
  int frame = 0;
  int code = 0;
  bool operator==(const Heard&) const = default;
};

// GoogleTest finds this by argument lookup, so a mismatch prints as 36@5 (code 36 on frame 5)
// rather than raw bytes.
void PrintTo(const Heard& heard, std::ostream* out) { *out << heard.code << "@" << heard.frame; }

struct AnswerCase {
  const char* name;
  std::vector<Request> requests;
  std::vector<Heard> heard;
  // Scripted answers of shows (SetShownAnswer), by kind.
  std::vector<std::pair<std::string, int>> shownAnswers = {};
};

// These strings must stay above the table: it copies them during start-up, and globals in one
// source file are initialised in order of definition. For a video or interstitial "0" loads and
// "1" shows; for a banner "0" shows and "2" closes.
const std::string kVideoLoad = Info("rewardVideo", "0");
const std::string kVideoShow = Info("rewardVideo", "1");
const std::string kInterLoad = Info("interstitial", "0");
const std::string kInterShow = Info("interstitial", "1");
const std::string kBannerShow = Info("banner", "0");
const std::string kBannerClose = Info("banner", "2");

// Answer delay 2, pre-load delay 5.
const AnswerCase kAnswerCases[] = {
    {"a loaded video plays to its end once", {{0, kVideoLoad}, {5, kVideoShow}, {7, kVideoShow}},
     {{5, 36}, {7, 35}, {9, 33}}},
    {"a video shown before it is loaded is an error", {{0, kVideoLoad}, {1, kVideoShow}}, {{3, 33}, {5, 36}}},
    {"a request while loading adds nothing, one when loaded answers again",
     {{0, kVideoLoad}, {2, kVideoLoad}, {6, kVideoLoad}},
     {{5, 36}, {8, 36}}},
    {"an interstitial is shown, then closed; after that none is loaded",
     {{0, kInterLoad}, {5, kInterShow}, {9, kInterShow}},
     {{5, 25}, {7, 20}, {9, 23}, {11, 22}}},
    {"a banner is shown and closed", {{0, kBannerShow}, {3, kBannerClose}, {3, kBannerClose}},
     {{2, 10}, {5, 14}, {5, 14}}},
    {"one full-window advert at a time: the second is refused and stays loaded",
     {{0, kVideoLoad}, {0, kInterLoad}, {5, kVideoShow}, {5, kInterShow}, {7, kInterShow}},
     {{5, 36}, {5, 25}, {7, 35}, {7, 22}, {9, 20}, {11, 23}}},
    {"scripted shows answer their code", {{0, kVideoLoad}, {0, kInterLoad}, {5, kVideoShow}, {9, kInterShow},
     {12, kBannerShow}},
     {{5, 36}, {5, 25}, {7, 34}, {11, 20}, {13, 21}, {14, 12}},
     {{"rewardVideo", 34}, {"interstitial", 21}, {"banner", 12}, {"splash", 50}}},
};

class AdvertAnswers : public testing::TestWithParam<AnswerCase> {};

TEST_P(AdvertAnswers, ComeOnTheirFrames) {
  const AnswerCase& c = GetParam();
  AdvertHost host({.answerDelayFrames = 2, .preloadDelayFrames = 5});
  for (const auto& [adType, code] : c.shownAnswers) host.SetShownAnswer(adType, code);
  std::vector<Heard> heard;
  // Declared outside the loop because the sink captures it by reference and stamps each answer
  // with the frame being run.
  int frame = 0;
  host.SetAnswerSink([&](std::string_view receiver, std::string_view json) {
    EXPECT_EQ(receiver, kAdsReceiver);
    const nlohmann::json answer = nlohmann::json::parse(json);
    // A failed assertion leaves only this lambda, but that is enough to keep the string reads
    // below from throwing on another type.
    ASSERT_TRUE(answer["msg"].is_string() && answer["data"].is_string()) << json;
    EXPECT_FALSE(answer["msg"].get<std::string>().empty());
    EXPECT_TRUE(answer["data"] == "rewardVideo" || answer["data"] == "interstitial" || answer["data"] == "banner");
    heard.push_back({frame, answer["code"].get<int>()});
  });
  // The frame is counted before that frame's requests are made, so a load requested at 0 with
  // delay 5 is heard at 5, and a show requested at 5 with delay 2 at 7. The last expected answer
  // comes on frame 14; running to 20 exposes late extras.
  for (frame = 0; frame <= 20; ++frame) {
    if (frame > 0) host.OnFrame();
    for (const Request& request : c.requests) {
      if (request.after == frame) host.ShowAd(request.info);
    }
  }
  EXPECT_EQ(heard, c.heard);
  EXPECT_EQ(host.PendingAnswers(), 0);
  EXPECT_FALSE(host.FullWindowShown());
}

// Tests are named by row index, since GoogleTest names cannot hold the spaces in the case names.
INSTANTIATE_TEST_SUITE_P(Table, AdvertAnswers, testing::ValuesIn(kAnswerCases),
                         [](const testing::TestParamInfo<AnswerCase>& info) { return "case" + std::to_string(info.index); });

TEST(AdvertHost, BadRequestsGetOneDebugLineAndNothingElse) {
  // Unparsable text, wrong shapes, missing or mistyped fields, an unknown type, and "extra" values
  // that the type does not take. "00" shows that the value is matched as text, not as a number.
  const std::string bad[] = {
      "",
      "not json",
      "[\"rewardVideo\", \"0\"]",
      R"({"extra":"0"})",
      R"({"adType":5,"extra":"0"})",
      R"({"adType":"rewardVideo","extra":0})",
      R"({"adType":"rewardVideo"})",
      R"({"adType":"splash","extra":"0"})",
      R"({"adType":"banner","extra":"1"})",
      R"({"adType":"rewardVideo","extra":"2"})",
      R"({"adType":"interstitial","extra":"00"})",
      std::string(100000, '{'),
  };
  AdvertHost host({.answerDelayFrames = 1, .preloadDelayFrames = 1});
  int answers = 0;
  host.SetAnswerSink([&](std::string_view, std::string_view) { ++answers; });
  const bool wasVerbose = Log::IsVerbose();
  // Debug lines go out only in verbose mode, a global setting, so the old value is kept and
  // restored.
  Log::SetVerbose(true);
  for (const std::string& info : bad) {
    // A fresh capture for each request makes the line count below belong to that request alone.
    LogCapture log;
    host.ShowAd(info);
    for (int i = 0; i < 3; ++i) host.OnFrame();
    EXPECT_EQ(log.LineCount(), 1) << info.substr(0, 60);
    EXPECT_TRUE(log.Contains("showAd ignored")) << log.Text();
  }
  Log::SetVerbose(wasVerbose);
  EXPECT_EQ(answers, 0);
  EXPECT_FALSE(host.VideoLoaded() || host.InterstitialLoaded() || host.BannerShown() || host.FullWindowShown());
}

TEST(AdvertHost, TheHeadlessHostAnswersShowAdThroughItsSinkAfterItsDelay) {
  auto host = std::make_shared<HeadlessHost>(HeadlessHostOptions{"", "", 3, 1});
  // With a pre-load delay of 4, three frames stay silent and the fourth brings the answer.
  host->Adverts().SetPreloadDelayFrames(4);
  const auto previous = InstallHost(host);
  std::vector<std::string> answers;
  InstallAnswerSink([&](std::string_view receiver, std::string_view json) {
    answers.push_back(std::string(receiver) + " " + std::string(json));
  });
  const HostArg request[] = {kVideoLoad};
  CallVoid(HostClass{kAdsClass}, "showAd", request);
  for (int i = 0; i < 3; ++i) HostFrame();
  EXPECT_TRUE(answers.empty());
  HostFrame();
  ASSERT_EQ(answers.size(), 1u);
  // The whole text is compared, so key order and spacing count here, unlike in the table test,
  // which parses the JSON.
  EXPECT_EQ(answers[0], R"(java_NimboADSMessage {"code":36,"msg":"the rewarded video is loaded","data":"rewardVideo"})");
  const HostArg show[] = {kVideoShow};
  CallVoid(HostClass{kAdsClass}, "showAd", show);
  for (int i = 0; i < 3; ++i) HostFrame();
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_NE(answers[1].find("\"code\":35"), std::string::npos);
  EXPECT_EQ(host->Calls().size(), 2u);
  // The sink holds a reference to the local vector, so it must be removed before the test returns.
  InstallAnswerSink({});
  InstallHost(previous);
}

}  // namespace
}  // namespace engine::host
