/*
 * Asks the system for the current calendar second, and takes the UTC offset from the local-time
 * breakdown of the instant passed in.
 */
#include "platform/core/wall_clock.h"

#include <chrono>
#include <ctime>

namespace engine {

int64_t SystemWallClock::UnixSeconds() const {
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

int32_t SystemWallClock::UtcOffsetSeconds(int64_t unixSeconds) const {
  const std::time_t when = std::time_t(unixSeconds);
  std::tm local = {};
  // An instant that cannot be converted is treated as UTC.
  if (::localtime_r(&when, &local) == nullptr) return 0;
  return int32_t(local.tm_gmtoff);
}

}  // namespace engine
