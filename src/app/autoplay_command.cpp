// popvale autoplay: the bot plays each level of a range headless, up to K attempts each, and prints one line per
// level and a total; --report also writes the results as JSON (written beside the file, then renamed over it).

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/run_command.h"
#include "board/level_info.h"
#include "bot/bot.h"
#include "level/level_harness.h"
#include "rules/game_logic.h"

namespace app {

namespace {

using Popvale::PurchasableBoosterBubbleType;

struct LevelResult {
  int level = 0;
  bool won = false;
  int stars = 0;
  int attempts = 0;
  int shotsUsed = 0;
  int score = 0;
};

std::optional<PurchasableBoosterBubbleType> BoosterNamed(const std::string& name) {
  if (name == "rainbow") return PurchasableBoosterBubbleType::RainbowBubble;
  if (name == "horizontal_bomb") return PurchasableBoosterBubbleType::HorizontalBomb;
  if (name == "circle_bomb") return PurchasableBoosterBubbleType::CircleBomb;
  if (name == "missile") return PurchasableBoosterBubbleType::Missile;
  return std::nullopt;
}

int Stars(const Popvale::LevelInfo* info, int score, bool won) {
  if (!won || !info) return 0;
  if (score >= info->Star3Score) return 3;
  if (score >= info->Star2Score) return 2;
  return score >= info->Star1Score ? 1 : 0;
}

void Progress(int done, int total, int level) {
  constexpr int kWidth = 30;
  const int filled = total > 0 ? done * kWidth / total : kWidth;
  std::fprintf(stderr, "\r[%s%s] %d/%d level %d", std::string(size_t(filled), '#').c_str(),
               std::string(size_t(kWidth - filled), ' ').c_str(), done, total, level);
  std::fflush(stderr);
}

std::string ReportJson(uint64_t seed, const std::vector<LevelResult>& results, int wins, double game, double wall) {
  std::ostringstream out;
  out << "{\"seed\": " << seed << ", \"levels\": [";
  for (size_t i = 0; i < results.size(); ++i) {
    const LevelResult& r = results[i];
    out << (i ? ", " : "") << "{\"level\": " << r.level << ", \"won\": " << (r.won ? "true" : "false")
        << ", \"stars\": " << r.stars << ", \"attempts\": " << r.attempts << ", \"shots_used\": " << r.shotsUsed
        << ", \"score\": " << r.score << "}";
  }
  char times[160];
  std::snprintf(times, sizeof times,
                "], \"wins\": %d, \"game_seconds\": %.3f, \"wall_seconds\": %.3f, \"ratio\": %.1f}\n", wins, game, wall,
                wall > 0.0 ? game / wall : 0.0);
  out << times;
  return out.str();
}

// Writes beside the target and renames over it, so a reader never sees half a report.
bool WriteAtomically(const std::string& path, const std::string& text) {
  const std::string temporary = path + ".tmp";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file << text;
    file.flush();
    if (!file) return false;
  }
  std::error_code error;
  std::filesystem::rename(temporary, path, error);
  if (error) std::filesystem::remove(temporary, error);
  return !error;
}

}  // namespace

int RunAutoplay(const AppOptions& options) {
  if (options.watch) {
    std::fputs("popvale autoplay: --watch is not available in this version\n", stderr);
    return kUsageExitCode;
  }
  std::optional<PurchasableBoosterBubbleType> booster;
  if (!options.booster.empty()) {
    booster = BoosterNamed(options.booster);
    if (!booster) {
      std::fprintf(stderr, "popvale autoplay: no launcher booster named \"%s\"\n", options.booster.c_str());
      return kUsageExitCode;
    }
  }
  const uint64_t seed = options.seed.value_or(1);
  const bool bar = isatty(2) != 0;
  const auto wallStart = std::chrono::steady_clock::now();
  std::vector<LevelResult> results;
  double gameSeconds = 0.0;
  int wins = 0;
  const int total = options.levels.last - options.levels.first + 1;

  for (int number = options.levels.first; number <= options.levels.last; ++number) {
    if (bar) Progress(number - options.levels.first, total, number);
    LevelResult result;
    result.level = number;
    for (int attempt = 1; attempt <= options.attempts; ++attempt) {
      Popvale::LevelHarnessOptions play;
      play.scene.levelNumber = number;
      play.seed = seed * 1000003u + uint64_t(number) * 101u + uint64_t(attempt);
      play.assetsRoot = options.assetsDir.empty() ? std::string(POPVALE_DEFAULT_ASSETS) : options.assetsDir;
      auto harness = std::make_unique<Popvale::LevelHarness>(play);
      if (!harness->StartPlay()) {
        if (bar) std::fputc('\n', stderr);
        const std::string why = harness->Scene().error.empty() ? "play never started" : harness->Scene().error;
        std::fprintf(stderr, "popvale autoplay: level %d is broken: %s\n", number, why.c_str());
        return 1;
      }
      Popvale::BotOptions botOptions;
      botOptions.seed = play.seed;
      botOptions.booster = booster;
      Popvale::Bot bot(*harness, botOptions);
      const Popvale::BotAttempt played = bot.PlayAttempt();
      gameSeconds += harness->SimulatedSeconds();
      if (played.stuck) {
        if (bar) std::fputc('\n', stderr);
        std::fprintf(stderr, "popvale autoplay: level %d attempt %d is stuck: %s\n", number, attempt,
                     played.error.c_str());
        return 1;
      }
      result.attempts = attempt;
      result.shotsUsed = played.shotsUsed;
      result.score = played.score;
      result.won = played.won;
      result.stars = Stars(harness->Scene().gameLogic->levelInfo(), played.score, played.won);
      if (played.won) break;
    }
    if (result.won) ++wins;
    results.push_back(result);
    std::printf("level %d: %s, %d star%s, %d attempt%s, %d shots used, score %d\n", number, result.won ? "won" : "lost",
                result.stars, result.stars == 1 ? "" : "s", result.attempts, result.attempts == 1 ? "" : "s",
                result.shotsUsed, result.score);
  }
  if (bar) {
    Progress(total, total, options.levels.last);
    std::fputc('\n', stderr);
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  std::printf("total: %d of %d won, %.1f s of game in %.3f s (%.0f times real time)\n", wins, total, gameSeconds, wall,
              wall > 0.0 ? gameSeconds / wall : 0.0);
  if (!options.reportPath.empty() &&
      !WriteAtomically(options.reportPath, ReportJson(seed, results, wins, gameSeconds, wall))) {
    std::fprintf(stderr, "popvale autoplay: cannot write the report %s\n", options.reportPath.c_str());
    return 1;
  }
  return 0;
}

}  // namespace app
