/*
 * Runs level texts through decoding, parsing, writing back and loading from disk, then checks the
 * records, problem texts and log lines that come out. Board tests fill a LevelJsonInfo and call
 * ParseToLevelInfo, which returns an empty string on success; whole-text tests build JSON for
 * ParseLevelText, and the loader tests reach the parser through FileUtils. Tile records are turned
 * into short strings so that expected boards can be written as plain text. Tests share nothing but
 * two constant JSON fragments, and each loader test works in its own folder, which must be filled
 * before the load.
 */
#include "board/level_parser.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "board/file_utils.h"
#include "platform/core/log.h"
#include "platform/resources/resources.h"
#include "support/scratch_dir.h"

namespace Popvale {
namespace {

namespace fs = std::filesystem;

// What a tile record is, in one comparable line: "empty", "colour Orange Ice", "blocker 1", ...
std::string Describe(const TileInfo* tile) {
  // An empty cell is a null record. Without this test every cast below would yield null as well,
  // and an empty cell would be described as "other".
  if (tile == nullptr) return "empty";
  if (const auto* t = dynamic_cast<const BubbleTileInfo*>(tile)) {
    return "colour " + std::string(ToString(t->Type)) + " " + std::string(ToString(t->CoverType));
  }
  if (const auto* t = dynamic_cast<const RandomBubbleTileInfo*>(tile)) {
    return "random " + std::string(ToString(t->Type)) + " " + std::string(ToString(t->CoverType));
  }
  // The number is printed instead of a name because code 44 decodes to blocker 4, a value for
  // which a level is later refused as naming no blocker.
  if (const auto* t = dynamic_cast<const BlockerTileInfo*>(tile)) {
    return "blocker " + std::to_string(int(t->BubbleType));
  }
  if (const auto* t = dynamic_cast<const BoosterTileInfo*>(tile)) {
    return "booster " + std::string(ToString(t->BubbleType));
  }
  if (const auto* t = dynamic_cast<const CollectableTileInfo*>(tile)) {
    return "collectable " + std::string(ToString(t->Type));
  }
  // No expected text in these tests is "other", so a record of an unlisted kind shows up as a
  // failed comparison.
  return "other";
}

std::vector<std::string> DescribeRow(const LevelRow& row) {
  std::vector<std::string> out;
  for (const auto& tile : row.Tiles) out.push_back(Describe(tile.get()));
  return out;
}

// A level definition with its header numbers already read, ready for ParseToLevelInfo.
LevelJsonInfo Level(int rows, int columns, std::string tiles, std::string goals = "0,3") {
  // Sets what a parse needs to succeed, so a test that changes one text knows any refusal comes
  // from that text. NumBubbles has to be given because its default of 0 is refused. Row lengths
  // alternate: with 3 columns, rows 0 and 2 need 3 codes and row 1 needs 2.
  LevelJsonInfo info;
  info.Rows = rows;
  info.Columns = columns;
  info.NumBubbles = 20;
  info.ExtObjectInfo.Tiles = std::move(tiles);
  info.ExtObjectInfo.Goals = std::move(goals);
  return info;
}

// In the table the hundreds pick the cover and the rest picks the kind: 105 is cover 1 (Ice) over
// kind 5 (Orange), and 270 is cover 2 (Cloud) over kind 70 (Random10). Tile codes for colours
// start at 1, so 1 is Black and 10 is Yellow. The exception is 100, which is looked up whole,
// fails and warns, whereas 300 splits into cover 3 and kind 0 and is quietly empty.
TEST(LevelCellCodes, DecodeToTheirRecordKindTypeAndCover) {
  struct Case {
    const char* code;
    const char* expected;
    bool warns;
  };
  const Case cases[] = {
      {"0", "empty", false},
      {"1", "colour Black None", false},
      {"5", "colour Orange None", false},
      {"10", "colour Yellow None", false},
      {"11", "colour Black None", false},
      {"19", "colour Black None", false},
      {"20", "booster Bomb", false},
      {"21", "booster HorizontalBomb", false},
      {"30", "collectable Fish", false},
      {"31", "collectable Monkey", false},
      {"32", "collectable Panda", false},
      {"40", "blocker 0", false},
      {"41", "blocker 1", false},
      {"43", "blocker 3", false},
      {"44", "blocker 4", false},  // decoded as the table says; a level holding it is refused (see below)
      {"61", "random Random1 None", false},
      {"70", "random Random10 None", false},
      {"79", "random Random1 None", false},
      {"101", "colour Black Ice", false},
      {"105", "colour Orange Ice", false},
      {"205", "colour Orange Cloud", false},
      {"161", "random Random1 Ice", false},
      {"270", "random Random10 Cloud", false},
      {"305", "colour Orange None", false},  // cover 3 is no cover
      {"300", "empty", false},               // kind 0 under cover 3
      {"120", "booster Bomb", false},        // covers apply to colour and random tiles only
      {"241", "blocker 1", false},
      {"100", "empty", true},  // 100 is a kind, not a cover
      {"22", "empty", true},
      {"39", "empty", true},
      {"60", "empty", true},
      {"80", "empty", true},
      {"-5", "empty", true},
  };
  // The capture is made anew for each code, so a warning left by an earlier case cannot satisfy or
  // spoil the check on this one.
  for (const Case& c : cases) {
    engine::LogCapture log;
    const CellCode code = DecodeCellCode(c.code);
    EXPECT_TRUE(code.isDecimal) << c.code;
    EXPECT_EQ(Describe(code.tile.get()), c.expected) << c.code;
    // Comparing with `warns` tests both directions: unknown codes must be logged and known ones
    // must not be.
    EXPECT_EQ(log.Contains(std::string("createTileInfoFailed:") + c.code), c.warns) << c.code << ": " << log.Text();
    // createTileInfo must agree with DecodeCellCode. It is called after the log check, so a
    // warning from this second decoding cannot stand in for one the first should have written.
    EXPECT_EQ(Describe(LevelJsonInfo::createTileInfo(c.code).get()), c.expected) << c.code;
  }
  // Decoding is stricter than strtol, which would take " 5", "+5" and the leading 1 of "1a". A
  // well-formed number outside 32 bits also has isDecimal false: 2147483648 is one above the
  // largest int32_t.
  for (const char* malformed : {"", "x", "1a", "+5", " 5", "5 ", "1.0", "-", "2147483648", "99999999999"}) {
    EXPECT_FALSE(DecodeCellCode(malformed).isDecimal) << '"' << malformed << '"';
  }
}

// Semicolons separate rows and commas separate cells. The rows keep their own lengths, here 3 and
// 2, instead of being padded to a rectangle.
TEST(LevelParse, TilesKeepTheirRowsAndCountNonZeroCodes) {
  LevelJsonInfo info = Level(2, 3, "1,2,3;4,5");
  ASSERT_EQ(info.ParseToLevelInfo(), "");
  // Stops the test on a wrong size, because indexing a shorter vector on the next lines would be
  // undefined behaviour.
  ASSERT_EQ(info.Tiles.size(), 2u);
  EXPECT_EQ(DescribeRow(info.Tiles[0]),
            (std::vector<std::string>{"colour Black None", "colour Blue None", "colour Brown None"}));
  EXPECT_EQ(DescribeRow(info.Tiles[1]), (std::vector<std::string>{"colour Green None", "colour Orange None"}));
  EXPECT_EQ(info.Count, 5);

  // Unknown codes leave the cell empty but still count, since only the value 0 is skipped; 300 is empty too.
  engine::LogCapture log;
  LevelJsonInfo odd = Level(1, 4, "1,100,300,0");
  ASSERT_EQ(odd.ParseToLevelInfo(), "");
  EXPECT_EQ(DescribeRow(odd.Tiles[0]), (std::vector<std::string>{"colour Black None", "empty", "empty", "empty"}));
  EXPECT_EQ(odd.Count, 3);
  EXPECT_TRUE(log.Contains("createTileInfoFailed:100"));
}

// A board's unknown codes are one warning with the count and the first places, however many there are.
TEST(LevelParse, UnknownCodesOfABoardAreOneLineWithTheCountAndTheFirstPlaces) {
  // Builds the largest board the limits allow, with code 88 in every cell but the first. That
  // first cell holds a 1 because a board with no colour or random bubble is refused. With 1000
  // rows of alternately 30 and 29 cells there are 500 * 30 + 500 * 29 = 29500 cells, so 29499 of
  // them are unknown.
  std::string big;
  for (int row = 0; row < kMaxLevelRows; ++row) {
    if (row > 0) big += ';';
    for (int column = 0; column < (row % 2 == 0 ? kMaxLevelColumns : kMaxLevelColumns - 1); ++column) {
      // The first code of a row takes no leading comma; an extra one would create an empty piece,
      // which is refused as a code.
      big += column == 0 ? (row == 0 ? "1" : "88") : ",88";
    }
  }
  struct Case {
    int rows;
    int columns;
    std::string tiles;
    std::string line;  // the whole warning
  };
  // One case for each wording: a single unknown code, a few listed in full, and a long list cut
  // after three places with "...". The code right after createTileInfoFailed is the first unknown
  // one in reading order.
  const Case cases[] = {
      {1, 4, "1,100,300,0",
       "createTileInfoFailed:100: 1 unknown cell code, at row 0 column 1 (code 100); the cell is "
       "left empty"},
      {2, 3, "1,22,3;-5,4",
       "createTileInfoFailed:22: 2 unknown cell codes, first at row 0 column 1 (code 22), row 1 column 0 (code -5); "
       "those cells are left empty"},
      {kMaxLevelRows, kMaxLevelColumns, big,
       "createTileInfoFailed:88: 29499 unknown cell codes, first at row 0 column 1 (code 88), row 0 column 2 (code "
       "88), row 0 column 3 (code 88), ...; those cells are left empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    engine::LogCapture log;
    LevelJsonInfo info = Level(c.rows, c.columns, c.tiles);
    ASSERT_EQ(info.ParseToLevelInfo(), "");
    // One line for the whole board is the rule under test; a warning per cell would give 29499
    // lines for the largest case.
    EXPECT_EQ(log.LineCount(), 1);
    EXPECT_EQ(log.Text(), "warning: " + c.line + "\n");
  }

  // A board refused further on still reports the codes it had read.
  engine::LogCapture log;
  LevelJsonInfo refused = Level(2, 3, "1,22,3;4,x");
  EXPECT_NE(refused.ParseToLevelInfo().find("\"x\" is not a decimal integer"), std::string::npos);
  EXPECT_EQ(log.LineCount(), 1);
  EXPECT_TRUE(log.Contains("1 unknown cell code, at row 0 column 1 (code 22)")) << log.Text();
}

// The check for a colour runs after the rows are stored, so Tiles and Count can be inspected
// although the parse reports a problem. Code 0 is not counted, which leaves Count at 0.
TEST(LevelParse, EmptyBoardParsesItsRowsButIsRefusedForHavingNoColour) {
  LevelJsonInfo info = Level(2, 2, "0,0;0");
  const std::string problem = info.ParseToLevelInfo();
  ASSERT_EQ(info.Tiles.size(), 2u);
  EXPECT_EQ(DescribeRow(info.Tiles[0]), (std::vector<std::string>{"empty", "empty"}));
  EXPECT_EQ(DescribeRow(info.Tiles[1]), (std::vector<std::string>{"empty"}));
  EXPECT_EQ(info.Count, 0);
  EXPECT_NE(problem.find("no colour"), std::string::npos) << problem;
}

// An empty piece is dropped from the candidate text, whereas in the tiles text it is an error. So
// "3,,4,161" gives three entries, the last being Ice (1) over Random1 (61).
TEST(LevelParse, CandidatesDropEmptyPiecesAndKeepOrder) {
  LevelJsonInfo none = Level(1, 2, "1,2");
  ASSERT_EQ(none.ParseToLevelInfo(), "");
  EXPECT_TRUE(none.CandidateList.empty());

  LevelJsonInfo info = Level(1, 2, "1,2");
  info.ExtObjectInfo.Candidate = "3,,4,161";
  ASSERT_EQ(info.ParseToLevelInfo(), "");
  ASSERT_EQ(info.CandidateList.size(), 3u);
  EXPECT_EQ(Describe(info.CandidateList[0].get()), "colour Brown None");
  EXPECT_EQ(Describe(info.CandidateList[1].get()), "colour Green None");
  EXPECT_EQ(Describe(info.CandidateList[2].get()), "random Random1 Ice");
}

// With no colour text all ten colours are available, in enum order.
TEST(LevelParse, AvailableColorsByNameOrNumberInTextOrder) {
  LevelJsonInfo all = Level(1, 2, "1,2");
  ASSERT_EQ(all.ParseToLevelInfo(), "");
  ASSERT_EQ(all.AvailableColors.size(), 10u);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(all.AvailableColors[size_t(i)], ColorBubbleType(i));
  EXPECT_TRUE(all.IsSuperAimAvailable && all.IsRainbowBombAvailable && all.IsHorizontalBombAvailable &&
              all.IsCircleBombAvailable && all.IsMissileBombAvailable);

  struct Case {
    const char* text;
    std::vector<ColorBubbleType> expected;
  };
  using C = ColorBubbleType;
  // Numbers here are enum values and start at 0, unlike tile codes: 7 is Red and 0 is Black, while
  // tile code 1 is Black. The order of the text is kept, empty pieces are dropped and spaces
  // around a name are trimmed.
  const Case cases[] = {
      {"Red", {C::Red}},
      {"Blue,Red,Green,Yellow", {C::Blue, C::Red, C::Green, C::Yellow}},
      {"7,0,9", {C::Red, C::Black, C::Yellow}},
      {",Pink,, White ,", {C::Pink, C::White}},
  };
  for (const Case& c : cases) {
    LevelJsonInfo info = Level(1, 2, "1,2");
    info.ExtObjectInfo.AvailableColors = c.text;
    ASSERT_EQ(info.ParseToLevelInfo(), "") << c.text;
    EXPECT_EQ(info.AvailableColors, c.expected) << c.text;
  }
}

// The first piece picks the goal: 0 is followed by an amount of leaves, 2 by a collectable type
// and then an amount. So "2,1,3" means type 1 (Monkey), three of them.
TEST(LevelParse, GoalTexts) {
  const auto leaves = std::dynamic_pointer_cast<CollectLeavesGoal>(LevelJsonInfo::createGoals("0,25"));
  ASSERT_NE(leaves, nullptr);
  EXPECT_EQ(leaves->Amount, 25);

  const auto monkeys = std::dynamic_pointer_cast<CollectCollectablesGoal>(LevelJsonInfo::createGoals("2,1,3"));
  ASSERT_NE(monkeys, nullptr);
  EXPECT_EQ(monkeys->Type, CollectableBubbleType::Monkey);
  EXPECT_EQ(monkeys->Amount, 3);

  // Texts that name no goal or are malformed: no goal, and a problem saying why.
  struct Case {
    const char* text;
    const char* problem;
  };
  // The order of the checks shows in which problem is named. "2,0," has three pieces, the last one
  // empty, so it fails as a number and not for having too few pieces. "2,2,-4" reads as a number
  // and fails on the lower bound of 1.
  const Case cases[] = {
      {"2,5,3", "names no goal"},        {"1,7", "names no goal"},  {"x", "names no goal"},
      {"0", "too few pieces"},           {"2,1", "too few pieces"}, {"0,x", "not a decimal integer"},
      {"2,0,", "not a decimal integer"}, {"0,0", "at least 1"},     {"2,2,-4", "at least 1"},
  };
  for (const Case& c : cases) {
    // createGoals gives just a null pointer on failure; the reason has to be taken from
    // DecodeGoal, so both are checked on the same text.
    EXPECT_EQ(LevelJsonInfo::createGoals(c.text), nullptr) << c.text;
    EXPECT_NE(DecodeGoal(c.text).problem.find(c.problem), std::string::npos)
        << c.text << ": " << DecodeGoal(c.text).problem;
  }

  LevelJsonInfo info = Level(1, 2, "1,2", "2,2,4");
  ASSERT_EQ(info.ParseToLevelInfo(), "");
  ASSERT_EQ(info.Goals.size(), 1u);
  EXPECT_EQ(info.Goals[0]->ToString(), "Collect 4 collectables");
}

// A whole level text with one key or ext text replaced, for the refusal table below.
std::string LevelText(const std::string& header, const std::string& ext) {
  // `header` must end with a comma or be empty, since the "ExtObjectInfo" key is joined straight
  // onto it.
  return "{" + header + "\"ExtObjectInfo\":{" + ext + "}}";
}
// Ends with a comma so that another key can follow. Rows 2 and Columns 3 ask for a first row of 3
// codes and a second of 2, which the tiles in kExt match.
const std::string kHeader = R"("Number":7,"Rows":2,"Columns":3,"NumBubbles":20,)";
// Has no trailing comma; cases that add a key start their fragment with one.
const std::string kExt = R"("Tiles":"1,2,3;4,5","Goals":"0,3")";

// Besides the used keys, the text carries an unknown list and an unknown object holding its own
// "Tiles" number. That inner key must neither replace the real tiles text nor be refused for its
// type.
TEST(LevelParse, SoundLevelTextReadsEveryField) {
  const std::string text = R"({"Number":7,"Rows":2,"Columns":3,"NumBubbles":25,"Star1Score":100,"Star2Score":200,
    "Star3Score":300,"Diff":1,"Y":-4,"Unknown":[1,{"a":[]}],"ExtObjectInfo":{"BackgroundSprite":"bg","Tiles":"1,2,3;4,5",
    "AvailableColors":"Red,Blue","Goals":"2,0,1","Candidate":"8,9","Other":{"Tiles":5}}})";
  const LevelLoadResult result = ParseLevelText("Levels/L7", text);
  // The message is streamed so a failure shows the parser's reason, and the assertion stops the
  // test before the level pointer is followed.
  ASSERT_TRUE(result.ok()) << result.error;
  const LevelJsonInfo& level = *result.level;
  EXPECT_EQ(level.Number, 7);
  EXPECT_EQ(level.NumBubbles, 25);
  EXPECT_EQ(level.Star1Score, 100);
  EXPECT_EQ(level.Star2Score, 200);
  EXPECT_EQ(level.Star3Score, 300);
  EXPECT_EQ(level.Diff, 1);
  EXPECT_EQ(level.Y, -4);
  EXPECT_EQ(level.ExtObjectInfo.BackgroundSprite, "bg");
  EXPECT_EQ(level.Count, 5);
  EXPECT_EQ(level.AvailableColors, (std::vector<ColorBubbleType>{ColorBubbleType::Red, ColorBubbleType::Blue}));
  EXPECT_EQ(level.CandidateList.size(), 2u);
  ASSERT_EQ(level.Goals.size(), 1u);

