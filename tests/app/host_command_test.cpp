// The desktop host as the commands install it, through the real program: a script that cannot be used is a
// usage error of one line, a nonsense script leaves the bot's games as they were, and autoplay --analytics writes
// the events the host received as JSON lines.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/prefs/prefs_store.h"
#include "command_files.h"
#include "run_popvale.h"
#include "support/scratch_dir.h"

namespace {

using app_test::Outcome;
using app_test::RunPopvale;
using app_test::ReadFile;
using app_test::WithoutWallTime;
using Popvale::support::ScratchDir;

// The lines of a JSON-lines file, each parsed; a line that is not a JSON object fails the test. Each line's keys
// are checked to come in their fixed order.
std::vector<nlohmann::ordered_json> JsonLines(const std::filesystem::path& path) {
  std::istringstream lines(ReadFile(path));
  std::vector<nlohmann::ordered_json> events;
  for (std::string line; std::getline(lines, line);) {
    const nlohmann::ordered_json event = nlohmann::ordered_json::parse(line, nullptr, false);
    EXPECT_TRUE(event.is_object()) << line;
    if (!event.is_object()) continue;
    std::vector<std::string> keys;
    for (const auto& item : event.items()) keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"call", "service", "event", "properties", "time"})) << line;
    events.push_back(event);
  }
  return events;
}

// The first event of this call, service and name, or nullptr.
const nlohmann::ordered_json* Find(const std::vector<nlohmann::ordered_json>& events, const char* call,
                                   const char* service, const char* name) {
  for (const nlohmann::ordered_json& event : events) {
    if (event["call"] == call && event["service"] == service && event["event"] == name) return &event;
  }
  return nullptr;
}


TEST(HostCommandTest, AScriptThatCannotBeUsedIsOneLineAndExit2) {
  const ScratchDir scratch;
  const std::string notArray = (scratch / "object.json").string();
  std::ofstream(notArray) << R"({"frame": 1})";
  const std::string badFrame = (scratch / "frame.json").string();
  std::ofstream(badFrame) << R"([{"frame": -3, "receiver": "ads", "text": ""}])";
  const std::string missing = (scratch / "missing.json").string();
  const struct {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{"autoplay", "--levels", "1", "--host-script", notArray},
       "popvale: --host-script " + notArray + ": the script must be a JSON array of entries\n"},
      {{"autoplay", "--levels", "1", "--host-script", badFrame},
       "popvale: --host-script " + badFrame + ": entry 1: \"frame\" must be from 0 to 2147483647, got -3\n"},
      // The window game refuses it before any window opens.
      {{"--host-script", missing, "--frames", "1", "--save", (scratch / "save" / "prefs.dat").string()},
       "popvale: --host-script " + missing + ": no such file\n"},
  };
  for (const auto& c : cases) {
    const Outcome outcome = RunPopvale(c.args);
    EXPECT_EQ(outcome.exitCode, 2) << c.args.back();
    EXPECT_EQ(outcome.err, c.error);
    EXPECT_EQ(outcome.out, "");
  }
  EXPECT_FALSE(std::filesystem::exists(scratch / "save")) << "nothing was started, nothing saved";
}

TEST(HostCommandTest, ANonsenseScriptLeavesTheBotsGamesAsTheyWere) {
  const ScratchDir scratch;
  const std::string script = (scratch / "nonsense.json").string();
  std::ofstream(script) << R"([
    {"frame": 0, "receiver": "ads", "text": "{\"code\": 34, \"msg\": \"\", \"data\": \"\"}"},
    {"frame": 1, "receiver": "oauth", "text": "not json at all"},
    {"frame": 2, "receiver": "iap", "text": "{\"isSuccess\": true, \"code\": 0, \"msg\": \"\"}"},
    {"frame": 60, "receiver": "ads", "text": "[[[[]]]]"},
    {"frame": 400, "receiver": "ads", "text": "{\"code\": 35, \"msg\": \"\", \"data\": \"\"}"}
  ])";
  std::string reports[2];
  for (int run = 0; run < 2; ++run) {
    const std::filesystem::path report = scratch / ("report" + std::to_string(run) + ".json");
    std::vector<std::string> args = {"autoplay", "--levels", "1-2", "--seed", "4", "--report", report.string()};
    if (run == 1) args.insert(args.end(), {"--host-script", script});
    const Outcome outcome = RunPopvale(args);
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    reports[run] = WithoutWallTime(ReadFile(report));
  }
  EXPECT_NE(reports[0].find("\"level\": 2"), std::string::npos) << reports[0];
  EXPECT_EQ(reports[0], reports[1]);
}

