/*
 * Checks where each configuration value comes from and what a caller gets when that place is
 * damaged or empty. Some values come from a JSON record, while others are looked up in the Booster
 * and Const tables and use the record's field only as a fallback. The tables load on first use and
 * are shared between records, so a test sets its table text before the first getter that needs it.
 * Problems are kept per record but logged only once across records, which is why the tests count
 * log lines as well as problems.
 */
#include "board/config/game_configuration.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "board/config/table_problems.h"
#include "board/config/table_source.h"
#include "board/config/tables.h"
#include "log_lines.h"
#include "platform/core/log.h"

namespace Popvale {
namespace {

// Looks for a fragment inside any of the problems, so the tests depend on the telling part of a
// message and not on its full wording. An empty list gives false.
bool Mentions(const std::vector<std::string>& problems, const std::string& fragment) {
  for (const std::string& problem : problems) {
    if (problem.find(fragment) != std::string::npos) return true;
  }
  return false;
}

// Distinct numbers per row and column, so a getter reading the wrong row or column shows.
const char* const kBoosters = R"([{"id": 90001, "buy": 11, "gold": 110}, {"id": 90002, "buy": 12, "gold": 120},)"
                              R"( {"id": 90003, "buy": 13, "gold": 130}, {"id": 90004, "buy": 14, "gold": 140}])";
// The values 7, 900 and 250 differ from the fallbacks 5, 300 and 100, so a getter that skips the
// table is noticed. The keys must keep this exact spelling, since the lookups use it.
const char* const kConsts =
    R"({"array": [], "maxHeath": {"v": 7}, "recoverHeathTime": {"v": 900}, "initialGold": {"v": 250}})";

// Gives each test an in-memory source with both tables filled and no configuration record. The
// source is shared with the loader, so a test can change its text or ask how often it was read.
class GameConfigurationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    source_ = std::make_shared<MemoryTableSource>();
    source_->Set("ExcelData/Booster", kBoosters);
    source_->Set("ExcelData/Const", kConsts);
    SetTableSource(source_);
  }
  // The table source is global, so it is cleared to keep one test's texts out of the next.
  void TearDown() override { SetTableSource(nullptr); }

  std::shared_ptr<MemoryTableSource> source_;
};

using Getter = std::function<int32_t(const GameConfiguration&)>;

TEST_F(GameConfigurationTest, NewRecordHasTheDefaults) {
  // An empty object is a valid record: nothing is set and nothing is reported.
  const GameConfiguration config = GameConfiguration::FromJson("{}");
  EXPECT_TRUE(config.Ok());
  // BuyHealthCoin is static and takes no record, so a lambda gives it the signature of the other
  // getters.
  const std::pair<const char*, Getter> defaults[] = {
      {"DefaultBubbleScore", &GameConfiguration::DefaultBubbleScore},
      {"DefaultBubbleFallingScore", &GameConfiguration::DefaultBubbleFallingScore},
      {"DefaultEndGameBubbleScore", &GameConfiguration::DefaultEndGameBubbleScore},
      {"MaxLevels", &GameConfiguration::MaxLevels},
      {"LivesRefillCost", &GameConfiguration::LivesRefillCost},
      {"SuperAimBoosterAmount", &GameConfiguration::SuperAimBoosterAmount},
      {"SuperAimBoosterPrice", &GameConfiguration::SuperAimBoosterPrice},
      {"BuyHealthCoin", [](const GameConfiguration&) { return GameConfiguration::BuyHealthCoin(); }},
      {"ADNumExtraBubbles", &GameConfiguration::ADNumExtraBubbles},
      {"CoinNumExtraBubbles", &GameConfiguration::CoinNumExtraBubbles},
      {"ExtraBubblesCost", &GameConfiguration::ExtraBubblesCost},
      {"RewardedAdCoins", &GameConfiguration::RewardedAdCoins},
  };
  // In the same order as the names above. Both lists have twelve entries and must grow together,
  // as the loop indexes them with one counter.
  const int expected[] = {50, 20, 500, 200, 100, 1, 100, 300, 3, 5, 100, 150};
  for (size_t i = 0; i < std::size(defaults); ++i)
    EXPECT_EQ(defaults[i].second(config), expected[i]) << defaults[i].first;
  // The fallbacks of the table-backed properties.
  EXPECT_EQ(config.maxLives, 5);
  // These are read as fields, because the getters of the same names would go to the tables.
  EXPECT_EQ(config.timeToNextLife, 300);
  EXPECT_EQ(config.initialCoins, 100);
  EXPECT_EQ(config.rainbowBubbleBoosterAmount, 3);
  EXPECT_EQ(config.missileBombBoosterPrice, 100);
  EXPECT_FALSE(config.AdsTestMode());
  EXPECT_EQ(config.AdsGameIdAndroid(), "");
  EXPECT_EQ(source_->TotalReads(), 0);  // record fields never touch the tables
}

