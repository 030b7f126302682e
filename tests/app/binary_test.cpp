// The real program, started as a child process with fixed arguments.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "run_popvale.h"
#include "support/scratch_dir.h"

namespace {

using app_test::Outcome;
using app_test::RunPopvale;
using Popvale::support::ScratchDir;

int CountLines(const std::string& text) { return int(std::count(text.begin(), text.end(), '\n')); }

TEST(BinaryTest, HelpListsTheCommandsAndEachCommandHasItsOwn) {
  const Outcome main = RunPopvale({"--help"});
  EXPECT_EQ(main.exitCode, 0) << main.err;
  for (const char* word : {"shot", "autoplay", "validate", "--assets", "--save", "--seed", "--size", "--fullscreen"}) {
    EXPECT_NE(main.out.find(word), std::string::npos) << word;
  }
  const Outcome shot = RunPopvale({"shot", "--help"});
  EXPECT_EQ(shot.exitCode, 0) << shot.err;
  for (const char* word : {"--out", "--scene", "--level", "--frames", "--size"}) {
    EXPECT_NE(shot.out.find(word), std::string::npos) << word;
  }
  EXPECT_EQ(shot.out.find("autoplay"), std::string::npos) << "shot --help should show shot's options only";
}

TEST(BinaryTest, WhatIsNotBuiltYetSaysSoOnOneLineAndExits2) {
  const Outcome autoplay = RunPopvale({"autoplay", "--levels", "1-3"});
  EXPECT_EQ(autoplay.exitCode, 2);
  EXPECT_EQ(autoplay.err, "popvale autoplay: not built yet\n");
  EXPECT_EQ(autoplay.out, "");

  // A picture of the level map (the default scene) waits for the map; no file is written.
  const ScratchDir scratch;
  const std::filesystem::path picture = scratch / "map.png";
  const Outcome map = RunPopvale({"shot", "--out", picture.string()});
  EXPECT_EQ(map.exitCode, 2);
  EXPECT_EQ(map.err, "popvale shot: the level map is not built yet; use --scene level or --scene gallery\n");
  EXPECT_FALSE(std::filesystem::exists(picture));
}

TEST(BinaryTest, ValidatePassesOnTheShippedAssetsAndFailsOnABrokenCopy) {
  const Outcome good = RunPopvale({"validate"});
  EXPECT_EQ(good.exitCode, 0) << good.out << good.err;
  EXPECT_NE(good.out.find("all well"), std::string::npos) << good.out;

  const ScratchDir broken;
  std::filesystem::create_directories(broken / "Levels");
  std::ofstream(broken / "Levels" / "L1.json") << "{\"Rows\": 0}";
  const Outcome bad = RunPopvale({"validate", "--assets", broken.Path().string()});
  EXPECT_EQ(bad.exitCode, 1) << bad.out << bad.err;
  EXPECT_NE(bad.out.find("Levels/L1.json: "), std::string::npos) << bad.out;
  EXPECT_NE(bad.out.find("ExcelData/Booster.json: "), std::string::npos) << bad.out;
}

TEST(BinaryTest, BadSizeIsAUsageError) {
  const Outcome outcome = RunPopvale({"--size", "0x0"});
  EXPECT_EQ(outcome.exitCode, 2);
  EXPECT_NE(outcome.err.find("--size"), std::string::npos) << outcome.err;
}

class PlayTest : public testing::Test {
 protected:
  // Keeps the program's preference file and data folder inside the test's own folder.
  std::vector<std::string> Environment(const std::string& videoDriver) const {
    return {"SDL_VIDEODRIVER=" + videoDriver, "SDL_AUDIODRIVER=dummy", "XDG_DATA_HOME=" + folder_.string(),
            "HOME=" + folder_.string()};
  }

  ScratchDir scratch_;
  std::filesystem::path folder_ = scratch_.Path();
};

TEST_F(PlayTest, OpensTheWindowRunsTheAskedFramesAndExits0) {
  const Outcome outcome = RunPopvale({"--frames", "3", "--seed", "5"}, Environment("dummy"));
  EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
  EXPECT_EQ(outcome.err, "");
}

TEST_F(PlayTest, WithoutAUsableDisplayItSaysSoOnOneLineAndExits1) {
  const Outcome outcome = RunPopvale({"--frames", "3"}, Environment("no-such-driver"));
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_EQ(CountLines(outcome.err), 1) << outcome.err;
  EXPECT_NE(outcome.err.find("cannot start the video system"), std::string::npos) << outcome.err;
}

}  // namespace
