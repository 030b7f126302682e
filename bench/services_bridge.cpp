// The main thread's cost of the host services: handling one answer (queue, parse, raise, and the advert manager's
// part of it), sending one analytics record to a host, and recording one game event all the way to the desktop
// host's analytics file.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/log.h"
#include "platform/engine/headless_runner.h"
#include "platform/host/analytics_file.h"
#include "platform/host/headless_host.h"
#include "platform/prefs/prefs_store.h"
#include "services/ads/third_ad_manager.h"
#include "services/analytics/sensers_helper.h"
#include "services/terms_consent.h"
#include "services/bridge/host_message_receiver.h"
#include "services/bridge/mivo_bridge_helper.h"

namespace {

void BM_HandleOneAdvertAnswer(benchmark::State& state) {
  engine::Log::SetVerbose(false);
  int raised = 0;
  const auto id = Popvale::HostMessageReceiver::OnNimboADSEvent.Add([&](const Nimbo::NimboADSResult&) { ++raised; });
  for (auto _ : state) {
    Popvale::HostMessageReceiver::java_NimboADSMessage(R"({"code":35,"msg":"","data":""})");
    Popvale::HostMessageReceiver::Update();
  }
  Popvale::HostMessageReceiver::OnNimboADSEvent.Remove(id);
  benchmark::DoNotOptimize(raised);
}
BENCHMARK(BM_HandleOneAdvertAnswer);

void BM_HandleOneLoginAnswer(benchmark::State& state) {
  engine::Log::SetVerbose(false);
  Popvale::MivoBridgeHelper bridge;
  bridge.OnStart();
  for (auto _ : state) {
    Popvale::HostMessageReceiver::java_MivoOAuthMessage(
        R"({"isSuccess":true,"info":{"user_id":1234,"oauth_token":"a1b2c3d4","nick_name":"Guest","user_account":"","oauth_token_expire":""},"code":0,"msg":"","data":""})");
    Popvale::HostMessageReceiver::Update();
  }
}
BENCHMARK(BM_HandleOneLoginAnswer);

void BM_SendOneEvent(benchmark::State& state) {
  engine::Log::SetVerbose(false);
  auto host = std::make_shared<engine::host::HeadlessHost>(engine::host::HeadlessHostOptions{});
  const auto previous = engine::host::InstallHost(host);
  Popvale::MivoBridgeHelper bridge;
  int sent = 0;
  for (auto _ : state) {
    bridge.SendEvent("Sensors", "GameStart", R"({"level_id":12,"replay":false})");
    // The headless host keeps every call it gets; a fresh one now and then keeps the memory bounded.
    if (++sent == 100000) {
      state.PauseTiming();
      engine::host::InstallHost(std::make_shared<engine::host::HeadlessHost>(engine::host::HeadlessHostOptions{}));
      sent = 0;
      state.ResumeTiming();
    }
  }
  engine::host::InstallHost(previous);
}
BENCHMARK(BM_SendOneEvent);

// One answer the advert manager acts on: a loaded video marks it ready, and a show of it is answered complete
// (the requester paid, the next video asked for): two answers per round.
void BM_HandleAVideoShownAndCompleted(benchmark::State& state) {
  engine::Log::SetVerbose(false);
  auto host = std::make_shared<engine::host::HeadlessHost>(engine::host::HeadlessHostOptions{});
  const auto previous = engine::host::InstallHost(host);
  Popvale::HostMessageReceiver::Connect();
  {
    engine::HeadlessRunner runner;
    Popvale::MivoBridgeHelper bridge;
    Popvale::ThirdAdManager* ads = Popvale::ThirdAdManager::Instance(runner.GetEngine().GetWorld());
    ads->UseBridge(bridge);
    bridge.OnStart();
    int paid = 0;
    for (auto _ : state) {
      Popvale::HostMessageReceiver::java_NimboADSMessage(R"({"code":36,"msg":"","data":""})");
      Popvale::HostMessageReceiver::Update();
      ads->ShowVideoAd(Popvale::ThirdAdOP("btn_watchVideo", "11005", "5"), [&](bool success, int) { paid += success; });
      Popvale::HostMessageReceiver::java_NimboADSMessage(R"({"code":35,"msg":"","data":""})");
      Popvale::HostMessageReceiver::Update();
    }
    benchmark::DoNotOptimize(paid);
    state.SetItemsProcessed(state.iterations() * 2);
  }
  engine::host::InstallHost(previous);
}
BENCHMARK(BM_HandleAVideoShownAndCompleted);

// A game event as the rules report it (SensersHelper::OnGameStart): its record, the consent gate, the bridge's JSON,
// the desktop host, which hands it to its analytics thread (the line is made and written there).
void BM_RecordOneGameEvent(benchmark::State& state) {
  engine::Log::SetVerbose(false);
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "popvale_bench_analytics";
  std::filesystem::create_directories(folder);
  engine::host::HeadlessHostOptions options;
  engine::host::AnalyticsFileOptions file;
  file.path = (folder / "analytics.jsonl").string();
  options.analytics = std::make_shared<engine::host::AnalyticsFile>(std::move(file));
  options.analyticsInBackground = true;  // as the game's hosts have it
  auto host = std::make_shared<engine::host::HeadlessHost>(std::move(options));
  const auto previous = engine::host::InstallHost(host);
  {
    engine::HeadlessRunner runner;
    runner.GetEngine().Prefs().SetInt(Popvale::kAcceptTermsPreference, 1);
    Popvale::SensersHelper* sensers = Popvale::SensersHelper::Instance(runner.GetEngine().GetWorld());
    int sent = 0;
    for (auto _ : state) {
      sensers->OnGameStart("11007", "第7关");
      if (++sent % 1000 == 0) host->OnFrame();
    }
    host->FlushAnalytics();
  }
  engine::host::InstallHost(previous);
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_RecordOneGameEvent);

}  // namespace
