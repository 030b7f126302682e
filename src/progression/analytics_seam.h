#pragma once
// Where the progression layer's named analytics events go ("propgain_BigBomb", "spend_virtual_currency"). The
// managers connect the analytics services (AnalyticsConnection); without a sink the events are only recorded
// (tests read the record either way).

#include <string>
#include <string_view>
#include <vector>

namespace Popvale {

class AnalyticsSink {
 public:
  virtual ~AnalyticsSink() = default;
  virtual void SendMessage(std::string_view event) = 0;
};

// Records every event and forwards it to the connected sink, if any. Main thread only.
class AnalyticsSeam {
 public:
  // The record keeps at most this many events; older ones are dropped first.
  static constexpr size_t kMaxRecordedEvents = 10000;

  void Connect(AnalyticsSink* sink) { sink_ = sink; }
  void SendMessage(std::string_view event);

  // Every event sent since the last clear, oldest first.
  const std::vector<std::string>& SentEvents() const { return sent_; }
  void ClearSentEvents() { sent_.clear(); }

 private:
  AnalyticsSink* sink_ = nullptr;
  std::vector<std::string> sent_;
};

}  // namespace Popvale