TEST_F(GameConfigurationTest, RecordTextFillsFieldsByName) {
  engine::LogCapture log;
  // Mixes the accepted forms with two entries that must have no effect: a key in the wrong case
  // and a null.
  const GameConfiguration config = GameConfiguration::FromJson(R"({
    "defaultBubbleScore": 60, "maxLevels": 120.0, "adsTestMode": true, "adsGameIdIos": "ios-id",
    "iapItems": [{"StoreId": "coins_small", "NumCoins": 500, "BestValue": true}],
    "MaxLevels": 7, "maxLives": null})");
  // The message is built only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(config.Ok()) << config.Problems().front();
  EXPECT_EQ(config.DefaultBubbleScore(), 60);
  // 120.0 has no fraction and counts as a whole number. The 7 under "MaxLevels" comes later in the
  // text but does not replace it.
  EXPECT_EQ(config.MaxLevels(), 120);
  EXPECT_TRUE(config.AdsTestMode());
  EXPECT_EQ(config.AdsGameIdIos(), "ios-id");
  EXPECT_EQ(config.maxLives, 5);  // null leaves the default
  ASSERT_EQ(config.iapItems.size(), 1u);
  EXPECT_EQ(config.iapItems[0].StoreId, "coins_small");
  EXPECT_EQ(config.iapItems[0].NumCoins, 500);
  EXPECT_TRUE(config.iapItems[0].BestValue);
  // A member left out of a list entry keeps its own default.
  EXPECT_FALSE(config.iapItems[0].MostPopular);
  // Keys are field names with case: "MaxLevels" is not one, and is named in a warning, not an error.
  EXPECT_EQ(ErrorLines(log), 0);
  EXPECT_TRUE(log.Contains("warning: ")) << log.Text();
  EXPECT_TRUE(log.Contains("\"MaxLevels\"")) << log.Text();
}

// One bad value rejects the whole record, so a caller never gets a mix of read values and
// defaults.
TEST_F(GameConfigurationTest, DamagedRecordKeepsEveryDefaultWithOneLine) {
  // Most texts also hold a valid maxLevels of 120, which would show up if part of a rejected
  // record were kept. The number cases separate three faults: wrong type, fraction, and a whole
  // number beyond 32 bits.
  const std::pair<const char*, const char*> cases[] = {
      {"{\"maxLevels\": 120, ", "is not valid JSON"},
      {"[1, 2]", "must be a JSON object"},
      {R"({"maxLevels": 120, "defaultBubbleScore": "60"})", "\"defaultBubbleScore\" must be a whole number"},
      {R"({"maxLevels": 120, "rewardedAdCoins": 50.5})", "\"rewardedAdCoins\" must be a whole number"},
      {R"({"maxLevels": 120, "extraBubblesCost": 3000000000})", "\"extraBubblesCost\" must be a whole number"},
      {R"({"maxLevels": 120, "extraBubblesCost": 3000000000})",
       "but 3000000000 is outside the 32-bit integer range: too large"},
      {R"({"maxLevels": 120, "maxLives": -99999999999999999999})", "is outside the 32-bit integer range: too small"},
      {R"({"maxLevels": 120, "iapItems": [{"Discount": 5e20}]})",
       "\"Discount\" must be a whole number, but 5e+20 is outside the 32-bit integer range: too large"},
      {R"({"maxLevels": 120, "rewardedAdCoins": 50.5})",
       "\"rewardedAdCoins\" must be a whole number, not the fraction 50.5"},
      {R"({"maxLevels": 120, "adsTestMode": 1})", "\"adsTestMode\" must be true or false"},
      {R"({"maxLevels": 120, "iapItems": [{"NumCoins": "many"}]})", "iapItems entry 0 \"NumCoins\""},
      {R"({"maxLevels": 120, "iapItems": 3})", "\"iapItems\" must be a list"},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    // Two of the texts occur twice, and a problem already reported is not logged again. The reset
    // lets each case produce its own line.
    ResetTables();
    engine::LogCapture log;
    const GameConfiguration config = GameConfiguration::FromJson(text);
    EXPECT_EQ(config.MaxLevels(), 200);  // nothing half-read is kept
    EXPECT_TRUE(config.iapItems.empty());
    EXPECT_FALSE(config.Ok());
    EXPECT_TRUE(Mentions(config.Problems(), expected)) << config.Problems().front();
    EXPECT_EQ(ErrorLines(log), 1) << log.Text();
    // The line has to name the record, so that a reader of the log knows which resource to mend.
    EXPECT_TRUE(log.Contains("\"GameConfiguration\"")) << log.Text();
  }
}