  // Absent keys keep their defaults: Number 10, Rows 9, Columns 10, scores 0.
  std::string board;
  // Five even rows of 10 and four odd rows of 9 make 50 + 36 = 86 codes, the Count expected below.
  for (int row = 0; row < 9; ++row) {
    if (row > 0) board += ";";
    for (int column = 0; column < (row % 2 == 0 ? 10 : 9); ++column) board += column == 0 ? "3" : ",3";
  }
  // NumBubbles is given although this part is about defaults, because leaving it out reads as 0
  // and is refused.
  const LevelLoadResult defaults =
      ParseLevelText("Levels/L8", R"({"NumBubbles":5,"ExtObjectInfo":{"Tiles":")" + board + R"(","Goals":"0,1"}})");
  ASSERT_TRUE(defaults.ok()) << defaults.error;
  EXPECT_EQ(defaults.level->Number, 10);
  EXPECT_EQ(defaults.level->Rows, 9);
  EXPECT_EQ(defaults.level->Columns, 10);
  EXPECT_EQ(defaults.level->Star3Score, 0);
  EXPECT_EQ(defaults.level->Count, 86);
  // One code fewer in the last row is refused, so the board really is read at 9 rows of 10 and 9 cells.
  const LevelLoadResult short_ =
      ParseLevelText("Levels/L8", R"({"NumBubbles":5,"ExtObjectInfo":{"Tiles":")" + board.substr(0, board.size() - 2) +
                                      R"(","Goals":"0,1"}})");
  // Cutting two characters removes the final ",3". Row 8 is an even row, so it needs all 10 codes
  // and now has 9.
  EXPECT_NE(short_.error.find("row 8 has 9 codes but needs 10"), std::string::npos) << short_.error;
}

