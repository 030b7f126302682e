// popvale autoplay as a child process: a seed plays the same report twice, a bad command line exits 2, and a
// level that cannot be played exits 1 naming it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "command_files.h"
#include "run_popvale.h"
#include "support/scratch_dir.h"

namespace {

using app_test::Outcome;
using app_test::RunPopvale;
using Popvale::support::ScratchDir;

using app_test::ReadFile;
using app_test::WithoutWallTime;

// Both runs get the same arguments apart from the report path, so a difference that remains once
// the wall time is taken out must come from the play itself. The seed has to fix every shot of
// both levels for the reports to match.
TEST(AutoplayTest, TheSameSeedWritesTheSameReportTwice) {
  const ScratchDir scratch;
  std::string reports[2];
  for (int run = 0; run < 2; ++run) {
    const std::filesystem::path path = scratch / ("report" + std::to_string(run) + ".json");
    const Outcome outcome =
        RunPopvale({"autoplay", "--levels", "1-2", "--attempts", "2", "--seed", "5", "--report", path.string()});
    // This is an assertion, not an expectation, because the rest of the pass reads the report that
    // a failed run may not have written.
    ASSERT_EQ(outcome.exitCode, 0) << outcome.out << outcome.err;
    EXPECT_NE(outcome.out.find("level 1: "), std::string::npos) << outcome.out;
    EXPECT_NE(outcome.out.find("level 2: "), std::string::npos) << outcome.out;
    EXPECT_NE(outcome.out.find("total: "), std::string::npos) << outcome.out;
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".tmp")) << "written beside, then renamed";
    reports[run] = ReadFile(path);
  }
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // check: 0 means the report opens with this text. The prefix ends before the value of "won", so
  // the test doesn't depend on the result.
  EXPECT_EQ(reports[0].rfind("{\"seed\": 5, \"levels\": [{\"level\": 1, \"won\": ", 0), 0u) << reports[0];
  EXPECT_NE(reports[0].find("\"shots_used\": "), std::string::npos) << reports[0];
  EXPECT_NE(reports[0].find("\"ratio\": "), std::string::npos) << reports[0];
  EXPECT_EQ(WithoutWallTime(reports[0]), WithoutWallTime(reports[1]));
}

// Level 1 is won at its first attempt: --every-attempt plays the second one too (more game time) and still shows
// the first win as the level's result.
TEST(AutoplayTest, EveryAttemptPlaysOnAfterAWin) {
  const ScratchDir scratch;
  std::string lines[2];
  double gameSeconds[2] = {0.0, 0.0};
  for (int run = 0; run < 2; ++run) {
    const std::filesystem::path path = scratch / ("report" + std::to_string(run) + ".json");
    std::vector<std::string> args = {"autoplay", "--levels", "1", "--attempts", "2", "--report", path.string()};
    // Besides the report path, this flag is the only argument that differs between the runs, so
    // extra game time in run 1 can be put down to it.
    if (run == 1) args.push_back("--every-attempt");
    const Outcome outcome = RunPopvale(args);
    ASSERT_EQ(outcome.exitCode, 0) << outcome.out << outcome.err;
    // The first line of output is the result of level 1. With no newline in the output, find gives
    // npos and the whole text is kept.
    lines[run] = outcome.out.substr(0, outcome.out.find('\n'));
    const std::string report = ReadFile(path);
    const size_t at = report.find("\"game_seconds\": ");
    ASSERT_NE(at, std::string::npos) << report;
    // 16 is the length of the key text searched for above, counting its quotes, colon and trailing
    // space. stod stops at the first character that can't belong to the number, so the rest of the
    // report may follow it.
    gameSeconds[run] = std::stod(report.substr(at + 16));
  }
  EXPECT_NE(lines[0].find("level 1: won, "), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find(", 1 attempt, "), std::string::npos) << lines[0];
  EXPECT_EQ(lines[0], lines[1]);
  // Two attempts of equal length would give a ratio of 2. The factor 1.5 leaves room for a shorter
  // second attempt: after a first one of 20 seconds, the second must last more than 10.
  EXPECT_GT(gameSeconds[1], gameSeconds[0] * 1.5) << "the second attempt was played";
}

// The cases are a missing level range, a reversed range, zero attempts, an unknown booster and an
// unknown option. Empty standard output shows that no level result was printed before the
// arguments were refused. The last argument labels a failing case.
TEST(AutoplayTest, ABadCommandLineExits2) {
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"autoplay"},
                                             {"autoplay", "--levels", "3-1"},
                                             {"autoplay", "--levels", "1-2", "--attempts", "0"},
                                             {"autoplay", "--levels", "1-2", "--booster", "teleport"},
                                             {"autoplay", "--levels", "1-2", "--frobnicate"}}) {
    const Outcome outcome = RunPopvale(args);
    EXPECT_EQ(outcome.exitCode, 2) << args.back() << ": " << outcome.err;
    EXPECT_EQ(outcome.out, "") << args.back();
  }
}

// The test spoils a level file, so it works on its own copy of the assets and leaves the shared
// ones as they are for other tests.
TEST(AutoplayTest, ABrokenLevelExits1NamingIt) {
  const ScratchDir assets;
  std::filesystem::copy(POPVALE_TEST_ASSETS, assets.Path(), std::filesystem::copy_options::recursive);
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the child process opens the file.
  std::ofstream(assets / "Levels" / "L2.json", std::ios::trunc) << "{\"Rows\": 0}";
  const Outcome outcome = RunPopvale({"autoplay", "--levels", "1-3", "--assets", assets.Path().string()});
  EXPECT_EQ(outcome.exitCode, 1) << outcome.out << outcome.err;
  EXPECT_NE(outcome.err.find("level 2 is broken"), std::string::npos) << outcome.err;
  EXPECT_NE(outcome.out.find("level 1: "), std::string::npos) << "level 1 was played first";
  // No line for level 3 means the run ends at the broken level instead of skipping it and going
  // on.
  EXPECT_EQ(outcome.out.find("level 3: "), std::string::npos);
}

}  // namespace
