#pragma once
// A headless host installed for one test, with the receiver connected to it and verbose logging on (the bridge's
// lines are debug lines). Handlers added with Subscribe are removed when the test ends.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/log.h"
#include "platform/host/headless_host.h"
#include "services/bridge/host_message_receiver.h"

namespace Popvale::testing {

class HostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    wasVerbose_ = engine::Log::IsVerbose();
    engine::Log::SetVerbose(true);
    host_ = std::make_shared<engine::host::HeadlessHost>(engine::host::HeadlessHostOptions{});
    previous_ = engine::host::InstallHost(host_);
    HostMessageReceiver::Connect();
  }
  void TearDown() override {
    for (const auto& remove : removals_) remove();
    engine::host::InstallHost(previous_);
    engine::Log::SetVerbose(wasVerbose_);
  }

  // Runs the receiver's frame step `frames` times.
  static void Frames(int frames) {
    for (int frame = 0; frame < frames; ++frame) HostMessageReceiver::Update();
  }

  engine::host::HeadlessHost& Host() { return *host_; }

  // Adds a handler to one of the receiver's events for this test only.
  template <class Argument, class Handler>
  void Subscribe(MulticastEvent<Argument>& event, Handler handler) {
    const auto id = event.Add(std::move(handler));
    removals_.push_back([&event, id] { event.Remove(id); });
  }

 private:
  std::shared_ptr<engine::host::HeadlessHost> host_;
  std::shared_ptr<engine::host::HostSdk> previous_;
  bool wasVerbose_ = false;
  std::vector<std::function<void()>> removals_;
};

}  // namespace Popvale::testing