// Every kind of damage the level data can carry is refused with a problem naming the level; none of these is
// refused by the plain table-driven reading (which would crash or misbehave later instead).
TEST(LevelParse, DamagedLevelsAreRefusedWithTheLevelAndTheProblem) {
  // `problem` is a fragment to be found somewhere in the error, so a case fixes the reason for the
  // refusal without fixing the whole sentence.
  struct Case {
    std::string text;
    const char* problem;
  };
  // Some cases also fix which problem wins. A text of 1000 semicolons makes 1001 rows of empty
  // codes, yet the row limit is reported and not the first empty code; a 1 followed by 30 commas
  // makes 31 codes and reports the column limit. In the candidate text empty pieces count towards
  // the limit, so 10000 commas and a 1 are 10001 entries. Surplus rows are still checked for
  // blockers, which is why 149 in a third row is refused.
  const Case cases[] = {
      // malformed data
      {LevelText(kHeader, R"("Tiles":"1,2x,3;4,5","Goals":"0,3")"),
       "row 0, column 1: the code \"2x\" is not a decimal integer"},
      {LevelText(kHeader, R"("Tiles":"1,2,3;4,5;","Goals":"0,3")"), "row 2, column 0: the code \"\" is not a decimal"},
      {LevelText(kHeader, R"("Goals":"0,3")"), "no \"Tiles\" text"},
      {LevelText(kHeader, R"("Tiles":"","Goals":"0,3")"), "no \"Tiles\" text"},
      {LevelText(kHeader, R"("Tiles":"1,2,3;4,5")"), "no \"Goals\" text"},
      {"{" + kHeader + "\"Y\":0}", "no \"Tiles\" text"},
      {LevelText(kHeader, R"("Tiles":"1,2,3;4,5","Goals":"2,1")"), "too few pieces"},
      {LevelText(kHeader, R"("Tiles":"1,2,3;4,5","Goals":"1,7")"), "names no goal"},
      {LevelText(kHeader, R"("Tiles":"1,2,3;4,5","Goals":"2,5,3")"), "names no goal"},
      {LevelText(kHeader, R"("Tiles":"1,2,3;4,5","Goals":"0,many")"), "not a decimal integer"},
      {LevelText(kHeader, kExt + R"(,"AvailableColors":"Red,Magenta")"), "\"Magenta\" is not a colour name"},
      {LevelText(kHeader, kExt + R"(,"AvailableColors":"red")"), "\"red\" is not a colour name"},
      // board shape
      {LevelText(kHeader, R"("Tiles":"1,2;3,4","Goals":"0,3")"), "row 0 has 2 codes but needs 3"},
      {LevelText(kHeader, R"("Tiles":"1,2,3;4","Goals":"0,3")"), "row 1 has 1 codes but needs 2"},
      {LevelText(kHeader, R"("Tiles":"1,2,3","Goals":"0,3")"), "has 1 rows but \"Rows\" is 2"},
      {LevelText(kHeader, R"("Tiles":"40,41,42;43,30","Goals":"0,3")"), "no colour or random bubble"},
      {LevelText(kHeader, R"("Tiles":"1,44,3;4,5","Goals":"0,3")"), "code 44 names no blocker"},
      {LevelText(kHeader, R"("Tiles":"1,2,3;4,5;149","Goals":"0,3")"), "code 149 names no blocker"},
      // numbers
      {LevelText(R"("Rows":0,"Columns":3,"NumBubbles":20,)", kExt), "\"Rows\" is 0"},
      {LevelText(R"("Rows":-2,"Columns":3,"NumBubbles":20,)", kExt), "\"Rows\" is -2"},
      {LevelText(R"("Rows":1001,"Columns":3,"NumBubbles":20,)", kExt), "\"Rows\" is 1001"},
      {LevelText(R"("Rows":2,"Columns":0,"NumBubbles":20,)", kExt), "\"Columns\" is 0"},
      {LevelText(R"("Rows":2,"Columns":1,"NumBubbles":20,)", kExt), "\"Columns\" is 1"},
      {LevelText(R"("Rows":2,"Columns":-5,"NumBubbles":20,)", kExt), "\"Columns\" is -5"},
      {LevelText(R"("Rows":2,"Columns":31,"NumBubbles":20,)", kExt), "\"Columns\" is 31"},
      {LevelText(R"("Rows":2,"Columns":3,)", kExt), "\"NumBubbles\" is 0"},
      {LevelText(R"("Rows":2,"Columns":3,"NumBubbles":-1,)", kExt), "\"NumBubbles\" is -1"},
      {LevelText(R"("Rows":2,"Columns":3,"NumBubbles":1001,)", kExt), "\"NumBubbles\" is 1001"},
      {LevelText(kHeader, R"("Tiles":")" + std::string(1000, ';') + R"(","Goals":"0,3")"), "more than 1000 rows"},
      {LevelText(kHeader, R"("Tiles":"1)" + std::string(30, ',') + R"(","Goals":"0,3")"), "more than 30 codes"},
      // colours and candidates
      {LevelText(kHeader, kExt + R"(,"AvailableColors":"Red,10")"), "colour number 10 is not one of the ten"},
      {LevelText(kHeader, kExt + R"(,"AvailableColors":"-1")"), "colour number -1"},
      {LevelText(kHeader, kExt + R"(,"AvailableColors":", ,")"), "lists no colour"},
      {LevelText(kHeader, kExt + R"(,"Candidate":"3,0,4")"), "entry 1: the code 0 is not a colour or random bubble"},
      {LevelText(kHeader, kExt + R"(,"Candidate":"20")"), "the code 20 is not a colour or random"},
      {LevelText(kHeader, kExt + R"(,"Candidate":"30")"), "the code 30 is not a colour or random"},
      {LevelText(kHeader, kExt + R"(,"Candidate":"3,100")"), "the code 100 is not a colour or random"},
      {LevelText(kHeader, kExt + R"(,"Candidate":"3,x")"), "\"x\" is not a decimal integer"},
      {LevelText(kHeader, kExt + R"(,"Candidate":")" + std::string(10000, ',') + "1\""), "more than 10000 entries"},
      // JSON of the wrong shape or type
      {"", "not valid JSON"},
      {"{\"Rows\":2", "not valid JSON"},
      {LevelText(kHeader, kExt) + "x", "not valid JSON"},
      {"[1,2]", "a level text is a JSON object, not a list"},
      {"7", "a level text is a JSON object, not 7"},
      {"null", "a level text is a JSON object, not null"},
      {LevelText(R"("Rows":"2","Columns":3,"NumBubbles":20,)", kExt), "\"Rows\" must be an integer, not a text"},
      {LevelText(R"("Rows":2.5,"Columns":3,"NumBubbles":20,)", kExt),
       "\"Rows\" must be an integer, not the fraction 2.5"},
      {LevelText(R"("Rows":2.0,"Columns":3,"NumBubbles":20,)", kExt), "\"Rows\" must be an integer"},
      {LevelText(R"("Rows":1e999,"Columns":3,"NumBubbles":20,)", kExt), "number overflow parsing '1e999'"},
      {LevelText(R"("Rows":null,"Columns":3,"NumBubbles":20,)", kExt), "\"Rows\" must be an integer, not null"},
      {LevelText(R"("Rows":[2],"Columns":3,"NumBubbles":20,)", kExt), "\"Rows\" must be an integer, not a list"},
      {LevelText(R"("Rows":true,"Columns":3,"NumBubbles":20,)", kExt),
       "\"Rows\" must be an integer, not true or false"},
      {LevelText(R"("Rows":2147483648,"Columns":3,"NumBubbles":20,)", kExt), "2147483648, outside the 32-bit"},
      {LevelText(R"("Rows":-2147483649,"Columns":3,"NumBubbles":20,)", kExt), "-2147483649, outside the 32-bit"},
      {LevelText(R"("Rows":18446744073709551616,"Columns":3,"NumBubbles":20,)", kExt),
       "\"Rows\" is 18446744073709551616, outside the 32-bit integer range: too large"},
      {"{" + kHeader + R"("ExtObjectInfo":"1,2")" + "}", "\"ExtObjectInfo\" must be an object, not a text"},
      {"{" + kHeader + R"("ExtObjectInfo":[])" + "}", "\"ExtObjectInfo\" must be an object, not a list"},
      {LevelText(kHeader, R"("Tiles":123,"Goals":"0,3")"), "\"ExtObjectInfo\".\"Tiles\" must be a text, not 123"},
      {LevelText(kHeader, R"("Tiles":"1,2,3;4,5","Goals":["0,3"])"),
       "\"ExtObjectInfo\".\"Goals\" must be a text, not a list"},
      {LevelText(kHeader, kExt + R"(,"Candidate":null)"), "\"ExtObjectInfo\".\"Candidate\" must be a text, not null"},
  };
  engine::LogCapture log;  // the unknown code 100 warns, as it should
  for (const Case& c : cases) {
    const LevelLoadResult result = ParseLevelText("Levels/L7", c.text);
    EXPECT_FALSE(result.ok()) << c.text;
    // rfind with position 0 can match nowhere but at the start, so this is a starts-with test:
    // every problem must open with the name of the level.
    EXPECT_EQ(result.error.rfind("Levels/L7: ", 0), 0u) << result.error;
    EXPECT_NE(result.error.find(c.problem), std::string::npos) << "wanted '" << c.problem << "' in: " << result.error;
    // `missing` is kept for a level that does not exist; a damaged one must leave it false so that
    // callers can tell the two apart.
    EXPECT_FALSE(result.missing);
  }
  // The control for the table: the unchanged header and ext text parse, so the refusals built from
  // them come from what each case altered.
  EXPECT_TRUE(ParseLevelText("Levels/L7", LevelText(kHeader, kExt)).ok())
      << ParseLevelText("Levels/L7", LevelText(kHeader, kExt)).error;
}

