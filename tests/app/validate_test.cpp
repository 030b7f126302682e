// The validate command on the shipped assets and on broken copies of them.

#include "app/validate_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/scratch_dir.h"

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
  void SetUp() override { fs::copy(POPVALE_DEFAULT_ASSETS, copy_, fs::copy_options::recursive); }
  void Write(const std::string& file, const std::string& text) { std::ofstream(copy_ / file) << text; }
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

TEST(ValidateTest, AFolderThatIsNotThereIsOneProblem) {
  const ValidationReport report = ValidateAssets("/nonexistent/popvale-assets");
  ASSERT_EQ(report.problems.size(), 1u);
  EXPECT_NE(report.problems[0].find("not an assets folder"), std::string::npos);
}

}  // namespace
}  // namespace app
