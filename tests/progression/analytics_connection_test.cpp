// The game's analytics reports reaching the analytics services through the managers' connection, on the game's
// own start: nothing before the terms are accepted, then scene loads, popups, buttons and the named events.

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "platform/prefs/prefs_store.h"
#include "platform/ui/ui_button.h"
#include "progression/loading_screen.h"
#include "progression/popups/popup_manager.h"
#include "progression/popups/terms_popup.h"
#include "progression/scenes_fixture.h"
#include "progression/stored_dates.h"
#include "services/analytics/analytics_gate.h"
#include "support/analytics_recorder.h"

namespace Popvale {
namespace {

using support::SentEvent;
using testing::ScenesFixture;

// The events with every launch_time written as T (it counts real milliseconds since the helper's start).
std::vector<SentEvent> WithoutLaunchTime(std::vector<SentEvent> events) {
  static const std::regex launchTime(R"("launch_time":[0-9.]+)");
  for (SentEvent& event : events)
    event.properties = std::regex_replace(event.properties, launchTime, R"("launch_time":T)");
  return events;
}

// The shared properties the analytics start sends once (the shipped settings hold no account values).
constexpr const char* kSharedProperties =
    R"({"app_type":"app","app_vers":"1.0","app_channel":"","app_id":"","app_code":"","app_platform":"","area":"2"})";

struct ConnectedGame {
  ScenesFixture game;
  support::RecordingSender sender;
  ConnectedGame() { AnalyticsGate::Instance(game.engine.GetWorld())->Connect(&sender); }
  ~ConnectedGame() { AnalyticsGate::Instance(game.engine.GetWorld())->Connect(nullptr); }
  LoadingScreen* Screen() { return game.engine.GetWorld().FindObjectOfType<LoadingScreen>(); }
};

TEST(AnalyticsConnection, AFirstRunSendsNothingUntilTheTermsAreAcceptedThenReportsTheLevelList) {
  ConnectedGame run;
  OpenFirstScene(run.game.engine);
  run.game.engine.Step();
  LoadingScreen* screen = run.Screen();
  ASSERT_NE(screen, nullptr);
  FTernsPopup* terms = screen->TermsPopup();
  ASSERT_NE(terms, nullptr);
  run.game.engine.Step(2.0);
  // The terms popup was shown and its buttons registered: none of it left the game, and no login was asked.
  EXPECT_TRUE(run.game.Events().empty());
  EXPECT_TRUE(run.sender.all.empty());

  auto* accept = terms->MainView()->GetChildAs<engine::ui::UiButton>("n7.n18");
  ASSERT_NE(accept, nullptr);
  accept->Click();
  ASSERT_TRUE(run.game.StepUntilScene(kLevelScreenScene, 45));
  const std::vector<SentEvent> expected = {
      {"shared", "", kSharedProperties},
      {"firebase", "login", ""},
      {"Sensors", "WindowShow", R"({"launch_time":T,"window_name":"LevelScreen","window_path":"LevelScreen"})"}};
  EXPECT_EQ(WithoutLaunchTime(run.sender.all), expected);
}

TEST(AnalyticsConnection, ALaterRunSendsTheNamedEventsTheSceneLoadsThePopupsAndTheirButtons) {
  ConnectedGame run;
  engine::PrefsStore& prefs = run.game.engine.Prefs();
  prefs.SetInt("AcceptTerms", 1);
  prefs.SetString("first_open",
                  FormatStoredDate(LocalDateTime(testing::kScenesTestNow - 30 * 3600, testing::kScenesTestUtcOffset)));
  OpenFirstScene(run.game.engine);
  ASSERT_TRUE(run.game.StepUntilScene(kLevelScreenScene, 5));
  run.game.engine.Step();
  PopupManager::Instance()->OpenFPopup<FTernsPopup>();
  run.game.engine.Step();
  // The named event goes to one service only: the shipped settings hold no tokens.
  const std::vector<SentEvent> expected = {
      {"firebase", "open_after_24hours", ""},
      {"Sensors", "WindowShow", R"({"launch_time":T,"window_name":"LevelScreen","window_path":"LevelScreen"})"},
      {"shared", "", kSharedProperties},
      {"Sensors", "LaunchStep",
       R"({"launch_time":T,"launch_id":"0","launch_name":"0分钟发送","launch_step_time":0.0,"launch_prev_id":"0"})"},
      {"Sensors", "WindowShow", R"({"launch_time":T,"window_name":"Terms","window_path":"ui://Terms/Main"})"},
      {"Sensors", "ButtonClick", R"({"launch_time":T,"button_name":"n18","button_path":""})"},
  };
  EXPECT_EQ(WithoutLaunchTime(run.sender.all), expected);
}

TEST(AnalyticsConnection, ABoosterBoughtWithCoinsSendsItsGainAndTheSpendingWhichReachesBothServices) {
  ConnectedGame run;
  run.game.engine.Prefs().SetInt("AcceptTerms", 1);
  OpenFirstScene(run.game.engine);
  ASSERT_TRUE(run.game.StepUntilScene(kLevelScreenScene, 5));
  DataManager* data = DataManager::Instance();
  ASSERT_NE(data, nullptr);
  data->SetCoins(data->GetBoosterCost(PurchasableBoosterBubbleType::CircleBomb));
  run.sender.events.clear();
  EXPECT_EQ(data->BuyProps(PurchasableBoosterBubbleType::CircleBomb, -1),
            data->GetBoosterAmountForConfig(PurchasableBoosterBubbleType::CircleBomb));
  // Too few coins now: nothing is bought and nothing sent.
  EXPECT_EQ(data->BuyProps(PurchasableBoosterBubbleType::SuperAim, 3), -1);
  const std::vector<SentEvent> expected = {
      {"firebase", "propgain_BigBomb", ""},
      {"firebase", "spend_virtual_currency", ""},
      {"Adjust", "spend_virtual_currency", ""},
  };
  EXPECT_EQ(run.sender.events, expected);
}

}  // namespace
}  // namespace Popvale