// A whole number outside the 32-bit range is too large or too small wherever a level holds one, however it is
// written; it is never called a fraction or "not a decimal integer".
TEST(LevelParse, NumbersOutsideThe32BitRangeAreNamedTooLargeOrTooSmall) {
  const std::string ext = R"("Tiles":"1,2,3;4,5","Goals":"0,3")";
  struct Case {
    std::string text;
    const char* problem;
  };
  // The problem must quote the number as it was written, even when it does not fit 64 bits:
  // -9223372036854775809 is one below the smallest int64_t. Range is judged before form, so 3e9 is
  // too large, while 2e0, which is in range, is refused for its exponent.
  const Case cases[] = {
      // the header numbers: integers of any size, and whole numbers with an exponent
      {LevelText(R"("Rows":99999999999999999999999,"Columns":3,"NumBubbles":20,)", ext),
       "\"Rows\" is 99999999999999999999999, outside the 32-bit integer range: too large (at most 2147483647)"},
      {LevelText(R"("Rows":-99999999999999999999999,"Columns":3,"NumBubbles":20,)", ext),
       "\"Rows\" is -99999999999999999999999, outside the 32-bit integer range: too small (at least -2147483648)"},
      {LevelText(R"("Star1Score":-9223372036854775809,"Rows":2,"Columns":3,"NumBubbles":20,)", ext),
       "\"Star1Score\" is -9223372036854775809, outside the 32-bit integer range: too small"},
      {LevelText(R"("Rows":3e9,"Columns":3,"NumBubbles":20,)", ext),
       "\"Rows\" is 3e9, outside the 32-bit integer range: too large"},
      {LevelText(R"("Rows":-1E12,"Columns":3,"NumBubbles":20,)", ext),
       "\"Rows\" is -1E12, outside the 32-bit integer range: too small"},
      {LevelText(R"("Rows":2e0,"Columns":3,"NumBubbles":20,)", ext),
       "\"Rows\" must be an integer, not 2e0 (a whole number written with a '.' or an exponent)"},
      // the codes and amounts inside the ext texts
      {LevelText(kHeader, R"("Tiles":"1,2147483648,3;4,5","Goals":"0,3")"),
       "row 0, column 1: the code \"2147483648\" is outside the 32-bit integer range: too large (at most 2147483647)"},
      {LevelText(kHeader, R"("Tiles":"1,2,3;4,-99999999999","Goals":"0,3")"),
       "row 1, column 1: the code \"-99999999999\" is outside the 32-bit integer range: too small"},
      {LevelText(kHeader, kExt + R"(,"Candidate":"3,99999999999")"),
       "entry 1: the code \"99999999999\" is outside the 32-bit integer range: too large"},
      {LevelText(kHeader, R"("Tiles":"1,2,3;4,5","Goals":"0,2147483648")"),
       "the amount \"2147483648\" is outside the 32-bit integer range: too large"},
      {LevelText(kHeader, R"("Tiles":"1,2,3;4,5","Goals":"2,1,-2147483649")"),
       "the amount \"-2147483649\" is outside the 32-bit integer range: too small"},
      {LevelText(kHeader, kExt + R"(,"AvailableColors":"Red,99999999999")"),
       "the colour number 99999999999 is too large to be one of the ten (0 to 9)"},
      {LevelText(kHeader, kExt + R"(,"AvailableColors":"-99999999999")"),
       "the colour number -99999999999 is too small to be one of the ten (0 to 9)"},
  };
  for (const Case& c : cases) {
    const LevelLoadResult result = ParseLevelText("Levels/L7", c.text);
    EXPECT_FALSE(result.ok()) << c.text;
    EXPECT_NE(result.error.find(c.problem), std::string::npos) << "wanted '" << c.problem << "' in: " << result.error;
    // The wording is checked for what it must not say as well: none of these texts may be blamed
    // on a fraction or on not being decimal, and that includes the 2e0 case.
    EXPECT_EQ(result.error.find("fraction"), std::string::npos) << result.error;
    EXPECT_EQ(result.error.find("decimal"), std::string::npos) << result.error;
  }
  // The edges of the range still read.
  const LevelLoadResult edges = ParseLevelText(
      "Levels/L7",
      LevelText(R"("Star1Score":-2147483648,"Star3Score":2147483647,"Rows":2,"Columns":3,"NumBubbles":20,)",
                R"("Tiles":"1,2,3;4,5","Goals":"0,2147483647")"));
  ASSERT_TRUE(edges.ok()) << edges.error;
  // The literal 2147483648 does not fit in an int, so the negated value has a wider signed type.
  // The field is widened for the comparison, which keeps it exact.
  EXPECT_EQ(edges.level->Star1Score, -2147483648);
  EXPECT_EQ(edges.level->Star3Score, 2147483647);
  // isDecimal is false for all three of these texts. `fit` is what separates a number that is out
  // of range from text that is no whole number, and the problem wording depends on that
  // difference.
  EXPECT_EQ(DecodeCellCode("2147483648").fit, Int32Fit::TooLarge);
  EXPECT_EQ(DecodeCellCode("-2147483649").fit, Int32Fit::TooSmall);
  EXPECT_EQ(DecodeCellCode("1.5").fit, Int32Fit::NotDecimal);
}

