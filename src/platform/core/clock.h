#pragma once
// Where time comes from. The headless clock advances only when told, so every run is the same;
// the desktop backend supplies a clock that reads the operating system's monotonic time.

namespace engine {

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since some fixed start; only differences matter.
  virtual double Now() const = 0;
};

// A clock moved by hand: tests and the headless runner advance it one frame at a time.
class ManualClock final : public Clock {
 public:
  double Now() const override { return now_; }
  void Advance(double seconds) { now_ += seconds; }

 private:
  double now_ = 0.0;
};

// The operating system's monotonic clock.
class SteadyClock final : public Clock {
 public:
  double Now() const override;
};

// The wall clock in whole seconds since 1970, for the game's stored dates and timers.
long long UnixTimeSeconds();

}  // namespace engine