// The fixture sets no record, so Load asks for it once, reports it and carries on with the
// defaults.
TEST_F(GameConfigurationTest, MissingRecordResourceKeepsTheDefaults) {
  engine::LogCapture log;
  const GameConfiguration config = GameConfiguration::Load();
  EXPECT_EQ(source_->Reads("GameConfiguration"), 1);
  EXPECT_EQ(config.DefaultBubbleScore(), 50);
  EXPECT_TRUE(Mentions(config.Problems(), "configuration record \"GameConfiguration\" cannot be loaded"));
  EXPECT_EQ(ErrorLines(log), 1);
}

TEST_F(GameConfigurationTest, TableBackedGettersLoadTheTablesOnFirstUse) {
  // The record says 1 for two values that the tables give as 7 and 11, so the results below show
  // that the table wins.
  source_->Set("GameConfiguration", R"({"maxLives": 1, "circleBombBoosterPrice": 1})");
  const GameConfiguration config = GameConfiguration::Load();
  // Loading the record alone must leave both tables unread.
  EXPECT_EQ(source_->Reads("ExcelData/Const"), 0);
  EXPECT_EQ(source_->Reads("ExcelData/Booster"), 0);

  // Each Booster row feeds two getters, buy as the amount and gold as the price: row 90002 gives
  // 12 and 120.
  const std::pair<Getter, int> table[] = {
      {&GameConfiguration::MaxLives, 7},
      {&GameConfiguration::TimeToNextLife, 900},
      {&GameConfiguration::InitialCoins, 250},
      {&GameConfiguration::CircleBombBoosterAmount, 11},
      {&GameConfiguration::CircleBombBoosterPrice, 110},
      {&GameConfiguration::HorizontalBombBoosterAmount, 12},
      {&GameConfiguration::HorizontalBombBoosterPrice, 120},
      {&GameConfiguration::RainbowBubbleBoosterAmount, 13},
      {&GameConfiguration::RainbowBubbleBoosterPrice, 130},
      {&GameConfiguration::MissileBombBoosterAmount, 14},
      {&GameConfiguration::MissileBombBoosterPrice, 140},
  };
  for (size_t i = 0; i < std::size(table); ++i) EXPECT_EQ(table[i].first(config), table[i].second) << "getter " << i;
  // Eleven getter calls later, each table has still been read just once.
  EXPECT_EQ(source_->Reads("ExcelData/Const"), 1);
  EXPECT_EQ(source_->Reads("ExcelData/Booster"), 1);
  // Every row and member the getters need is present, so the full check finds nothing.
  EXPECT_TRUE(config.CheckTables().empty());
}

// Negative values tell truncation from rounding down: -4.9 gives -4 and not -5, and -0.5 gives 0
// and not -1.
TEST_F(GameConfigurationTest, TableNumbersAreTruncatedTowardZero) {
  source_->Set("ExcelData/Booster", R"([{"id": 90001, "buy": 2.9, "gold": -4.9}, {"id": 90002, "buy": -0.5}])");
  source_->Set("ExcelData/Const", R"({"maxHeath": {"v": 4.9}, "initialGold": {"v": -4.9}})");
  const GameConfiguration config;
  EXPECT_EQ(config.CircleBombBoosterAmount(), 2);
  EXPECT_EQ(config.CircleBombBoosterPrice(), -4);
  EXPECT_EQ(config.HorizontalBombBoosterAmount(), 0);
  EXPECT_EQ(config.MaxLives(), 4);
  EXPECT_EQ(config.InitialCoins(), -4);
}