// Values under keys the level does not use are skipped as they stream past: nesting does not recurse and big
// values are not kept, so a hostile text cannot overflow the stack or hold memory.
TEST(LevelParse, DeepNestingUnderIgnoredKeysIsSkipped) {
  // Deep enough that a reader using a stack frame for each bracket would be likely to run out of
  // stack.
  constexpr size_t kDepth = 200000;
  const std::string deep = std::string(kDepth, '[') + std::string(kDepth, ']');
  // The nested value appears once at the top level and once inside "ExtObjectInfo", with required
  // keys after both. The parse can succeed only if each skip ends at the matching bracket and
  // reading then resumes.
  const LevelLoadResult skipped = ParseLevelText(
      "Levels/L7", "{" + kHeader + "\"Junk\":" + deep + ",\"ExtObjectInfo\":{\"More\":" + deep + "," + kExt + "}}");
  EXPECT_TRUE(skipped.ok()) << skipped.error;
  // The same depth with nothing closed must end as an ordinary JSON problem when the text runs
  // out.
  const LevelLoadResult unclosed = ParseLevelText("Levels/L7", "{\"Junk\":" + std::string(kDepth, '['));
  EXPECT_NE(unclosed.error.find("not valid JSON"), std::string::npos) << unclosed.error;
}

