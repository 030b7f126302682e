/*
 * Reads the standard library's steady clock as fractional seconds and its system clock as whole
 * seconds, keeping no state.
 */
#include "platform/core/clock.h"

#include <chrono>

namespace engine {

double SteadyClock::Now() const {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

long long UnixTimeSeconds() {
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace engine
