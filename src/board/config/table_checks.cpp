/*
 * Finds contents that parse as JSON but that the game cannot use, and describes them as text lines
 * for a validation tool. The entry point at the end picks a table by name, makes sure it loaded,
 * and passes its shared instance and one list of problems through the helpers above it. Row checks
 * gather their hits in a RowFault and flush it after the loop, while the Const checks look members
 * up by name and add a line per bad value.
 */
#include "board/config/table_checks.h"

#include <cmath>
#include <limits>
#include <optional>

#include "board/config/table_problems.h"
#include "board/config/tables.h"

namespace Popvale {

namespace {

// One kind of fault across the rows of a table: how many rows it hits and the first few of them.
class RowFault {
 public:
  // Caps the places a line names, not the rows it counts.
  static constexpr size_t kShown = 3;

  // `singular` reads after "1 row", `plural` after "N rows": "has an empty \"id\"", "have an empty \"id\"".
  RowFault(std::string singular, std::string plural) : singular_(std::move(singular)), plural_(std::move(plural)) {}

  // Counts the row even when its place is dropped, so the total stays exact.
  void Add(std::string place) {
    if (places_.size() < kShown) places_.push_back(std::move(place));
    ++count_;
  }

  // Call once, after the last Add; without hits it adds nothing. Five hits on rows 0 to 4 give "5
  // rows", then row 0, row 1, row 2 and ", ...", since 5 is more than the 3 places kept.
  void AppendTo(std::vector<std::string>& problems) const {
    if (count_ == 0) return;
    std::string line =
        count_ == 1 ? "1 row " + singular_ + ": " : std::to_string(count_) + " rows " + plural_ + ", first ";
    for (size_t i = 0; i < places_.size(); ++i) line += (i > 0 ? ", " : "") + places_[i];
    if (count_ > places_.size()) line += ", ...";
    problems.push_back(std::move(line));
  }

