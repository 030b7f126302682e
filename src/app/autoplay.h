#pragma once
// The bot's run over a range of levels, as `popvale autoplay` plays it, headless or watched in a window.
//
//   AutoplayPlan plan{.first = 1, .last = 3, .attempts = 2, .seed = 7};
//   const AutoplayOutcome outcome = PlayLevels(plan, {});
//
// Each attempt plays on a fresh harness whose seed comes from the plan's seed, the level and the attempt, so the
// same plan plays the same games. A watcher (AutoplayWatch) sees every attempt's harness before play starts and
// may stop the run through it; the levels finished until then are kept.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "board/bubble_types.h"

namespace Popvale {
class LevelHarness;
}

namespace app {

struct AutoplayLevelResult {
  int level = 0;
  bool won = false;
  int stars = 0;
  int attempts = 0;
  int shotsUsed = 0;
  int score = 0;
};

struct AutoplayPlan {
  int first = 1;
  int last = 1;
  int attempts = 1;
  uint64_t seed = 1;
  std::string assetsRoot;  // empty: the shipped assets
  std::optional<Popvale::PurchasableBoosterBubbleType> booster;
  // Every attempt is played, also after a win; the level's result stays that of its first won attempt.
  bool everyAttempt = false;
  // Each attempt's game has the terms accepted ("AcceptTerms" = 1), so its analytics events reach the host.
  bool acceptTerms = false;
  // Each attempt's game carries the host's answer receiver (LevelHarnessOptions::hostReceiver): the installed
  // host's frame steps run and its answers reach the game.
  bool hostReceiver = false;
};

struct AutoplayOutcome {
  std::vector<AutoplayLevelResult> levels;  // the levels played to the end, in order
  double gameSeconds = 0.0;
  bool stopped = false;  // the watcher stopped the run during `level`, `attempt`
  int level = 0;
  int attempt = 0;
  std::string error;  // a broken level or a stuck attempt (exit 1), naming it
};

// Called with each attempt's harness, its level and attempt number, before play starts.
using AttemptWatcher = std::function<void(Popvale::LevelHarness&, int level, int attempt)>;
// Called once a level is played to the end.
using LevelDone = std::function<void(const AutoplayLevelResult&)>;

AutoplayOutcome PlayLevels(const AutoplayPlan& plan, const AttemptWatcher& watcher, const LevelDone& done = {});

}  // namespace app
