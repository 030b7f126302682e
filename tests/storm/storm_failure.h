#pragma once
// How an episode's process shows what went wrong to the supervisor beyond its exit status: the game's error and
// warning lines are counted (and the first of each kept) in memory the supervisor reads, kStackSignal makes the
// process print the stack it is stuck in (the supervisor sends it to a hung episode before ending it), and
// without the sanitizers (which report crashes themselves) a crash prints its stack before the process ends.

#include <csignal>

namespace storm {

inline constexpr int kStackSignal = SIGUSR1;
// The exit code of an episode that ran to its end but the game wrote an error line.
inline constexpr int kErrorLineExit = 3;

struct FailureNote {
  int errors = 0;
  int warnings = 0;
  long long errorFrame = 0;  // the frame running at the first error line
  char firstError[512] = {};
  char firstWarning[512] = {};
};

// From now on every log line still goes to stderr as usual, and errors and warnings are noted in `note`; the
// stack signal prints the stack. `frame` is the episode's frame count, shown on the stuck line.
void WatchFailures(FailureNote& note, const long long& frame);

}  // namespace storm
