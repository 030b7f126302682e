// Scripted host answers: the script file's entries and errors, and the headless host that follows a script
// (texts at their frames to their receivers, the receivers it names silenced otherwise), writes analytics lines
// and hands a mail to the opener.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/host/headless_host.h"
#include "platform/host/host_class_paths.h"
#include "platform/host/host_script.h"
#include "support/scratch_dir.h"

namespace engine::host {
namespace {

namespace support = Popvale::support;

// The three "frame" entries become answers sorted by frame, so 5, 0, 5 is read as 0, 5, 5, while
// the "answer" entry only fills adCodes. A text is carried as it stands: one that is empty or not
// JSON is still accepted.
TEST(HostScript, GoodEntriesAreReadInFrameOrder) {
  const HostScriptResult result = ParseHostScript(R"([
    {"frame": 5, "receiver": "iap", "text": "{\"isSuccess\":true}"},
    {"frame": 0, "receiver": "iap", "text": "not even json"},
    {"frame": 5, "receiver": "oauth", "text": ""},
    {"answer": "rewardVideo", "code": 34}
  ])");
  ASSERT_TRUE(result.script) << result.error;
  const HostScript& script = *result.script;
  ASSERT_EQ(script.answers.size(), 3u);
  EXPECT_EQ(script.answers[0].frame, 0);
  EXPECT_EQ(script.answers[0].receiver, kIAPReceiver);
  EXPECT_EQ(script.answers[0].text, "not even json");
  EXPECT_EQ(script.answers[1].frame, 5);  // frame 5 in the file's order
  EXPECT_EQ(script.answers[1].text, R"({"isSuccess":true})");
  EXPECT_EQ(script.answers[2].receiver, kOAuthReceiver);
  // Two entries name iap, but the set holds it once. An advert code does not add the ads receiver,
  // so changing a code does not silence the host's own advert answers.
  EXPECT_EQ(script.replacedReceivers, (std::set<std::string, std::less<>>{kIAPReceiver, kOAuthReceiver}));
  EXPECT_FALSE(script.paySucceeds);
  EXPECT_FALSE(script.loginSucceeds);
  EXPECT_EQ(script.adCodes, (std::map<std::string, int, std::less<>>{{"rewardVideo", 34}}));
  EXPECT_TRUE(ParseHostScript("[]").script);
}

// A script is taken whole or not at all: one bad entry leaves result.script empty even when the
// entry before it is good. Entries count from 1, and faults of the script as a whole, such as
// broken JSON or two settings that clash, carry no entry number.
TEST(HostScript, ABadScriptIsOneLineNamingTheEntry) {
  struct Case {
    const char* text;
    const char* error;
  };
  // Numbers are judged by how they are written as well as by value: 1e3 is refused as 1000.0
  // although it is whole, and 99999999999 is refused by its range rather than cut down to 32 bits.
  const Case cases[] = {
      {"", "not valid JSON"},
      {R"({"frame": 1})", "the script must be a JSON array of entries"},
      {R"([1])", "entry 1: an entry must be an object, got 1"},
      {R"([{"frame": -1, "receiver": "ads", "text": ""}])", "entry 1: \"frame\" must be from 0 to 2147483647, got -1"},
      {R"([{"frame": 1.5, "receiver": "ads", "text": ""}])", "entry 1: \"frame\" must be a whole number, got 1.5"},
      {R"([{"frame": "1", "receiver": "ads", "text": ""}])", "entry 1: \"frame\" must be a whole number, got \"1\""},
      {R"([{"frame": 99999999999, "receiver": "ads", "text": ""}])",
       "entry 1: \"frame\" must be from 0 to 2147483647, got 99999999999"},
      {R"([{"frame": 1, "receiver": "push", "text": ""}])",
       "entry 1: \"receiver\" must be \"ads\", \"oauth\" or \"iap\", got \"push\""},
      {R"([{"frame": 1, "receiver": "ads", "text": {"code": 34}}])", "entry 1: \"text\" must be a text, got an object"},
      {R"([{"frame": 1, "receiver": "ads"}])", "entry 1: \"text\" is missing"},
      {R"([{"frame": 1, "receiver": "ads", "text": "", "delay": 2}])", "entry 1: unknown key \"delay\""},
      {R"([{"frame": 1, "receiver": "ads", "text": ""}, {}])",
       "entry 2: an entry needs \"frame\" (a delivered text) or \"answer\" (a changed answer)"},
      {R"([{"answer": "login", "success": 1}])", "entry 1: \"success\" must be true or false, got 1"},
      {R"([{"answer": "pay", "success": true}, {"answer": "pay", "success": false}])",
       "entry 2: the pay answer is given twice"},
      {R"([{"answer": "rewardVideo", "code": 1e3}])",
       "entry 1: \"code\" must be a whole number (a result code), got 1000.0"},
      {R"([{"answer": "video", "code": 34}])",
       "entry 1: \"answer\" must be \"login\", \"pay\", \"rewardVideo\", \"interstitial\" or \"banner\", got "
       "\"video\""},
      {R"([{"answer": "login", "success": false}, {"frame": 1, "receiver": "oauth", "text": ""}])",
       "the login answer is set while \"oauth\" entries replace every login answer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const HostScriptResult result = ParseHostScript(c.text);
    EXPECT_FALSE(result.script);
    EXPECT_EQ(result.error, c.error);
  }
}

TEST(HostScript, AFileThatCannotBeAScriptIsRefusedByWhatItIs) {
  support::ScratchDir folder;
  EXPECT_EQ(ReadHostScript((folder / "none.json").string()).error, "no such file");
  EXPECT_EQ(ReadHostScript(folder.Path().string()).error, "is a folder, not a file");
  // The spaces and two brackets make kMaxScriptBytes + 2 bytes. By content this is an empty array,
  // a valid script, so only the size can refuse it. The unnamed stream closes at the end of the
  // statement, so the text is written out before the read.
  std::ofstream(folder / "big.json") << "[" << std::string(kMaxScriptBytes, ' ') << "]";
  EXPECT_NE(ReadHostScript((folder / "big.json").string()).error.find("larger"), std::string::npos)
      << ReadHostScript((folder / "big.json").string()).error;
  // Deeply nested values never overflow anything: the error names them by kind.
  std::ofstream(folder / "deep.json") << "[" << std::string(200000, '[') << std::string(200000, ']') << "]";
  // This file is 400002 bytes long, so a kMaxScriptBytes below that could bring the size error
  // instead.
  EXPECT_EQ(ReadHostScript((folder / "deep.json").string()).error, "entry 1: an entry must be an object, got an array");
}

struct Delivered {
  std::int64_t frame;
  std::string receiver;
  std::string json;
};

// A headless host with a script, stepped frame by frame, keeping what it hands over and when.
class ScriptedHost {
 public:
  // The ASSERT macros return from the function and cannot be used in a constructor, so a bad
  // script is only reported here and the host is then built without one.
  explicit ScriptedHost(const char* script, int answerDelayFrames = 1) {
    HeadlessHostOptions options;
    options.answerDelayFrames = answerDelayFrames;
    HostScriptResult parsed = ParseHostScript(script);
    EXPECT_TRUE(parsed.script) << parsed.error;
    options.script = std::move(parsed.script);
    host_ = std::make_shared<HeadlessHost>(std::move(options));
    // The sink keeps this object's address and reads host_, so host_ is set first and a
    // ScriptedHost must stay where it was made: the host of a copy would still report into the
    // first object.
    host_->SetAnswerSink([this](std::string_view receiver, std::string_view json) {
      delivered.push_back({host_->Frame(), std::string(receiver), std::string(json)});
    });
  }
  HeadlessHost* operator->() { return host_.get(); }
  void Step(int frames) {
    for (int frame = 0; frame < frames; ++frame) host_->OnFrame();
  }
  // Declared before host_, so it is destroyed after the host and outlives the sink that writes to
  // it.
  std::vector<Delivered> delivered;

 private:
  std::shared_ptr<HeadlessHost> host_;
};

TEST(ScriptedHeadlessHost, DeliversTheTextsAtTheirFramesAndNothingElseToTheirReceivers) {
  ScriptedHost host(R"([
    {"frame": 3, "receiver": "ads", "text": "{\"code\":34,\"msg\":\"\",\"data\":\"\"}"},
    {"frame": 0, "receiver": "oauth", "text": "first"},
    {"frame": 3, "receiver": "oauth", "text": "second"}
  ])");
  host->CallStatic(kOAuthClass, "doQuickLogin", {});  // replaced: no login answer of the host's own
  host->CallStatic(kIAPClass, "doPay", {});           // not named: the usual failed purchase
  // Replaced too: the advert side's own answer (a loaded video, after its pre-load delay) never comes.
  const std::array<HostArg, 1> request = {
      std::string(R"({"adType":"rewardVideo","adId":"","extra":"0","instanceid":"rewardVideo"})")};
  host->CallStatic(kAdsClass, "showAd", request);
  // Stepping past the pre-load delay gives an advert answer that was not silenced the time to show
  // up.
  host.Step(kDefaultAdvertPreloadFrames + 5);
  // The three scripted texts and the failed purchase make four. A login or advert answer of the
  // host's own would raise the count.
  ASSERT_EQ(host.delivered.size(), 4u);
  // The first OnFrame is frame 1, so the purchase answer, delayed by one frame, and the text set
  // for frame 0 arrive together, the host's own answer first.
  EXPECT_EQ(host.delivered[0].frame, 1);
  EXPECT_EQ(host.delivered[0].receiver, kIAPReceiver);
  EXPECT_NE(host.delivered[0].json.find("\"isSuccess\":false"), std::string::npos);
  EXPECT_EQ(host.delivered[1].frame, 1);
  EXPECT_EQ(host.delivered[1].json, "first");
  EXPECT_EQ(host.delivered[2].frame, 3);
  EXPECT_EQ(host.delivered[2].receiver, kAdsReceiver);
  EXPECT_EQ(host.delivered[3].frame, 3);
  EXPECT_EQ(host.delivered[3].json, "second");
  EXPECT_EQ(host->PendingAnswers(), 0);
}

TEST(ScriptedHeadlessHost, ChangedAnswersKeepTheDelayAndAdvertCodesAnswerTheShows) {
  ScriptedHost host(R"([{"answer": "login", "success": false}, {"answer": "pay", "success": true},
                        {"answer": "interstitial", "code": 43}])",
                    3);
  host->CallStatic(kOAuthClass, "doQuickLogin", {});
  host->CallStatic(kIAPClass, "doPay", {});
  // With a delay of 3 the two calls stay unanswered for two steps, and the third step brings both
  // answers in the order of the calls.
  host.Step(2);
  EXPECT_TRUE(host.delivered.empty());
  host.Step(1);
  ASSERT_EQ(host.delivered.size(), 2u);
  EXPECT_EQ(host.delivered[0].receiver, kOAuthReceiver);
  EXPECT_NE(host.delivered[0].json.find("\"isSuccess\":false"), std::string::npos);
  EXPECT_NE(host.delivered[1].json.find("\"isSuccess\":true"), std::string::npos);
  EXPECT_EQ(host->ScriptedAdCode("interstitial"), 43);
  EXPECT_FALSE(host->ScriptedAdCode("rewardVideo"));

  // A loaded interstitial's show answers 20 and then the scripted code.
  const std::array<HostArg, 1> load = {std::string(R"({"adType":"interstitial","adId":"","extra":"0","instanceid":""})")};
  // The requests differ only in "extra": "0" loads and "1" shows. The steps between the two calls
  // let the load finish before the show.
  const std::array<HostArg, 1> show = {std::string(R"({"adType":"interstitial","adId":"","extra":"1","instanceid":""})")};
  host->CallStatic(kAdsClass, "showAd", load);
  host.Step(kDefaultAdvertPreloadFrames);
  host->CallStatic(kAdsClass, "showAd", show);
  host.Step(6);
  std::vector<std::string> codes;
  for (const auto& answer : host.delivered) {
    // Keeps each advert answer up to its first comma, which is the part with the code. The
    // receiver check leaves out the login and purchase answers still in the list.
    if (answer.receiver == kAdsReceiver) codes.push_back(answer.json.substr(0, answer.json.find(',')));
  }
  // 25 answers the load and is not changed by the script; 43 comes only after the show's 20.
  EXPECT_EQ(codes, (std::vector<std::string>{R"({"code":25)", R"({"code":20)", R"({"code":43)"}));
}

