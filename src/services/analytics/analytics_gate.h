#pragma once
// The one way out of the analytics helpers, and the consent rule: nothing reaches the connected sender before the
// preference "AcceptTerms" holds 1. Events before that are dropped; the latest shared properties are kept and
// delivered just before the first event that passes, so the shared properties still go out once. With no sender
// connected every event is dropped the same way; the gate starts connected to the host bridge
// (BridgeAnalyticsSender). A service singleton (created on first use, kept across scene
// loads); it reads the engine's preference store on every call, so accepting the terms opens it at once.

#include <optional>
#include <string>
#include <string_view>

#include "game/singleton_class.h"
#include "services/analytics/analytics_sender.h"
#include "services/terms_consent.h"

namespace Popvale {

class AnalyticsGate : public engine::SceneComponentOf<AnalyticsGate, SingletonClass<AnalyticsGate>>,
                      public AnalyticsSender {
 public:
  static constexpr const char* typeName = "AnalyticsGate";
  static constexpr const char* kComponentName = "AnalyticsGate";
  // The preference the terms popup stores once the player accepted the terms.
  static constexpr const char* kAcceptTermsKey = kAcceptTermsPreference;

  void Awake() override;

  // The sender that receives what passes; nullptr disconnects. The caller keeps it alive while connected.
  void Connect(AnalyticsSender* sender) { sender_ = sender; }
  bool Consented() const;

  void SendEvent(std::string_view service, std::string_view event, std::string_view properties) override;
  void SetSharedProperties(std::string_view event, std::string_view properties) override;

 private:
  // Delivers held shared properties; false when nothing may be sent now.
  bool Open();

  struct Shared {
    std::string event;
    std::string properties;
  };
  AnalyticsSender* sender_ = nullptr;
  std::optional<Shared> heldShared_;
};

}  // namespace Popvale
