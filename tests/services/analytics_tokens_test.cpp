// The named events: the token table, the settings it reads and where each event goes.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/core/log.h"
#include "services/analytics/analytics_settings.h"
#include "services/analytics_fixture.h"
#include "support/scratch_dir.h"

namespace Popvale::analytics_test {
namespace {

// Checks how a named event finds its token and which services receive it. The shipped settings
// hold only empty tokens, so the routing tests run on a scratch assets folder with filled ones,
// written before the engine starts. From there a name is translated to a token, itself or nothing,
// and that result decides whether Adjust gets the event besides firebase. The remaining tests
// check that account values reach the sender but not the log, and that damaged settings text
// yields empty values.
TEST(AnalyticsTokens, TheTableKnowsThirtyFiveNamesAndTheShippedSettingsNameEveryOneWithAnEmptyToken) {
  ASSERT_EQ(AnalyHelper::AdjustEventNames().size(), 35u);
  AnalyticsFixture fixture;
  const AnalyticsSettings shipped = AnalyticsSettings::Load(fixture.engine.GetResources());
  EXPECT_EQ(shipped.appId, "");
  EXPECT_EQ(shipped.appCode, "");
  // Every name but the three that are their own token has an entry, and all are empty.
  EXPECT_EQ(shipped.adjustTokens.size(), 32u);
  // Together with the count of 32, this shows that the file has no entry under a name outside the
  // table.
  for (const auto& [name, token] : shipped.adjustTokens) {
    EXPECT_NE(std::find(AnalyHelper::AdjustEventNames().begin(), AnalyHelper::AdjustEventNames().end(), name),
              AnalyHelper::AdjustEventNames().end())
        << name;
    EXPECT_EQ(token, "") << name;
  }
}

// Tokens filled in as an account would (the settings file of a scratch assets folder).
struct FilledTokens {
  // Must stay ahead of the runner: members are built in declaration order, and the runner's
  // initializer already writes into this folder. Destruction runs the other way, so the engine is
  // gone before the folder object.
  support::ScratchDir dir;
  engine::HeadlessRunner runner;
  RecordingSender sender;