TEST(DesktopHeadlessHost, AnalyticsCallsBecomeLinesAndAMailGoesToTheOpener) {
  auto analytics = std::make_shared<AnalyticsMemory>();
  std::vector<std::vector<std::string>> spawned;
  HeadlessHostOptions options;
  options.analytics = analytics;
  options.analyticsClock = [] { return std::int64_t{0}; };
  options.spawn = [&spawned](const std::vector<std::string>& argv) {
    spawned.push_back(argv);
    return SpawnResult{true, false, {}};
  };
  HeadlessHost host(std::move(options));
  const std::array<HostArg, 1> event = {std::string(R"({"nimboName":"firebase","eventType":"login","eventParam":""})")};
  const std::array<HostArg, 1> hostile = {std::string("{\"nimboName\":\"x\"")};
  EXPECT_TRUE(host.CallStatic(kAnalyticsClass, "logEvent", event));
  EXPECT_TRUE(host.CallStatic(kAnalyticsClass, "logEvent", hostile));  // recorded, no line
  EXPECT_TRUE(host.CallStatic(kAnalyticsClass, "setSharedProperties", event));
  // Three calls less the broken record make two lines. They are read with no frame stepped and no
  // flush, so each line must be there when CallStatic returns.
  ASSERT_EQ(analytics->Lines().size(), 2u);
  EXPECT_EQ(
      analytics->Lines()[0],
      R"({"call":"logEvent","service":"firebase","event":"login","properties":{},"time":"1970-01-01T00:00:00.000Z"})");
  EXPECT_EQ(analytics->Lines()[1].substr(0, 30), R"({"call":"setSharedProperties",)");

  const std::array<HostArg, 3> mail = {std::string("support@popvale.example"), std::string(""), std::string("")};
  const std::array<HostArg, 3> hostileMail = {std::string("a@b?attach=/etc/passwd"), std::string(""), std::string("")};
  LogCapture log;
  EXPECT_TRUE(host.CallStatic(kUserClass, "sendEmail", mail));
  // True says only that the host took the call: the opener refuses this address, which shows in
  // the log and in the single spawn below.
  EXPECT_TRUE(host.CallStatic(kUserClass, "sendEmail", hostileMail));
  EXPECT_TRUE(log.Contains("not opened"));
  ASSERT_EQ(spawned.size(), 1u);
  EXPECT_EQ(spawned[0], (std::vector<std::string>{"xdg-email", "support@popvale.example"}));
  // The three analytics calls and two mail calls are all kept, including the two that had no
  // effect.
  EXPECT_EQ(host.Calls().size(), 5u);
}

}  // namespace
}  // namespace engine::host
