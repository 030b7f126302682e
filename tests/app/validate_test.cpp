// The validate command on the shipped assets and on broken copies of them.

#include "app/validate_command.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "support/scratch_dir.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// Each problem ends in a newline, so a report with exactly one problem equals that line plus "\n".
// Some tests compare the whole text that way to show that nothing else was reported.
std::string AllProblems(const ValidationReport& report) {
  std::string text;
  for (const std::string& problem : report.problems) text += problem + "\n";
  return text;
}

TEST(ValidateTest, ShippedAssetsAreSound) {
  const ValidationReport report = ValidateAssets(POPVALE_DEFAULT_ASSETS);
  EXPECT_TRUE(report.ok()) << AllProblems(report);
  // Levels have a lower bound, so adding some does not touch this test. Tables, packages and
  // string tables are counted exactly, and adding or removing one means changing its number here.
  EXPECT_GE(report.levelsChecked, 10);
  EXPECT_EQ(report.tablesChecked, 6);
  EXPECT_EQ(report.packagesChecked, 13);
  EXPECT_EQ(report.stringTablesChecked, 8);
}

// One shipped file changed in a fresh copy: its one `from` replaced by `to`.
struct FileEdit {
  // The path is relative to the assets folder, with forward slashes, as it also appears at the
  // start of a problem line.
  std::string file;
  // The first occurrence is the one replaced, so this text must be long enough to pick out the
  // intended place.
  std::string from;
  std::string to;
  std::string fragment;  // a part of the line validate gives
};

// The parameter is a pair of file and new text, and only the TEST_P below has one. The TEST_F
// tests share the fixture for its copy of the assets and must not call GetParam, which has no
// value in them.
class BrokenCopyTest : public testing::TestWithParam<std::pair<std::string, std::string>> {
 protected:
  // The recursive option alone does not permit overwriting, so copying onto files that already
  // exist is an error. That is why Recopy empties the place before it calls this again.
  void SetUp() override { fs::copy(POPVALE_DEFAULT_ASSETS, copy_, fs::copy_options::recursive); }
  // A fresh copy of the shipped assets in place of the current one.
  void Recopy() {
    // This removes the folder itself along with its contents; the copy in SetUp creates it again.
    fs::remove_all(copy_);
    SetUp();
  }
  // Replaces the whole file or makes a new one, but does not make folders, so the folder must
  // already be in the copy. The stream closes at the end of the statement, before any validation
  // starts.
  void Write(const std::string& file, const std::string& text) { std::ofstream(copy_ / file) << text; }
  // Validates a fresh copy with `edit` made to it.
  ValidationReport ValidateEdited(const FileEdit& edit);
  // Must stay declared before copy_, whose initializer reads its path: members are initialized in
  // the order of their declaration.
  Popvale::support::ScratchDir scratch_;
  fs::path copy_ = scratch_.Path();
};

// Each broken file gives at least one problem line that names it; nothing crashes.
TEST_P(BrokenCopyTest, ProblemLinesNameTheBrokenFile) {
  const auto& [file, text] = GetParam();
  Write(file, text);
  const ValidationReport report = ValidateAssets(copy_.string());
  ASSERT_FALSE(report.ok());
  bool named = false;
  // rfind with position 0 can match only at the start, so this asks whether the line begins with
  // the file's name. Lines about other files are allowed, since one broken file can upset checks
  // made elsewhere.
  for (const std::string& problem : report.problems) named |= problem.rfind(file + ": ", 0) == 0;
  EXPECT_TRUE(named) << AllProblems(report);
}