TEST_F(GameConfigurationTest, NumberThatDoesNotFitAnIntFallsBack) {
  // 1e10 is above 2147483647, the largest 32-bit integer, while the gold in the same row fits.
  // Only the amount may fall back.
  source_->Set("ExcelData/Booster", R"([{"id": 90003, "buy": 1e10, "gold": 130}])");
  engine::LogCapture log;
  GameConfiguration config;
  // Set to 4 because the default is 3, which shows that the fallback reads this record's field and
  // not a constant.
  config.rainbowBubbleBoosterAmount = 4;
  EXPECT_EQ(config.RainbowBubbleBoosterAmount(), 4);
  EXPECT_EQ(config.RainbowBubbleBoosterPrice(), 130);
  EXPECT_TRUE(log.Contains("row \"90003\" has buy 10000000000, outside the 32-bit integer range: too large"))
      << log.Text();

  // -3e12 is below -2147483648, so the getter returns the field's 5 instead of a wrapped number.
  source_->Set("ExcelData/Const", R"({"maxHeath": {"v": -3e12}})");
  ResetTables();
  EXPECT_EQ(config.MaxLives(), 5);
  EXPECT_TRUE(log.Contains("member \"maxHeath\" has v -3000000000000, outside the 32-bit integer range: too small"))
      << log.Text();
}

// As a list, the table has no members to find by name, so the 9 in its row is not used. The getter
// is called twice to show that the repeated problem is logged once.
TEST_F(GameConfigurationTest, ArrayFormConstMakesMaxLivesReportTheMissingMember) {
  source_->Set("ExcelData/Const", R"([{"constId": "maxHeath", "v": 9}])");
  engine::LogCapture log;
  const GameConfiguration config;
  EXPECT_EQ(config.MaxLives(), 5);  // the record field
  EXPECT_EQ(config.MaxLives(), 5);
  EXPECT_FALSE(config.Ok());
  EXPECT_TRUE(Mentions(config.Problems(), "table \"Const\" has no member \"maxHeath\""));
  EXPECT_EQ(ErrorLines(log), 1) << log.Text();
}

// The faults the getters mend: each falls back to the record field, logs one line naming the table and key, and
// leaves the other properties working.
TEST_F(GameConfigurationTest, MissingRowsAndMembersFallBackWithOneLineEach) {
  // Leaves one usable row and one usable member, so working and failing lookups meet in the same
  // tables.
  source_->Set("ExcelData/Booster", R"([{"id": 90001, "buy": 11, "gold": 110}])");
  source_->Set("ExcelData/Const", R"({"maxHeath": {"v": 7}})");
  engine::LogCapture log;
  GameConfiguration config;
  // Both values differ from the defaults 3 and 300, so a fallback to a built-in number would not
  // pass.
  config.rainbowBubbleBoosterAmount = 6;
  config.timeToNextLife = 600;

  EXPECT_EQ(config.RainbowBubbleBoosterAmount(), 6);
  EXPECT_EQ(config.RainbowBubbleBoosterPrice(), 100);
  // The third lookup of row 90003, after the amount and the price. The key is reported once,
  // whichever property asks.
  EXPECT_EQ(config.RainbowBubbleBoosterAmount(), 6);
  EXPECT_EQ(config.TimeToNextLife(), 600);
  EXPECT_EQ(config.CircleBombBoosterAmount(), 11);
  EXPECT_EQ(config.MaxLives(), 7);

  EXPECT_EQ(ErrorLines(log), 2) << log.Text();  // one per missing key, not one per call
  EXPECT_TRUE(log.Contains("table \"Booster\" has no row \"90003\" (rainbow bubble)")) << log.Text();
  EXPECT_TRUE(log.Contains("table \"Const\" has no member \"recoverHeathTime\"")) << log.Text();
  // One problem for row 90003 and one for recoverHeathTime. The other absent keys are not listed,
  // because no getter has asked for them yet.
  EXPECT_EQ(config.Problems().size(), 2u);

  // A second record meets the same problems without logging them again.
  const GameConfiguration other;
  // The full check needs three absent rows and two absent members. Two of these five were logged
  // above, so the line count rises by three, from 2 to 5.
  EXPECT_EQ(other.CheckTables().size(), 5u);  // 90002, 90003, 90004, recoverHeathTime, initialGold
  EXPECT_EQ(ErrorLines(log), 5) << log.Text();
  EXPECT_EQ(ReportedTableProblems().size(), 5u);
}

