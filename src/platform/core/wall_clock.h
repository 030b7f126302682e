#pragma once
// The wall clock: the calendar time the game's stored dates and the lives timer are measured against. Unlike the
// monotonic Clock it can jump (the user sets the system time), so its readers must tolerate time going backwards.
// Game code reads it through Engine::GetWallClock(), never from the operating system, so tests can set the time.

#include <cstdint>

namespace engine {

class WallClock {
 public:
  virtual ~WallClock() = default;
  // Whole seconds since 1970-01-01 00:00 UTC.
  virtual int64_t UnixSeconds() const = 0;
  // Local time minus UTC, in seconds, at the given instant (daylight saving included).
  virtual int32_t UtcOffsetSeconds(int64_t unixSeconds) const = 0;
};

// The operating system's calendar time and time zone.
class SystemWallClock final : public WallClock {
 public:
  int64_t UnixSeconds() const override;
  int32_t UtcOffsetSeconds(int64_t unixSeconds) const override;
};

// A wall clock set by hand (tests, tools): it stands still until Set or Advance moves it, also backwards.
class ManualWallClock final : public WallClock {
 public:
  explicit ManualWallClock(int64_t unixSeconds = 0, int32_t utcOffsetSeconds = 0)
      : now_(unixSeconds), offset_(utcOffsetSeconds) {}
  int64_t UnixSeconds() const override { return now_; }
  int32_t UtcOffsetSeconds(int64_t) const override { return offset_; }
  void Set(int64_t unixSeconds) { now_ = unixSeconds; }
  void Advance(int64_t seconds) { now_ += seconds; }
  void SetUtcOffset(int32_t seconds) { offset_ = seconds; }

 private:
  int64_t now_ = 0;
  int32_t offset_ = 0;
};

}  // namespace engine