// Three levels played by the bot with their events kept: every line is an event of the fixed form, each attempt
// has its "GameStart" and its "GameEnd" (won as the report says), a first win of level 1 sends "level_clear_1"
// before the next level starts, and the games are the ones played without it.
TEST(HostCommandTest, AutoplayAnalyticsWritesEachAttemptsEventsAndChangesNoGame) {
  const ScratchDir scratch;
  const std::filesystem::path analytics = scratch / "events.jsonl";
  std::string reports[2];
  std::string fullReport;
  for (int run = 0; run < 2; ++run) {
    const std::filesystem::path report = scratch / ("report" + std::to_string(run) + ".json");
    std::vector<std::string> args = {"autoplay", "--levels", "1-3", "--seed", "1", "--report", report.string()};
    if (run == 1) args.insert(args.end(), {"--analytics", analytics.string()});
    const Outcome outcome = RunPopvale(args);
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    fullReport = ReadFile(report);
    reports[run] = WithoutWallTime(fullReport);
  }
  EXPECT_EQ(reports[0], reports[1]);

  const std::vector<nlohmann::ordered_json> events = JsonLines(analytics);
  ASSERT_FALSE(events.empty());
  const nlohmann::json report = nlohmann::json::parse(fullReport);
  std::string levelOf;  // the game_play_id of the attempt in play
  bool cleared = false;
  int level = 0;
  for (const nlohmann::json& played : report["levels"]) {
    ++level;
    const std::string id = "1100" + std::to_string(level);
    int starts = 0;
    int ends = 0;
    bool lastWon = false;
    for (const nlohmann::ordered_json& event : events) {
      if (event["service"] != "Sensors" || !event["properties"].is_object()) continue;
      if (event["properties"].value("game_play_id", "") != id) continue;
      if (event["event"] == "GameStart") ++starts;
      if (event["event"] == "GameEnd") {
        ++ends;
        lastWon = event["properties"]["game_win"].get<bool>();
      }
    }
    SCOPED_TRACE("level " + std::to_string(level));
    EXPECT_EQ(starts, played["attempts"].get<int>());
    EXPECT_EQ(ends, played["attempts"].get<int>());
    EXPECT_EQ(lastWon, played["won"].get<bool>());
  }
  // "level_clear_1" comes after level 1's last end and before level 2 starts.
  for (const nlohmann::ordered_json& event : events) {
    if (event["event"] == "GameStart") levelOf = event["properties"]["game_play_id"];
    if (event["event"] == "level_clear_1") {
      EXPECT_EQ(levelOf, "11001");
      EXPECT_EQ(event["service"], "firebase");
      cleared = true;
    }
  }
  EXPECT_EQ(cleared, report["levels"][0]["won"].get<bool>()) << ReadFile(analytics);
}

// The window game: no analytics file and no account while the terms are not accepted; once they are, the login
// keeps the account beside the save and the events of the run are in <save folder>/analytics.jsonl when the game
// quits.
TEST(HostCommandTest, TheWindowGameAppendsAnalyticsBesideTheSaveOnlyAfterTheTerms) {
  const ScratchDir scratch;
  const std::filesystem::path save = scratch / "data" / "prefs.dat";
  const std::filesystem::path analytics = scratch / "data" / "analytics.jsonl";
  const std::vector<std::string> env = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy",
                                        "XDG_DATA_HOME=" + scratch.Path().string(), "HOME=" + scratch.Path().string()};
  const std::vector<std::string> args = {"--frames", "30", "--seed", "3", "--save", save.string()};
  const Outcome first = RunPopvale(args, env);
  ASSERT_EQ(first.exitCode, 0) << first.err;
  EXPECT_FALSE(std::filesystem::exists(scratch / "data" / "host_account.json")) << "no login before the terms";
  EXPECT_FALSE(std::filesystem::exists(analytics)) << "nothing before the terms are accepted";

  {
    engine::PrefsStore store(save.string());
    store.SetInt("AcceptTerms", 1);
    ASSERT_TRUE(store.Save());
  }
  const Outcome second = RunPopvale(args, env);
  ASSERT_EQ(second.exitCode, 0) << second.err;
  EXPECT_TRUE(std::filesystem::exists(scratch / "data" / "host_account.json")) << "the host keeps its account there";
  const std::vector<nlohmann::ordered_json> events = JsonLines(analytics);
  EXPECT_NE(Find(events, "setSharedProperties", "", ""), nullptr) << ReadFile(analytics);
  const nlohmann::ordered_json* shown = Find(events, "logEvent", "Sensors", "WindowShow");
  ASSERT_NE(shown, nullptr) << ReadFile(analytics);
  EXPECT_EQ((*shown)["properties"]["window_name"], "LevelScreen");
  EXPECT_EQ((*shown)["time"].get<std::string>().size(), std::string("2027-01-03T05:26:07.780Z").size());
}

}  // namespace
