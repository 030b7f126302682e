#pragma once
// The analytics sender that hands every event to the host bridge (MivoBridgeHelper::SendEvent and
// SetSharedProperties), which passes them to the host's analytics class. The analytics gate sends through it unless
// another sender is connected.

#include "services/analytics/analytics_sender.h"

namespace Popvale {

class BridgeAnalyticsSender final : public AnalyticsSender {
 public:
  // The one instance the gate connects by default.
  static BridgeAnalyticsSender& Shared();

  void SendEvent(std::string_view service, std::string_view event, std::string_view properties) override;
  void SetSharedProperties(std::string_view event, std::string_view properties) override;
};

}  // namespace Popvale
