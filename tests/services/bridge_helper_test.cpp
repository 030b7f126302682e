// MivoBridgeHelper over the headless host: answers in the next frame, login, payment, calls and the log.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/log.h"
#include "platform/host/headless_host.h"
#include "platform/host/host_class_paths.h"
#include "services/analytics/sensers_helper.h"
#include "services/bridge/android_bridge.h"
#include "services/bridge/host_message_receiver.h"
#include "services/bridge/mivo_bridge_helper.h"
#include "services/host_fixture.h"
#include "support/scratch_dir.h"

namespace Popvale {
namespace {

using testing::HostTest;

// These tests drive MivoBridgeHelper against a headless host and watch three outlets: the
// receiver's events, the calls recorded by the host, and the captured log. A request goes out
// through the bridge, its answer is queued, and handlers run only when Frames steps the receiver,
// so each test must advance frames before it checks an answered result. Some answers are injected
// straight through the java_ entry points to race or replace the host's own. Tests that install a
// second host put the previous one back before they end.
const char* kFailedLogin =
    R"({"isSuccess":false,"info":{"user_id":0,"oauth_token":"","nick_name":"","user_account":"","oauth_token_expire":""},"code":401,"msg":"denied"})";

class BridgeHelper : public HostTest {
 protected:
  void SetUp() override {
    // The base SetUp must run first: it installs the host and connects the receiver that the
    // bridge's OnStart then works with.
    HostTest::SetUp();
    bridge_.OnStart();
  }
  MivoBridgeHelper bridge_;
};

TEST_F(BridgeHelper, AnswersArriveInALaterFrameNeverInsideTheCall) {
  int answers = 0;
  Subscribe(HostMessageReceiver::OnMivoOAuthEvent, [&](const Mivo::MivoOAuthResult& result) {
    ++answers;
    EXPECT_NE(result.data.find("\"isSuccess\":true"), std::string::npos);  // data is the whole text
  });
  // With a delay of 3, frames one and two must leave the count at 0 and the user id empty, and the
  // third delivers the answer.
  Host().SetAnswerDelayFrames(3);
  bridge_.QuickLogin();
  EXPECT_EQ(answers, 0);
  Frames(2);
  EXPECT_EQ(answers, 0);
  EXPECT_EQ(bridge_.UserId(), "");
  Frames(1);
  EXPECT_EQ(answers, 1);
  EXPECT_FALSE(bridge_.UserId().empty());
  EXPECT_TRUE(bridge_.HasToken());

  // An answer given while handlers run waits for the next frame.
  int inner = 0;
  Subscribe(HostMessageReceiver::OnNimboADSEvent, [&](const Nimbo::NimboADSResult& result) {
    ++inner;
    // Answering from inside the handler puts code 25 in the queue while code 36 is still being
    // raised. The first frame therefore counts 1 and the second 2; handling it in the same frame
    // would give 2 at once. The check on 36 stops the handler from answering itself forever.
    if (result.code == 36) HostMessageReceiver::java_NimboADSMessage(R"({"code":25,"msg":"","data":""})");
  });
  HostMessageReceiver::java_NimboADSMessage(R"({"code":36,"msg":"","data":""})");
  Frames(1);
  EXPECT_EQ(inner, 1);
  Frames(1);
  EXPECT_EQ(inner, 2);
}

TEST_F(BridgeHelper, AFailedLoginKeepsTheAccount) {
  bridge_.QuickLogin();
  Frames(1);
  // A successful login comes first, so the later comparison is against a real id and not two empty
  // strings.
  const std::string userId = bridge_.UserId();
  ASSERT_FALSE(userId.empty());
  {
    engine::LogCapture log;
    bridge_.QuickLogin();
    Host().SetAnswerDelayFrames(5);  // the host's own answer comes after the failure below
    HostMessageReceiver::java_MivoOAuthMessage(kFailedLogin);
    Frames(1);
    EXPECT_TRUE(log.Contains("Login Failed"));
    EXPECT_TRUE(log.Contains("401"));
    EXPECT_TRUE(log.Contains("denied"));
  }
  EXPECT_EQ(bridge_.UserId(), userId);
  EXPECT_TRUE(bridge_.HasToken());
}

// Three answers compete for one order: two injected successes and the host's own failure. The
// first success settles it, and the others find nothing pending, so the callback list holds
// exactly one true and no failure line is logged.
TEST_F(BridgeHelper, APaymentAnswerSettlesItsOrderOnce) {
  std::vector<bool> results;
  bridge_.Payments().Pay("gem_1", [&](bool success) { results.push_back(success); });
  // A second order while the first waits is refused at once, so no answer can settle the wrong one.
  std::vector<bool> refused;
  bridge_.Payments().Pay("gem_2", [&](bool success) { refused.push_back(success); });
  // The refusal is checked before any frame has run, so the callback for gem_2 must have been
  // called inside Pay itself.
  EXPECT_EQ(refused, std::vector<bool>{false});
  HostMessageReceiver::java_MivoIAPMessage(R"({"isSuccess":true,"code":0,"msg":""})");
  HostMessageReceiver::java_MivoIAPMessage(R"({"isSuccess":true,"code":0,"msg":""})");
  engine::LogCapture log;
  Frames(2);  // the two answers above, then the host's own failure
  EXPECT_EQ(results, std::vector<bool>{true});
  EXPECT_TRUE(log.Contains("支付成功"));
  EXPECT_FALSE(log.Contains("支付失败"));

  // The order went to the host with the account and the recharge id, and the host's answer says why it failed.
  const std::vector<engine::host::RecordedCall> calls = Host().Calls();
  // Only doPay calls are counted, and the total of 1 shows that the refused gem_2 never reached
  // the host. The account fields in the expected text are empty because no login took place in
  // this test.
  int pays = 0;
  for (const auto& call : calls) {
    if (call.method != "doPay") continue;
    ++pays;
    ASSERT_EQ(call.args.size(), 1u);
    EXPECT_EQ(std::get<std::string>(call.args[0]),
              R"({"user_id":"","token":"","recharge_id":"gem_1","pay_channel":""})");
  }
  EXPECT_EQ(pays, 1);
}

TEST_F(BridgeHelper, TheDesktopHasNoStore) {
  std::string message;
  Subscribe(HostMessageReceiver::OnMivoIAPEvent, [&](const Mivo::MivoIAPResult& result) {
    EXPECT_FALSE(result.isSuccess);
    message = result.msg;
  });
  // Starting from true makes the test fail if the callback is never run, since only a reported
  // failure can turn it false.
  bool paid = true;
  bridge_.Payments().Pay("gem_1", [&](bool success) { paid = success; });
  Frames(1);
  EXPECT_FALSE(paid);
  EXPECT_NE(message.find("no store"), std::string::npos);
}

TEST_F(BridgeHelper, CallsReachTheirHostClassesWithTheRecordsAsJson) {
  bridge_.SendEvent("Sensors", "GameStart", R"({"level":1})");
  bridge_.SetSharedProperties("common", "{}");
  bridge_.SendEmail();
  bridge_.QuickRate();
  const std::vector<engine::host::RecordedCall> calls = Host().Calls();
  // The assertion guards the indexed reads below, and the exact count also shows that the bridge's
  // OnStart in SetUp recorded no host call of its own.
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].classPath, engine::host::kAnalyticsClass);
  EXPECT_EQ(calls[0].method, "logEvent");
  // The event parameter travels as a text inside the record, so its quotes are escaped:
  // {"level":1} becomes "{\"level\":1}" and not a nested object.
  EXPECT_EQ(std::get<std::string>(calls[0].args[0]),
            R"({"nimboName":"Sensors","eventType":"GameStart","eventParam":"{\"level\":1}"})");
  EXPECT_EQ(calls[1].method, "setSharedProperties");
  // Shared properties use the same three-field record as events: the first argument lands in
  // eventType, and nimboName stays empty.
  EXPECT_EQ(std::get<std::string>(calls[1].args[0]), R"({"nimboName":"","eventType":"common","eventParam":"{}"})");
  EXPECT_EQ(calls[2].classPath, engine::host::kUserClass);
  EXPECT_EQ(calls[2].method, "sendEmail");
  ASSERT_EQ(calls[2].args.size(), 3u);
  EXPECT_EQ(std::get<std::string>(calls[2].args[0]), kSupportEmailAddress);
  EXPECT_EQ(std::get<std::string>(calls[2].args[1]), "");
  EXPECT_EQ(calls[3].method, "gotoReview");
  Frames(2);
  EXPECT_EQ(Host().PendingAnswers(), 0);  // none of these is answered
}

