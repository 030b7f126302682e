/*
 * Moves analytics calls from the caller to the sink, either at once or through a queue drained by
 * one thread. Record fills waiting_ under mutex_; Run swaps the queue out under that lock, then
 * formats and appends without it, so a caller waits only for a short copy. Flush and the
 * destructor reach the thread through counters and a flag guarded by the same mutex.
 */
#include "platform/host/analytics_recorder.h"

#include <chrono>
#include <optional>
#include <utility>

#include "platform/core/log.h"
#include "platform/host/analytics_file.h"

namespace engine::host {

AnalyticsRecorder::AnalyticsRecorder(std::shared_ptr<AnalyticsSink> sink, bool background)
    : sink_(std::move(sink)), background_(background) {
  if (background_ && sink_) thread_ = std::thread([this] { Run(); });
}

AnalyticsRecorder::~AnalyticsRecorder() {
  if (thread_.joinable()) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }
  if (sink_) sink_->Flush();
}

void AnalyticsRecorder::Record(std::string_view call, std::string_view argument, std::int64_t unixMilliseconds) {
  if (!sink_) return;
  if (!background_) {
    WriteCalls({Call{std::string(call), std::string(argument), unixMilliseconds}});
    return;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  if (waiting_.size() >= kMaxWaitingCalls) {
    Log::Debug("host: " + std::string(call) + " dropped: too many analytics calls wait to be written");
    return;
  }
  waiting_.push_back({std::string(call), std::string(argument), unixMilliseconds});
}

void AnalyticsRecorder::Tick() {
  if (sink_ && !background_) sink_->Tick();
}

void AnalyticsRecorder::Flush() {
  if (!sink_) return;
  if (!background_) {
    sink_->Flush();
    return;
  }
  std::unique_lock<std::mutex> lock(mutex_);
  // One pass can answer several tickets: if 3 and 4 are asked while the thread is writing, the
  // next pass reads 4 and releases both.
  const std::uint64_t ticket = ++flushAsked_;
  wake_.notify_one();
  written_.wait(lock, [&] { return flushDone_ >= ticket; });
}

void AnalyticsRecorder::WriteCalls(const std::vector<Call>& calls) {
  for (const Call& call : calls) {
    std::string why;
    std::optional<std::string> line = AnalyticsLine(call.method, call.argument, call.unixMilliseconds, &why);
    if (!line) {
      Log::Debug("host: " + call.method + " dropped: " + why);
      continue;
    }
    sink_->Append(std::move(*line));
  }
}

void AnalyticsRecorder::Run() {
  std::vector<Call> calls;
  for (;;) {
    std::uint64_t flushAsked = 0;
    bool stopping = false;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait_for(lock, std::chrono::milliseconds(kWakeMilliseconds),
                     [&] { return stopping_ || flushAsked_ > flushDone_; });
      // Queue, ticket and stop flag are read under one lock, so the calls queued before a flush or
      // a stop are written in the very pass that answers it.
      calls.swap(waiting_);
      flushAsked = flushAsked_;
      stopping = stopping_;
    }
    WriteCalls(calls);
    calls.clear();
    // Read without the lock, as no other thread writes flushDone_.
    if (flushAsked > flushDone_) {
      sink_->Flush();
    } else {
      sink_->Tick();
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      flushDone_ = flushAsked;
    }
    written_.notify_all();
    if (stopping) return;
  }
}

}  // namespace engine::host
