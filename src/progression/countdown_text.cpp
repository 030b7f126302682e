/*
 * Splits a second count by integer division and shows hours only when there are any.
 */
#include "progression/countdown_text.h"

#include <cstdio>

namespace Popvale {

std::string CountdownText(int64_t seconds) {
  if (seconds < 0) seconds = 0;
  const long long hours = seconds / 3600;
  // The % 60 drops whole hours: 3725 s is 62 minutes, giving 2.
  const int minutes = int(seconds / 60 % 60);
  const int secs = int(seconds % 60);
  char text[32] = {};
  if (hours > 0) {
    std::snprintf(text, sizeof text, "%lld:%02d:%02d", hours, minutes, secs);
  } else {
    std::snprintf(text, sizeof text, "%02d:%02d", minutes, secs);
  }
  return text;
}

}  // namespace Popvale