// Too few rows or codes are refused, but a surplus is accepted and kept. Count includes it: 5
// needed codes plus 2 extra ones give 7.
TEST(LevelParse, BoardRowsPastTheNeededOnesAreParsedAndLeftForTheBoardToIgnore) {
  // A third row and a fourth code in row 1 are past what Rows 2 and Columns 3 need.
  const LevelLoadResult result =
      ParseLevelText("Levels/L7", LevelText(kHeader, R"("Tiles":"1,2,3;4,5,6;7","Goals":"0,3")"));
  ASSERT_TRUE(result.ok()) << result.error;
  EXPECT_EQ(result.level->Tiles.size(), 3u);
  EXPECT_EQ(result.level->Tiles[1].Tiles.size(), 3u);
  EXPECT_EQ(result.level->Count, 7);
}

// UpdateJsonExtObject rebuilds the ext texts from the parsed records, so the info must be parsed,
// or filled by hand, before the call. Writing gives one standard spelling, which may differ from
// the text that was read but must read back to the same level.
TEST(LevelWrite, UpdateJsonExtObjectWritesTheTextsBack) {
  LevelJsonInfo info = Level(3, 4, "1,105,0,261;40,21,32;11,305,79,300", "2,2,4");
  info.ExtObjectInfo.AvailableColors = "Red,7,Blue";
  info.ExtObjectInfo.Candidate = "3,,164,209";
  ASSERT_EQ(info.ParseToLevelInfo(), "");
  // Set on the info itself and not in ExtObjectInfo, so the later check shows that the writer
  // copies it across.
  info.BackgroundSprite = "forest";

  LevelJsonInfo::UpdateJsonExtObject(info);
  // Codes come back in their plain form: 11 as 1, 305 as 5, 79 as 61, 300 as 0.
  EXPECT_EQ(info.ExtObjectInfo.Tiles, "1,105,0,261;40,21,32;1,5,61,0");
  // Number 7 comes back as the name Red, and the duplicate this makes is kept, not merged.
  EXPECT_EQ(info.ExtObjectInfo.AvailableColors, "Red,Red,Blue");
  EXPECT_EQ(info.ExtObjectInfo.Goals, "2,2,4");
  EXPECT_EQ(info.ExtObjectInfo.Candidate, "3,164,209");
  EXPECT_EQ(info.ExtObjectInfo.BackgroundSprite, "forest");

  // Reading the written texts gives the same board, queue, colours and goal.
  LevelJsonInfo again = Level(3, 4, info.ExtObjectInfo.Tiles, info.ExtObjectInfo.Goals);
  // Level() takes the tiles and goals alone, so the other two written texts are carried over by
  // hand before the second parse.
  again.ExtObjectInfo.AvailableColors = info.ExtObjectInfo.AvailableColors;
  again.ExtObjectInfo.Candidate = info.ExtObjectInfo.Candidate;
  ASSERT_EQ(again.ParseToLevelInfo(), "");
  ASSERT_EQ(again.Tiles.size(), info.Tiles.size());
  for (size_t r = 0; r < info.Tiles.size(); ++r) EXPECT_EQ(DescribeRow(again.Tiles[r]), DescribeRow(info.Tiles[r]));
  EXPECT_EQ(again.AvailableColors, info.AvailableColors);
  ASSERT_EQ(again.CandidateList.size(), 3u);
  // The third candidate was written as 209: cover 2 (Cloud) over kind 9 (White).
  EXPECT_EQ(Describe(again.CandidateList[2].get()), "colour White Cloud");
  EXPECT_EQ(again.Goals[0]->ToString(), "Collect 4 collectables");

  // A leaves goal is written with two pieces, as it has no type between the kind and the amount.
  LevelJsonInfo leaves = Level(1, 2, "1,2", "0,12");
  ASSERT_EQ(leaves.ParseToLevelInfo(), "");
  LevelJsonInfo::UpdateJsonExtObject(leaves);
  EXPECT_EQ(leaves.ExtObjectInfo.Goals, "0,12");
}

