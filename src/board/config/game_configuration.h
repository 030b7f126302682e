#pragma once
// The game's configuration record: scores, lives, coins, booster amounts and prices, advert settings.
//
// The record is read from the resource "GameConfiguration" (a JSON object whose keys are the field names below,
// exactly and with case; absent keys keep their defaults). Most properties return a record field. Five groups come
// from the configuration tables instead, which the getter loads on first use (tables.h):
//   MaxLives          Const member maxHeath, v            InitialCoins   Const member initialGold, v
//   TimeToNextLife    Const member recoverHeathTime, v
//   RainbowBubbleBoosterAmount / ...Price    Booster row "90003", buy / gold
//   HorizontalBombBoosterAmount / ...Price   Booster row "90002", buy / gold
//   CircleBombBoosterAmount / ...Price       Booster row "90001", buy / gold
//   MissileBombBoosterAmount / ...Price      Booster row "90004", buy / gold
// Numbers taken from a table are truncated toward zero (4.9 gives 4, -4.9 gives -4).
//
// Failures never throw and never stop the game. A record text that is missing, not JSON, or has a value of the
// wrong type keeps every default and logs one line. A table-backed getter whose table is damaged, whose row or
// member is missing, or whose value is outside the 32-bit integer range (named "too large" or "too small") returns the
// record field instead (the defaults: 5 lives, 300 s, 100 coins, amount 3, price 100) and logs one line naming the
// table and key the first time in the process. Problems() lists what this record has met so far; CheckTables() reads
// every table-backed property first, so a tool can list everything at once.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Popvale {

// A coin-store entry. Carried with the record; nothing in the game reads it.
struct IapItem {
  std::string StoreId;
  int32_t NumCoins = 0;
  int32_t Discount = 0;
  bool MostPopular = false;
  bool BestValue = false;
  std::string CoinIcon;  // the picture's name
};

class GameConfiguration {
 public:
  static constexpr std::string_view kResourceName = "GameConfiguration";

  // Reads the resource "GameConfiguration" through the current table source (table_source.h).
  static GameConfiguration Load();
  // Reads a record from its JSON text; `origin` names it in the log line.
  static GameConfiguration FromJson(std::string_view text, std::string_view origin = kResourceName);

  // Record fields, named as the record text names them.
  int32_t defaultBubbleScore = 50;
  int32_t defaultBubbleFallingScore = 20;
  int32_t defaultEndGameBubbleScore = 500;
  int32_t maxLives = 5;  // fallback of MaxLives
  int32_t maxLevels = 200;
  int32_t timeToNextLife = 300;  // fallback of TimeToNextLife
  int32_t livesRefillCost = 100;
  int32_t initialCoins = 100;  // fallback of InitialCoins
  int32_t superAimBoosterAmount = 1;
  int32_t superAimBoosterPrice = 100;
  int32_t rainbowBubbleBoosterAmount = 3;  // fallbacks of the Booster rows
  int32_t rainbowBubbleBoosterPrice = 100;
  int32_t horizontalBombBoosterAmount = 3;
  int32_t horizontalBombBoosterPrice = 100;
  int32_t circleBombBoosterAmount = 3;
  int32_t circleBombBoosterPrice = 100;
  int32_t missileBombBoosterAmount = 3;
  int32_t missileBombBoosterPrice = 100;
  int32_t aDNumExtraBubbles = 3;
  int32_t coinNumExtraBubbles = 5;
  int32_t extraBubblesCost = 100;
  std::string adsGameIdIos;
  std::string adsGameIdAndroid;
  bool adsTestMode = false;
  int32_t rewardedAdCoins = 150;
  std::vector<IapItem> iapItems;

  // Properties.
  int32_t DefaultBubbleScore() const { return defaultBubbleScore; }
  int32_t DefaultBubbleFallingScore() const { return defaultBubbleFallingScore; }
  int32_t DefaultEndGameBubbleScore() const { return defaultEndGameBubbleScore; }
  int32_t MaxLives() const;
  // Writes v of the Const member maxHeath (of the shared table instance), and the record field, which is what
  // MaxLives falls back to when the member is missing.
  void SetMaxLives(int32_t value);
  int32_t MaxLevels() const { return maxLevels; }
  int32_t TimeToNextLife() const;
  // Writes the record field only; the getter keeps reading the Const table while it can.
  void SetTimeToNextLife(int32_t value) { timeToNextLife = value; }
  int32_t LivesRefillCost() const { return livesRefillCost; }
  int32_t InitialCoins() const;
  // Writes the record field only, like SetTimeToNextLife.
  void SetInitialCoins(int32_t value) { initialCoins = value; }
  int32_t SuperAimBoosterAmount() const { return superAimBoosterAmount; }
  int32_t SuperAimBoosterPrice() const { return superAimBoosterPrice; }
  static constexpr int32_t BuyHealthCoin() { return 300; }
  int32_t RainbowBubbleBoosterAmount() const;
  int32_t RainbowBubbleBoosterPrice() const;
  int32_t HorizontalBombBoosterAmount() const;
  int32_t HorizontalBombBoosterPrice() const;
  int32_t CircleBombBoosterAmount() const;
  int32_t CircleBombBoosterPrice() const;
  int32_t MissileBombBoosterAmount() const;
  int32_t MissileBombBoosterPrice() const;
  int32_t ADNumExtraBubbles() const { return aDNumExtraBubbles; }
  int32_t CoinNumExtraBubbles() const { return coinNumExtraBubbles; }
  int32_t ExtraBubblesCost() const { return extraBubblesCost; }
  const std::string& AdsGameIdIos() const { return adsGameIdIos; }
  const std::string& AdsGameIdAndroid() const { return adsGameIdAndroid; }
  bool AdsTestMode() const { return adsTestMode; }
  int32_t RewardedAdCoins() const { return rewardedAdCoins; }

  // True while this record has met no problem.
  bool Ok() const { return problems_.empty(); }
  // One line per problem this record has met (its own text, and tables its getters read), first seen first.
  const std::vector<std::string>& Problems() const { return problems_; }
  // Reads every table-backed property once, then returns Problems().
  const std::vector<std::string>& CheckTables() const;

  // What `validate` reports about the record text beyond its JSON shape, one line each (without the file name):
  // the record's keys that the text leaves out (every field above is required there; "iapItems" is not), the keys
  // it has that the record does not know, and numbers outside the range the game relies on (scores, costs, prices,
  // amounts and coins are never negative; maxLives, maxLevels and timeToNextLife are at least 1). Empty for a
  // record whose text was missing or damaged, which Problems() already names.
  std::vector<std::string> ContentProblems() const;

 private:
  enum class BoosterColumn { Amount, Price };
  int32_t ConstValue(std::string_view member, int32_t fallback, std::string_view property) const;
  int32_t BoosterValue(std::string_view rowKey, BoosterColumn column) const;
  void Note(std::string problem) const;
  void Report(std::string_view table, std::string_view key, std::string message) const;

  mutable std::vector<std::string> problems_;
  bool readFromText_ = false;
  std::vector<std::string> missingKeys_;
  std::vector<std::string> unknownKeys_;
};

}  // namespace Popvale