// A table that fails as a whole is one problem, however many getters depend on it.
TEST_F(GameConfigurationTest, DamagedTablesFallBackWithTheTablesOwnLine) {
  // One bad value spoils the entire table, so even the row that exists gives no numbers and the
  // amount falls back to 3.
  source_->Set("ExcelData/Booster", R"([{"id": 90001, "buy": "three"}])");
  source_->Remove("ExcelData/Const");
  engine::LogCapture log;
  const GameConfiguration config;
  // A reference to the record's own list, so the size checked after the getters also shows that
  // they added nothing to it.
  const std::vector<std::string>& problems = config.CheckTables();
  EXPECT_EQ(config.CircleBombBoosterAmount(), 3);
  EXPECT_EQ(config.MissileBombBoosterPrice(), 100);
  EXPECT_EQ(config.MaxLives(), 5);
  EXPECT_EQ(config.InitialCoins(), 100);
  EXPECT_EQ(problems.size(), 2u);
  EXPECT_TRUE(Mentions(problems, "table \"Booster\" (ExcelData/Booster) is damaged"));
  EXPECT_TRUE(Mentions(problems, "table \"Const\" (ExcelData/Const) cannot be loaded"));
  EXPECT_EQ(ErrorLines(log), 2) << log.Text();
}

TEST_F(GameConfigurationTest, SetMaxLivesWritesTheConstMember) {
  GameConfiguration config;
  config.SetMaxLives(9);
  EXPECT_EQ(config.MaxLives(), 9);
  // Read straight from the table, where the value is stored as a floating-point number.
  EXPECT_EQ(ConstLib::search("maxHeath")->v, 9.0);
  // A new record sees the 9 too, so setting it on one record changes it for the others.
  EXPECT_EQ(GameConfiguration().MaxLives(), 9);  // the table instance is shared

  config.SetTimeToNextLife(60);  // writes the record field, which the getter reads only without the table
  // Unlike the lives setter, this one has no visible effect here: the table still supplies 900.
  EXPECT_EQ(config.TimeToNextLife(), 900);
  EXPECT_EQ(config.timeToNextLife, 60);
}

// Reads the real assets instead of the fixture's texts. The expected numbers are the shipped ones,
// so a change to those files needs a change here.
TEST(ShippedConfiguration, LoadsWithoutProblems) {
  const char* assets = std::getenv("POPVALE_ASSETS");
  // An unset variable fails the test instead of skipping it. This comes before the source is
  // installed, so leaving early changes no global state.
  ASSERT_NE(assets, nullptr) << "POPVALE_ASSETS must name the assets folder";
  SetTableSource(std::make_shared<ResourcesTableSource>(engine::Resources(assets)));
  // In place before the load, so that messages from reading the record are captured too.
  engine::LogCapture log;
  const GameConfiguration config = GameConfiguration::Load();
  EXPECT_TRUE(config.CheckTables().empty()) << config.Problems().front();
  EXPECT_EQ(config.MaxLives(), 5);
  EXPECT_EQ(config.TimeToNextLife(), 1800);
  EXPECT_EQ(config.InitialCoins(), 500);
  EXPECT_EQ(config.CircleBombBoosterAmount(), 3);
  EXPECT_EQ(config.CircleBombBoosterPrice(), 120);
  EXPECT_EQ(config.HorizontalBombBoosterPrice(), 100);
  EXPECT_EQ(config.RainbowBubbleBoosterPrice(), 150);
  EXPECT_EQ(config.MissileBombBoosterPrice(), 200);
  EXPECT_EQ(config.DefaultBubbleScore(), 50);
  EXPECT_EQ(config.MaxLevels(), 200);
  // Counts lines of every level, so a warning about an unknown key fails as well.
  EXPECT_EQ(log.LineCount(), 0) << log.Text();
  // There is no fixture to do this here, so the global source is cleared by hand.
  SetTableSource(nullptr);
}

}  // namespace
}  // namespace Popvale
