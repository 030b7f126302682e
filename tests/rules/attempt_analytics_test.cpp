// What an attempt reports to analytics as it is played: "GameStart" when play starts, "GameEnd" with the result,
// the duration, the score and the counters' text when it is won or lost, and "level_clear_{n}" for a first win of
// the listed levels.

#include <regex>
#include <string>
#include <vector>

#include "platform/prefs/prefs_store.h"
#include "rules/rules_fixture.h"
#include "services/analytics/analytics_gate.h"
#include "support/analytics_recorder.h"
#include "support/level_play.h"

namespace Popvale::rules_test {
namespace {

using support::SentEvent;

// The fish board with `shots` shots, level number `number`, the launcher's candidate list and a goal of fish (one
// by default).
std::string FishLevel(int shots, int number, const std::string& candidate = "", const std::string& goal = "2,0,1") {
  return GoalLevel(kFishBoard, goal, shots, number, candidate);
}

// A level played with the terms accepted and a recorder behind the analytics gate.
struct RecordedLevel {
  explicit RecordedLevel(const std::string& text, int storedNextLevel) : harness(support::TextLevel(text, 7)) {
    harness.GetEngine().Prefs().SetInt(AnalyticsGate::kAcceptTermsKey, 1);
    if (storedNextLevel > 0) harness.GetEngine().Prefs().SetInt("next_level", storedNextLevel);
    AnalyticsGate::Instance(harness.GetEngine().GetWorld())->Connect(&sender);
  }
  ~RecordedLevel() { AnalyticsGate::Instance(harness.GetEngine().GetWorld())->Connect(nullptr); }

  GameLogic& Rules() { return *harness.Scene().gameLogic; }
  // A red shot handed to the rules at (2,2).
  void LandRed() {
    engine::GameObject* object = harness.Scene().factory->CreateColorBubble(ColorBubbleType::Red);
    ASSERT_NE(object, nullptr);
    object->GetTransform().SetPosition(harness.LauncherPosition());
    Rules().SetMatches(object->GetComponent<Bubble>(), 2, 2, nullptr);
  }
  // The events with launch_time written as T and play_duration as D (both count real milliseconds).
  std::vector<SentEvent> Events() const {
    static const std::regex launchTime(R"("launch_time":[0-9.]+)");
    static const std::regex duration(R"("play_duration":[0-9.]+)");
    std::vector<SentEvent> events = sender.events;
    for (SentEvent& e : events) {
      e.properties = std::regex_replace(e.properties, launchTime, R"("launch_time":T)");
      e.properties = std::regex_replace(e.properties, duration, R"("play_duration":D)");
    }
    return events;
  }
  // The play_duration of the event at `index`, -1 without one.
  double Duration(size_t index) const {
    static const std::regex duration(R"("play_duration":([0-9.]+))");
    std::smatch match;
    if (index >= sender.events.size() || !std::regex_search(sender.events[index].properties, match, duration)) {
      return -1.0;
    }
    return std::stod(match[1].str());
  }

  LevelHarness harness;
  support::RecordingSender sender;
};

TEST(AttemptAnalytics, GameStateTextListsTheCountersOfEveryKindInOrder) {
  GameState state;
  state.Score = 150;
  state.ExplodedBubbles[size_t(ColorBubbleType::Blue)] = 3;
  EXPECT_EQ(state.ToString(),
            "Score:[150]CollectedLeaves:[0]ExplodedBubbles:[Black-0Blue-3Brown-0Green-0Orange-0Pink-0Purple-0Red-0"
            "White-0Yellow-0]\nCollectedCollectables:[Fish-0Monkey-0Panda-0]\n");
}

TEST(AttemptAnalytics, AWonAttemptReportsItsStartItsEndAndTheClearOfAListedLevel) {
  struct Case {
    int number;
    int storedNext;
    bool clearSent;
  };
  const Case cases[] = {
      {3, 3, true},    // the highest unlocked level, one of the listed ones
      {2, 2, false},   // the highest unlocked level, not listed
      {3, 6, false},   // a replay
      {1, -1, true},   // a fresh install's first level
      {10, 10, true},  // listed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.number) + ", next " + std::to_string(c.storedNext));
    RecordedLevel level(FishLevel(1, c.number), c.storedNext);
    ASSERT_TRUE(level.harness.Scene().ok()) << level.harness.Scene().error;
    ASSERT_TRUE(level.harness.StartPlay());
    level.harness.StepFrames(30);
    level.LandRed();
    ASSERT_TRUE(level.harness.StepUntil([&level] { return level.Rules().GameWon; }, 600));
    const std::string n = std::to_string(c.number);
    const GameState& state = level.Rules().GameState();
    ASSERT_GT(state.Score, 0);
    std::string replay = state.ToString();
    replay = std::regex_replace(replay, std::regex("\n"), "\\n");
    std::vector<SentEvent> expected = {
        {"Sensors", "GameStart",
         R"({"launch_time":T,"game_play_id":"1100)" + n + R"(","game_play_name":"第)" + n + R"(关"})"},
        {"Sensors", "GameEnd",
         R"({"launch_time":T,"game_play_id":"1100)" + n + R"(","game_play_name":"第)" + n +
             R"(关","game_win":true,"game_break":false,"play_duration":D,"game_score":)" + std::to_string(state.Score) +
             R"(.0,"game_replay":[")" + replay + R"("]})"},
    };
    if (c.clearSent) expected.push_back({"firebase", "level_clear_" + n, ""});
    EXPECT_EQ(level.Events(), expected);
    // Half a second of play at least (the frames before the landing), in whole milliseconds.
    EXPECT_GE(level.Duration(1), 500.0);
  }
}

TEST(AttemptAnalytics, ALostAttemptReportsNoWinAndARestartStartsAgain) {
  RecordedLevel level(FishLevel(1, 4, "10", "2,0,2"), 4);
  ASSERT_TRUE(level.harness.StartPlay());
  // The last shot is spent and the board holds one fish of the two the goal asks for.
  level.harness.Shoot(level.harness.AimPointAt(90.0f));
  ASSERT_TRUE(level.harness.StepUntil([&level] { return level.Rules().GameLost; }, 900));
  ASSERT_TRUE(level.Rules().RestartGame());
  const std::vector<SentEvent> events = level.Events();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].event, "GameStart");
  EXPECT_EQ(events[1].event, "GameEnd");
  EXPECT_NE(events[1].properties.find(R"("game_win":false,"game_break":false,)"), std::string::npos)
      << events[1].properties;
  EXPECT_EQ(events[2], events[0]);
}

}  // namespace
}  // namespace Popvale::rules_test