// The cases run from text that is not JSON, through JSON of the wrong shape such as a list for
// Const.json, to levels that parse but hold values that cannot be used. Levels/Level4.json is an
// empty object under a name unlike the L3.json pattern, and it has to be named as well.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenCopyTest,
    testing::Values(std::pair<std::string, std::string>{"Levels/L3.json", "not json"},
                    std::pair<std::string, std::string>{"Levels/L3.json", "{\"Rows\": -4}"},
                    std::pair<std::string, std::string>{
                        "Levels/L3.json",
                        "{\"Rows\": 2, \"Columns\": 3, \"NumBubbles\": 5, \"ExtObjectInfo\": {\"Tiles\": "
                        "\"1,2,3;4,99\", \"Goals\": \"0,2\"}}"},
                    std::pair<std::string, std::string>{
                        "Levels/L3.json",
                        "{\"Number\": 3, \"Rows\": 2, \"Columns\": 3, \"NumBubbles\": 5, \"ExtObjectInfo\": "
                        "{\"Tiles\": \"1,2,30;4,5\", \"Goals\": \"2,0,4\"}}"},
                    std::pair<std::string, std::string>{"Levels/Level4.json", "{}"},
                    std::pair<std::string, std::string>{"ExcelData/Booster.json", "[{\"id\": 90001}]"},
                    std::pair<std::string, std::string>{"ExcelData/Const.json", "[]"},
                    std::pair<std::string, std::string>{"GameConfiguration.json", "{\"defaultBubbleScore\": \"x\"}"}),
    [](const testing::TestParamInfo<std::pair<std::string, std::string>>& info) {
      // Test names may hold only letters, digits and underscores and must differ from each other.
      // The file names have slashes and dots, and L3.json comes up several times, so the index is
      // used instead.
      return "Case" + std::to_string(info.index);
    });

TEST_F(BrokenCopyTest, AGapInTheLevelNumbersIsReported) {
  // Later levels such as L3.json stay in place, so this leaves a hole in the sequence rather than
  // a shorter one.
  fs::remove(copy_ / "Levels" / "L2.json");
  const ValidationReport report = ValidateAssets(copy_.string());
  EXPECT_NE(AllProblems(report).find("Levels/L2.json: missing"), std::string::npos) << AllProblems(report);
}

// The lines about one file, in order.
std::vector<std::string> LinesOf(const ValidationReport& report, const std::string& file) {
  std::vector<std::string> lines;
  for (const std::string& problem : report.problems) {
    // The prefix includes the space after the colon. A line that gives a line number, such as
    // "UI/Win.xml:73: ...", does not match, so tests that expect such lines search the problems
    // themselves.
    if (problem.rfind(file + ": ", 0) == 0) lines.push_back(problem);
  }
  return lines;
}

TEST_F(BrokenCopyTest, ABoardOfUnknownCodesIsOneLine) {
  std::string tiles;
  // Even rows have 30 cells and odd rows 29, which makes 500 * 30 + 500 * 29 = 29500 cells. All
  // but the very first hold the code 88, hence the 29499 in the expected line, whose examples
  // start at column 1 of row 0.
  for (int row = 0; row < 1000; ++row) {
    if (row > 0) tiles += ';';
    for (int column = 0; column < (row % 2 == 0 ? 30 : 29); ++column) {
      tiles += column == 0 ? (row == 0 ? "1" : "88") : ",88";  // one colour, for the launcher
    }
  }
  // Everything else in the level is in order, with ascending star scores and 5 leaves for a top
  // row of 30 cells, so the unknown codes are the one thing left to report.
  Write("Levels/L3.json", R"({"Number": 3, "Rows": 1000, "Columns": 30, "NumBubbles": 30, "Star1Score": 10,)"
                          R"("Star2Score": 20, "Star3Score": 30, "ExtObjectInfo": {"Tiles": ")" +
                              tiles + R"(", "Goals": "0,5"}})");
  const ValidationReport report = ValidateAssets(copy_.string());
  const std::vector<std::string> lines = LinesOf(report, "Levels/L3.json");
  ASSERT_EQ(lines.size(), 1u) << AllProblems(report);
  EXPECT_EQ(lines[0],
            "Levels/L3.json: 29499 unknown cell codes, first at row 0 column 1 (code 88), row 0 column 2 (code 88), "
            "row 0 column 3 (code 88), ...; those cells are left empty");
}

