// Consent: nothing leaves before "AcceptTerms" holds 1; the shared properties go out once, ahead of the first event.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/host/headless_host.h"
#include "platform/host/host_class_paths.h"
#include "services/analytics_fixture.h"

namespace Popvale::analytics_test {
namespace {

// Follows events through the gate between the helpers and a sender. The tests look at the
// recorder's full list, where the shared properties appear as an entry of their own, so their
// place before the events can be checked. They cover consent given late, repeated starts, a sender
// that is disconnected for a while, and the default route to the host when none is connected. This
// constant is the shared text for the shipped settings, whose account values are empty.
constexpr const char* kShippedCommon =
    R"({"app_type":"app","app_vers":"1.0","app_channel":"","app_id":"","app_code":"","app_platform":"","area":"2"})";

TEST(AnalyticsGate, NothingIsSentBeforeTheTermsAreAcceptedAndSharedPropertiesGoFirstAfterwards) {
  AnalyticsFixture fixture(/*termsAccepted=*/false);
  fixture.Named()->InitFireBase();
  fixture.Named()->SendMessage("login");
  fixture.Sensers()->OnWindowShow("LoadingScreen", "LoadingScreen");
  // A stored 0 must count as a refusal too, so the mere presence of the key is not enough.
  fixture.engine.Prefs().SetInt(AnalyticsGate::kAcceptTermsKey, 0);
  fixture.Sensers()->OnButtonClick("btn_agree", "ui://Common/btn_agree");
  EXPECT_TRUE(fixture.sender.all.empty());

  // Consent arrives with no new start of the helpers, so the gate has to notice it by the next
  // event.
  fixture.AcceptTerms();
  fixture.Sensers()->OnWindowShow("LevelScreen", "LevelScreen");
  // The earlier calls do not turn up here: events held back before consent are dropped, not
  // queued.
  const std::vector<SentEvent> expected = {
      {"shared", "", kShippedCommon},
      {"Sensors", "WindowShow", R"({"launch_time":0.0,"window_name":"LevelScreen","window_path":"LevelScreen"})"},
  };
  EXPECT_EQ(fixture.sender.all, expected);
}

TEST(AnalyticsGate, TheSharedPropertiesAreSentOnceHoweverOftenTheHelpersStart) {
  AnalyticsFixture fixture;
  fixture.Named()->InitFireBase();
  fixture.Named()->InitFireBase();
  // A start of the other helper must not send the shared properties again either, since both go
  // through the same gate.
  fixture.Sensers()->InitHelper();
  fixture.Named()->SendMessage("login");
  ASSERT_EQ(fixture.sender.shared.size(), 1u);
  EXPECT_EQ(fixture.sender.shared[0].properties, kShippedCommon);
  EXPECT_EQ(fixture.sender.all.front().service, "shared");
}

TEST(AnalyticsGate, WithoutASenderEventsAreDroppedAndLaterOnesStillPass) {
  AnalyticsFixture fixture;
  fixture.Gate()->Connect(nullptr);
  fixture.Named()->SendMessage("login");
  // This start happens while nothing is connected, and it must not use up the one sending of the
  // shared properties; the list expected below still begins with them.
  fixture.Sensers()->InitHelper();
  fixture.Gate()->Connect(&fixture.sender);
  EXPECT_TRUE(fixture.sender.all.empty());
  fixture.Named()->SendMessage("open_after_24hours");
  const std::vector<SentEvent> expected = {{"shared", "", kShippedCommon}, {"firebase", "open_after_24hours", ""}};
  EXPECT_EQ(fixture.sender.all, expected);
}

// With no sender of its own connected, the gate hands everything to the host bridge: the host's analytics class
// receives each event as one JSON text with the service, the event and its properties, the shared properties first.
TEST(AnalyticsGate, ByDefaultEventsReachTheHostsAnalyticsClassAsTheBridgesJson) {
  auto host = std::make_shared<engine::host::HeadlessHost>(engine::host::HeadlessHostOptions{});
  // The installed host outlives this test, so the previous one is kept and put back afterwards.
  const std::shared_ptr<engine::host::HostSdk> previous = engine::host::InstallHost(host);
  {
    // The inner block destroys the engine while its host is still installed.
    engine::HeadlessRunner runner{AnalyticsEngineOptions()};
    engine::World& world = runner.GetEngine().GetWorld();
    runner.GetEngine().Prefs().SetInt(AnalyticsGate::kAcceptTermsKey, 1);
    AnalyHelper::Instance(world)->InitFireBase();
    AnalyHelper::Instance(world)->SendMessage("level_clear_1");
    SensersHelper::Instance(world)->OnWindowShow("LevelScreen", "LevelScreen");
  }
  engine::host::InstallHost(previous);
  std::vector<std::string> sent;
  for (const auto& call : host->Calls()) {
    ASSERT_EQ(call.classPath, engine::host::kAnalyticsClass);
    // Guards the index below; std::get would then throw if the argument were not a string.
    ASSERT_EQ(call.args.size(), 1u);
    sent.push_back(call.method + " " + std::get<std::string>(call.args[0]));
  }
  // The properties travel as a string inside the outer JSON, so their quotes arrive escaped. The
  // std::string wrappers are there because two plain literals can't be added with +.
  const std::vector<std::string> expected = {
      R"(setSharedProperties {"nimboName":"","eventType":"","eventParam":")" +
          std::string(R"({\"app_type\":\"app\",\"app_vers\":\"1.0\",\"app_channel\":\"\",\"app_id\":\"\",)") +
          R"(\"app_code\":\"\",\"app_platform\":\"\",\"area\":\"2\"}"})",
      R"(logEvent {"nimboName":"firebase","eventType":"level_clear_1","eventParam":""})",
      R"(logEvent {"nimboName":"Sensors","eventType":"WindowShow","eventParam":")" +
          std::string(R"({\"launch_time\":0.0,\"window_name\":\"LevelScreen\",\"window_path\":\"LevelScreen\"}"})"),
  };
  EXPECT_EQ(sent, expected);
}

}  // namespace
}  // namespace Popvale::analytics_test