  static engine::EngineOptions Options(const std::string& root) {
    engine::EngineOptions options;
    options.assetsRoot = root;
    return options;
  }
  // PrepareAssets runs while the argument of the runner is evaluated, so the settings file exists
  // before the engine is given its root.
  FilledTokens() : runner(Options(PrepareAssets(dir))) {
    runner.GetEngine().Prefs().SetInt(AnalyticsGate::kAcceptTermsKey, 1);
    AnalyticsGate::Instance(runner.GetEngine().GetWorld())->Connect(&sender);
  }
  // Disconnects while all members still exist; the sender is destroyed before the runner, and the
  // gate would otherwise keep a pointer to it.
  ~FilledTokens() { AnalyticsGate::Instance(runner.GetEngine().GetWorld())->Connect(nullptr); }
  static std::string PrepareAssets(const support::ScratchDir& scratch) {
    std::filesystem::create_directories(scratch / "Settings");
    // The stream is a temporary, so it is flushed and closed at the end of this statement. Two
    // entries are there to be ignored: level_clear_2 is not in the table, and ad_impression is its
    // own token.
    std::ofstream(scratch / "Settings/Analytics.json")
        << (R"({"app_id": "12345", "app_code": "pv", "adjust_tokens": {"level_clear_3": "ab12cd",)"
            R"( "propuse_Missile": "mi55le", "level_clear_2": "nope00", "ad_impression": "other1"}})");
    return scratch.Path().string();
  }
  AnalyHelper* Named() { return AnalyHelper::Instance(runner.GetEngine().GetWorld()); }
};

TEST(AnalyticsTokens, NamesMapToTheirTokenThemselvesOrNothing) {
  FilledTokens fixture;
  struct Case {
    const char* name;
    const char* token;
  };
  const Case cases[] = {
      {"level_clear_3", "ab12cd"},         // a token from the settings
      {"propuse_Missile", "mi55le"},       // likewise
      {"level_clear_5", ""},               // one of the 35, its token left empty
      {"level_clear_2", ""},               // not one of the 35: a settings entry does not make it one
      {"ad_impression", "ad_impression"},  // the three that are their own token, whatever the file says
      {"earn_virtual_currency", "earn_virtual_currency"},
      {"spend_virtual_currency", "spend_virtual_currency"},
      {"Ad_Btn_btn_watchVideo", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(fixture.Named()->TranslateAdjustEventId(c.name), c.token) << c.name;
}

TEST(AnalyticsTokens, ANamedEventGoesToFirebaseAlwaysAndToAdjustOnlyWithAToken) {
  FilledTokens fixture;
  fixture.Named()->SendMessage("level_clear_3");
  fixture.Named()->SendMessage("level_clear_2");
  fixture.Named()->SendMessage("spend_virtual_currency");
  fixture.Named()->SendMessage("Ad_Btn_btn_watchVideo");
  // The extra key and value become the properties {"level":"7"}, sent alike to both services.
  fixture.Named()->SendMessage("propuse_Missile", "level", "7");
  // Five calls give eight events: five for firebase and three for Adjust. level_clear_2 gets no
  // Adjust event although the file gives it the token "nope00".
  const std::vector<SentEvent> expected = {
      {"firebase", "level_clear_3", ""},
      {"Adjust", "ab12cd", ""},
      {"firebase", "level_clear_2", ""},
      {"firebase", "spend_virtual_currency", ""},
      {"Adjust", "spend_virtual_currency", ""},
      {"firebase", "Ad_Btn_btn_watchVideo", ""},
      {"firebase", "propuse_Missile", R"({"level":"7"})"},
      {"Adjust", "mi55le", R"({"level":"7"})"},
  };
  EXPECT_EQ(fixture.sender.events, expected);
}

TEST(AnalyticsTokens, TheSharedPropertiesCarryTheAccountSettingsWhichNoLogLineShows) {
  FilledTokens fixture;
  const bool verbose = engine::Log::IsVerbose();
  // Turns on the detailed lines so that the search for account values covers them too.
  engine::Log::SetVerbose(true);
  engine::LogCapture log;
  fixture.Named()->InitFireBase();
  fixture.Named()->SendMessage("level_clear_3");
  // Put back before the checks, because a failing ASSERT returns early and would leave the setting
  // changed for later tests.
  engine::Log::SetVerbose(verbose);
  // These two checks prove that the lines were written; without them an empty log would pass the
  // search below.
  EXPECT_TRUE(log.Contains("初始化公共属性,参数 : ")) << log.Text();
  EXPECT_TRUE(log.Contains("level_clear_3")) << log.Text();
  for (const char* secret : {"12345", "\"pv\"", "ab12cd"}) EXPECT_FALSE(log.Contains(secret)) << secret;
  EXPECT_TRUE(fixture.Named()->AnalyReady);
  ASSERT_EQ(fixture.sender.shared.size(), 1u);
  // The sender still gets the real values. This list records the shared properties with an empty
  // service, while the full list marks them "shared".
  EXPECT_EQ(fixture.sender.shared[0],
            (SentEvent{"", "",
                       R"({"app_type":"app","app_vers":"1.0","app_channel":"","app_id":"12345",)"
                       R"("app_code":"pv","app_platform":"","area":"2"})"}));
}

TEST(AnalyticsSettingsFile, DamagedSettingsGiveEmptyValues) {
  struct Case {
    const char* text;
    size_t tokens;
  };
  // Covers empty text, an object cut short, an array at the top and values of the wrong type. The
  // number 12345 is not turned into text, so appId stays empty. In the last row the numeric token
  // 7 is dropped while its neighbour "ok1234" is kept, which gives 1.
  const Case cases[] = {
      {"", 0},
      {"{\"app_id\": 12345", 0},
      {"[1, 2]", 0},
      {R"({"app_id": 12345, "app_code": ["x"], "adjust_tokens": "none"})", 0},
      {R"({"adjust_tokens": {"level_clear_1": 7, "level_clear_3": "ok1234"}})", 1},
  };
  for (const Case& c : cases) {
    const AnalyticsSettings settings = AnalyticsSettings::Parse(c.text, "test");
    EXPECT_EQ(settings.appId, "") << c.text;
    EXPECT_EQ(settings.appCode, "") << c.text;
    EXPECT_EQ(settings.adjustTokens.size(), c.tokens) << c.text;
  }
}

}  // namespace
}  // namespace Popvale::analytics_test
