#pragma once
// A headless engine with the shipped assets and a recording sender connected to the analytics gate; the terms are
// accepted unless a test says otherwise.

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/headless_runner.h"
#include "platform/prefs/prefs_store.h"
#include "platform/scene/world.h"
#include "services/analytics/analy_helper.h"
#include "services/analytics/analytics_gate.h"
#include "services/analytics/analytics_sender.h"
#include "services/analytics/sensers_helper.h"

namespace Popvale::analytics_test {

struct SentEvent {
  std::string service;
  std::string event;
  std::string properties;
  bool operator==(const SentEvent&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const SentEvent& sent) {
  return out << sent.service << " / " << sent.event << " / " << sent.properties;
}

struct RecordingSender : AnalyticsSender {
  std::vector<SentEvent> events;
  std::vector<SentEvent> shared;  // service left empty
  // Everything in arrival order, shared properties as service "shared".
  std::vector<SentEvent> all;
  void SendEvent(std::string_view service, std::string_view event, std::string_view properties) override {
    events.push_back({std::string(service), std::string(event), std::string(properties)});
    all.push_back(events.back());
  }
  void SetSharedProperties(std::string_view event, std::string_view properties) override {
    shared.push_back({"", std::string(event), std::string(properties)});
    all.push_back({"shared", std::string(event), std::string(properties)});
  }
};

inline engine::EngineOptions AnalyticsEngineOptions() {
  engine::EngineOptions options;
  options.assetsRoot = POPVALE_TEST_ASSETS;
  return options;
}

struct AnalyticsFixture {
  engine::HeadlessRunner runner{AnalyticsEngineOptions()};
  engine::Engine& engine = runner.GetEngine();
  RecordingSender sender;

  explicit AnalyticsFixture(bool termsAccepted = true) {
    if (termsAccepted) AcceptTerms();
    Gate()->Connect(&sender);
  }
  ~AnalyticsFixture() { Gate()->Connect(nullptr); }

  void AcceptTerms() { engine.Prefs().SetInt(AnalyticsGate::kAcceptTermsKey, 1); }
  AnalyticsGate* Gate() { return AnalyticsGate::Instance(engine.GetWorld()); }
  AnalyHelper* Named() { return AnalyHelper::Instance(engine.GetWorld()); }
  SensersHelper* Sensers() { return SensersHelper::Instance(engine.GetWorld()); }
};

}  // namespace Popvale::analytics_test
