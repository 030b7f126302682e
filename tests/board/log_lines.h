#pragma once
// Counting what the game logged, for tests that expect exactly one line per problem.

#include <string>

#include "platform/core/log.h"

namespace Popvale {

inline int ErrorLines(const engine::LogCapture& log) {
  int count = 0;
  for (size_t at = log.Text().find("error: "); at != std::string::npos; at = log.Text().find("error: ", at + 1)) {
    ++count;
  }
  return count;
}

}  // namespace Popvale
