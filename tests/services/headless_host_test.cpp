// The headless desktop host and the call interface's failure handling.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/host/headless_host.h"
#include "platform/host/host_call.h"
#include "platform/host/host_class_paths.h"
#include "services/bridge/bridge_records.h"
#include "support/scratch_dir.h"

namespace Popvale {
namespace {

using engine::host::HeadlessHost;
using engine::host::HeadlessHostOptions;

// These tests exercise HeadlessHost directly, without the receiver, and then the call functions
// layered over an installed host. A wrapper owns a host and collects what reaches its answer sink,
// while the test makes calls and steps OnFrame by hand until the answer falls due. Account and
// settings files live in scratch folders, so what one host stores can be read by the next. The
// last test installs a host globally and puts the previous one back at its end.
struct Answer {
  std::string receiver;
  std::string json;
};

// A host installed with a sink that keeps its answers.
class HostUnderTest {
 public:
  explicit HostUnderTest(HeadlessHostOptions options) : host_(std::make_shared<HeadlessHost>(std::move(options))) {
    // The sink captures this, so a wrapper must stay where it was built: a copy would share the
    // host but its answers would still land in the original. The views are turned into owned
    // strings because the list is read after the call has ended.
    host_->SetAnswerSink([this](std::string_view receiver, std::string_view json) {
      answers.push_back({std::string(receiver), std::string(json)});
    });
  }
  HeadlessHost& operator*() { return *host_; }
  HeadlessHost* operator->() { return host_.get(); }
  std::vector<Answer> answers;

