#pragma once
// What the desktop host does with the analytics calls it receives (logEvent, setSharedProperties): each becomes
// one JSON line, its keys always in this order:
//
//   {"call":"logEvent","service":"Sensors","event":"GameStart","properties":{"launch_time":1200},
//    "time":"2027-01-03T05:20:01.123Z"}
//
//   call        the host method: "logEvent" or "setSharedProperties"
//   service     the record's nimboName ("firebase", "Adjust", "Sensors"; "" for the shared properties)
//   event       the record's eventType
//   properties  the record's eventParam parsed as JSON when it is JSON, else the text itself; "" gives {}
//   time        when the host received it: the wall clock in UTC, ISO-8601 with milliseconds
//
// An argument that is not the JSON object of a NimboLogEventInfo (bad JSON, a field missing or not a text, nested
// deeper than kMaxNestingDepth), or larger than kMaxArgumentBytes, or whose line would pass kMaxLineBytes, is
// dropped with one debug line; nothing is written for it. The host writes only what it received: consent is the
// game's rule (it calls nothing before the terms are accepted).
//
// The lines go to a sink. AnalyticsFile appends them to a file, buffered; AnalyticsMemory keeps them.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::host {

inline constexpr size_t kMaxArgumentBytes = 256 * 1024;
inline constexpr size_t kMaxLineBytes = 64 * 1024;
inline constexpr int kMaxNestingDepth = 32;

// Milliseconds since 1970-01-01 00:00 UTC.
using UnixMillisecondsClock = std::function<std::int64_t()>;
// The operating system's wall clock.
std::int64_t SystemUnixMilliseconds();
// "2027-01-03T05:20:01.123Z".
std::string IsoUtcTime(std::int64_t unixMilliseconds);

// The line of one analytics call (without its newline), or nullopt with the reason in `why`.
std::optional<std::string> AnalyticsLine(std::string_view call, std::string_view argument,
                                         std::int64_t unixMilliseconds, std::string* why = nullptr);

class AnalyticsSink {
 public:
  virtual ~AnalyticsSink() = default;
  // One line, without its newline.
  virtual void Append(std::string line) = 0;
  // Called once per host frame: a buffered sink writes what is due.
  virtual void Tick() {}
  // Writes everything buffered now.
  virtual void Flush() {}
};

struct AnalyticsFileOptions {
  std::string path;  // the file lines are appended to ("<data folder>/analytics.jsonl")
  // When appending would make the file larger than this, the file becomes "<stem>.1<extension>" (replacing the
  // older one there) and a new file is started.
  std::uintmax_t rotateBytes = 2 * 1024 * 1024;
  // The clock of the flushes (nullptr: the system's).
  UnixMillisecondsClock clock;
};

// Appends lines to a file. Lines wait in memory and are written at most once a second (on the clock given): by an
// Append or a Tick at least a second after the last write, by Flush, and when the sink goes. Nothing is created
// before the first line arrives. Only a regular file is appended to (links followed, never a FIFO or a device);
// a write that fails is reported once as a warning and its lines are dropped; the game goes on. At most
// kMaxBufferedBytes wait; more lines than that are dropped until the next write.
class AnalyticsFile final : public AnalyticsSink {
 public:
  static constexpr size_t kMaxBufferedBytes = 1024 * 1024;
  static constexpr std::int64_t kFlushIntervalMilliseconds = 1000;

  explicit AnalyticsFile(AnalyticsFileOptions options);
  ~AnalyticsFile() override;
  AnalyticsFile(const AnalyticsFile&) = delete;
  AnalyticsFile& operator=(const AnalyticsFile&) = delete;

  void Append(std::string line) override;
  void Tick() override;
  void Flush() override;

  const std::string& Path() const { return options_.path; }
  // The name an old file is rotated to: "analytics.jsonl" -> "analytics.1.jsonl".
  static std::string RotatedPath(const std::string& path);

 private:
  void FlushIfDue();
  bool Write(std::string_view bytes);

  AnalyticsFileOptions options_;
  std::string buffer_;
  std::int64_t lastWrite_ = 0;
  bool warned_ = false;
};

// Keeps every line, in order (autoplay --analytics writes them when the run ends).
class AnalyticsMemory final : public AnalyticsSink {
 public:
  void Append(std::string line) override { lines_.push_back(std::move(line)); }
  const std::vector<std::string>& Lines() const { return lines_; }
  // Every line with its newline.
  std::string Text() const;

 private:
  std::vector<std::string> lines_;
};

}  // namespace engine::host