// Fills the records by hand, because the parser would not produce these combinations. An
// unwritable record leaves an empty piece and a null one is written as 0; the commas stay, so the
// other entries keep their positions.
TEST(LevelWrite, RecordsWithNoCodeAreReportedAndSkipped) {
  // A tile kind that the writer cannot know, used to reach its branch for unrecognised records.
  struct Strange final : TileInfo {};
  LevelJsonInfo info;
  info.Tiles.push_back(LevelRow{{std::make_shared<BubbleTileInfo>(ColorBubbleType::Blue, CoverType::None),
                                 std::make_shared<Strange>(), nullptr}});
  info.CandidateList = {std::make_shared<BlockerTileInfo>(BlockerBubbleType::Stone), nullptr,
                        std::make_shared<RandomBubbleTileInfo>(RandomBubbleType::Random2, CoverType::Cloud)};
  auto bubbles = std::make_shared<CollectBubblesGoal>();
  info.Goals.push_back(bubbles);

  engine::LogCapture log;
  LevelJsonInfo::UpdateJsonExtObject(info);
  // Blue is code 2, the strange record leaves nothing between its commas, and the null cell
  // becomes 0.
  EXPECT_EQ(info.ExtObjectInfo.Tiles, "2,,0");
  // The blocker is no valid candidate and leaves an empty first piece, the null entry becomes 0,
  // and Random2 under Cloud is 200 + 62 = 262.
  EXPECT_EQ(info.ExtObjectInfo.Candidate, ",0,262");
  EXPECT_EQ(info.ExtObjectInfo.Goals, "");
  // In English the three messages say that creating the bubble info failed, that there should be
  // no non-colour bubbles and candidate random bubbles, and that the current collection goal is
  // not supported. They are matched by their exact text, so rewording them in the writer breaks
  // this test.
  EXPECT_TRUE(log.Contains("泡泡信息创建失败:"));
  EXPECT_TRUE(log.Contains("不应该存在非颜色泡泡和候选随机泡泡！"));
  EXPECT_TRUE(log.Contains("不支持当前收集目标！"));
}

TEST(LevelGoals, CompleteWhenTheirCounterReachesTheAmount) {
  GameState state;
  // The counters are arrays indexed by the enum value, with one slot for each colour or
  // collectable type.
  state.ExplodedBubbles[size_t(ColorBubbleType::Red)] = 5;
  state.ExplodedBubbles[size_t(ColorBubbleType::Green)] = 2;
  state.CollectedCollectables[size_t(CollectableBubbleType::Panda)] = 3;
  state.CollectedLeaves = 7;

  CollectBubblesGoal red;
  red.Type = ColorBubbleType::Red;
  CollectRandomBubblesGoal random;
  random.Type = RandomBubbleType::Random3;
  random.ConcreteType = ColorBubbleType::Green;  // the colour Random3 stands for: counted by that colour
  CollectCollectablesGoal pandas;
  pandas.Type = CollectableBubbleType::Panda;
  CollectLeavesGoal leaves;

  // The goals have different concrete types, so each case holds a LevelGoal pointer for the calls
  // and a separate pointer to that goal's own Amount. Both point at the locals above, which
  // outlive the loop.
  struct Case {
    LevelGoal* goal;
    int32_t* amount;
    int32_t reached;  // the counter's value: met at it, not met one above
    const char* text;
  };
  const Case cases[] = {
      {&red, &red.Amount, 5, "Collect 5 red bubbles"},
      {&random, &random.Amount, 2, "Collect 2 random3 bubbles"},
      {&pandas, &pandas.Amount, 3, "Collect 3 collectables"},
      {&leaves, &leaves.Amount, 7, "Collect 7 leaves"},
  };
  for (const Case& c : cases) {
    *c.amount = c.reached;
    // A goal is met when its counter equals the amount, not just when it exceeds it: 5 red bubbles
    // complete a goal of 5 but not one of 6.
    EXPECT_TRUE(c.goal->IsComplete(state)) << c.text;
    // The text includes the current amount, so this has to run before the amount is raised.
    EXPECT_EQ(c.goal->ToString(), c.text);
    *c.amount = c.reached + 1;
    EXPECT_FALSE(c.goal->IsComplete(state)) << c.text;
  }
  // Other colours and kinds do not count: a Random3 goal reads the concrete colour, not Random3's own number.
  random.ConcreteType = ColorBubbleType::Brown;  // number 2, as Random3 is
  // The loop left the amount at 3. It is lowered to 1 so that reading the Green counter, which
  // holds 2, would complete the goal and fail the check.
  random.Amount = 1;
  EXPECT_FALSE(random.IsComplete(state));
  pandas.Type = CollectableBubbleType::Fish;
  pandas.Amount = 1;
  EXPECT_FALSE(pandas.IsComplete(state));
}