 private:
  std::shared_ptr<HeadlessHost> host_;
};

// Logs in and returns the user id, or 0 if no readable answer came. It steps a single frame, so it
// suits only hosts built with a delay of 1; old answers are cleared first so that index 0 is this
// login's.
std::int32_t LoginUserId(HostUnderTest& host) {
  host.answers.clear();
  host->CallStatic(engine::host::kOAuthClass, "doQuickLogin", {});
  host->OnFrame();
  EXPECT_EQ(host.answers.size(), 1u);
  // EXPECT lets the function go on after a failure, and ASSERT can't be used where a value is
  // returned, so the empty list is handled here.
  if (host.answers.empty()) return 0;
  EXPECT_EQ(host.answers[0].receiver, engine::host::kOAuthReceiver);
  const auto parsed = ParseMivoOAuthResult(host.answers[0].json);
  EXPECT_TRUE(parsed.record && parsed.record->isSuccess) << parsed.reason;
  return parsed.record ? parsed.record->info.user_id : 0;
}

TEST(HeadlessHost, TheAnonymousAccountIsMadeOnceAndKeptFromItsFirstLogin) {
  support::ScratchDir folder;
  const std::string data = (folder / "data").string();  // made by the host
  HostUnderTest first(HeadlessHostOptions{data, "", 1, 7});
  first->OnFrame();
  EXPECT_FALSE(std::filesystem::exists(folder / "data")) << "nothing is stored before a login";
  const std::int32_t id = LoginUserId(first);
  EXPECT_GT(id, 0);
  EXPECT_TRUE(std::filesystem::exists(folder / "data" / "host_account.json"));
  // Seed 8 with a folder of its own gives a different id, as the last host shows. Getting the
  // first id back here must therefore come from the stored file and not from the seed.
  HostUnderTest again(HeadlessHostOptions{data, "", 1, 8});  // another process, another seed
  EXPECT_EQ(LoginUserId(again), id);
  HostUnderTest elsewhere(HeadlessHostOptions{(folder / "other").string(), "", 1, 8});
  EXPECT_NE(LoginUserId(elsewhere), id);
}

TEST(HeadlessHost, AnswersAfterTheFramesSet) {
  HostUnderTest host(HeadlessHostOptions{"", "", 4, 1});
  host->CallStatic(engine::host::kIAPClass, "doPay", {});
  // With a delay of 4, three frames must bring nothing; the fourth, stepped below, brings the one
  // answer.
  for (int frame = 0; frame < 3; ++frame) host->OnFrame();
  EXPECT_TRUE(host.answers.empty());
  host->OnFrame();
  ASSERT_EQ(host.answers.size(), 1u);
  EXPECT_EQ(host.answers[0].receiver, engine::host::kIAPReceiver);
  const auto parsed = ParseMivoIAPResult(host.answers[0].json);
  ASSERT_TRUE(parsed.record);
  EXPECT_FALSE(parsed.record->isSuccess);
  EXPECT_NE(parsed.record->msg.find("desktop has no store"), std::string::npos);
}

TEST(HeadlessHost, WrappedMethodsAreRecordedAndUnknownOnesFail) {
  HostUnderTest host(HeadlessHostOptions{});
  const std::array<engine::host::HostArg, 1> text = {std::string("x")};
  EXPECT_TRUE(host->CallStatic(engine::host::kPushClass, "push", text));
  EXPECT_TRUE(host->CallStatic(engine::host::kAdsClass, "showAd", text));
  // An unknown method on a known class gives an empty result and leaves no record, so the list
  // below holds two calls and index 1 is showAd.
  EXPECT_FALSE(host->CallStatic(engine::host::kAdsClass, "noSuchMethod", text));
  EXPECT_FALSE(host->HasClass("com.example.Missing"));
  ASSERT_EQ(host->Calls().size(), 2u);
  EXPECT_EQ(host->Calls()[1].method, "showAd");
  for (int frame = 0; frame < 3; ++frame) host->OnFrame();
  EXPECT_TRUE(host.answers.empty());
  // Absent settings read as "" and false.
  const std::array<engine::host::HostArg, 1> key = {std::string("config_version_name")};
  EXPECT_EQ(std::get<std::string>(*host->CallStatic(engine::host::kRemoteClass, "getString", key)), "");
  EXPECT_FALSE(std::get<bool>(*host->CallStatic(engine::host::kRemoteClass, "getBoolean", key)));
  EXPECT_EQ(std::get<std::string>(*host->CallStatic(engine::host::kOAuthClass, "getDeviceId", {})), "");
}

TEST(HeadlessHost, TheRecordOfCallsKeepsOnlyTheLatest) {
  HostUnderTest host(HeadlessHostOptions{});
  // Ten calls more than the record can hold, each carrying its own number. Calls 0 to 9 are pushed
  // out, so the oldest kept is "10" and the newest is total - 1.
  const std::size_t total = engine::host::HeadlessHost::kMaxRecordedCalls + 10;
  for (std::size_t call = 0; call < total; ++call) {
    const std::array<engine::host::HostArg, 1> text = {std::to_string(call)};
    host->CallStatic(engine::host::kPushClass, "push", text);
  }
  const std::vector<engine::host::RecordedCall> calls = host->Calls();
  ASSERT_EQ(calls.size(), engine::host::HeadlessHost::kMaxRecordedCalls);
  EXPECT_EQ(std::get<std::string>(calls.front().args[0]), "10");
  EXPECT_EQ(std::get<std::string>(calls.back().args[0]), std::to_string(total - 1));
}

TEST(HeadlessHost, TheShippedSettingsAreEmptyAndABrokenFileGivesNone) {
  HostUnderTest shipped(HeadlessHostOptions{"", std::string(POPVALE_TEST_ASSETS) + "/Settings/Host.json", 1, 1});
  const std::array<engine::host::HostArg, 1> key = {std::string("config_version_name")};
  EXPECT_EQ(std::get<std::string>(*shipped->CallStatic(engine::host::kRemoteClass, "getString", key)), "");
  EXPECT_EQ(std::get<std::string>(*shipped->CallStatic(engine::host::kOAuthClass, "getDeviceId", {})), "");

  support::ScratchDir folder;
  // This is valid JSON, but its top level is an array. The key appears in it as a plain element,
  // and the lookup below must still come back empty.
  std::ofstream(folder / "broken.json") << R"(["config_version_name", "1.0.0"])";
  // The capture has to begin before the host is built, because the settings are read, and the
  // complaint logged, during construction.
  engine::LogCapture log;
  HostUnderTest broken(HeadlessHostOptions{"", (folder / "broken.json").string(), 1, 1});
  EXPECT_EQ(log.LineCount(), 1);
  EXPECT_TRUE(log.Contains("not a JSON object"));
  EXPECT_EQ(std::get<std::string>(*broken->CallStatic(engine::host::kRemoteClass, "getString", key)), "");
}

TEST(HostCall, AMissingClassOrAFailedCallIsLoggedOncePerMethodAndYieldsEmpty) {
  const auto previous = engine::host::InstallHost(std::make_shared<HeadlessHost>(HeadlessHostOptions{}));
  engine::LogCapture log;
  EXPECT_FALSE(engine::host::FindClass("com.example.NotThere"));
  EXPECT_FALSE(engine::host::FindClass("com.example.NotThere"));
  EXPECT_EQ(log.LineCount(), 1);

  // The class record is built by hand, without FindClass, so no lookup line is added. Three rounds
  // over two methods then bring two lines, taking the total from 1 to 3.
  const engine::host::HostClass missing{"com.example.AlsoNotThere"};
  for (int call = 0; call < 3; ++call) {
    EXPECT_EQ(engine::host::CallText(missing, "getText"), "");
    EXPECT_FALSE(engine::host::CallBool(missing, "getFlag"));
  }
  EXPECT_EQ(log.LineCount(), 3);  // one per method

  const engine::host::HostClass ads{engine::host::kAdsClass};
  // Here the class exists and only the method is unknown, which is logged as a failed call: three
  // tries, one line, total 4.
  for (int call = 0; call < 3; ++call) EXPECT_EQ(engine::host::CallText(ads, "broken"), "");
  EXPECT_EQ(log.LineCount(), 4);
  EXPECT_TRUE(log.Contains("failed"));

  // Without any host every class is missing.
  engine::host::InstallHost(nullptr);
  // This method exists on the headless host, so the false result and the fifth line come solely
  // from having no host installed.
  EXPECT_FALSE(engine::host::CallBool(ads, "showAd"));
  EXPECT_EQ(log.LineCount(), 5);
  engine::host::InstallHost(previous);
}

}  // namespace
}  // namespace Popvale
