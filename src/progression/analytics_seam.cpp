/*
 * Records each event before forwarding it; a full record first loses its older half.
 */
#include "progression/analytics_seam.h"

namespace Popvale {

void AnalyticsSeam::SendMessage(std::string_view event) {
  if (sent_.size() >= kMaxRecordedEvents) sent_.erase(sent_.begin(), sent_.begin() + sent_.size() / 2);
  sent_.emplace_back(event);
  if (sink_ != nullptr) sink_->SendMessage(event);
}

}  // namespace Popvale
