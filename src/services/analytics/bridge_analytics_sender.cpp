/*
 * Forwards the analytics calls to MivoBridgeHelper, copying each view into a string for the call.
 */
#include "services/analytics/bridge_analytics_sender.h"

#include <string>

#include "services/bridge/mivo_bridge_helper.h"

namespace Popvale {

BridgeAnalyticsSender& BridgeAnalyticsSender::Shared() {
  // Built on first use and kept until the program ends, so the raw pointer the gate holds stays
  // valid.
  static BridgeAnalyticsSender sender;
  return sender;
}

void BridgeAnalyticsSender::SendEvent(std::string_view service, std::string_view event, std::string_view properties) {
  MivoBridgeHelper::Instance().SendEvent(std::string(service), std::string(event), std::string(properties));
}

void BridgeAnalyticsSender::SetSharedProperties(std::string_view event, std::string_view properties) {
  MivoBridgeHelper::Instance().SetSharedProperties(std::string(event), std::string(properties));
}

}  // namespace Popvale
