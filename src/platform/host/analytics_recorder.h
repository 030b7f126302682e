#pragma once
// Between the host's analytics calls and the sink their lines go to. Record keeps the call's text as it came (a
// copy under a lock, nothing more); the line is made (analytics_file.h, AnalyticsLine) and appended later:
//   in the background  a thread of its own wakes every kWakeMilliseconds, makes the lines of what was recorded,
//                      appends them and ticks the sink, so the game's main thread never formats, parses or writes;
//   inline             (tests and tools that read the lines at once) at once, inside Record, and Tick ticks the
//                      sink.
// A call that cannot be a line is dropped with one debug line. Flush writes everything recorded so far and returns
// once it is written; the recorder flushes when it goes. At most kMaxWaitingCalls wait; more are dropped (one debug
// line each).

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace engine::host {

class AnalyticsSink;

class AnalyticsRecorder {
 public:
  static constexpr int kWakeMilliseconds = 100;
  static constexpr std::size_t kMaxWaitingCalls = 20000;

  AnalyticsRecorder(std::shared_ptr<AnalyticsSink> sink, bool background);
  ~AnalyticsRecorder();
  AnalyticsRecorder(const AnalyticsRecorder&) = delete;
  AnalyticsRecorder& operator=(const AnalyticsRecorder&) = delete;

  // One analytics call: the method ("logEvent", "setSharedProperties"), its JSON argument, and when it came.
  void Record(std::string_view call, std::string_view argument, std::int64_t unixMilliseconds);
  // Once per host frame.
  void Tick();
  void Flush();

 private:
  struct Call {
    std::string method;
    std::string argument;
    std::int64_t unixMilliseconds = 0;
  };

  void WriteCalls(const std::vector<Call>& calls);
  void Run();

  std::shared_ptr<AnalyticsSink> sink_;
  const bool background_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable written_;
  std::vector<Call> waiting_;
  std::uint64_t flushAsked_ = 0;  // Flush calls so far
  std::uint64_t flushDone_ = 0;   // Flush calls the thread has answered
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace engine::host
