// The main thread's cost of the host bridge: handling one answer (queue, parse, raise) and sending one analytics
// record to a host.

#include <benchmark/benchmark.h>

#include <memory>

#include "platform/core/log.h"
#include "platform/host/headless_host.h"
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

}  // namespace