 private:
  std::string singular_;
  std::string plural_;
  size_t count_ = 0;
  std::vector<std::string> places_;
};

// Zero-based position in the table's array.
std::string RowName(size_t index) { return "row " + std::to_string(index); }

template <class Lib>
void CheckRowKeys(const Lib& table, std::vector<std::string>& problems) {
  using Row = typename Lib::RowType;
  const std::string_view column = Row::Columns().front().name;
  // A default-made row is enough to learn the column's type, so this also works when the table has
  // no rows.
  if (!ColumnValue(Row{}, column).IsText()) return;  // a number key is never "empty"
  RowFault empty("has an empty " + Quoted(column), "have an empty " + Quoted(column));
  for (size_t i = 0; i < table.array.size(); ++i) {
    if (RowKey(table.array[i]).empty()) empty.Add(RowName(i));
  }
  empty.AppendTo(problems);
}

template <class Lib>
void CheckHasRows(const Lib& table, std::string_view needed, std::vector<std::string>& problems) {
  if (table.array.empty()) problems.push_back("has no rows; the game needs " + std::string(needed));
}

// Accepts both letter cases: "#1a2B3c" passes, while "#FFF" fails on length. The size test comes
// first so that text[0] is not read from an empty text.
bool IsHexColour(std::string_view text) {
  if (text.size() != 7 || text[0] != '#') return false;
  for (const char c : text.substr(1)) {
    const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (!hex) return false;
  }
  return true;
}

void CheckColours(const BubbleColorLib& table, std::vector<std::string>& problems) {
  RowFault wrong("has a \"color\" that is not \"#RRGGBB\"", "have a \"color\" that is not \"#RRGGBB\"");
  for (size_t i = 0; i < table.array.size(); ++i) {
    const BubbleColor& row = table.array[i];
    // The position is given beside the id because the id can itself be empty.
    if (!IsHexColour(row.color)) wrong.Add(RowName(i) + " (" + Quoted(row.id) + " is " + Quoted(row.color) + ")");
  }
  wrong.AppendTo(problems);
}

// A count the game keeps in an int and never lets go below `low`.
struct CountRule {
  std::string_view member;
  int32_t low;
  std::string_view what;
};

constexpr CountRule kConstCounts[] = {
    {"initialGold", 0, "the coins a new player starts with"},
    {"maxGold", 1, "the most coins a player can hold"},
    {"initialHeath", 0, "the lives a new player starts with"},
    {"maxHeath", 1, "the lives the refill timer fills up to"},
    {"limitHeath", 1, "the most lives a player can hold"},
    {"consumeHeath", 0, "the lives a lost level costs"},
    {"recoverHeath", 1, "the lives one refill period gives back"},
    {"recoverHeathTime", 1, "the seconds until the next life comes back"},
    {"maxUnlimitedHeath", 0, "the longest stretch of unlimited lives, in seconds"},
    {"maxShowProps", 0, "the boosters shown in the booster bar"},
    {"maxHaveProps", 0, "the most boosters of one kind a player can hold"},
    {"maxUnlimitedProps", 0, "the longest stretch of unlimited boosters, in seconds"},
    {"FreeGold", 0, "the coins for a free-coins video"},
    {"RevivalGold", 0, "the coins to continue a lost level"},
};

// The whole value of a count member within its range, or nothing (and a problem) when it has none.
std::optional<int32_t> CheckCount(const CountRule& rule, std::vector<std::string>& problems) {
  const Const* member = ConstLib::search(rule.member);
  // A missing member adds no line, and comparisons that involve it are skipped.
  if (member == nullptr) return std::nullopt;
  const double v = member->v;
  constexpr double kHigh = std::numeric_limits<int32_t>::max();
  // The trunc test rejects fractions (4.5 becomes 4) and NaN, which equals nothing; the upper
  // bound rejects infinity. The range must be tested before the cast, because converting a double
  // that does not fit int32_t is undefined.
  if (std::trunc(v) == v && v >= rule.low && v <= kHigh) return int32_t(v);
  problems.push_back("member " + Quoted(rule.member) + " has v " + NumberText(v) + ", but " + std::string(rule.what) +
                     " must be a whole number from " + std::to_string(rule.low) + " to " +
                     std::to_string(std::numeric_limits<int32_t>::max()));
  return std::nullopt;
}

void CheckConst(std::vector<std::string>& problems) {
  // Runs parallel to kConstCounts: the same index means the same member.
  std::optional<int32_t> values[std::size(kConstCounts)];
  const auto valueOf = [&](std::string_view member) -> std::optional<int32_t> {
    for (size_t i = 0; i < std::size(kConstCounts); ++i) {
      if (kConstCounts[i].member == member) return values[i];
    }
    return std::nullopt;
  };
  for (size_t i = 0; i < std::size(kConstCounts); ++i) values[i] = CheckCount(kConstCounts[i], problems);
  // Both names of a pair must also be in kConstCounts; otherwise valueOf gives nothing and the
  // pair is silently never compared.
  const std::pair<std::string_view, std::string_view> atMost[] = {
      {"initialHeath", "limitHeath"}, {"maxHeath", "limitHeath"}, {"initialGold", "maxGold"}};
  for (const auto& [member, limit] : atMost) {
    const std::optional<int32_t> value = valueOf(member);
    const std::optional<int32_t> high = valueOf(limit);
    // Equal values pass, and a value already reported by CheckCount is not compared. With maxHeath
    // 6 and limitHeath 5 a line is added.
    if (value && high && *value > *high) {
      problems.push_back("member " + Quoted(member) + " has v " + std::to_string(*value) + ", more than " +
                         Quoted(limit) + " (" + std::to_string(*high) + ")");
    }
  }
}

}  // namespace

std::vector<std::string> TableContentProblems(std::string_view table) {
  std::vector<std::string> problems;
  // The name is compared first, so inst() is reached just for the requested table. A table that is
  // not Ok, or a name without a branch, gives an empty list.
  if (table == ConstLib::kName && ConstLib::inst().Ok()) {
    CheckRowKeys(ConstLib::inst(), problems);
    CheckConst(problems);
  } else if (table == UnofficialMultisourceLib::kName && UnofficialMultisourceLib::inst().Ok()) {
    CheckHasRows(UnofficialMultisourceLib::inst(), "the booster shop's texts", problems);
    CheckRowKeys(UnofficialMultisourceLib::inst(), problems);
  } else if (table == BubbleColorLib::kName && BubbleColorLib::inst().Ok()) {
    CheckHasRows(BubbleColorLib::inst(), "the colour of every bubble colour", problems);
    CheckRowKeys(BubbleColorLib::inst(), problems);
    CheckColours(BubbleColorLib::inst(), problems);
  } else if (table == BubbleExtLib::kName && BubbleExtLib::inst().Ok()) {
    CheckHasRows(BubbleExtLib::inst(), "a row for every bubble kind", problems);
    CheckRowKeys(BubbleExtLib::inst(), problems);
  }
  return problems;
}

}  // namespace Popvale