TEST_F(BridgeHelper, NothingSecretReachesTheLog) {
  support::ScratchDir folder;
  {
    // The inner block closes the stream, so the settings are on disk before the host that reads
    // them is built.
    std::ofstream settings(folder / "host_settings.json");
    settings << R"({"device_id":"device-4711"})";
  }
  auto host = std::make_shared<engine::host::HeadlessHost>(
      engine::host::HeadlessHostOptions{folder.Path().string(), (folder / "host_settings.json").string(), 1, 99});
  const auto previous = engine::host::InstallHost(host);
  std::string rawAnswer;
  // The handler keeps the whole answer text, which gives the checks below the exact token and
  // wording to search the log for.
  Subscribe(HostMessageReceiver::OnMivoOAuthEvent,
            [&](const Mivo::MivoOAuthResult& result) { rawAnswer = result.data; });
  engine::LogCapture log;
  bridge_.QuickLogin();
  Frames(1);
  bridge_.Payments().Pay("gem_1");
  Frames(1);
  const std::string deviceId = Mivo::OAuthAndroidBridge::GetDeviceId();
  // The previous host goes back before the assertions, because a failing ASSERT leaves the test at
  // once and would skip the restore.
  engine::host::InstallHost(previous);

  ASSERT_FALSE(bridge_.UserId().empty());
  ASSERT_FALSE(rawAnswer.empty());
  EXPECT_EQ(deviceId, "device-4711");
  EXPECT_TRUE(log.Contains("匿名登录"));
  EXPECT_TRUE(log.Contains("Login Success"));
  EXPECT_TRUE(log.Contains("java_MivoOAuthMessage"));
  EXPECT_TRUE(log.Contains("支付,支付Id:gem_1"));
  EXPECT_FALSE(log.Contains(bridge_.UserId())) << log.Text();
  EXPECT_FALSE(log.Contains(rawAnswer));
  EXPECT_FALSE(log.Contains("oauth_token"));
  // The search text "oauth_token":" is 15 characters long with its quotes and colon, so adding 15
  // moves from its start to the first character of the token. The token then runs up to the next
  // quote.
  const std::size_t tokenAt = rawAnswer.find("\"oauth_token\":\"") + 15;
  const std::string token = rawAnswer.substr(tokenAt, rawAnswer.find('"', tokenAt) - tokenAt);
  ASSERT_FALSE(token.empty());
  EXPECT_FALSE(log.Contains(token));
  EXPECT_FALSE(log.Contains(deviceId));
}