TEST_F(BrokenCopyTest, ALevelThatIsALinkGoingNowhereSaysSo) {
  // The old file has to go first, because neither a link nor a folder can be created under a name
  // that is taken.
  fs::remove(copy_ / "Levels" / "L3.json");
  // The target gone.json is never created. The entry L3.json still exists as a link, so the
  // expected line differs from the "missing" of a file that was removed.
  fs::create_symlink(copy_ / "Levels" / "gone.json", copy_ / "Levels" / "L3.json");
  fs::remove(copy_ / "Levels" / "L4.json");
  fs::create_directory(copy_ / "Levels" / "L4.json");
  const ValidationReport report = ValidateAssets(copy_.string());
  EXPECT_EQ(LinesOf(report, "Levels/L3.json"), std::vector<std::string>{"Levels/L3.json: is a dangling link"});
  EXPECT_EQ(LinesOf(report, "Levels/L4.json"), std::vector<std::string>{"Levels/L4.json: is a folder, not a file"});
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string and no error; Replaced then reports that its text was not found.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// `text` with its one `from` replaced by `to`; the shipped text must hold `from`.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  // A function that returns a value cannot use ASSERT, so a missing `from` marks the test as
  // failed and the text goes back unchanged. This shows when the shipped file has moved on and the
  // edit no longer applies.
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// Starting from a fresh copy keeps the edits of a loop from piling up: each report shows the
// effect of one edit alone. Text that was put into the copy by Write beforehand is lost.
ValidationReport BrokenCopyTest::ValidateEdited(const FileEdit& edit) {
  Recopy();
  Write(edit.file, Replaced(ReadFile(fs::path(POPVALE_DEFAULT_ASSETS) / edit.file), edit.from, edit.to));
  return ValidateAssets(copy_.string());
}

// Tables and records the game cannot use, each with the one line validate gives for it.
TEST_F(BrokenCopyTest, ContentsTheGameCannotUseAreOneLineEach) {
  const fs::path shipped = POPVALE_DEFAULT_ASSETS;
  const std::string level1 = ReadFile(shipped / "Levels" / "L1.json");
  const std::string config = ReadFile(shipped / "GameConfiguration.json");
  // Four members are enough for Const.json to pass, with maxHeath 5 below limitHeath 10. Each case
  // that uses them spoils one value, so the one line it gets can be traced to that value.
  const std::string constMembers =
      R"({"initialGold": {"v": 500}, "recoverHeathTime": {"v": 1800}, "maxHeath": {"v": 5}, "limitHeath": {"v": 10}})";
  // A thousand rows, c0 to c999, all with a colour that is not of the form "#RRGGBB". The expected
  // line gives the full count but names just the first three rows.
  std::string manyColours = "[";
  for (int i = 0; i < 1000; ++i)
    manyColours += std::string(i > 0 ? "," : "") + R"({"id": "c)" + std::to_string(i) + R"(", "color": "blue"})";
  manyColours += "]";

  struct Case {
    std::string file;
    // The complete new text of the file, unlike FileEdit, which changes one place in the shipped
    // text.
    std::string text;
    // The line without the leading file name, compared in full and not as a fragment.
    std::string line;  // "" when the file is sound
  };
  // Rows count from 0, so the colour without its "#" in the second row is reported as row 1.
  // Limits are tried on both sides: scores must strictly ascend, so 2000 after 2000 fails, and a
  // goal of 2147483647 leaves meets a top row of 10 cells. Keys are case-sensitive, which makes
  // "maxlives" an unknown key beside the real "maxLives".
  const Case cases[] = {
      {"ExcelData/BubbleColor.json", "[]", "has no rows; the game needs the colour of every bubble colour"},
      {"ExcelData/BubbleColor.json", "{}", "has no rows; the game needs the colour of every bubble colour"},
      {"ExcelData/BubbleExt.json", "{}", "has no rows; the game needs a row for every bubble kind"},
      {"ExcelData/UnofficialMultisource.json", "[]", "has no rows; the game needs the booster shop's texts"},
      {"ExcelData/BubbleColor.json", R"([{"id": "Red", "color": "#E23B3B"}, {"id": "Blue", "color": "2F7DE1"}])",
       R"(1 row has a "color" that is not "#RRGGBB": row 1 ("Blue" is "2F7DE1"))"},
      {"ExcelData/BubbleColor.json", manyColours,
       R"(1000 rows have a "color" that is not "#RRGGBB", first row 0 ("c0" is "blue"), row 1 ("c1" is "blue"), )"
       R"(row 2 ("c2" is "blue"), ...)"},
      {"ExcelData/BubbleExt.json", R"([{"id": "Stone"}, {"id": ""}])", R"(1 row has an empty "id": row 1)"},
      {"ExcelData/Const.json", Replaced(constMembers, R"("maxHeath": {"v": 5})", R"("maxHeath": {"v": -1})"),
       R"(member "maxHeath" has v -1, but the lives the refill timer fills up to must be a whole number from 1 to )"
       "2147483647"},
      {"ExcelData/Const.json", Replaced(constMembers, R"({"v": 1800})", R"({"v": -30})"),
       R"(member "recoverHeathTime" has v -30, but the seconds until the next life comes back must be a whole )"
       "number from 1 to 2147483647"},
      {"ExcelData/Const.json", Replaced(constMembers, R"("maxHeath": {"v": 5})", R"("maxHeath": {"v": 12})"),
       R"(member "maxHeath" has v 12, more than "limitHeath" (10))"},
      {"GameConfiguration.json", "{}",
       R"(missing required properties "defaultBubbleScore", "defaultBubbleFallingScore", )"
       R"("defaultEndGameBubbleScore", "maxLives", "maxLevels", "timeToNextLife", "livesRefillCost", "initialCoins", )"
       R"("superAimBoosterAmount", "superAimBoosterPrice", "rainbowBubbleBoosterAmount", "rainbowBubbleBoosterPrice", )"
       R"("horizontalBombBoosterAmount", "horizontalBombBoosterPrice", "circleBombBoosterAmount", )"
       R"("circleBombBoosterPrice", "missileBombBoosterAmount", "missileBombBoosterPrice", "aDNumExtraBubbles", )"
       R"("coinNumExtraBubbles", "extraBubblesCost", "adsGameIdIos", "adsGameIdAndroid", "adsTestMode", )"
       R"("rewardedAdCoins" (the game would use its defaults))"},
      {"GameConfiguration.json", Replaced(config, "\"iapItems\"", "\"maxlives\": 3, \"iapItems\""),
       R"(unknown key "maxlives" (ignored))"},
      {"GameConfiguration.json", Replaced(config, "\"timeToNextLife\": 300", "\"timeToNextLife\": -300"),
       R"("timeToNextLife" is -300; it must be at least 1)"},
      {"Levels/L1.json", Replaced(level1, "\"Star1Score\": 1200", "\"Star1Score\": -2147483648"),
       R"(the star scores must be positive and ascending (1 <= "Star1Score" < "Star2Score" < "Star3Score"), but )"
       "they are -2147483648, 2000 and 2800"},
      {"Levels/L1.json", Replaced(level1, "\"Star3Score\": 2800", "\"Star3Score\": 2000"),
       R"(the star scores must be positive and ascending (1 <= "Star1Score" < "Star2Score" < "Star3Score"), but )"
       "they are 1200, 2000 and 2000"},
      {"Levels/L1.json", Replaced(level1, "\"Goals\": \"0,5\"", "\"Goals\": \"0,2147483647\""),
       R"(the goal "Collect 2147483647 leaves" cannot be met: the leaves hang one per cell of the top row, so a )"
       "board of 10 columns has at most 10"},
      // A list with a byte-order mark or blanks before it reads as the list it is.
      {"ExcelData/Booster.json", "\xEF\xBB\xBF\n " + ReadFile(shipped / "ExcelData" / "Booster.json"), ""},
      {"ExcelData/BubbleColor.json", "\n\t" + ReadFile(shipped / "ExcelData" / "BubbleColor.json"), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file + ": " + c.line);
    // Without this, the file broken by the previous case would still be broken and add its own
    // line.
    Recopy();
    Write(c.file, c.text);
    const ValidationReport report = ValidateAssets(copy_.string());
    if (c.line.empty()) {
      EXPECT_TRUE(report.ok()) << AllProblems(report);
    } else {
      // Equality with the whole report checks the wording and also that no second line came with
      // it.
      EXPECT_EQ(AllProblems(report), c.file + ": " + c.line + "\n");
    }
  }
}

TEST(ValidateTest, AFolderThatIsNotThereIsOneProblem) {
  const ValidationReport report = ValidateAssets("/nonexistent/popvale-assets");
  // A folder that does not exist gives this one line, not one for each file that would be expected
  // inside it. The ASSERT also guards the index below.
  ASSERT_EQ(report.problems.size(), 1u);
  EXPECT_NE(report.problems[0].find("not an assets folder"), std::string::npos);
}

// A package that lacks what the code asks for, or names what the art and the packages do not have: the line
// names the file and the missing or wrong name.
TEST_F(BrokenCopyTest, APackageThatBreaksTheContractIsReportedByName) {
  // Most edits rename one thing that something else refers to by name, path or address: a child, a
  // controller, a transition or an item id. Replacing the graph n77 with a component keeps the
  // path valid but changes the kind of object found there, which gets its own wording. LoopA and
  // LoopB contain each other, so following them without a check would never end.
  const FileEdit cases[] = {
      {"UI/Win.xml", "<graph name=\"n77\"", "<graph name=\"n78\"",
       "UI/Win.xml: no \"n4.n77\" of the item \"Main\" (a graph)"},
      {"UI/Win.xml", "<graph name=\"n77\"", "<component name=\"n77\"", "\"n4.n77\" of the item \"Main\" is a component"},
      {"UI/Win.xml", "<transition name=\"ani_caidai\">", "<transition name=\"ani_confetti\">",
       "no transition \"n4.n63.ani_caidai\""},
      {"UI/Quit.xml", "<controller name=\"c1\"", "<controller name=\"c2\"", "no controller \"quit_level.c1\""},
      {"UI/Settings.xml", "<component name=\"LanguageItem\"", "<component name=\"LanguageRow\"",
       "item \"ui://Settings/LanguageItem\": no such item in the package"},
      {"UI/Win.xml", "<track target=\"confetti1\"", "<track target=\"confettiX\"", "no child \"confettiX\""},
      {"UI/Win.xml", "<transition name=\"ani_caidai\">",
       "<transition name=\"ani_caidai\"><sound time=\"0\" name=\"NoSuchClip\"/>",
       "plays the sound \"NoSuchClip\", which the game has no clip of"},
      {"UI/Common.xml", "</package>",
       "<component name=\"LoopA\" size=\"9,9\"><component name=\"a\" src=\"LoopB\"/></component>"
       "<component name=\"LoopB\" size=\"9,9\"><component name=\"b\" src=\"LoopA\"/></component></package>",
       "\"ui://Common/LoopA\" contains itself"},
      {"UI/Terms.xml", "</package>", "", "not well-formed XML"},
      {"UI/Settings.xml", "<image name=\"n3\" pos=\"580,17\"", "<image name=\"tick\" pos=\"580,17\"",
       "no \"n4.[].n3\" of the item \"language\" (an image)"},
      {"UI/Common.xml", "id=\"jdivxhg\"", "id=\"jdivxhz\"", "no item at \"ui://svt2qte9jdivxhg\""},
      {"UI/Lose.xml", "url=\"ui://svt2qte9fgshxir\"", "url=\"ui://svt2qte9nothere\"",
       "shows \"ui://svt2qte9nothere\", which names no item"},
      {"UI/Pause.xml", "sprite=\"UI_Backdrop\"", "sprite=\"UI_NoSuchPicture\"", "UI_NoSuchPicture"},
  };
  for (const FileEdit& c : cases) {
    SCOPED_TRACE(c.file + ": " + c.to);
    const ValidationReport report = ValidateEdited(c);
    // The fault has one line, not one from each of the reader, the contract and the build checks; every line
    // names the broken file.
    int matching = 0;
    for (const std::string& problem : report.problems) {
      // The prefix stops at the colon, with no space, because some of these lines go on with a
      // line number.
      EXPECT_EQ(problem.rfind(c.file + ":", 0), 0u) << problem;
      // The comparison adds 1 or 0, so the sum is the number of lines that hold the fragment.
      // Further lines about consequences in the same file are accepted, but a count of 2 means two
      // checks reported the same fault.
      matching += problem.find(c.fragment) != std::string::npos;
    }
    EXPECT_EQ(matching, 1) << AllProblems(report);
  }
  // The loop leaves the last edit in the copy, so a fresh one is needed before the file is
  // removed.
  Recopy();
  fs::remove(copy_ / "UI" / "Buy Heath.xml");
  const ValidationReport report = ValidateAssets(copy_.string());
  EXPECT_NE(AllProblems(report).find("UI/Buy Heath.xml: missing"), std::string::npos) << AllProblems(report);
}

// A skeleton that reads within the reader's limits but would draw a part far larger than any character needs:
// one line naming the file and the value to blame (the scales its animations reach count: the body swells to
// 1.12); the same skeleton at twice its size is sound.
TEST_F(BrokenCopyTest, ASkeletonDrawnFarLargerThanItsSizeIsOneLine) {
  const std::string horse = "UI/Horse/horse_SkeletonData.xml";
  // Scales multiply down the bone chain, and the animation's 1.12 counts too: 100000 * 1.12 =
  // 112000. For earTip the sign is dropped, so 5 * 4 * 1.12 = 22.4. The larger axis decides, which
  // is why a key of 1.035,40 gives 40. Parts are held to 16 times the skeleton's size, here 16 *
  // 300 = 4800 design pixels, and a size of 0,0 would leave nothing to measure against.
  const FileEdit cases[] = {
      {horse, "<bone name=\"body\" parent=\"root\" pos=\"0,95\"/>",
       "<bone name=\"body\" parent=\"root\" pos=\"0,95\" scale=\"100000,100000\"/>",
       ": bone 'body' scales the parts on it up to 112000 times, more than 16 times"},
      {horse, "<bone name=\"ear\" parent=\"head\" pos=\"-8,70\"/>",
       "<bone name=\"ear\" parent=\"head\" pos=\"-8,70\" scale=\"-5,1\"/>\n"
       "  <bone name=\"earTip\" parent=\"ear\" scale=\"4,4\"/>",
       ": bone 'earTip' scales the parts on it up to 22.4 times"},
      {horse, "<key time=\"1.2\" value=\"1.035,0.965\"", "<key time=\"1.2\" value=\"1.035,40\"",
       ": bone 'body' scales the parts on it up to 40 times"},
      {horse, "sprite=\"Horse_Body\" size=\"200,132\"", "sprite=\"Horse_Body\" size=\"100000,100000\"",
       ": attachment 'body' is drawn up to 112000 design pixels across, more than 16 times the skeleton's size 300"},
      {horse, "<skeleton name=\"horse\" size=\"300,300\">", "<skeleton name=\"horse\" size=\"0,0\">",
       ": the skeleton's size \"0,0\" must be at least 1,1"},
  };
  for (const FileEdit& c : cases) {
    SCOPED_TRACE(c.to);
    const ValidationReport report = ValidateEdited(c);
    // Exactly one problem in the whole report: the fault must not also be reported for the bones
    // or parts that depend on it.
    ASSERT_EQ(report.problems.size(), 1u) << AllProblems(report);
    EXPECT_EQ(report.problems[0].rfind(c.file + ":", 0), 0u) << report.problems[0];
    EXPECT_NE(report.problems[0].find(c.fragment), std::string::npos) << report.problems[0];
  }
  // Twice the size gives 2 * 1.12 = 2.24, well under the limit of 16. The fragment is empty
  // because no line is expected.
  const ValidationReport doubled =
      ValidateEdited({horse, "<bone name=\"body\" parent=\"root\" pos=\"0,95\"/>",
                      "<bone name=\"body\" parent=\"root\" pos=\"0,95\" scale=\"2,2\"/>", ""});
  EXPECT_TRUE(doubled.ok()) << AllProblems(doubled);
}

// A package text longer than a string table may hold (64 KiB) is one line and left out; one at the cap reads.
TEST_F(BrokenCopyTest, APackageTextOverTheStringTablesCapIsOneLine) {
  // Exactly 65536 one-byte characters. The cases add a "y" to reach 65537, the smallest length
  // that is refused.
  const std::string atCap(64 * 1024, 'x');
  // The limit applies to a text, to the text a controller page sets through a when element, and to
  // a button's title. The 73 in the first fragment is the line of txt_score in the shipped Win.xml
  // and has to follow when lines are added above it.
  const FileEdit cases[] = {
      {"UI/Win.xml", "name=\"txt_score\" pos=\"200,595\" size=\"500,90\" text=\"0\"",
       "name=\"txt_score\" pos=\"200,595\" size=\"500,90\" text=\"" + atCap + "y\"",
       ":73: <text name=\"txt_score\">: the text is longer than 65536 bytes; ignored"},
      {"UI/Quit.xml", "page=\"unlimited\" text=\"\u221e\"", "page=\"unlimited\" text=\"" + atCap + "y\"",
       ": <when>: the text is longer than 65536 bytes; ignored"},
      {"UI/Win.xml", "<button name=\"btn_Close\" pos=\"770,-30\"",
       "<button name=\"btn_Close\" title=\"" + atCap + "y\" pos=\"770,-30\"",
       ": <button name=\"btn_Close\">: the title is longer than 65536 bytes; ignored"},
  };
  for (const FileEdit& c : cases) {
    SCOPED_TRACE(c.fragment);
    const ValidationReport report = ValidateEdited(c);
    // The messages are cut because a problem line could carry the long text with it; substr
    // accepts a length beyond the end, so short lines are printed whole.
    ASSERT_EQ(report.problems.size(), 1u) << AllProblems(report).substr(0, 2000);
    EXPECT_EQ(report.problems[0].rfind(c.file + ":", 0), 0u) << report.problems[0].substr(0, 200);
    EXPECT_NE(report.problems[0].find(c.fragment), std::string::npos) << report.problems[0].substr(0, 200);
  }
  // The same text without the extra byte must pass, which pins the limit between 65536 and 65537
  // bytes.
  const ValidationReport atTheCap =
      ValidateEdited({"UI/Win.xml", "size=\"500,90\" text=\"0\"", "size=\"500,90\" text=\"" + atCap + "\"", ""});
  EXPECT_TRUE(atTheCap.ok()) << AllProblems(atTheCap).substr(0, 2000);
}

// A string table that breaks what the translation needs (English's ids, English's placeholders and link tags, a
// file that reads), or a package tid English lacks: one line, naming the broken file.
TEST_F(BrokenCopyTest, AStringTableThatBreaksFromEnglishIsOneLine) {
  const std::string tables = "MultisourceXML/Multisource_";
  // The Indonesian edit writes its tags as &lt;a ...&gt;, which the XML reader turns into plain
  // characters, so they count as link tags unlike English's. The German <b> is not escaped and
  // becomes a real element, which is a different fault with its own line. Fragments that start
  // with a number, such as ":43:", depend on line positions in the shipped files.
  const FileEdit cases[] = {
      {tables + "German.xml", "  <string name=\"win.score\">Punkte</string>\n", "",
       ": no string \"win.score\" (MultisourceXML/Multisource_English.xml:"},
      {tables + "French.xml", "</resources>", "  <string name=\"win.bonus\">Bonus</string>\n</resources>",
       ": the string \"win.bonus\" is not in English (MultisourceXML/Multisource_English.xml)"},
      {tables + "Russian.xml", "{2}Политику конфиденциальности{3}", "Политику конфиденциальности{3}",
       ": the string \"terms.body\" lacks \"{2}\", unlike English"},
      {tables + "Portuguese.xml", "Fase {0}</string>", "Fase {0} de {1}</string>",
       ": the string \"start.title\" has \"{1}\", unlike English"},
      {tables + "Indonesian.xml", "{0}Syarat Penggunaan{1}", "&lt;a href='https://x'&gt;Syarat Penggunaan&lt;/a&gt;",
       ": the string \"terms.body\" lacks \"{0}\", \"{1}\" and has \"</a>\", \"<a href='https://x'>\", unlike English"},
      {tables + "ChineseTraditional.xml", "</resources>", "", ": not well-formed XML"},
      {tables + "German.xml", ">Weiter</string>", "></string>", ": the string \"quit.play_on\" is empty"},
      {tables + "French.xml", "language=\"French\"", "language=\"German\"",
       ": the table says it holds the language \"German\", not \"French\""},
      {"UI/Win.xml", "tid=\"win.score\"", "tid=\"win.scores\"",
       ": the tid \"win.scores\" of \"txt_score_label\" is not in MultisourceXML/Multisource_English.xml"},
      // Latin-1 bytes: the whole table is refused, so no line of it draws a replacement character.
      {tables + "French.xml", "confidentialité{3}", "confidentialit\xE9{3}",
       ":43: not UTF-8 text (the byte 0xE9); the table is not used"},
      // English is held to the package text that carries its tid, so the one table that lost "{0}" is blamed.
      {tables + "English.xml", "\"start.title\">Level {0}", "\"start.title\">Level",
       ":41: the string \"start.title\" lacks \"{0}\", unlike UI/StartGame.xml:14"},
      {tables + "German.xml", ">Punkte</string>", ">Pun<b>k</b>te</string>",
       ":47: the string \"win.score\" holds the element <b>"},
  };
  for (const FileEdit& c : cases) {
    SCOPED_TRACE(c.file + ": " + c.to);
    const ValidationReport report = ValidateEdited(c);
    // One problem in all, though a fault in English could be seen as a difference by each of the
    // other tables.
    ASSERT_EQ(report.problems.size(), 1u) << AllProblems(report);
    EXPECT_EQ(report.problems[0].rfind(c.file + ":", 0), 0u) << report.problems[0];
    EXPECT_NE(report.problems[0].find(c.fragment), std::string::npos) << report.problems[0];
  }
  Recopy();
  fs::remove(copy_ / "MultisourceXML" / "Multisource_Russian.xml");
  // Compared as a whole, so a missing table gives this line and not one for each string it would
  // have held.
  EXPECT_EQ(AllProblems(ValidateAssets(copy_.string())),
            "MultisourceXML/Multisource_Russian.xml: missing (the strings of Русский, language 30)\n");
}

// A package file that cannot be read says why, whichever file of UI/ it is: the packages the code asks for and
// any other file there.
TEST_F(BrokenCopyTest, APackageThatCannotBeReadSaysWhy) {
  const fs::path ui = copy_ / "UI";
  fs::remove(ui / "Win.xml");
  // The name is taken by a folder, so the file is there to be found but cannot be read as one.
  fs::create_directory(ui / "Win.xml");
  fs::remove(ui / "Lose.xml");
  // Opening a FIFO for reading normally waits until something writes to it. The kind of file
  // therefore has to be looked at before it is opened, or this test would hang instead of failing.
  ASSERT_EQ(::mkfifo((ui / "Lose.xml").c_str(), 0600), 0);
  fs::remove(ui / "Quit.xml");
  // The relative target is resolved in the link's own folder, so the link points to itself.
  fs::create_symlink("Quit.xml", ui / "Quit.xml");
  fs::remove(ui / "Pause.xml");
  // The target is the shipped package with its contents intact. Only its place outside the copy is
  // wrong, so reading the file could not reveal the problem.
  fs::create_symlink(fs::path(POPVALE_DEFAULT_ASSETS) / "UI" / "Pause.xml", ui / "Pause.xml");
  // A package the code does not ask for, cut after 400 bytes so that its XML is incomplete. It is
  // made from Terms.xml, which this test leaves alone.
  Write("UI/Extra.xml", ReadFile(ui / "Terms.xml").substr(0, 400));
  const ValidationReport report = ValidateAssets(copy_.string());
  EXPECT_EQ(LinesOf(report, "UI/Win.xml"),
            std::vector<std::string>{"UI/Win.xml: is a folder, not a file (the package \"Win\")"});
  EXPECT_EQ(LinesOf(report, "UI/Lose.xml"),
            std::vector<std::string>{"UI/Lose.xml: is not a regular file (a FIFO) (the package \"Lose\")"});
  EXPECT_EQ(LinesOf(report, "UI/Quit.xml"),
            std::vector<std::string>{"UI/Quit.xml: is a link loop (the package \"Quit\")"});
  ASSERT_EQ(LinesOf(report, "UI/Pause.xml").size(), 1u) << AllProblems(report);
  EXPECT_NE(LinesOf(report, "UI/Pause.xml")[0].find("is a link that leads outside the assets folder"),
            std::string::npos);
  bool extraNamed = false;
  for (const std::string& problem : report.problems) {
    // LinesOf would miss a line that gives a line number after the name, so the prefix is tested
    // here without the space.
    extraNamed |= problem.starts_with("UI/Extra.xml:") && problem.find("not well-formed XML") != std::string::npos;
  }
  EXPECT_TRUE(extraNamed) << AllProblems(report);
}

// However many faults one file has, it gives a bounded number of lines, the last saying that more are left out.
TEST_F(BrokenCopyTest, AFileWithVeryManyProblemsIsCappedToAFewLines) {
  std::string strings = "<resources language=\"English\">\n";
  // The loop makes 100001 strings, s0 to s100000, that the other tables do not have. Each of those
  // tables then lacks them all and also holds ids that this English does not, far more faults than
  // may be listed.
  for (int i = 0; i <= 100000; ++i) strings += "<string name=\"s" + std::to_string(i) + "\">S</string>\n";
  Write("MultisourceXML/Multisource_English.xml", strings + "</resources>\n");
  const ValidationReport report = ValidateAssets(copy_.string());
  std::map<std::string, size_t> linesPerFile;
  // The text before the first colon is the file's name, with or without a line number after it.
  for (const std::string& problem : report.problems) ++linesPerFile[problem.substr(0, problem.find(':'))];
  const std::string french = "MultisourceXML/Multisource_French.xml";
  ASSERT_GT(linesPerFile[french], 1u) << AllProblems(report);
  // At most 41 lines for a file: up to 40 problems and the closing line that says there are more.
  for (const auto& [file, count] : linesPerFile) EXPECT_LE(count, 41u) << file;
  const std::vector<std::string> lines = LinesOf(report, french);
  EXPECT_EQ(lines.back(), french + ": more problems, not listed");
}

}  // namespace
}  // namespace app
