#pragma once
// Reading a level text into a level definition.
//
// A level text is a JSON object: the integers "Number", "Rows", "Columns", "NumBubbles", "Star1Score",
// "Star2Score", "Star3Score", "Diff", "Y" and the object "ExtObjectInfo" with the texts "BackgroundSprite",
// "Tiles", "AvailableColors", "Goals" and "Candidate". Keys match exactly, with case; other keys are ignored; an
// absent key keeps the field's default. An ext text that is empty counts as absent.
//
// Cell codes: a decimal integer. From 101 up, value / 100 is the cover (1 ice, 2 cloud; 0 and 3+ none, covers
// apply to colour and random tiles only) and value % 100 the kind; below 101 the kind is the whole value.
// Kinds: 0 empty; 1-10 colours Black..Yellow; 11-19 Black; 20 bomb; 21 horizontal bomb; 30-32 fish, monkey,
// panda; 40-43 stone, iron, void, sticky; 61-70 Random1..Random10; 71-79 Random1. Any other kind (negative
// codes included) leaves the cell empty and parsing goes on; a board logs its unknown codes as one warning,
// "createTileInfoFailed:" + the first code + ": N unknown cell codes, first at row R column C (code X), ...".
//
// A level is refused, with one problem named, when any of these holds (so no caller ever sees such a level):
//  - the text is not JSON, not an object, or a listed key holds the wrong JSON type (a text, a fraction, null,
//    a number outside the 32-bit range where an integer belongs; a non-object "ExtObjectInfo"; a non-text ext).
//    A whole number outside the 32-bit range, however it is written, is named "too large" or "too small", here
//    and in every code, colour number and goal amount below;
//  - "Rows" is outside 1..kMaxLevelRows, "Columns" outside kMinLevelColumns..kMaxLevelColumns, "NumBubbles"
//    outside 1..kMaxNumBubbles;
//  - "Tiles" is absent; a code is not a decimal integer; the text has more than kMaxLevelRows rows or a row more
//    than kMaxLevelColumns codes; a code names a blocker kind 44-49, which has no bubble;
//  - the board has fewer than Rows rows, or row i has fewer codes than its cells (Columns for even i,
//    Columns - 1 for odd i); rows and codes past those are parsed and then ignored by the board;
//  - the first Rows rows hold no colour or random tile (the launcher would have no colour to deal);
//  - a "Candidate" entry is not a decimal integer, is 0, or is not a colour or random code; more than
//    kMaxCandidates entries;
//  - an "AvailableColors" entry is neither a colour name (exact case; spaces around it are dropped) nor a
//    colour number 0-9, or the text lists no colour at all (e.g. ",");
//  - "Goals" is absent, has too few pieces, names no goal ("0,N" leaves, "2,K,N" collectables with K 0-2), or an
//    amount that is not a decimal integer or is below 1.
// Row and column numbers in problems count from 0, as the board does.

#include <memory>
#include <string>
#include <string_view>

#include "board/int32_numbers.h"
#include "board/level_info.h"

namespace Popvale {

inline constexpr int32_t kMaxLevelRows = 1000;
inline constexpr int32_t kMinLevelColumns = 2;  // odd rows have Columns - 1 cells: at least one
inline constexpr int32_t kMaxLevelColumns = 30;
inline constexpr int32_t kMaxNumBubbles = 1000;  // the end-of-level sequence makes one bubble per shot left
inline constexpr int32_t kMaxCandidates = 10000;

// What loading or parsing a level gives back: a level, or a problem that names the level and says what is wrong.
struct LevelLoadResult {
  std::shared_ptr<LevelJsonInfo> level;  // set exactly when the level is usable
  std::string error;                     // "Levels/L7: ..." when it is not
  bool missing = false;                  // true when there is no such level at all (rather than a damaged one)
  bool ok() const { return level != nullptr; }
};

// Reads a whole level text: the JSON fields, then ParseToLevelInfo. `name` goes in front of the problem
// ("Levels/L7: Rows is 0 ..."). Never throws; logs nothing but the unknown-code warnings (the loader logs errors).
LevelLoadResult ParseLevelText(std::string_view name, std::string_view text);

// Only the JSON step: overwrites the readable fields of `info` from the text. Returns "" or the problem.
std::string ReadLevelJson(std::string_view text, LevelJsonInfo& info);

// One cell code, decoded.
struct CellCode {
  bool isDecimal = false;               // false: the text is not a decimal 32-bit integer (malformed level data)
  Int32Fit fit = Int32Fit::NotDecimal;  // why not: not decimal at all, or decimal but too large or too small
  int32_t value = 0;
  TileInfoPtr tile;  // null for an empty cell, an unknown code and a malformed text
};
// Decodes one code; logs "createTileInfoFailed:" + code for a decimal code of no known kind.
CellCode DecodeCellCode(std::string_view code);

// The code that writes a tile record back (colour Type + cover * 100 + 1, random Type + cover * 100 + 61, booster
// + 20, collectable + 30, blocker + 40, empty 0), or -1 for a record of another class.
int32_t TileCode(const TileInfo* tile);

// One goal text, decoded: a goal, or the reason there is none.
struct GoalCode {
  LevelGoalPtr goal;
  std::string problem;
};
GoalCode DecodeGoal(std::string_view text);

}  // namespace Popvale
