// popvale autoplay: the bot plays each level of a range headless, up to K attempts each, and prints one line per
// level and a total; --report also writes the results as JSON through the commands' one output writer
// (platform/files/output_file.h). SIGTERM or SIGINT ends the run with no report written (run_command.h).
// --watch shows the same games in a window (AutoplayWatch); stopping it prints the levels played so far.
// One desktop host (app/host_setup.h) serves the whole run: --host-script replaces its answers, and --analytics
// FILE keeps the analytics lines it receives and writes them, like the report, when the run has ended.

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "app/autoplay_watch.h"
#include "app/command_line.h"
#include "app/host_setup.h"
#include "app/run_command.h"
#include "board/level_info.h"
#include "bot/bot.h"
#include "level/level_harness.h"
#include "platform/core/stop_request.h"
#include "platform/files/output_file.h"
#include "platform/prefs/prefs_store.h"
#include "rules/game_logic.h"
#include "services/terms_consent.h"

namespace app {

namespace {

using Popvale::PurchasableBoosterBubbleType;

// Thresholds are tested from the highest down, so the first one reached decides. A lost attempt
// earns 0 whatever its score, and a win below Star1Score also earns 0.
int Stars(const Popvale::LevelInfo* info, int score, bool won) {
  if (!won || !info) return 0;
  if (score >= info->Star3Score) return 3;
  if (score >= info->Star2Score) return 2;
  return score >= info->Star1Score ? 1 : 0;
}

// The leading \r with no newline redraws the bar over itself, so the caller must end the line.
// Needs 0 <= done <= total: outside it one of the two widths turns negative and its size_t cast
// becomes huge.
void Progress(int done, int total, int level) {
  constexpr int kWidth = 30;
  // Multiplying before dividing keeps the integer division from rounding to 0: 1 of 3 gives 1 * 30
  // / 3 = 10 filled cells and 20 blanks.
  const int filled = total > 0 ? done * kWidth / total : kWidth;
  std::fprintf(stderr, "\r[%s%s] %d/%d level %d", std::string(size_t(filled), '#').c_str(),
               std::string(size_t(kWidth - filled), ' ').c_str(), done, total, level);
  std::fflush(stderr);
}

std::string ReportJson(uint64_t seed, const std::vector<AutoplayLevelResult>& results, int wins, double game,
                       double wall) {
  std::ostringstream out;
  out << "{\"seed\": " << seed << ", \"levels\": [";
  for (size_t i = 0; i < results.size(); ++i) {
    const AutoplayLevelResult& r = results[i];
    out << (i ? ", " : "") << "{\"level\": " << r.level << ", \"won\": " << (r.won ? "true" : "false")
        << ", \"stars\": " << r.stars << ", \"attempts\": " << r.attempts << ", \"shots_used\": " << r.shotsUsed
        << ", \"score\": " << r.score << "}";
  }
  char times[160];
  // With no measured wall time the ratio is written as 0, since a division by zero could print inf
  // or nan, which JSON has no number for.
  std::snprintf(times, sizeof times,
                "], \"wins\": %d, \"game_seconds\": %.3f, \"wall_seconds\": %.3f, \"ratio\": %.1f}\n", wins, game, wall,
                wall > 0.0 ? game / wall : 0.0);
  out << times;
  return out.str();
}

}  // namespace

AutoplayOutcome PlayLevels(const AutoplayPlan& plan, const AttemptWatcher& watcher, const LevelDone& done) {
  AutoplayOutcome outcome;
  for (int number = plan.first; number <= plan.last; ++number) {
    AutoplayLevelResult result;
    result.level = number;
    for (int attempt = 1; attempt <= plan.attempts; ++attempt) {
      Popvale::LevelHarnessOptions play;
      play.scene.levelNumber = number;
      play.seed = plan.seed * 1000003u + uint64_t(number) * 101u + uint64_t(attempt);
      play.assetsRoot = plan.assetsRoot.empty() ? std::string(POPVALE_DEFAULT_ASSETS) : plan.assetsRoot;
      play.drawsFrames = bool(watcher);  // a headless game is never seen
      play.hostReceiver = plan.hostReceiver;
      auto harness = std::make_unique<Popvale::LevelHarness>(play);
      // Before the first frame, where the receiver starts the host services of a game whose terms are accepted.
      if (plan.acceptTerms) harness->GetEngine().Prefs().SetInt(Popvale::kAcceptTermsPreference, 1);
      if (watcher && harness->Scene().ok()) watcher(*harness, number, attempt);
      const bool started = harness->StartPlay();
      if (harness->Stopped()) {
        outcome.stopped = true;
      } else if (!started) {
        const std::string why = harness->Scene().error.empty() ? "play never started" : harness->Scene().error;
        outcome.error = "level " + std::to_string(number) + " is broken: " + why;
      }
      Popvale::BotAttempt played;
      if (started && !outcome.stopped) {
        Popvale::BotOptions botOptions;
        botOptions.seed = play.seed;
        botOptions.booster = plan.booster;
        Popvale::Bot bot(*harness, botOptions);
        played = bot.PlayAttempt();
      }
      outcome.gameSeconds += harness->SimulatedSeconds();
      if (played.stopped) outcome.stopped = true;
      if (played.stuck) {
        outcome.error =
            "level " + std::to_string(number) + " attempt " + std::to_string(attempt) + " is stuck: " + played.error;
      }
      if (outcome.stopped || !outcome.error.empty()) {
        outcome.level = number;
        outcome.attempt = attempt;
        return outcome;
      }
      if (result.won) continue;  // only with everyAttempt: the first win is the level's result
      result.attempts = attempt;
      result.shotsUsed = played.shotsUsed;
      result.score = played.score;
      result.won = played.won;
      result.stars = Stars(harness->Scene().gameLogic->levelInfo(), played.score, played.won);
      if (played.won && !plan.everyAttempt) break;
    }
    outcome.levels.push_back(result);
    if (done) done(result);
  }
  return outcome;
}

int RunAutoplay(const AppOptions& options) {
  if (options.frames && !options.watch) {
    std::fputs("popvale autoplay: --frames needs --watch\n", stderr);
    return kUsageExitCode;
  }
  AutoplayPlan plan;
  if (!options.booster.empty()) {
    plan.booster = LauncherBoosterNamed(options.booster);
    if (!plan.booster) {
      std::fprintf(stderr, "popvale autoplay: no launcher booster named \"%s\"\n", options.booster.c_str());
      return kUsageExitCode;
    }
  }
  plan.first = options.levels.first;
  plan.last = options.levels.last;
  plan.attempts = options.attempts;
  plan.seed = options.seed.value_or(1);
  plan.assetsRoot = options.assetsDir;
  plan.everyAttempt = options.everyAttempt;
  plan.acceptTerms = !options.analyticsPath.empty();
  plan.hostReceiver = true;

  // One host for the whole run, made before anything plays: a script that cannot be read ends the run here.
  HostSetupOptions hostOptions;
  hostOptions.assetsDir = options.assetsDir;
  hostOptions.scriptPath = options.hostScript;
  hostOptions.keepAnalytics = !options.analyticsPath.empty();
  hostOptions.seed = plan.seed;
  std::string hostError;
  const std::unique_ptr<InstalledHost> host = InstalledHost::Install(hostOptions, hostError);
  if (!host) {
    std::fprintf(stderr, "%s\n", hostError.c_str());
    return kUsageExitCode;
  }

  std::unique_ptr<AutoplayWatch> watch;
  if (options.watch) {
    watch = AutoplayWatch::Open(options.frames.value_or(0), options.renderer);
    if (!watch) return 1;
  }
  // A window shows the progress itself.
  const bool bar = !watch && isatty(2) != 0;
  const int total = plan.last - plan.first + 1;
  const auto wallStart = std::chrono::steady_clock::now();
  int wins = 0;
  if (bar) Progress(0, total, plan.first);
  const AutoplayOutcome outcome =
      PlayLevels(plan,
                 watch ? AttemptWatcher([&watch](Popvale::LevelHarness& harness, int level, int attempt) {
                   watch->Attach(harness, level, attempt);
                 })
                       : AttemptWatcher(),
                 [&](const AutoplayLevelResult& result) {
                   if (result.won) ++wins;
                   std::printf("level %d: %s, %d star%s, %d attempt%s, %d shots used, score %d\n", result.level,
                               result.won ? "won" : "lost", result.stars, result.stars == 1 ? "" : "s", result.attempts,
                               result.attempts == 1 ? "" : "s", result.shotsUsed, result.score);
                   std::fflush(stdout);
                   if (bar && result.level < plan.last)
                     Progress(result.level - plan.first + 1, total, result.level + 1);
                 });
  if (bar) {
    if (outcome.error.empty() && !engine::StopRequested()) Progress(total, total, plan.last);
    std::fputc('\n', stderr);
  }
  // A run cut short by SIGTERM or SIGINT reports nothing, so no report of part of the run replaces a whole one.
  if (engine::StopRequested()) return 1;
  if (!outcome.error.empty()) {
    std::fprintf(stderr, "popvale autoplay: %s\n", outcome.error.c_str());
    return 1;
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  const int played = int(outcome.levels.size());
  if (outcome.stopped) {
    std::printf("stopped while playing level %d, attempt %d\n", outcome.level, outcome.attempt);
  }
  std::printf("total: %d of %d won, %.1f s of game in %.3f s (%.0f times real time)\n", wins, played,
              outcome.gameSeconds, wall, wall > 0.0 ? outcome.gameSeconds / wall : 0.0);
  if (!options.reportPath.empty()) {
    const engine::OutputFileResult written = engine::WriteOutputFile(
        options.reportPath, ReportJson(plan.seed, outcome.levels, wins, outcome.gameSeconds, wall));
    if (!written.ok) {
      std::fprintf(stderr, "popvale autoplay: cannot write the report %s: %s\n", options.reportPath.c_str(),
                   written.error.c_str());
      return 1;
    }
  }
  if (!options.analyticsPath.empty()) {
    const engine::OutputFileResult written = engine::WriteOutputFile(options.analyticsPath, host->AnalyticsText());
    if (!written.ok) {
      std::fprintf(stderr, "popvale autoplay: cannot write the analytics %s: %s\n", options.analyticsPath.c_str(),
                   written.error.c_str());
      return 1;
    }
  }
  return 0;
}

}  // namespace app