// The loader, on an assets folder of its own.
class LevelLoaderTest : public ::testing::Test {
 protected:
  // Opening an ofstream does not create folders, so "Levels" has to exist before the first Write.
  void SetUp() override { fs::create_directories(root_ / "Levels"); }
  // The stream is a temporary that closes at the end of the statement, so the text has been
  // flushed by the time a test loads it.
  void Write(const std::string& file, const std::string& text) { std::ofstream(root_ / "Levels" / file) << text; }

  // Must stay declared before root_: members are initialised in declaration order, and root_ takes
  // its value from scratch_.Path().
  support::ScratchDir scratch_;
  fs::path root_ = scratch_.Path();
};

TEST_F(LevelLoaderTest, LoadsByNumberAndParsesAfreshEachTime) {
  Write("L12.json", LevelText(R"("Number":12,"Rows":2,"Columns":3,"NumBubbles":20,)", kExt));
  const engine::Resources resources(root_.string());
  const LevelLoadResult first = FileUtils::LoadLevel(resources, 12);
  ASSERT_TRUE(first.ok()) << first.error;
  EXPECT_EQ(first.level->Number, 12);
  EXPECT_EQ(first.level->Count, 5);
  const LevelLoadResult second = FileUtils::LoadLevelFromJson(resources, 12);
  ASSERT_TRUE(second.ok());
  // Different pointers show that the second load built a new level instead of handing out the
  // first, so changing one result does not alter the other.
  EXPECT_NE(first.level.get(), second.level.get());
  EXPECT_EQ(second.level->Goals.size(), 1u);
}

TEST_F(LevelLoaderTest, MissingAndDamagedLevelsAreClearResults) {
  Write("L3.json", LevelText(kHeader, R"("Tiles":"1,2,3;4,5","Goals":"1,7")"));
  Write("L012.json", LevelText(kHeader, kExt));  // leading zeros do not name level 12
  const engine::Resources resources(root_.string());

  engine::LogCapture log;
  // 7 has no file at all, and 12 has just the zero-padded L012.json, which must not be taken for
  // it. Zero and negative numbers go the same way, as absent levels and not as a separate error.
  for (const int number : {7, 12, 0, -1}) {
    const LevelLoadResult missing = FileUtils::LoadLevel(resources, number);
    EXPECT_FALSE(missing.ok());
    EXPECT_TRUE(missing.missing) << number;
    EXPECT_EQ(missing.error, "Levels/L" + std::to_string(number) + ": no such level (there is no level " +
                                 std::to_string(number) + ")");
  }

  const LevelLoadResult damaged = FileUtils::LoadLevel(resources, 3);
  EXPECT_FALSE(damaged.ok());
  EXPECT_FALSE(damaged.missing);
  // The file exists but its goal is unusable, so the error names the level and the key, and
  // `missing` stays false.
  EXPECT_EQ(damaged.error.rfind("Levels/L3: \"Goals\" \"1,7\" names no goal", 0), 0u) << damaged.error;
  // The problems are the caller's to report: the reader logs none of them.
  EXPECT_EQ(log.LineCount(), 0) << log.Text();
}

// A level file that is there but is no readable file keeps its real reason; it is not "no such level".
TEST_F(LevelLoaderTest, ALevelThatIsNoFileIsReportedAsWhatItIs) {
  // The path is the root's own name with a suffix, which puts the file beside the assets folder
  // and not in it. It holds a sound level, so its refusal can come only from where it lies.
  const fs::path levels = root_ / "Levels";
  const fs::path outside = root_.string() + "-outside.json";
  std::ofstream(outside) << LevelText(kHeader, kExt);
  fs::create_directories(levels / "L1.json");
  // Opening a FIFO for reading normally blocks until a writer appears, so a reader that opened it
  // before checking its type would hang the test here.
  ASSERT_EQ(::mkfifo((levels / "L2.json").c_str(), 0600), 0);
  fs::create_symlink(outside, levels / "L3.json");
  // create_symlink takes the target first and the link second: L4 points at a file that is not
  // there, and L5 on the next line points at itself.
  fs::create_symlink(levels / "L40.json", levels / "L4.json");
  fs::create_symlink(levels / "L5.json", levels / "L5.json");
  const engine::Resources resources(root_.string());

  struct Case {
    int number;
    const char* error;
  };
  const Case cases[] = {
      {1, "Levels/L1: is a folder, not a file"},
      {2, "Levels/L2: is not a regular file (a FIFO)"},
      {3, "Levels/L3: is a link that leads outside the assets folder"},
      {4, "Levels/L4: is a dangling link"},
      {5, "Levels/L5: is a link loop"},
  };
  for (const Case& c : cases) {
    engine::LogCapture log;
    const LevelLoadResult result = FileUtils::LoadLevel(resources, c.number);
    EXPECT_FALSE(result.ok());
    // Even the dangling link counts as present, because an entry with the level's name exists; the
    // flag would hide the real reason behind "no such level".
    EXPECT_FALSE(result.missing) << c.number;
    EXPECT_EQ(result.error.rfind(c.error, 0), 0u) << result.error;
    EXPECT_EQ(log.LineCount(), 0) << "the reader returns its problem; the caller reports it: " << log.Text();
  }
  // This file lies outside root_, so it is removed by name.
  fs::remove(outside);
}

}  // namespace
}  // namespace Popvale
