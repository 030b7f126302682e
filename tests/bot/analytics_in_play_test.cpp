// What the host's analytics class receives while levels are played: each trigger of play (a level started, won,
// lost, a launcher booster shot) and the exact JSON text the game hands to the host for it, properties in order.
// The bot plays through the real input path; the terms are accepted, as in any run that reports.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "bot/bot.h"
#include "level/level_harness.h"
#include "platform/host/headless_host.h"
#include "platform/host/host_class_paths.h"
#include "platform/prefs/prefs_store.h"
#include "rules/game_logic.h"
#include "services/terms_consent.h"
#include "support/cell_codes.h"
#include "support/level_play.h"
#include "support/level_text.h"

namespace Popvale {
namespace {

using namespace cells;

// `text` as the inside of a JSON string.
std::string Escaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    out += c;
  }
  return out;
}

// One logEvent text as the bridge writes it.
std::string LogEvent(const std::string& service, const std::string& event, const std::string& properties = "") {
  return R"({"nimboName":")" + service + R"(","eventType":")" + event + R"(","eventParam":")" + Escaped(properties) +
         R"("})";
}

// The logEvent texts the host received, with the real-time counts written as T (launch_time) and D
// (play_duration).
std::vector<std::string> LoggedEvents(const engine::host::HeadlessHost& host) {
  static const std::regex launchTime(R"(\\"launch_time\\":[0-9.]+)");
  static const std::regex duration(R"(\\"play_duration\\":[0-9.]+)");
  std::vector<std::string> texts;
  for (const auto& call : host.Calls()) {
    if (call.classPath != engine::host::kAnalyticsClass || call.method != "logEvent" || call.args.empty()) continue;
    std::string text = std::get<std::string>(call.args[0]);
    text = std::regex_replace(text, launchTime, R"(\"launch_time\":T)");
    text = std::regex_replace(text, duration, R"(\"play_duration\":D)");
    texts.push_back(text);
  }
  return texts;
}

std::string GameStart(int level) {
  const std::string n = std::to_string(level);
  return LogEvent("Sensors", "GameStart",
                  R"({"launch_time":T,"game_play_id":"1100)" + n + R"(","game_play_name":"第)" + n + R"(关"})");
}

// The score and the counters' text when the attempt ended (a won level's end-of-level sequence scores on after).
struct EndState {
  int score = 0;
  std::string counters;
};

std::string GameEnd(int level, bool won, const EndState& end) {
  const std::string n = std::to_string(level);
  return LogEvent("Sensors", "GameEnd",
                  R"({"launch_time":T,"game_play_id":"1100)" + n + R"(","game_play_name":"第)" + n +
                      R"(关","game_win":)" + (won ? "true" : "false") + R"(,"game_break":false,"play_duration":D,)" +
                      R"("game_score":)" + std::to_string(end.score) + R"(.0,"game_replay":[")" + Escaped(end.counters) +
                      R"("]})");
}

// One level played by the bot on a fresh headless host.
struct PlayedLevel {
  explicit PlayedLevel(LevelHarnessOptions options, std::optional<PurchasableBoosterBubbleType> booster = {})
      : host(std::make_shared<engine::host::HeadlessHost>(engine::host::HeadlessHostOptions{})),
        previous(engine::host::InstallHost(host)),
        harness(options) {
    harness.GetEngine().Prefs().SetInt(kAcceptTermsPreference, 1);
    harness.SetFrameObserver([this] {
      const GameLogic* rules = harness.Scene().gameLogic;
      if (rules && (rules->GameWon || rules->GameLost) && !end) {
        end = EndState{rules->GameState().Score, rules->GameState().ToString()};
      }
      return true;
    });
    BotOptions botOptions;
    botOptions.booster = booster;
    if (harness.StartPlay()) {
      Bot bot(harness, botOptions);
      attempt = bot.PlayAttempt();
    }
  }
  ~PlayedLevel() { engine::host::InstallHost(previous); }

  std::shared_ptr<engine::host::HeadlessHost> host;
  std::shared_ptr<engine::host::HostSdk> previous;
  LevelHarness harness;
  BotAttempt attempt;
  std::optional<EndState> end;
};

LevelHarnessOptions ShippedLevel(int level) {
  LevelHarnessOptions options;
  options.assetsRoot = POPVALE_TEST_ASSETS;
  options.scene.levelNumber = level;
  return options;
}

TEST(AnalyticsInPlay, EachTriggerOfPlayHandsTheHostItsExactEvents) {
  struct Case {
    const char* trigger;
    LevelHarnessOptions level;
    std::optional<PurchasableBoosterBubbleType> booster;
    bool won;
    // The events between the start and the end of the attempt.
    std::vector<std::string> during;
    // The events after its end.
    std::vector<std::string> after;
  };
  // One shot at a board whose goal (99 leaves) cannot be met: the attempt is lost.
  const std::string oneShot = support::LevelText(6, {{kRed, kBlue, kGreen, kRed, kBlue, kGreen}}, 1);
  const Case cases[] = {
      {"the first level won", ShippedLevel(1), {}, true, {}, {LogEvent("firebase", "level_clear_1")}},
      {"the last shot spent without the goal", support::TextLevel(oneShot), {}, false, {}, {}},
      {"a circle bomb shot", ShippedLevel(2), PurchasableBoosterBubbleType::CircleBomb, true,
       {LogEvent("firebase", "propuse_BigBomb")}, {}},
      {"a windmill shot", support::TextLevel(oneShot), PurchasableBoosterBubbleType::RainbowBubble, false,
       {LogEvent("firebase", "propuse_Windmill")}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.trigger);
    PlayedLevel played(c.level, c.booster);
    ASSERT_TRUE(played.harness.Scene().ok()) << played.harness.Scene().error;
    ASSERT_EQ(played.attempt.won, c.won) << played.attempt.error;
    const int number = played.harness.Scene().gameLogic->levelInfo()->Number;
    std::vector<std::string> expected = {GameStart(number)};
    expected.insert(expected.end(), c.during.begin(), c.during.end());
    ASSERT_TRUE(played.end.has_value());
    expected.push_back(GameEnd(number, c.won, *played.end));
    expected.insert(expected.end(), c.after.begin(), c.after.end());
    EXPECT_EQ(LoggedEvents(*played.host), expected);
  }
}

}  // namespace
}  // namespace Popvale
