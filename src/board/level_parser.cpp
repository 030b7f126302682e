/*
 * Turns a level text into a checked level definition, or into one error message. ParseLevelText
 * has the JSON step fill the plain numbers and the ext texts, then ParseToLevelInfo checks the
 * numbers, decodes the board, launcher queue, colours and goal in turn, and finally compares the
 * board with the declared size. Helpers return an empty string for success and a problem text
 * otherwise, and the first problem ends the work. Cells and candidates share one code decoder;
 * unknown cell codes are tolerated with a warning, while texts that are not 32-bit integers are
 * refused.
 */
#include "board/level_parser.h"

#include <exception>
#include <optional>
#include <vector>

#include "board/int32_numbers.h"
#include "platform/core/log.h"

namespace Popvale {

namespace {

// Why a code text is not a usable decimal 32-bit integer, after "the code \"...\" is".
std::string CodeTextProblem(Int32Fit fit) {
  return fit == Int32Fit::NotDecimal ? "not a decimal integer" : Int32RangeProblem(fit);
}

// Splits at `separator`, keeping empty pieces: "a,,b" gives "a", "", "b"; "" gives one empty piece.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  // The pieces are views into `text`, so they are valid only as long as its characters are. The
  // list is never empty, which lets DecodeGoal read pieces[0] unchecked.
  std::vector<std::string_view> pieces;
  size_t start = 0;
  while (true) {
    const size_t at = text.find(separator, start);
    if (at == std::string_view::npos) {
      pieces.push_back(text.substr(start));
      return pieces;
    }
    pieces.push_back(text.substr(start, at - start));
    start = at + 1;
  }
}

// Counts the pieces Split would give, without building them.
size_t PieceCount(std::string_view text, char separator) {
  // One more than the number of separators, matching Split: "a,,b" counts 3 and "" counts 1.
  // Callers use it to refuse an oversized text before Split allocates a list for it.
  size_t count = 1;
  for (const char c : text) count += c == separator ? 1 : 0;
  return count;
}

// Strips spaces and tabs only; a line break stays and makes the piece unrecognisable as a colour.
std::string_view TrimSpaces(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

std::string Quoted(std::string_view text) {
  constexpr size_t kShown = 40;  // a damaged text can be long; the start is enough to find it
  std::string shown(text.substr(0, kShown));
  if (text.size() > kShown) shown += "...";
  return "\"" + shown + "\"";
}

// Takes the hundreds part of a cell code, as split off in TileOfValue.
CoverType CoverOf(int32_t cover) {
  switch (cover) {
    case 1: return CoverType::Ice;
    case 2: return CoverType::Cloud;
    default: return CoverType::None;  // 0, and 3 or more
  }
}

// The tile record of a decimal code, or null (empty cell or unknown kind; `known` tells them apart).
TileInfoPtr TileOfValue(int32_t value, bool& known) {
  known = true;
  // From 101 up the hundreds are the cover and the last two digits the kind: 105 is kind 5 under
  // Ice, 261 is kind 61 under Cloud. A plain 100 is not split and ends up as an unknown kind, as
  // do negative values.
  const int32_t cover = value >= 101 ? value / 100 : 0;
  const int32_t kind = value >= 101 ? value % 100 : value;
  // Also reached by codes such as 200, whose last two digits are 0: a known, empty cell.
  if (kind == 0) return nullptr;
  // Kinds start at 1 and the enumeration at 0, hence the shift: kind 5 becomes colour value 4.
  if (kind >= 1 && kind <= 10) return std::make_shared<BubbleTileInfo>(ColorBubbleType(kind - 1), CoverOf(cover));
  // This whole range gives a black bubble, as kind 1 does if Black is colour value 0; only the
  // cover can differ.
  if (kind >= 11 && kind <= 19) return std::make_shared<BubbleTileInfo>(ColorBubbleType::Black, CoverOf(cover));
  // Boosters, collectables and blockers take no cover, so 120 gives the same tile as 20.
  if (kind == 20) return std::make_shared<BoosterTileInfo>(BoosterBubbleType::Bomb);
  if (kind == 21) return std::make_shared<BoosterTileInfo>(BoosterBubbleType::HorizontalBomb);
  if (kind >= 30 && kind <= 32) return std::make_shared<CollectableTileInfo>(CollectableBubbleType(kind - 30));
  // The cast accepts ten values although not all are named blockers; ParseTiles refuses the rest
  // with IsKnown.
  if (kind >= 40 && kind <= 49) return std::make_shared<BlockerTileInfo>(BlockerBubbleType(kind - 40));
  if (kind >= 61 && kind <= 70) {
    return std::make_shared<RandomBubbleTileInfo>(RandomBubbleType(kind - 61), CoverOf(cover));
  }
  // These kinds all fall back to Random1, unlike 61 to 70, which each select their own random
  // type.
  if (kind >= 71 && kind <= 79) {
    return std::make_shared<RandomBubbleTileInfo>(RandomBubbleType::Random1, CoverOf(cover));
  }
  known = false;
  return nullptr;
}

// DecodeCellCode without the log line; `known` is false for a decimal code of no known kind.
CellCode DecodeCellCodeQuietly(std::string_view code, bool& known) {
  CellCode result;
  // Stays true for a text that is no 32-bit integer: `fit` reports that case, so it is not also
  // logged as an unknown kind.
  known = true;
  const Int32Text number = ReadInt32Text(code);
  result.fit = number.fit;
  if (number.fit != Int32Fit::Fits) return result;
  result.isDecimal = true;
  result.value = number.value;
  result.tile = TileOfValue(number.value, known);
  return result;
}

bool IsColourOrRandom(const TileInfo* tile) {
  // A null tile fails both casts, so empty cells and unknown codes count as neither.
  return dynamic_cast<const BubbleTileInfo*>(tile) != nullptr ||
         dynamic_cast<const RandomBubbleTileInfo*>(tile) != nullptr;
}

// Both bounds are allowed values; the result is empty when the value lies within them.
std::string CheckRange(const char* key, int32_t value, int32_t low, int32_t high, const char* what) {
  if (value >= low && value <= high) return {};
  return std::string("\"") + key + "\" is " + std::to_string(value) + "; a level needs " + std::to_string(low) +
         " to " + std::to_string(high) + " " + what;
}

// The numbers that size the board and the launcher, checked before anything is built from them.
std::string CheckNumbers(const LevelJsonInfo& info) {
  std::string problem = CheckRange("Rows", info.Rows, 1, kMaxLevelRows, "rows");
  if (problem.empty()) problem = CheckRange("Columns", info.Columns, kMinLevelColumns, kMaxLevelColumns, "columns");
  if (problem.empty()) problem = CheckRange("NumBubbles", info.NumBubbles, 1, kMaxNumBubbles, "shots");
  return problem;
}

// The board the builder will read: at least Rows rows, each with at least as many codes as its cells, and at
// least one colour to deal.
std::string CheckBoardShape(const LevelJsonInfo& info) {
  // Guards the indexing below. Surplus rows and surplus codes in a row are accepted here.
  if (int64_t(info.Tiles.size()) < info.Rows) {
    return "the \"Tiles\" text has " + std::to_string(info.Tiles.size()) + " rows but \"Rows\" is " +
           std::to_string(info.Rows);
  }
  bool hasColour = false;
  for (int32_t row = 0; row < info.Rows; ++row) {
    // Follows the hex layout of the board: with 10 columns, even rows need 10 codes and odd rows
    // 9.
    const int32_t cells = (row & 1) == 0 ? info.Columns : info.Columns - 1;
    const auto& tiles = info.Tiles[size_t(row)].Tiles;
    if (int64_t(tiles.size()) < cells) {
      return "\"Tiles\" row " + std::to_string(row) + " has " + std::to_string(tiles.size()) + " codes but needs " +
             std::to_string(cells) + " (\"Columns\" is " + std::to_string(info.Columns) + ")";
    }
    // Looks only at cells inside the board, so a colour in a surplus code does not count. Once one
    // is found the scan is skipped, but the length check still runs for the remaining rows.
    for (int32_t column = 0; column < cells && !hasColour; ++column) {
      hasColour = IsColourOrRandom(tiles[size_t(column)].get());
    }
  }
  if (!hasColour) return "the board holds no colour or random bubble, so the launcher would have no colour to deal";
  return {};
}

// The unknown codes of one board, gathered so that a board of thousands of them gives one log line, not one per
// cell.
class UnknownCodes {
 public:
  // Bounds the length of the log line and the stored texts, however many codes are unknown.
  static constexpr size_t kPlacesShown = 3;

  void Add(size_t row, size_t column, std::string_view code) {
    if (places_.size() < kPlacesShown) {
      places_.push_back("row " + std::to_string(row) + " column " + std::to_string(column) + " (code " +
                        std::string(code) + ")");
    }
    // Kept apart from the places because the log line opens with the bare code.
    if (count_ == 0) firstCode_ = std::string(code);
    ++count_;
  }

  // "createTileInfoFailed:88: 29499 unknown cell codes, first at row 0 column 0 (code 88), ...; those cells are left
  // empty", as one warning.
  void Log() const {
    if (count_ == 0) return;
    std::string line = "createTileInfoFailed:" + firstCode_ + ": " + std::to_string(count_) + " unknown cell code" +
                       (count_ == 1 ? ", at " : "s, first at ");
    for (size_t i = 0; i < places_.size(); ++i) line += (i > 0 ? ", " : "") + places_[i];
    if (count_ > places_.size()) line += ", ...";
    line += count_ == 1 ? "; the cell is left empty" : "; those cells are left empty";
    engine::Log::Warning(line);
  }

 private:
  size_t count_ = 0;
  std::string firstCode_;
  std::vector<std::string> places_;
};

std::string ParseTiles(LevelJsonInfo& info) {
  const std::string_view text = info.ExtObjectInfo.Tiles;
  if (text.empty()) return "there is no \"Tiles\" text";
  // Counted before splitting, so a text with a huge number of separators is refused without
  // building its list of rows.
  if (PieceCount(text, ';') > size_t(kMaxLevelRows)) {
    return "the \"Tiles\" text has more than " + std::to_string(kMaxLevelRows) + " rows";
  }
  // A trailing ';' yields a last row with one empty code, which is then refused as not a decimal
  // integer.
  const std::vector<std::string_view> rows = Split(text, ';');
  UnknownCodes unknown;
  for (size_t r = 0; r < rows.size(); ++r) {
    if (PieceCount(rows[r], ',') > size_t(kMaxLevelColumns)) {
      return "\"Tiles\" row " + std::to_string(r) + " has more than " + std::to_string(kMaxLevelColumns) + " codes";
    }
    LevelRow levelRow;
    const std::vector<std::string_view> codes = Split(rows[r], ',');
    for (size_t c = 0; c < codes.size(); ++c) {
      const std::string where = "\"Tiles\" row " + std::to_string(r) + ", column " + std::to_string(c);
      bool known = true;
      CellCode code = DecodeCellCodeQuietly(codes[c], known);
      // An unknown code does not stop the parse: its null tile is stored below like an empty cell,
      // which keeps later codes in their columns.
      if (!known) unknown.Add(r, c, codes[c]);
      if (!code.isDecimal) {
        // Reports the unknown codes gathered so far, since this return skips the log call after
        // the loop.
        unknown.Log();
        return where + ": the code " + Quoted(codes[c]) + " is " + CodeTextProblem(code.fit);
      }
      // Empty cells and other kinds give null from the cast and pass. Codes 44 to 49 decode to a
      // blocker record but are refused here.
      if (const auto* blocker = dynamic_cast<const BlockerTileInfo*>(code.tile.get());
          blocker && !IsKnown(blocker->BubbleType)) {
        unknown.Log();
        return where + ": the code " + std::to_string(code.value) + " names no blocker (blockers are 40 to 43)";
      }
      // Counts by written code, not by tile, so an unknown code such as 88 adds to Count although
      // its cell is empty.
      if (code.value != 0) ++info.Count;
      levelRow.Tiles.push_back(std::move(code.tile));
    }
    info.Tiles.push_back(std::move(levelRow));
  }
  unknown.Log();
  return {};
}

std::string ParseCandidates(LevelJsonInfo& info) {
  const std::string_view text = info.ExtObjectInfo.Candidate;
  // The launcher queue is optional, unlike the board and the goal.
  if (text.empty()) return {};
  if (PieceCount(text, ',') > size_t(kMaxCandidates)) {
    return "the \"Candidate\" text has more than " + std::to_string(kMaxCandidates) + " entries";
  }
  size_t index = 0;
  for (const std::string_view piece : Split(text, ',')) {
    // Empty pieces are skipped without taking an index, so in "5,,7" the code 7 is reported as
    // entry 1. They do count toward the limit above.
    if (piece.empty()) continue;
    const std::string where = "\"Candidate\" entry " + std::to_string(index++);
    CellCode code = DecodeCellCode(piece);
    if (!code.isDecimal) return where + ": the code " + Quoted(piece) + " is " + CodeTextProblem(code.fit);
    // Stricter than the board: 0, boosters, collectables, blockers and unknown codes are all
    // refused, because each entry has to supply a bubble.
    if (!IsColourOrRandom(code.tile.get())) {
      return where + ": the code " + std::to_string(code.value) +
             " is not a colour or random bubble, so the launcher would get no bubble";
    }
    info.CandidateList.push_back(std::move(code.tile));
  }
  return {};
}

std::string ParseAvailableColors(LevelJsonInfo& info) {
  const std::string_view text = info.ExtObjectInfo.AvailableColors;
  if (text.empty()) return {};  // all ten colours, from Initialize
  // Drops the ten defaults so that only listed colours remain, in the order written and with
  // repeats kept.
  info.AvailableColors.clear();
  for (const std::string_view rawPiece : Split(text, ',')) {
    const std::string_view piece = TrimSpaces(rawPiece);
    if (piece.empty()) continue;
    // A piece may be a name or a number, and names are tried first. A number beyond 32 bits still
    // enters the number branch, so it is called too large or too small instead of an unknown name.
    if (const auto colour = ColorFromName(piece)) {
      info.AvailableColors.push_back(*colour);
    } else if (const Int32Text number = ReadInt32Text(piece); number.fit != Int32Fit::NotDecimal) {
      const std::string range = " (0 to " + std::to_string(kColorBubbleTypeCount - 1) + ")";
      if (number.fit != Int32Fit::Fits) {
        return "\"AvailableColors\": the colour number " + std::string(piece) + " is " +
               (number.fit == Int32Fit::TooLarge ? "too large" : "too small") + " to be one of the ten" + range;
      }
      // The number is the zero-based enumeration value, so 0 to 9 pass; cell codes for the same
      // colours are one higher.
      if (!IsKnown(ColorBubbleType(number.value))) {
        return "\"AvailableColors\": the colour number " + std::to_string(number.value) + " is not one of the ten" +
               range;
      }
      info.AvailableColors.push_back(ColorBubbleType(number.value));
    } else {
      return "\"AvailableColors\": " + Quoted(piece) + " is not a colour name";
    }
  }
  // Reached by texts such as " , " that hold only blanks and separators. A wholly empty text
  // returned earlier and kept all ten colours.
  if (info.AvailableColors.empty()) return "\"AvailableColors\" " + Quoted(text) + " lists no colour";
  return {};
}

std::string ParseGoals(LevelJsonInfo& info) {
  if (info.ExtObjectInfo.Goals.empty()) return "there is no \"Goals\" text";
  // The whole text is one goal, so a parsed level gets exactly one entry from here.
  GoalCode decoded = DecodeGoal(info.ExtObjectInfo.Goals);
  if (!decoded.goal) return decoded.problem;
  info.Goals.push_back(std::move(decoded.goal));
  return {};
}

}  // namespace

CellCode DecodeCellCode(std::string_view code) {
  // Logs one warning per unknown code, which suits single codes; ParseTiles uses the quiet form
  // and gathers them instead.
  bool known = true;
  CellCode result = DecodeCellCodeQuietly(code, known);
  if (!known) engine::Log::Warning("createTileInfoFailed:" + std::string(code));
  return result;
}

TileInfoPtr LevelJsonInfo::createTileInfo(std::string_view id) { return DecodeCellCode(id).tile; }

GoalCode DecodeGoal(std::string_view text) {
  GoalCode result;
  const std::vector<std::string_view> pieces = Split(text, ',');
  // Reads the piece at `index` as an amount of 1 or more. On failure it writes result.problem
  // itself, so callers just return `result`. The index must exist, which is why each branch checks
  // the number of pieces first.
  const auto amountAt = [&](size_t index) -> std::optional<int32_t> {
    const Int32Text amount = ReadInt32Text(pieces[index]);
    if (amount.fit != Int32Fit::Fits) {
      result.problem =
          "\"Goals\" " + Quoted(text) + ": the amount " + Quoted(pieces[index]) + " is " + CodeTextProblem(amount.fit);
      return std::nullopt;
    }
    if (amount.value < 1) {
      result.problem = "\"Goals\" " + Quoted(text) + ": the amount must be at least 1";
      return std::nullopt;
    }
    return amount.value;
  };
  // Compared as text, so "00" or " 0" names no goal. Pieces beyond the needed ones are ignored:
  // "0,5,9" asks for 5 leaves.
  if (pieces[0] == "0") {
    if (pieces.size() < 2) {
      result.problem = "\"Goals\" " + Quoted(text) + " has too few pieces (a leaves goal is 0,amount)";
      return result;
    }
    const auto amount = amountAt(1);
    if (!amount) return result;
    auto goal = std::make_shared<CollectLeavesGoal>();
    goal->Amount = *amount;
    result.goal = std::move(goal);
    return result;
  }
  if (pieces[0] == "2") {
    if (pieces.size() < 3) {
      result.problem = "\"Goals\" " + Quoted(text) + " has too few pieces (a collectables goal is 2,kind,amount)";
      return result;
    }
    const std::string_view kind = pieces[1];
    // Guarantees a single digit from 0 to 2, which the conversion from kind[0] below relies on:
    // "2,1,8" gives collectable value 1 and amount 8.
    if (kind != "0" && kind != "1" && kind != "2") {
      result.problem = "\"Goals\" " + Quoted(text) + " names no goal: the collectable kind " + Quoted(kind) +
                       " is not 0 (fish), 1 (monkey) or 2 (panda)";
      return result;
    }
    const auto amount = amountAt(2);
    if (!amount) return result;
    auto goal = std::make_shared<CollectCollectablesGoal>();
    goal->Type = CollectableBubbleType(kind[0] - '0');
    goal->Amount = *amount;
    result.goal = std::move(goal);
    return result;
  }
  result.problem = "\"Goals\" " + Quoted(text) + " names no goal (it starts with 0 for leaves or 2 for collectables)";
  return result;
}

LevelGoalPtr LevelJsonInfo::createGoals(std::string_view id) { return DecodeGoal(id).goal; }

std::string LevelJsonInfo::ParseToLevelInfo() {
  // Comes first so that the later steps work with sizes already known to be in range.
  if (std::string problem = CheckNumbers(*this); !problem.empty()) return problem;
  // Has to run before the steps, since ParseAvailableColors leaves these default colours in place
  // when the text names none. Only Tiles and the colours are reset; candidates, goals and Count
  // are added to, so this expects a freshly made level.
  Initialize();
  Tiles.clear();
  // The same order as the text is laid out: board, launcher queue, colours, goal.
  for (auto* step : {&ParseTiles, &ParseCandidates, &ParseAvailableColors, &ParseGoals}) {
    if (std::string problem = step(*this); !problem.empty()) return problem;
  }
  // Runs last because it needs the decoded tiles.
  return CheckBoardShape(*this);
}

LevelLoadResult ParseLevelText(std::string_view name, std::string_view text) {
  LevelLoadResult result;
  try {
    // Filled in a local and moved into the result only when no problem was found, so a caller
    // never receives a half-parsed level.
    auto level = std::make_shared<LevelJsonInfo>();
    std::string problem = ReadLevelJson(text, *level);
    if (problem.empty()) problem = level->ParseToLevelInfo();
    if (problem.empty()) {
      result.level = std::move(level);
    } else {
      result.error = std::string(name) + ": " + problem;
    }
  } catch (const std::exception& e) {
    // Only an allocation failure can get here; the level is refused like any other damaged one.
    result.error = std::string(name) + ": could not be read (" + e.what() + ")";
  }
  return result;
}

}  // namespace Popvale
