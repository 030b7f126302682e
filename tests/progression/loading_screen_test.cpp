// The loading screen's first run (dates stored, the terms popup until accepted, then the level list) and its
// later runs (no popup, the dates kept or renewed, "open_after_24hours" by its window).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/prefs/prefs_store.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_component.h"
#include "platform/ui/ui_root.h"
#include "platform/ui/ui_text.h"
#include "progression/loading_screen.h"
#include "progression/popups/popup_manager.h"
#include "progression/popups/terms_popup.h"
#include "progression/scenes_fixture.h"
#include "progression/stored_dates.h"
#include "progression/transition.h"
#include "support/scratch_dir.h"

namespace Popvale {
namespace {

using testing::ScenesFixture;

// In seconds, the unit of kScenesTestNow, so that the window cases can be subtracted from it
// directly.
constexpr int64_t kHour = 3600;

// Looks the screen up in the live world on each call, so a caller has to fetch it while the
// loading scene is still active and check the result for null.
LoadingScreen* Screen(ScenesFixture& game) { return game.engine.GetWorld().FindObjectOfType<LoadingScreen>(); }

TEST(LoadingScreen, FirstRunStoresTheDatesShowsTheTermsUntilAcceptedThenFadesToTheLevelList) {
  ScenesFixture game;
  OpenFirstScene(game.engine);
  game.engine.Step();
  engine::PrefsStore& prefs = game.engine.Prefs();
  // The stored text is local time: the fixture's clock stands at 10:00 UTC with an offset of 3600
  // s, which gives 11:00.
  EXPECT_EQ(prefs.GetString("first_open"), "2024/03/05 11:00:00");
  EXPECT_EQ(prefs.GetString("open_date"), "2024/03/05 11:00:00");
  // first_open was stored in this very run, so no time has passed since it and the 24 to 48 hour
  // window cannot be open.
  EXPECT_FALSE(prefs.HasKey("open_after_24hours"));
  EXPECT_TRUE(game.Events().empty()) << "nothing is reported before the terms are accepted";
  EXPECT_TRUE(game.host.host->Calls().empty()) << "the host was asked before the terms were accepted";

  LoadingScreen* screen = Screen(game);
  ASSERT_NE(screen, nullptr);
  FTernsPopup* terms = screen->TermsPopup();
  ASSERT_NE(terms, nullptr);
  EXPECT_TRUE(PopupManager::Instance()->IsOpen(terms));
  for (const engine::ui::UiObject* hidden : screen->HideGameObjects) EXPECT_FALSE(hidden->Visible());

  // The popup stays: frames go by on the loading screen.
  game.engine.Step(2.0);
  EXPECT_EQ(game.SceneName(), kLoadingScene);
  ASSERT_NE(terms->MainView(), nullptr);
  // The path goes down through n7 to its child n18. The test depends on these names in the layout,
  // hence the null check before the click.
  auto* accept = terms->MainView()->GetChildAs<engine::ui::UiButton>("n7.n18");
  ASSERT_NE(accept, nullptr);
  // No frame is stepped between the click and the checks up to the running transition, so the
  // click itself must store the consent, send the login, show the hidden objects again and start
  // the fade.
  accept->Click();
  EXPECT_EQ(prefs.GetInt("AcceptTerms"), 1);
  EXPECT_EQ(game.Events(), (std::vector<std::string>{"login"}));
  EXPECT_EQ(game.host.CallsOf("doQuickLogin"), 1);
  EXPECT_EQ(game.host.CallsOf("logEvent"), 1) << "the login event, and nothing before it";
  for (const engine::ui::UiObject* hidden : screen->HideGameObjects) EXPECT_TRUE(hidden->Visible());
  EXPECT_TRUE(Transition::IsRunning(game.engine.GetWorld()));
  // Waits until the level list is active and no longer Building, so the 45 frames have to cover
  // the first half of the fade as well as the building of the scene.
  ASSERT_TRUE(game.StepUntilScene(kLevelScreenScene, 45));
  EXPECT_FALSE(PopupManager::Instance()->IsOpen(terms));
}

// A first run whose terms package is damaged: the notice says so on screen, naming the file, and its OK goes on
// to the level list without storing the consent, so the next start asks again.
TEST(LoadingScreen, TermsThatCannotBeShownAreSaidOnScreenAndThePlayerGoesOnWithoutAcceptingThem) {
  // The damage is done to a copy, which leaves the shipped assets intact for the other tests.
  // Declared before the fixture, the directory also outlives the engine that reads from it.
  const support::ScratchDir copy;
  std::filesystem::copy(POPVALE_TEST_ASSETS, copy.Path(), std::filesystem::copy_options::recursive);
  const std::filesystem::path terms = copy / "UI" / "Terms.xml";
  std::string text;
  {
    // The inner scope closes this reader before the same file is opened again for truncation.
    std::ifstream in(terms, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Keeping the first 700 bytes cuts the document off before its end. The temporary stream is
  // closed at the end of the statement, so the short file is on disk before the engine starts.
  std::ofstream(terms, std::ios::binary | std::ios::trunc) << text.substr(0, 700);

  ScenesFixture game({}, copy.Path().string());
  // Made after the fixture, so that lines logged while the engine is constructed stay out of the
  // count of two below.
  const engine::LogCapture log;
  OpenFirstScene(game.engine);
  game.engine.Step(2.0);
  EXPECT_EQ(game.SceneName(), kLoadingScene);
  const engine::ui::UiRoot& root = game.engine.GetUi();
  ASSERT_GT(root.ViewCount(), 0u);
  // The last view is the topmost one, so the notice must lie above everything else. The count is
  // checked first because subtracting 1 from an unsigned zero would wrap around.
  engine::ui::UiObject* notice = root.ViewAt(root.ViewCount() - 1);
  EXPECT_EQ(notice->Name(), "PopupNotice");
  const auto* problem = dynamic_cast<engine::ui::UiText*>(notice->GetChildByPath("panel.problem"));
  ASSERT_NE(problem, nullptr);
  // The line number follows from where byte 700 falls, so an edit near the top of the shipped
  // Terms.xml can change it.
  EXPECT_NE(problem->Text().find("UI/Terms.xml:10: not well-formed XML"), std::string::npos) << problem->Text();
  EXPECT_EQ(log.LineCount(), 2) << log.Text();  // the reader's line and the popup's

  auto* ok = dynamic_cast<engine::ui::UiButton*>(notice->GetChildByPath("panel.ok"));
  ASSERT_NE(ok, nullptr);
  ok->Click();
  ASSERT_TRUE(game.StepUntilScene(kLevelScreenScene, 45));
  // The key must be absent altogether, not merely zero.
  EXPECT_FALSE(game.engine.Prefs().HasKey("AcceptTerms"));
  EXPECT_TRUE(PopupManager::Instance()->CurrentFPopups.empty());
}

TEST(LoadingScreen, LaterRunGoesStraightToTheLevelListWithoutTheTerms) {
  ScenesFixture game;
  engine::PrefsStore& prefs = game.engine.Prefs();
  // The preferences are filled in before the first scene opens, because the loading screen acts on
  // them as it starts.
  prefs.SetInt("AcceptTerms", 1);
  prefs.SetString("first_open", "2024/02/05 09:00:00");
  prefs.SetString("open_date", "2024/02/05 09:00:00");  // the 5th of last month: the same day of the month
  OpenFirstScene(game.engine);
  // Checked before any step, since a single frame is enough to leave this scene.
  ASSERT_NE(Screen(game), nullptr);
  // The level list is built at the end of the first frame and drawn from the second on.
  game.engine.Step();
  EXPECT_EQ(game.SceneName(), kLevelScreenScene);
  EXPECT_TRUE(PopupManager::Instance()->CurrentFPopups.empty());
  EXPECT_EQ(prefs.GetString("first_open"), "2024/02/05 09:00:00");
  // Day 5 is compared with day 5, so the date is kept although a month has passed.
  EXPECT_EQ(prefs.GetString("open_date"), "2024/02/05 09:00:00");
  // From 5 February 09:00 to 5 March 11:00 is 29 days and 2 hours, or 698 hours, far past the 48
  // hour limit. With the consent already stored, no login is reported either.
  EXPECT_TRUE(game.Events().empty());
}

TEST(LoadingScreen, OpenDateRenewedOnAnotherDayAndDamagedDatesWrittenAgain) {
  struct Case {
    const char* stored;
    const char* expected;
  };
  const Case cases[] = {
      {"2024/03/04 23:59:59", "2024/03/05 11:00:00"},  // yesterday
      {"2024/03/05 00:00:01", "2024/03/05 00:00:01"},  // earlier today: kept
      {"2024-03-05 11:00:00", "2024/03/05 11:00:00"},  // another pattern: damage
      {"2024/04/31 10:00:00", "2024/03/05 11:00:00"},  // no such day
      {"", "2024/03/05 11:00:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // A new engine for each case, so that no stored date carries over from the one before.
    ScenesFixture game;
    game.engine.Prefs().SetInt("AcceptTerms", 1);
    game.engine.Prefs().SetString("open_date", c.stored);
    game.engine.Prefs().SetString("first_open", c.stored);
    OpenFirstScene(game.engine);
    game.engine.Step();
    EXPECT_EQ(game.engine.Prefs().GetString("open_date"), c.expected);
  }
}

TEST(LoadingScreen, OpenAfter24HoursOnlyStrictlyBetween24And48Hours) {
  struct Case {
    int64_t secondsSinceFirstOpen;
    bool sent;
  };
  // Both ends are excluded: 86400 s is not sent but 86401 s is, and 172799 s is sent but 172800 s
  // is not.
  const Case cases[] = {{30 * kHour, true},  {24 * kHour, false}, {24 * kHour + 1, true}, {48 * kHour - 1, true},
                        {48 * kHour, false}, {50 * kHour, false}, {2 * kHour, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.secondsSinceFirstOpen);
    ScenesFixture later;
    later.engine.Prefs().SetInt("AcceptTerms", 1);
    // Written as local text with the same offset the clock uses; otherwise the elapsed time would
    // be an hour out. For the 30 hour case this stores "2024/03/04 05:00:00".
    later.engine.Prefs().SetString("first_open",
                                   FormatStoredDate(LocalDateTime(testing::kScenesTestNow - c.secondsSinceFirstOpen,
                                                                  testing::kScenesTestUtcOffset)));
    OpenFirstScene(later.engine);
    later.engine.Step();
    const std::vector<std::string> events = later.Events();
    EXPECT_EQ(events.size() == 1 && events[0] == "open_after_24hours", c.sent);
    // The key goes with the event: it is written when the event is sent and stays absent outside
    // the window.
    EXPECT_EQ(later.engine.Prefs().HasKey("open_after_24hours"), c.sent);
    if (c.sent) {
      EXPECT_EQ(later.engine.Prefs().GetInt("open_after_24hours"), 1);
    }
  }
}

}  // namespace
}  // namespace Popvale
