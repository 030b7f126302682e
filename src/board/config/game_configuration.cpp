/*
 * Reads the configuration record from JSON and answers getters that prefer the Const and Booster
 * tables over it. Load and FromJson produce a record whose fields serve as fallbacks; the getters
 * consult the tables at call time. Parsing is all or nothing: a single syntax or type fault
 * discards what was read and gives the defaults. Table problems gather in problems_, which
 * CheckTables fills by running the getters, while ContentProblems examines the record alone.
 */
#include "board/config/game_configuration.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <variant>

#include "board/config/table_problems.h"
#include "board/config/table_source.h"
#include "board/config/tables.h"
#include "board/int32_numbers.h"
#include "platform/core/log.h"

namespace Popvale {

namespace {

using Json = nlohmann::json;

// Toward zero; nothing when the number is not finite or the result does not fit an int32.
std::optional<int32_t> Truncate(double value) {
  // Casting an infinite or oversized double to int32_t is undefined in C++, so both are ruled out
  // before the cast. 12.9 gives 12 and -12.9 gives -12.
  if (!std::isfinite(value)) return std::nullopt;
  const double whole = std::trunc(value);
  if (FitOfWhole(whole) != Int32Fit::Fits) return std::nullopt;
  return int32_t(whole);
}

// Why Truncate gave nothing, after the number: ", outside the 32-bit integer range: too large (...)".
std::string TruncateProblem(double value) {
  // Tests in the same order as Truncate, so the words name the reason the value was refused.
  // Meaningful only after Truncate gave nothing.
  if (!std::isfinite(value)) return ", which is not a finite number";
  return ", " + Int32RangeProblem(FitOfWhole(std::trunc(value)));
}

// A JSON number that is a whole int32 (50 or 50.0, not 50.5), or why it is not: the words after "must be".
struct WholeInt {
  // One of the two is filled: problem stays empty when value is set, and value stays empty when
  // there is a problem.
  std::optional<int32_t> value;
  std::string problem;
};
WholeInt ReadWholeInt(const Json& value) {
  WholeInt result;
  if (!value.is_number()) {
    // ReadFields skips null before it calls this, so the last case is left for objects.
    const char* kind = value.is_string()    ? "a text"
                       : value.is_boolean() ? "true or false"
                       : value.is_array()   ? "a list"
                                            : "an object";
    result.problem = std::string("a whole number, not ") + kind;
    return result;
  }
  Int32Fit fit = Int32Fit::Fits;
  // Unsigned comes first because is_number_integer is also true for unsigned values; read as
  // int64_t, a number above 9223372036854775807 would come out wrong.
  if (value.is_number_unsigned()) {
    fit = FitOfWhole(static_cast<long double>(value.get<uint64_t>()));
  } else if (value.is_number_integer()) {
    fit = FitOfWhole(static_cast<long double>(value.get<int64_t>()));
  } else {
    const double number = value.get<double>();
    // 50.0 equals its truncation and passes; 50.5 differs from 50 and is refused.
    if (!std::isfinite(number) || std::trunc(number) != number) {
      result.problem = "a whole number, not the fraction " + value.dump();
      return result;
    }
    fit = FitOfWhole(number);
  }
  // 3000000000 is whole but above 2147483647, so it is refused here and not narrowed to some other
  // number.
  if (fit != Int32Fit::Fits) {
    result.problem = "a whole number, but " + value.dump() + " is " + Int32RangeProblem(fit);
    return result;
  }
  result.value = value.get<int32_t>();
  return result;
}

// Lets one table hold fields of three types. The alternative held by the variant tells ReadFields
// which JSON type to demand.
template <class Record>
using RecordField = std::variant<int32_t Record::*, bool Record::*, std::string Record::*>;

template <class Record>
struct FieldOf {
  std::string_view key;
  RecordField<Record> field;
};

// This table drives the reading, the missing-key list, the unknown-key check and the least-value
// check, so a field listed here takes part in all four. iapItems is absent because it is a list
// and is read on its own.
const FieldOf<GameConfiguration> kRecordFields[] = {
    {"defaultBubbleScore", &GameConfiguration::defaultBubbleScore},
    {"defaultBubbleFallingScore", &GameConfiguration::defaultBubbleFallingScore},
    {"defaultEndGameBubbleScore", &GameConfiguration::defaultEndGameBubbleScore},
    {"maxLives", &GameConfiguration::maxLives},
    {"maxLevels", &GameConfiguration::maxLevels},
    {"timeToNextLife", &GameConfiguration::timeToNextLife},
    {"livesRefillCost", &GameConfiguration::livesRefillCost},
    {"initialCoins", &GameConfiguration::initialCoins},
    {"superAimBoosterAmount", &GameConfiguration::superAimBoosterAmount},
    {"superAimBoosterPrice", &GameConfiguration::superAimBoosterPrice},
    {"rainbowBubbleBoosterAmount", &GameConfiguration::rainbowBubbleBoosterAmount},
    {"rainbowBubbleBoosterPrice", &GameConfiguration::rainbowBubbleBoosterPrice},
    {"horizontalBombBoosterAmount", &GameConfiguration::horizontalBombBoosterAmount},
    {"horizontalBombBoosterPrice", &GameConfiguration::horizontalBombBoosterPrice},
    {"circleBombBoosterAmount", &GameConfiguration::circleBombBoosterAmount},
    {"circleBombBoosterPrice", &GameConfiguration::circleBombBoosterPrice},
    {"missileBombBoosterAmount", &GameConfiguration::missileBombBoosterAmount},
    {"missileBombBoosterPrice", &GameConfiguration::missileBombBoosterPrice},
    {"aDNumExtraBubbles", &GameConfiguration::aDNumExtraBubbles},
    {"coinNumExtraBubbles", &GameConfiguration::coinNumExtraBubbles},
    {"extraBubblesCost", &GameConfiguration::extraBubblesCost},
    {"adsGameIdIos", &GameConfiguration::adsGameIdIos},
    {"adsGameIdAndroid", &GameConfiguration::adsGameIdAndroid},
    {"adsTestMode", &GameConfiguration::adsTestMode},
    {"rewardedAdCoins", &GameConfiguration::rewardedAdCoins},
};

// Keys of an item are matched exactly, capitals included. Missing or unknown ones are not
// reported, unlike those of the record.
const FieldOf<IapItem> kIapItemFields[] = {
    {"StoreId", &IapItem::StoreId},         {"NumCoins", &IapItem::NumCoins},   {"Discount", &IapItem::Discount},
    {"MostPopular", &IapItem::MostPopular}, {"BestValue", &IapItem::BestValue}, {"CoinIcon", &IapItem::CoinIcon},
};

// Fills the fields of `record` named in `object`; every value of the wrong type is added to `faults`.
template <class Record, size_t N>
void ReadFields(const Json& object, const FieldOf<Record> (&fields)[N], Record& record, const std::string& where,
                std::vector<std::string>& faults) {
  // An absent or null key leaves the member at its default. Faults are gathered instead of
  // stopping at the first, so one message can name them all.
  for (const FieldOf<Record>& field : fields) {
    const auto found = object.find(std::string(field.key));
    if (found == object.end() || found->is_null()) continue;
    const Json& value = *found;
    // For the record itself where is empty; for an item it names the entry, as in: iapItems entry
    // 2 "NumCoins" must be a whole number.
    const std::string wrong = where + Quoted(field.key) + " must be ";
    if (auto* number = std::get_if<int32_t Record::*>(&field.field)) {
      const WholeInt whole = ReadWholeInt(value);
      if (whole.value) {
        // Reads as record.*(*number): number points into the variant, and what it finds there is a
        // pointer to a member.
        record.** number = *whole.value;
      } else {
        faults.push_back(wrong + whole.problem);
      }
    } else if (auto* flag = std::get_if<bool Record::*>(&field.field)) {
      if (value.is_boolean()) {
        record.** flag = value.get<bool>();
      } else {
        faults.push_back(wrong + "true or false");
      }
    } else if (auto* text = std::get_if<std::string Record::*>(&field.field)) {
      if (value.is_string()) {
        record.** text = value.get<std::string>();
      } else {
        faults.push_back(wrong + "a text");
      }
    }
  }
}

bool IsRecordKey(std::string_view key) {
  // Read outside the field table, so without this case it would be reported as unknown.
  if (key == "iapItems") return true;
  return std::any_of(std::begin(kRecordFields), std::end(kRecordFields),
                     [key](const FieldOf<GameConfiguration>& field) { return field.key == key; });
}

// What the getters of one Booster row are about.
struct BoosterRowInfo {
  // key finds the row in the Booster table and booster is the wording for messages. amount and
  // price name the record's fields that stand in when the row cannot be used.
  std::string_view key;
  std::string_view booster;
  int32_t GameConfiguration::*amount;
  int32_t GameConfiguration::*price;
};

const BoosterRowInfo kBoosterRows[] = {
    {"90001", "circle bomb", &GameConfiguration::circleBombBoosterAmount, &GameConfiguration::circleBombBoosterPrice},
    {"90002", "horizontal bomb", &GameConfiguration::horizontalBombBoosterAmount,
     &GameConfiguration::horizontalBombBoosterPrice},
    {"90003", "rainbow bubble", &GameConfiguration::rainbowBubbleBoosterAmount,
     &GameConfiguration::rainbowBubbleBoosterPrice},
    {"90004", "missile", &GameConfiguration::missileBombBoosterAmount, &GameConfiguration::missileBombBoosterPrice},
};

const BoosterRowInfo& BoosterRow(std::string_view key) {
  for (const BoosterRowInfo& row : kBoosterRows) {
    if (row.key == key) return row;
  }
  // An unlisted key ends up with the first row's fields. The getters and CheckTables pass listed
  // keys, so they do not get here.
  return kBoosterRows[0];
}

}  // namespace

GameConfiguration GameConfiguration::Load() {
  const engine::TextResource text = CurrentTableSource().LoadText(kResourceName);
  // A failed load still yields a usable record. The problem is noted in that record, so
  // CheckTables returns it along with the table problems.
  if (!text.ok) {
    GameConfiguration record;
    record.Report(kResourceName, "",
                  "configuration record " + Quoted(kResourceName) + " cannot be loaded: " + text.error +
                      "; the defaults are used");
    return record;
  }
  return FromJson(text.text, kResourceName);
}

GameConfiguration GameConfiguration::FromJson(std::string_view text, std::string_view origin) {
  // Works in stages: parse, fill the record while gathering faults, then either return untouched
  // defaults or note the missing and unknown keys. origin appears only in the messages; problems
  // are filed under kResourceName.
  GameConfiguration record;
  std::vector<std::string> faults;
  Json document;
  // Json::parse throws on bad syntax. Caught here, the error becomes a fault and the reading below
  // is skipped.
  try {
    document = Json::parse(text);
  } catch (const Json::exception& failure) {
    faults.push_back(std::string("it is not valid JSON: ") + failure.what());
  }
  // A text such as [1, 2] is valid JSON but has no keys. Testing faults first keeps a syntax error
  // from drawing a second complaint about the null document it leaves.
  if (faults.empty() && !document.is_object()) faults.push_back("it must be a JSON object");

  std::vector<std::string> unknownKeys;
  if (faults.empty()) {
    ReadFields(document, kRecordFields, record, "", faults);
    if (const auto items = document.find("iapItems"); items != document.end() && !items->is_null()) {
      if (!items->is_array()) {
        faults.push_back("\"iapItems\" must be a list");
      } else {
        for (const Json& object : *items) {
          const std::string where = "iapItems entry " + std::to_string(record.iapItems.size()) + " ";
          IapItem item;
          if (!object.is_object()) {
            faults.push_back(where + "must be an object");
          } else {
            ReadFields(object, kIapItemFields, item, where, faults);
          }
          // Added even when faulty, so the list size stays equal to the position in the text and
          // the next message names the right entry, counted from 0.
          record.iapItems.push_back(std::move(item));
        }
      }
    }
    for (const auto& [key, value] : document.items()) {
      // An unknown key is not a fault: the record is still used, and the key ends up in a warning
      // and in ContentProblems.
      if (!IsRecordKey(key)) unknownKeys.push_back(key);
    }
  }

  if (!faults.empty()) {
    std::string line = "configuration record " + Quoted(origin) + " is damaged, the defaults are used: ";
    for (size_t i = 0; i < faults.size(); ++i) line += (i > 0 ? "; " : "") + faults[i];
    // A fresh object is returned because record may already hold some of the values read.
    GameConfiguration defaults;
    defaults.Report(kResourceName, "", std::move(line));
    return defaults;
  }
  // Set only once the text has been accepted. ContentProblems relies on it to leave default
  // records unexamined.
  record.readFromText_ = true;
  for (const FieldOf<GameConfiguration>& field : kRecordFields) {
    // A key with a null value counts as present here, although its field kept the default.
    if (!document.contains(std::string(field.key))) record.missingKeys_.emplace_back(field.key);
  }
  record.unknownKeys_ = unknownKeys;
  if (!unknownKeys.empty()) {
    std::string line = "configuration record " + Quoted(origin) + " has keys it does not know (ignored):";
    for (const std::string& key : unknownKeys) {
      line += ' ';
      line += Quoted(key);
    }
    engine::Log::Warning(line);
  }
  return record;
}

void GameConfiguration::Note(std::string problem) const {
  // Getters may run many times and meet the same problem each time; the search keeps one copy of
  // each message.
  if (std::find(problems_.begin(), problems_.end(), problem) == problems_.end()) {
    problems_.push_back(std::move(problem));
  }
}

void GameConfiguration::Report(std::string_view table, std::string_view key, std::string message) const {
  // Comes before Note, which takes the message by move and leaves nothing to report afterwards.
  ReportTableProblem(table, key, message);
  Note(std::move(message));
}

int32_t GameConfiguration::ConstValue(std::string_view member, int32_t fallback, std::string_view property) const {
  // The fallback is returned in three cases: the table is unusable, the member is absent, or its v
  // does not fit an int32. property only names the getter in the message.
  const ConstLib& table = ConstLib::inst();
  if (!table.Ok()) {
    Note(table.Problem());  // already logged by the table
    return fallback;
  }
  const Const* constant = ConstLib::search(member);
  if (constant == nullptr) {
    Report(ConstLib::kName, member,
           "table \"Const\" has no member " + Quoted(member) + " (the Const text must be an object with that key); " +
               std::string(property) + " uses " + std::to_string(fallback));
    return fallback;
  }
  // The fraction is dropped, so 5.9 reads as 5, while 3000000000 does not fit and gives the
  // fallback.
  const std::optional<int32_t> value = Truncate(constant->v);
  if (!value) {
    Report(ConstLib::kName, member,
           "table \"Const\" member " + Quoted(member) + " has v " + NumberText(constant->v) +
               TruncateProblem(constant->v) + "; " + std::string(property) + " uses " + std::to_string(fallback));
    return fallback;
  }
  return *value;
}

int32_t GameConfiguration::BoosterValue(std::string_view rowKey, BoosterColumn column) const {
  const BoosterRowInfo& info = BoosterRow(rowKey);
  // Read from this record through the row's member pointer, so a value loaded from the text, not
  // just the built-in default, serves as the fallback.
  const int32_t fallback = column == BoosterColumn::Amount ? this->*info.amount : this->*info.price;
  const BoosterLib& table = BoosterLib::inst();
  if (!table.Ok()) {
    Note(table.Problem());  // already logged by the table
    return fallback;
  }
  const BoosterLib::Dictionary& rows = BoosterLib::Dict();
  const auto row = rows.find(rowKey);
  if (row == rows.end()) {
    // The message covers amount and price together and is the same for both columns, so asking for
    // one and then the other notes it once.
    Report(BoosterLib::kName, rowKey,
           "table \"Booster\" has no row " + Quoted(rowKey) + " (" + std::string(info.booster) +
               "); its amount and price use the configuration record's " + std::to_string(this->*info.amount) +
               " and " + std::to_string(this->*info.price));
    return fallback;
  }
  // The table keeps the amount in its buy column and the price in its gold column.
  const std::string_view columnName = column == BoosterColumn::Amount ? "buy" : "gold";
  const double number = column == BoosterColumn::Amount ? row->second.buy : row->second.gold;
  const std::optional<int32_t> value = Truncate(number);
  if (!value) {
    // The problem's key joins row and column, as in 90003.gold, so the two columns of a row are
    // told apart.
    Report(BoosterLib::kName, std::string(rowKey) + "." + std::string(columnName),
           "table \"Booster\" row " + Quoted(rowKey) + " has " + std::string(columnName) + " " + NumberText(number) +
               TruncateProblem(number) + "; the configuration record's " + std::to_string(fallback) + " is used");
    return fallback;
  }
  return *value;
}

// The string has to match the table's member name, spelling included. SetMaxLives writes to that
// same member.
int32_t GameConfiguration::MaxLives() const { return ConstValue("maxHeath", maxLives, "MaxLives"); }

void GameConfiguration::SetMaxLives(int32_t value) {
  // Both places are written because MaxLives prefers the table: changing maxLives alone would not
  // show while the table has a usable value.
  maxLives = value;
  ConstLib& table = ConstLib::inst();
  // When the table has no such member, MaxLives falls back to the field set above.
  if (table.maxHeath) table.maxHeath->v = value;
}

int32_t GameConfiguration::TimeToNextLife() const {
  return ConstValue("recoverHeathTime", timeToNextLife, "TimeToNextLife");
}

int32_t GameConfiguration::InitialCoins() const { return ConstValue("initialGold", initialCoins, "InitialCoins"); }

// The row key picks both the table row and the fallback fields in kBoosterRows, so a changed key
// must be changed in both places.
int32_t GameConfiguration::RainbowBubbleBoosterAmount() const { return BoosterValue("90003", BoosterColumn::Amount); }
int32_t GameConfiguration::RainbowBubbleBoosterPrice() const { return BoosterValue("90003", BoosterColumn::Price); }
int32_t GameConfiguration::HorizontalBombBoosterAmount() const { return BoosterValue("90002", BoosterColumn::Amount); }
int32_t GameConfiguration::HorizontalBombBoosterPrice() const { return BoosterValue("90002", BoosterColumn::Price); }
int32_t GameConfiguration::CircleBombBoosterAmount() const { return BoosterValue("90001", BoosterColumn::Amount); }
int32_t GameConfiguration::CircleBombBoosterPrice() const { return BoosterValue("90001", BoosterColumn::Price); }
int32_t GameConfiguration::MissileBombBoosterAmount() const { return BoosterValue("90004", BoosterColumn::Amount); }
int32_t GameConfiguration::MissileBombBoosterPrice() const { return BoosterValue("90004", BoosterColumn::Price); }

namespace {
// "\"a\", \"b\", \"c\" and 7 more", for lists a hostile text can make very long.
std::string KeyList(const std::vector<std::string>& keys, size_t shown) {
  std::string list;
  for (size_t i = 0; i < keys.size() && i < shown; ++i) list += (i > 0 ? ", " : "") + Quoted(keys[i]);
  // Passing the full size as shown leaves this tail out, which is how missing keys are listed
  // whole; unknown keys are cut after 5, so 12 of them end in "and 7 more".
  if (keys.size() > shown) list += " and " + std::to_string(keys.size() - shown) + " more";
  return list;
}

// The least value the game relies on for a whole-number field of the record.
int32_t LeastValueOf(std::string_view key) {
  // Zero is accepted for scores, amounts and prices, but not for the three fields named here.
  return key == "maxLives" || key == "maxLevels" || key == "timeToNextLife" ? 1 : 0;
}
}  // namespace

std::vector<std::string> GameConfiguration::ContentProblems() const {
  std::vector<std::string> problems;
  // Looks at the record alone, never at the tables, and builds a new list on each call without
  // touching problems_.
  if (!readFromText_) return problems;
  if (!missingKeys_.empty()) {
    problems.push_back(
        std::string(missingKeys_.size() == 1 ? "missing required property " : "missing required properties ") +
        KeyList(missingKeys_, missingKeys_.size()) + " (the game would use its defaults)");
  }
  if (!unknownKeys_.empty()) {
    problems.push_back(std::string(unknownKeys_.size() == 1 ? "unknown key " : "unknown keys ") +
                       KeyList(unknownKeys_, 5) + " (ignored)");
  }
  for (const FieldOf<GameConfiguration>& field : kRecordFields) {
    const auto* number = std::get_if<int32_t GameConfiguration::*>(&field.field);
    // Flags and texts have no least value; get_if gives nullptr for them.
    if (number == nullptr) continue;
    const int32_t value = this->**number;
    const int32_t least = LeastValueOf(field.key);
    // A maxLives of 0 is reported, since its least value is 1, while an initialCoins of 0 passes.
    // A field missing from the text is tested with its default.
    if (value < least) {
      problems.push_back(Quoted(field.key) + " is " + std::to_string(value) + "; it must be at least " +
                         std::to_string(least));
    }
  }
  return problems;
}

const std::vector<std::string>& GameConfiguration::CheckTables() const {
  // The results are dropped on purpose: the getters are called for the problems they note. Calling
  // this again adds nothing new while the tables and the record stay the same.
  MaxLives();
  TimeToNextLife();
  InitialCoins();
  for (const BoosterRowInfo& row : kBoosterRows) {
    // Each column is asked for separately because one can hold a usable number while the other
    // does not.
    BoosterValue(row.key, BoosterColumn::Amount);
    BoosterValue(row.key, BoosterColumn::Price);
  }
  // The reference points into this record, so it is valid only as long as the record is, and the
  // list can grow with later getter calls.
  return problems_;
}

}  // namespace Popvale