TEST_F(BridgeHelper, RemoteSettings) {
  support::ScratchDir folder;
  auto host = [&](const char* settings) {
    // The stream is a temporary that closes at the end of this statement, so the new text is
    // complete before the host is made. Each call overwrites the same file and returns a separate
    // host.
    std::ofstream(folder / "remote.json") << settings;
    return std::make_shared<engine::host::HeadlessHost>(
        engine::host::HeadlessHostOptions{"", (folder / "remote.json").string(), 1, 1});
  };
  engine::LogCapture log;
  const auto previous = engine::host::InstallHost(host("{}"));
  EXPECT_TRUE(bridge_.GetFireBaseVersionName());  // the remote text is missing
  EXPECT_FALSE(bridge_.GetFireBaseRecommendConfig());
  EXPECT_FALSE(bridge_.GetFireBaseForceConfig());
  engine::host::InstallHost(host(R"({"config_version_name":"1.0","config_recommanded_update":"1",
                                     "config_mandatory_update":"0","flag":true})"));
  // The version check gives false for "1.0" but true for a missing text and, further down, for
  // "0.9.0". An older remote version therefore counts as a difference just as a missing one does.
  EXPECT_FALSE(bridge_.GetFireBaseVersionName());
  EXPECT_TRUE(bridge_.GetFireBaseRecommendConfig());
  EXPECT_FALSE(bridge_.GetFireBaseForceConfig());
  EXPECT_TRUE(Nimbo::NimboAndroidBridge::getRemoteBoolean("flag"));
  // The value "1" turns the recommended update on when read as a text, yet the same key read as a
  // boolean gives false.
  EXPECT_FALSE(Nimbo::NimboAndroidBridge::getRemoteBoolean("config_recommanded_update"));  // a text, not a flag
  EXPECT_STREQ(kAppVersionName, SensersHelper::kAppVersion);  // one version text for the app
  engine::host::InstallHost(host(R"({"config_version_name":"0.9.0"})"));
  EXPECT_TRUE(bridge_.GetFireBaseVersionName());
  engine::host::InstallHost(previous);
  EXPECT_TRUE(log.Contains("获取FireBase版本号配置"));
  EXPECT_TRUE(log.Contains("获取FireBase推荐更新配置"));
  EXPECT_TRUE(log.Contains("获取FireBase强制更新配置"));
}

TEST_F(BridgeHelper, OnStartRunsTheServiceStepsInOrderAndSubscribesOnce) {
  MivoBridgeHelper bridge;
  std::string steps;
  // This test uses its own bridge so that the steps are set before its first OnStart. The steps
  // run on both starts, four entries in all, while the subscription must not be repeated.
  bridge.SetStartSteps({[&] { steps += "analytics "; }, [&] { steps += "adverts "; }});
  bridge.OnStart();
  bridge.OnStart();
  EXPECT_EQ(steps, "analytics adverts analytics adverts ");
  int answers = 0;
  bridge.AdsAnswerHandler = [&](const Nimbo::NimboADSResult&) { ++answers; };
  HostMessageReceiver::java_NimboADSMessage(R"({"code":36,"msg":"","data":""})");
  Frames(1);
  // A second subscription from the repeated OnStart would raise this count to 2 for a single
  // answer.
  EXPECT_EQ(answers, 1);
}

}  // namespace
}  // namespace Popvale
