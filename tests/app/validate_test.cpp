// The validate command on the shipped assets and on broken copies of them.

#include "app/validate_command.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace app {
namespace {

namespace fs = std::filesystem;

std::string AllProblems(const ValidationReport& report) {
  std::string text;
  for (const std::string& problem : report.problems) text += problem + "\n";
  return text;
}

TEST(ValidateTest, ShippedAssetsAreSound) {
  const ValidationReport report = ValidateAssets(POPVALE_DEFAULT_ASSETS);
  EXPECT_TRUE(report.ok()) << AllProblems(report);
  EXPECT_GE(report.levelsChecked, 10);
  EXPECT_EQ(report.tablesChecked, 6);
}

class BrokenCopyTest : public testing::TestWithParam<std::pair<std::string, std::string>> {
 protected:
  void SetUp() override {
    copy_ = fs::temp_directory_path() / ("popvale-validate-copy-" + std::to_string(getpid()));
    fs::remove_all(copy_);
    fs::copy(POPVALE_DEFAULT_ASSETS, copy_, fs::copy_options::recursive);
  }
  void TearDown() override { fs::remove_all(copy_); }
  void Write(const std::string& file, const std::string& text) { std::ofstream(copy_ / file) << text; }
  fs::path copy_;
};

// Each broken file gives at least one problem line that names it; nothing crashes.
TEST_P(BrokenCopyTest, ProblemLinesNameTheBrokenFile) {
  const auto& [file, text] = GetParam();
  Write(file, text);
  const ValidationReport report = ValidateAssets(copy_.string());
  ASSERT_FALSE(report.ok());
  bool named = false;
  for (const std::string& problem : report.problems) named |= problem.rfind(file + ": ", 0) == 0;
  EXPECT_TRUE(named) << AllProblems(report);
}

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
      return "Case" + std::to_string(info.index);
    });

TEST_F(BrokenCopyTest, AGapInTheLevelNumbersIsReported) {
  fs::remove(copy_ / "Levels" / "L2.json");
  const ValidationReport report = ValidateAssets(copy_.string());
  EXPECT_NE(AllProblems(report).find("Levels/L2.json: missing"), std::string::npos) << AllProblems(report);
}

// The lines about one file, in order.
std::vector<std::string> LinesOf(const ValidationReport& report, const std::string& file) {
  std::vector<std::string> lines;
  for (const std::string& problem : report.problems) {
    if (problem.rfind(file + ": ", 0) == 0) lines.push_back(problem);
  }
  return lines;
}

TEST_F(BrokenCopyTest, ABoardOfUnknownCodesIsOneLine) {
  std::string tiles;
  for (int row = 0; row < 1000; ++row) {
    if (row > 0) tiles += ';';
    for (int column = 0; column < (row % 2 == 0 ? 30 : 29); ++column) {
      tiles += column == 0 ? (row == 0 ? "1" : "88") : ",88";  // one colour, for the launcher
    }
  }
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
  fs::remove(copy_ / "Levels" / "L3.json");
  fs::create_symlink(copy_ / "Levels" / "gone.json", copy_ / "Levels" / "L3.json");
  fs::remove(copy_ / "Levels" / "L4.json");
  fs::create_directory(copy_ / "Levels" / "L4.json");
  const ValidationReport report = ValidateAssets(copy_.string());
  EXPECT_EQ(LinesOf(report, "Levels/L3.json"), std::vector<std::string>{"Levels/L3.json: is a dangling link"});
  EXPECT_EQ(LinesOf(report, "Levels/L4.json"), std::vector<std::string>{"Levels/L4.json: is a folder, not a file"});
}

TEST(ValidateTest, AFolderThatIsNotThereIsOneProblem) {
  const ValidationReport report = ValidateAssets("/nonexistent/popvale-assets");
  ASSERT_EQ(report.problems.size(), 1u);
  EXPECT_NE(report.problems[0].find("not an assets folder"), std::string::npos);
}

}  // namespace
}  // namespace app
