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
#include "support/analytics_recorder.h"

namespace Popvale::analytics_test {

using support::RecordingSender;
using support::SentEvent;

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
