/*
 * Checks the stored state of a DataManager from two ends: what its own methods return and what
 * lands in the raw preference store beneath. Most tests share a fixture that builds a new game on
 * a clock moved by hand, then write at one end and read at the other. Two tests prepare a save
 * file before the game is built, because they examine what the start itself does with bad content.
 * Log captures count lines, so a repair has to be reported exactly once. The last test covers the
 * text form of stored dates and needs no game.
 */
#include "progression/data_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/ui/ui_packages.h"
#include "platform/ui/ui_string_table.h"
#include "progression/language_table.h"
#include "progression/lives_system.h"
#include "progression/preference_keys.h"
#include "progression/progress_fixture.h"
#include "progression/stored_dates.h"
#include "support/scratch_dir.h"

namespace Popvale {
namespace {

namespace fs = std::filesystem;
namespace keys = prefs_keys;
using testing::kTestNow;
using testing::ProgressRun;
using Type = PurchasableBoosterBubbleType;

// Members are built in declaration order, and the order matters: run_ takes clock_, and data_ and
// prefs_ are references into what run_ holds. Moving either reference above run_ would bind it to
// an object that does not exist yet.
class DataManagerTest : public ::testing::Test {
 protected:
  std::shared_ptr<engine::ManualWallClock> clock_ = std::make_shared<engine::ManualWallClock>(kTestNow);
  ProgressRun run_{clock_};
  DataManager& data_ = *run_.data;
  engine::PrefsStore& prefs_ = run_.Prefs();
};

// One row per key of the store: what a fresh install reads, whether reading stores it, the type it is kept as,
// and a write read back through the same front the game uses.
TEST_F(DataManagerTest, EveryKeyReadsItsDefaultWhenAbsentKeepsItsTypeAndReadsBackWhatWasWritten) {
  // Reads return double so that ints, bools, floats and string lengths all fit one comparison.
  // storedByRead tells whether the first read of an absent key also writes its default.
  struct Row {
    std::string key;
    keys::PrefType type;
    std::function<double()> read;
    std::function<void()> write;
    double absent;
    double written;
    bool storedByRead;
  };
  DataManager& d = data_;
  engine::PrefsStore& p = prefs_;
  const int initialCoins = d.gameConfig.InitialCoins();
  // These helpers return closures that run long after the helper has ended, so the key is captured
  // by value; the store is captured by reference and outlives them all.
  auto rawInt = [&p](std::string key) { return [&p, key] { return double(p.GetInt(key)); }; };
  auto setInt = [&p](std::string key, int v) { return [&p, key, v] { p.SetInt(key, v); }; };
  // A string is compared by its length: absent gives 0, and the date written below has 10 + 1 + 8
  // = 19 characters.
  auto rawString = [&p](std::string key) { return [&p, key] { return double(p.GetString(key).size()); }; };
  const std::string date = "2026/03/14 12:00:00";
  auto setString = [&p, date](std::string key) { return [&p, key, date] { p.SetString(key, date); }; };
  // Rows use DataManager methods where the test has one to call and go straight to the store
  // otherwise. Mixed rows also pin the key a method uses: PassLevel(12, 3, 900) has to store under
  // level_stars_12, and HorizontalBomb under num_boosters_2. The language row passes 10 as its own
  // default, so reading it stores nothing.
  const std::vector<Row> rows = {
      {"sound_enabled", keys::PrefType::Int, [&] { return double(d.SoundEnable()); }, [&] { d.SetSoundEnable(true); }, 0, 1, false},
      {"music_enabled", keys::PrefType::Int, [&] { return double(d.MusicEnabled()); }, [&] { d.SetMusicEnabled(true); }, 0, 1, false},
      {"num_lives", keys::PrefType::Int, [&] { return double(d.Lives()); }, [&] { d.SetLives(3); }, 0, 3, false},
      {"next_life_time", keys::PrefType::String, rawString("next_life_time"), setString("next_life_time"), 0, 19, false},
      {"num_coins", keys::PrefType::Int, [&] { return double(d.Coins()); }, [&] { d.SetCoins(77); }, double(initialCoins), 77, true},
      {"last_selected_level", keys::PrefType::Int, [&] { return double(d.CurrentLevel()); }, [&] { d.SetCurrentLevel(9); }, 1, 9, true},
      {"next_level", keys::PrefType::Int, rawInt("next_level"), setInt("next_level", 4), 0, 4, false},
      {"unlocked_next_level", keys::PrefType::Int, rawInt("unlocked_next_level"), setInt("unlocked_next_level", 1), 0, 1, false},
      {"level_stars_12", keys::PrefType::Int, [&] { return double(d.GetLevelStars(12)); }, [&] { d.PassLevel(12, 3, 900); }, 0, 3, false},
      {"num_boosters_2", keys::PrefType::Int, [&] { return double(d.GetBoosterAmount(Type::HorizontalBomb)); }, [&] { d.AddProps(Type::HorizontalBomb, 4); }, 0, 4, false},
      {"language", keys::PrefType::Int, [&] { return double(p.GetInt("language", 10)); }, [&] { d.SetLanguage(40, false); }, 10, 40, false},
      {"interstitial_ad_weight", keys::PrefType::Int, [&] { return double(d.InterstitialAdBaseWeight()); }, setInt("interstitial_ad_weight", 25), 0, 25, true},
      {"first_open", keys::PrefType::String, rawString("first_open"), setString("first_open"), 0, 19, false},
      {"open_date", keys::PrefType::String, rawString("open_date"), setString("open_date"), 0, 19, false},
      {"open_after_24hours", keys::PrefType::Int, rawInt("open_after_24hours"), setInt("open_after_24hours", 1), 0, 1, false},
      {"AcceptTerms", keys::PrefType::Int, rawInt("AcceptTerms"), setInt("AcceptTerms", 1), 0, 1, false},
      {"num_available_colors", keys::PrefType::Int, rawInt("num_available_colors"), setInt("num_available_colors", 3), 0, 3, false},
      {"available_colors_0", keys::PrefType::Int, rawInt("available_colors_0"), setInt("available_colors_0", 2), 0, 2, false},
      {"scrolled_height", keys::PrefType::Float, [&] { return double(p.GetFloat("scrolled_height")); }, [&] { p.SetFloat("scrolled_height", 1.5f); }, 0, 1.5, false},
  };

  // The table of the code lists exactly these keys, with these types.
  std::set<std::string> tested;
  for (const Row& row : rows) tested.insert(row.key);
  for (const keys::PreferenceKey& key : keys::PreferenceKeys()) {
    const auto match = std::find_if(rows.begin(), rows.end(), [&](const Row& r) {
      // A pattern key stands for a family of keys, so a row matches when its key merely starts
      // with the name; other keys must match in full.
      return key.pattern ? r.key.rfind(key.name, 0) == 0 : r.key == key.name;
    });
    // This has to be an ASSERT, because the next line dereferences match and the end iterator must
    // not be dereferenced.
    ASSERT_NE(match, rows.end()) << key.name << " has no row";
    EXPECT_EQ(match->type, key.type) << key.name;
  }
  // The loop above proves that no listed key lacks a row; equal sizes catch the reverse, a row
  // whose key is not listed.
  EXPECT_EQ(tested.size(), keys::PreferenceKeys().size());

  for (const Row& row : rows) {
    SCOPED_TRACE(row.key);
    // Emptying the store for each row keeps earlier writes from passing as defaults.
    prefs_.DeleteAll();
    EXPECT_DOUBLE_EQ(row.read(), row.absent);
    // Has to stand between the first read and the write: after the write the key exists in any
    // case, and the effect of the read could no longer be seen.
    EXPECT_EQ(prefs_.HasKey(row.key), row.storedByRead);
    row.write();
    EXPECT_DOUBLE_EQ(row.read(), row.written);
    ASSERT_TRUE(prefs_.HasKey(row.key));
    // The stored type is found by asking for the key as each type in turn, with a default that no
    // row writes. A getter of the wrong type is expected to hand back its default, so for
    // num_coins the int probe gives 77 while the other two give -999.0 and "\x01".
    const bool intKept = prefs_.GetInt(row.key, -999) != -999;
    const bool floatKept = prefs_.GetFloat(row.key, -999.0f) != -999.0f;
    const bool stringKept = prefs_.GetString(row.key, "\x01") != "\x01";
    EXPECT_EQ(intKept, row.type == keys::PrefType::Int);
    EXPECT_EQ(floatKept, row.type == keys::PrefType::Float);
    EXPECT_EQ(stringKept, row.type == keys::PrefType::String);
  }
}

// A successful purchase returns the number of boosters added and a refused one returns -1. As an
// argument, -1 means the amount set in the configuration.
TEST_F(DataManagerTest, BuyPropsChargesSendsTheEventsInOrderAndRefusesAShortBalance) {
  const int circlePrice = data_.GetBoosterCost(Type::CircleBomb);
  const int circleAmount = data_.GetBoosterAmountForConfig(Type::CircleBomb);
  // The balance equals the price exactly, so the purchase must pass at the boundary and leave 0.
  data_.SetCoins(circlePrice);
  EXPECT_FALSE(data_.BoosterIsUnlock(Type::CircleBomb));
  EXPECT_EQ(data_.BuyProps(Type::CircleBomb, -1), circleAmount);
  EXPECT_EQ(data_.Coins(), 0);
  // The order is part of the check: the gain is reported before the spending.
  EXPECT_EQ(data_.Analytics.SentEvents(), (std::vector<std::string>{"propgain_BigBomb", "spend_virtual_currency"}));
  EXPECT_EQ(data_.GetBoosterAmount(Type::CircleBomb), circleAmount);
  EXPECT_TRUE(data_.BoosterIsUnlock(Type::CircleBomb));

  // Sent events pile up until cleared, and the comparisons below are against the whole list.
  data_.Analytics.ClearSentEvents();
  const int aimPrice = data_.GetBoosterCost(Type::SuperAim);
  // One coin short is the nearest refusal. Nothing may change then: balance, events and unlock
  // state all stay as they were.
  data_.SetCoins(aimPrice - 1);
  EXPECT_EQ(data_.BuyProps(Type::SuperAim, 3), -1);
  EXPECT_EQ(data_.Coins(), aimPrice - 1);
  EXPECT_TRUE(data_.Analytics.SentEvents().empty());
  EXPECT_FALSE(data_.BoosterIsUnlock(Type::SuperAim));

  // The balance covers one price, yet 3 boosters are bought, so the cost belongs to the purchase
  // and is not multiplied by the count.
  data_.SetCoins(aimPrice);
  EXPECT_EQ(data_.BuyProps(Type::SuperAim, 3), 3);
  EXPECT_EQ(data_.Analytics.SentEvents(), (std::vector<std::string>{"spend_virtual_currency"}));
  EXPECT_EQ(data_.GetBoosterAmount(Type::SuperAim), 3);

  // The event names do not follow the enumerator names: RainbowBubble reports as Windmill, and
  // CircleBomb above as BigBomb.
  const std::vector<std::pair<Type, const char*>> gains = {
      {Type::RainbowBubble, "propgain_Windmill"}, {Type::HorizontalBomb, "propgain_HorizontalBomb"},
      {Type::Missile, "propgain_Missile"}};
  for (const auto& [type, event] : gains) {
    data_.Analytics.ClearSentEvents();
    data_.SendPropGainMessage(type);
    EXPECT_EQ(data_.Analytics.SentEvents(), std::vector<std::string>{event});
  }
}

TEST_F(DataManagerTest, StarsOfAPassedLevelAndCoinsNeverBelowZero) {
  EXPECT_TRUE(data_.IsFirstPlayForLevel(7));
  data_.PassLevel(7, 2, 5000);
  EXPECT_EQ(data_.GetLevelStars(7), 2);
  EXPECT_FALSE(data_.IsFirstPlayForLevel(7));

  int told = 0;
  // The listener counts calls, which shows that SetCoins notifies once per change and that a
  // removed listener hears nothing of the later SetCoins(5).
  const SubscriptionId id = data_.OnCoinChanage.Add([&told] { ++told; });
  data_.SetCoins(-40);
  EXPECT_EQ(prefs_.GetInt("num_coins"), 0);
  EXPECT_EQ(told, 1);
  EXPECT_TRUE(data_.OnCoinChanage.Remove(id));
  data_.SetCoins(5);
  EXPECT_EQ(told, 1);

  // A negative balance on disk is damage: read as absent, rewritten, one line.
  prefs_.SetInt("num_coins", -12);
  // Opened after the bad value is written, so the capture holds just what the read below logs.
  engine::LogCapture log;
  EXPECT_EQ(data_.Coins(), data_.gameConfig.InitialCoins());
  EXPECT_EQ(prefs_.GetInt("num_coins"), data_.gameConfig.InitialCoins());
  EXPECT_EQ(log.LineCount(), 1) << log.Text();
}

// A stored count at or near the 32-bit limit stays at the limit when more is added, wherever the addition is
// made; lives read above their maximum (or below 0) count as the maximum (or 0).
TEST_F(DataManagerTest, StoredCountsSaturateAndLivesAreReadWithinTheirLimit) {
  // The largest value is 2147483647. Adding 300 to kTop - 10 in plain 32-bit arithmetic would
  // overflow, which is undefined for signed integers, so the sum has to be limited before it is
  // stored.
  constexpr int32_t kTop = std::numeric_limits<int32_t>::max();
  const int maxLives = data_.gameConfig.MaxLives();
  const std::string circleKey = keys::NumBoostersKey(int(Type::CircleBomb));
  CoinsSystem coins;
  struct Row {
    const char* name;
    std::string key;
    int32_t stored;
    std::function<void()> act;
    std::function<int()> read;
    int expected;
  };
  // For lives, the limit applies before the arithmetic: removing one from a stored kTop gives
  // maxLives - 1, not kTop - 1, and adding one gives maxLives.
  const std::vector<Row> rows = {
      {"coins bought on a full balance", "num_coins", kTop - 10, [&] { coins.BuyCoins(data_, 300); },
       [&] { return data_.Coins(); }, kTop},
      {"boosters added to a full stock", circleKey, kTop - 1, [&] { data_.AddProps(Type::CircleBomb, 5); },
       [&] { return data_.GetBoosterAmount(Type::CircleBomb); }, kTop},
      {"boosters bought onto a full stock", circleKey, kTop,
       [&] {
         // The balance is filled first so that the purchase can be paid; a refusal would also
         // leave the stock at kTop and prove nothing.
         data_.SetCoins(kTop);
         data_.BuyProps(Type::CircleBomb, -1);
       },
       [&] { return data_.GetBoosterAmount(Type::CircleBomb); }, kTop},
      {"lives above the maximum", "num_lives", maxLives + 7, [] {}, [&] { return data_.Lives(); }, maxLives},
      {"a life lost from above the maximum", "num_lives", kTop, [&] { LivesSystem::RemoveLife(data_); },
       [&] { return data_.Lives(); }, maxLives - 1},
      {"a life added at the 32-bit limit", "num_lives", kTop, [&] { LivesSystem::AddLife(data_, data_.gameConfig); },
       [&] { return data_.Lives(); }, maxLives},
      {"lives below zero", "num_lives", -3, [] {}, [&] { return data_.Lives(); }, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Written straight to the store, as the damaged or extreme value must arrive without passing
    // through a DataManager setter.
    prefs_.SetInt(row.key, row.stored);
    row.act();
    EXPECT_EQ(row.read(), row.expected);
  }
}

TEST_F(DataManagerTest, RewardedAdvertCountIsAssignedAndResetOnAnotherDate) {
  EXPECT_EQ(data_.ADRewardTime(), 0);
  for (int expected = 1; expected <= 40; ++expected) {
    // If the setter added instead, the second round would go from 1 to 1 + 2 = 3 and fail.
    data_.SetADRewardTime(data_.ADRewardTime() + 1);
    ASSERT_EQ(data_.ADRewardTime(), expected) << "the setter assigns; it does not add";
  }
  clock_->Advance(3600);  // same date
  EXPECT_EQ(data_.ADRewardTime(), 40);
  clock_->Advance(86400);  // next date
  EXPECT_EQ(data_.ADRewardTime(), 0);
  // The count must be above 0 before the jump of a month, or the final 0 would not show a reset.
  data_.SetADRewardTime(data_.ADRewardTime() + 1);
  EXPECT_EQ(data_.ADRewardTime(), 1);
  // Same day of the month, one month later: another date, so the count restarts.
  clock_->Advance(31 * 86400);
  // The clock went from 15 March to 15 April, so comparing the day of the month alone would
  // wrongly keep the count at 1.
  EXPECT_EQ(data_.ADRewardTime(), 0);
}

TEST_F(DataManagerTest, LanguageIsCheckedBeforeItIsStored) {
  ASSERT_EQ(data_.language, 10);
  // Kept to compare addresses later: a refused language must leave the same table in place, and an
  // accepted one must bring another.
  const auto* englishTable = run_.game->GetUiPackages().Translation();
  EXPECT_FALSE(data_.SetLanguage(1, false));
  // The default of -1 separates a stored 10 from an absent key.
  EXPECT_EQ(prefs_.GetInt("language", -1), 10) << "an unsupported code must not reach the store";
  EXPECT_EQ(data_.language, 10);
  EXPECT_EQ(run_.game->GetUiPackages().Translation(), englishTable);

  EXPECT_TRUE(data_.SetLanguage(40, false));
  EXPECT_EQ(prefs_.GetInt("language"), 40);
  EXPECT_EQ(data_.language, 40);
  ASSERT_NE(run_.game->GetUiPackages().Translation(), nullptr);
  EXPECT_NE(run_.game->GetUiPackages().Translation(), englishTable);

  // The eight codes in their order.
  std::vector<int> codes;
  for (const Language& l : kLanguages) codes.push_back(l.code);
  EXPECT_EQ(codes, (std::vector<int>{40, 41, 10, 14, 15, 28, 20, 30}));
}

TEST(DataManagerStart, StoredUnsupportedLanguageStartsInEnglishAndIsRewritten) {
  auto clock = std::make_shared<engine::ManualWallClock>(kTestNow);
  const support::ScratchDir scratch;
  const std::string save = (scratch / "prefs.dat").string();
  {
    // The inner block closes this store before the game opens the same file.
    engine::PrefsStore store(save);
    store.SetInt("language", 1);
    ASSERT_TRUE(store.Save());
  }
  // The capture starts before the run is built, since the line is written during the start.
  engine::LogCapture log;
  ProgressRun run(clock, save);
  EXPECT_EQ(run.data->language, 10);
  EXPECT_EQ(run.Prefs().GetInt("language"), 10);
  EXPECT_EQ(log.LineCount(), 1) << log.Text();
}

TEST_F(DataManagerTest, OpenDatesAreWrittenInThePatternAndDamagedOnesAreRewritten) {
  // The stored texts hold local time: 12:00 UTC with an offset of two hours is written as 14:00.
  clock_->SetUtcOffset(2 * 3600);
  data_.RecordOpenDates();
  EXPECT_EQ(prefs_.GetString("first_open"), "2026/03/14 14:00:00");
  EXPECT_EQ(prefs_.GetString("open_date"), "2026/03/14 14:00:00");
  // 30 hours after 14:00 on the 14th is 20:00 on the 15th. The second record moves open_date there
  // but keeps first_open, from which the hours are counted.
  clock_->Advance(30 * 3600);
  EXPECT_EQ(data_.HoursSinceFirstOpen(), 30);
  data_.RecordOpenDates();
  EXPECT_EQ(prefs_.GetString("first_open"), "2026/03/14 14:00:00");
  EXPECT_EQ(prefs_.GetString("open_date"), "2026/03/15 20:00:00");

  // Some of these have the wrong layout; others fit the pattern but name no real moment, such as
  // 30 February or hour 24.
  for (const char* damaged : {"14/03/2026 14:00", "2026/02/30 10:00:00", "", "2026/03/14 24:00:00", "2026-03-14 10:00:00"}) {
    SCOPED_TRACE(damaged);
    prefs_.SetString("first_open", damaged);
    engine::LogCapture log;
    data_.RecordOpenDates();
    EXPECT_EQ(log.LineCount(), 1) << log.Text();
    EXPECT_EQ(prefs_.GetString("first_open"), "2026/03/15 20:00:00");
  }
}

TEST(DataManagerStart, DamagedSaveIsSetAsideOnceAndTheGamePlaysWithDefaults) {
  auto clock = std::make_shared<engine::ManualWallClock>(kTestNow);
  const support::ScratchDir scratch;
  const fs::path save = scratch / "prefs.dat";
  // The temporary stream is closed at the end of this statement, so the bytes are in the file
  // before the run opens it.
  std::ofstream(save, std::ios::binary) << "PVPREFS\n not a whole file";
  engine::LogCapture log;
  {
    // The block ends the first run before the second one reads the same path.
    ProgressRun run(clock, save.string());
    EXPECT_EQ(log.LineCount(), 1) << log.Text();
    EXPECT_TRUE(log.Contains("damaged")) << log.Text();
    EXPECT_EQ(run.data->Coins(), run.data->gameConfig.InitialCoins());
    EXPECT_TRUE(run.data->IsFirstPlayForLevel(1));
    run.data->PassLevel(1, 3, 100);
    run.Step();
  }
  int aside = 0;
  for (const auto& entry : fs::directory_iterator(scratch.Path())) {
    aside += entry.path().filename().string().rfind("prefs.dat.damaged-", 0) == 0 ? 1 : 0;
  }
  EXPECT_EQ(aside, 1);
  // The same capture spans both runs, so a count still at 1 means the second start found a
  // readable file, with the 3 stars saved after the damage.
  ProgressRun again(clock, save.string());
  EXPECT_EQ(again.data->GetLevelStars(1), 3);
  EXPECT_EQ(log.LineCount(), 1) << log.Text();
}

TEST(StoredDates, BinaryLocalDatesRoundTripAndDamagedTextsAreRefused) {
  // 1970-01-01 is 621355968000000000 ticks of 100 ns after 0001-01-01. With the top bit set, the
  // signed value is that minus 9223372036854775808, which gives the text expected here.
  EXPECT_EQ(FormatBinaryLocalDate(0), "-8602016068854775808");  // 1970-01-01, local kind bit set
  // Covers the epoch, a day before it, and the last second of the year 9999.
  for (const int64_t t : {int64_t(0), kTestNow, int64_t(-86400), int64_t(253402300799)}) {
    EXPECT_EQ(ParseBinaryLocalDate(FormatBinaryLocalDate(t)), t);
  }
  // The whole text must be one decimal number, without spaces, fraction or prefix. The run of
  // twenty nines overflows 64 bits; the last entry fits but is still refused, so being a valid
  // integer is not enough.
  for (const char* bad : {"", "abc", "12.5", " 5", "5 ", "99999999999999999999", "-", "0x10", "4611686018427387903"}) {
    EXPECT_EQ(ParseBinaryLocalDate(bad), std::nullopt) << bad;
  }
}

}  // namespace
}  // namespace Popvale
