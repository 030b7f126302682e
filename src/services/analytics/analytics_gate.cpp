/*
 * Both send methods pass through Open(), which checks sender and consent on each call and flushes
 * the held shared properties before it lets an event through.
 */
#include "services/analytics/analytics_gate.h"

#include "platform/engine/engine.h"
#include "platform/prefs/prefs_store.h"
#include "services/analytics/bridge_analytics_sender.h"

namespace Popvale {

void AnalyticsGate::Awake() { sender_ = &BridgeAnalyticsSender::Shared(); }

bool AnalyticsGate::Consented() const { return TermsAccepted(GetEngine().Prefs()); }

bool AnalyticsGate::Open() {
  if (sender_ == nullptr || !Consented()) return false;
  if (heldShared_) {
    // The pair is moved out and the slot cleared before the sender is called, so a call that comes
    // back into the gate finds nothing to deliver twice.
    const Shared shared = std::move(*heldShared_);
    heldShared_.reset();
    sender_->SetSharedProperties(shared.event, shared.properties);
  }
  return true;
}

void AnalyticsGate::SendEvent(std::string_view service, std::string_view event, std::string_view properties) {
  if (Open()) sender_->SendEvent(service, event, properties);
}

void AnalyticsGate::SetSharedProperties(std::string_view event, std::string_view properties) {
  heldShared_ = Shared{std::string(event), std::string(properties)};
  Open();
}

}  // namespace Popvale
