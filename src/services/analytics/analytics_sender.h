#pragma once
// Where the analytics helpers hand their events: the host bridge implements this. `service` is "firebase",
// "Adjust" or "Sensors"; `properties` is a JSON text ("" for the named events).

#include <string_view>

namespace Popvale {

class AnalyticsSender {
 public:
  virtual ~AnalyticsSender() = default;
  virtual void SendEvent(std::string_view service, std::string_view event, std::string_view properties) = 0;
  virtual void SetSharedProperties(std::string_view event, std::string_view properties) = 0;
};

}  // namespace Popvale
