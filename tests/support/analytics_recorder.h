#pragma once
// An analytics sender that records what reaches it, to connect to the analytics gate in a test.

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "services/analytics/analytics_sender.h"

namespace Popvale::support {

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

}  // namespace Popvale::support
