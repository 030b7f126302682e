// The real program, started as a child process with fixed arguments.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/prefs/prefs_store.h"
#include "run_popvale.h"
#include "support/save_holder.h"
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

TEST(BinaryTest, WhatIsNotAvailableSaysSoOnOneLineAndExits2) {
  // A picture of the level map (the default scene) cannot be taken; no file is written.
  const ScratchDir scratch;
  const std::filesystem::path picture = scratch / "map.png";
  const Outcome map = RunPopvale({"shot", "--out", picture.string()});
  EXPECT_EQ(map.exitCode, 2);
  EXPECT_EQ(map.err,
            "popvale shot: the level map is not available in this version; use --scene level or --scene gallery\n");
  EXPECT_FALSE(std::filesystem::exists(picture));
}

TEST(BinaryTest, ValidatePassesOnTheShippedAssetsAndFailsOnABrokenCopy) {
  const Outcome good = RunPopvale({"validate"}, {}, {"POPVALE_VERBOSE"});
  EXPECT_EQ(good.exitCode, 0) << good.out << good.err;
  EXPECT_EQ(good.err, "");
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

TEST(BinaryTest, BadRendererIsOneLineAndExits2BeforeAnyWindowOpens) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--renderer", "opengl"}, {"autoplay", "--levels", "1", "--watch", "--renderer", ""}}) {
    const Outcome outcome = RunPopvale(args, {"SDL_VIDEODRIVER=no-such-driver"});
    SCOPED_TRACE(testing::PrintToString(args) + " printed:\n" + outcome.err);
    EXPECT_EQ(outcome.exitCode, 2);
    EXPECT_EQ(outcome.err.rfind("popvale: --renderer: expected software, accelerated or auto, got '", 0), 0u);
    EXPECT_EQ(outcome.err.find("video"), std::string::npos);
  }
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

// A save another running game holds is played from but never written, by the window and the headless commands
// alike, and one warning line says so.
TEST_F(PlayTest, ASaveAnotherGameHoldsIsSaidOnOneLineAndNeverWritten) {
  const std::string save = (folder_ / "held.dat").string();
  {
    engine::PrefsStore store(save);
    store.SetInt("num_coins", 1234);
    ASSERT_TRUE(store.Save());
  }
  const auto bytes = [&save] {
    std::ifstream in(save, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  const std::string before = bytes();
  Popvale::support::SaveHolder holder(save);
  ASSERT_TRUE(holder.Holds());
  const std::string line = "warning: prefs: " + save + " is in use by another running game (process " +
                           std::to_string(holder.Pid()) + "); playing with its progress in memory and not saving\n";
  const std::string picture = (folder_ / "p.png").string();
  for (const std::vector<std::string>& args : {
           std::vector<std::string>{"--frames", "3", "--save", save},
           {"--frames", "3", "--level", "1", "--save", save},
           {"shot", "--scene", "level", "--size", "270x480", "--save", save, "--out", picture},
       }) {
    const Outcome outcome = RunPopvale(args, Environment("dummy"), {"POPVALE_VERBOSE"});
    SCOPED_TRACE(testing::PrintToString(args));
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(outcome.err, line);
    EXPECT_EQ(bytes(), before);
  }
}

TEST_F(PlayTest, WithoutAUsableDisplayItSaysSoOnOneLineAndExits1) {
  const Outcome outcome = RunPopvale({"--frames", "3"}, Environment("no-such-driver"));
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_EQ(CountLines(outcome.err), 1) << outcome.err;
  EXPECT_NE(outcome.err.find("cannot start the video system"), std::string::npos) << outcome.err;
}

// Debug lines go out with --verbose (any command, before or after its name) or POPVALE_VERBOSE=1, never
// otherwise.
TEST_F(PlayTest, DebugLinesOnlyWhenAskedFor) {
  const std::string picture = (folder_ / "p.png").string();
  const struct {
    std::vector<std::string> args;
    std::string debugLine;
  } commands[] = {
      {{"--frames", "3", "--seed", "5"}, "debug: play: from the loading screen, seed 5, assets "},
      {{"--frames", "3", "--seed", "5", "--level", "2"}, "debug: play: level 2, seed 5, assets "},
      {{"shot", "--scene", "gallery", "--size", "270x480", "--out", picture}, "debug: shot: scene gallery, "},
      {{"validate"}, "debug: validate: assets "},
  };
  for (const auto& c : commands) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    std::vector<std::string> env = Environment("dummy");
    const Outcome quiet = RunPopvale(c.args, env, {"POPVALE_VERBOSE"});
    EXPECT_EQ(quiet.exitCode, 0) << quiet.err;
    EXPECT_EQ(quiet.err, "");

    std::vector<std::string> flagAfter = c.args;
    flagAfter.push_back("--verbose");
    std::vector<std::string> flagBefore = c.args;
    flagBefore.insert(flagBefore.begin(), "--verbose");
    env.push_back("POPVALE_VERBOSE=1");
    for (const Outcome& loud :
         {RunPopvale(flagAfter, Environment("dummy"), {"POPVALE_VERBOSE"}),
          RunPopvale(flagBefore, Environment("dummy"), {"POPVALE_VERBOSE"}), RunPopvale(c.args, env)}) {
      EXPECT_EQ(loud.exitCode, 0) << loud.err;
      EXPECT_EQ(loud.err.rfind(c.debugLine, 0), 0u) << loud.err;
      EXPECT_EQ(loud.err.find("error"), std::string::npos) << loud.err;
    }
  }
}

// With no data folder to put the save in, the play command says where it goes instead.
TEST_F(PlayTest, WithoutHomeTheSaveGoesToTheCurrentFolderAndOneLineSaysSo) {
  const std::string expected = "warning: neither HOME nor an absolute XDG_DATA_HOME is set, so the save goes to " +
                               (std::filesystem::canonical(folder_) / "popvale" / "prefs.dat").string() +
                               " (--save FILE puts it elsewhere)\n";
  app_test::SpawnOptions here;
  here.workingFolder = folder_.string();
  const std::vector<std::string> drivers = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
  std::vector<std::string> relativeDataHome = drivers;
  relativeDataHome.push_back("XDG_DATA_HOME=relative/data");
  for (const Outcome& outcome :
       {RunPopvale({"--frames", "3"}, drivers, {"HOME", "XDG_DATA_HOME", "POPVALE_VERBOSE"}, here),
        RunPopvale({"--frames", "3"}, relativeDataHome, {"HOME", "POPVALE_VERBOSE"}, here)}) {
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(outcome.err, expected);
  }
  // A save named on the command line needs no warning.
  const Outcome named = RunPopvale({"--frames", "3", "--save", (folder_ / "s.dat").string()}, drivers,
                                   {"HOME", "XDG_DATA_HOME", "POPVALE_VERBOSE"}, here);
  EXPECT_EQ(named.exitCode, 0) << named.err;
  EXPECT_EQ(named.err, "");
}

// The hidden GL probe prints the GL renderer's name on one line where a GL context opens, and nothing (exit 1)
// where none does, as under the dummy video driver.
TEST(BinaryTest, TheGlProbeNamesTheRendererOrFailsQuietly) {
  const Outcome none = RunPopvale({"probe-gl"}, {"SDL_VIDEODRIVER=dummy"});
  EXPECT_EQ(none.exitCode, 1);
  EXPECT_EQ(none.out, "");
  // SDL's offscreen driver makes an EGL context where the machine has one (Mesa's software rasteriser at least).
  // The GL driver's own leaks (in modules unloaded by then) are not the program's: a sanitized build ignores them.
  const Outcome offscreen = RunPopvale({"probe-gl"}, {"SDL_VIDEODRIVER=offscreen", "ASAN_OPTIONS=detect_leaks=0"});
  if (offscreen.exitCode != 0) GTEST_SKIP() << "no GL context under the offscreen driver: " << offscreen.err;
  ASSERT_GT(offscreen.out.size(), 1u);
  EXPECT_EQ(offscreen.out.find('\n'), offscreen.out.size() - 1) << offscreen.out;
}

// --verbose says which way the window draws and why; an accelerated renderer that does not open (SDL's dummy
// driver has none) falls back to the window's surface and says so.
TEST_F(PlayTest, TheDrawingPathAndWhyAreADebugLine) {
  const struct {
    std::vector<std::string> args;
    std::string line;
  } cases[] = {
      {{"--renderer", "software"}, "debug: drawing path: software renderer: asked for with --renderer software\n"},
      {{"--renderer", "accelerated", "--level", "1"},
       "debug: drawing path: software renderer: the accelerated one did not open\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--frames", "3", "--verbose"});
    const Outcome outcome = RunPopvale(args, Environment("dummy"));
    SCOPED_TRACE(testing::PrintToString(c.args) + " printed:\n" + outcome.err);
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_NE(outcome.err.find(c.line), std::string::npos);
  }
}

// A level that cannot be loaded is reported once, by the command that wanted it, on one line that says which
// level, what for and why; the layers below return the problem without printing it.
TEST_F(PlayTest, ALevelThatCannotBeLoadedIsReportedOnceByTheCommand) {
  const std::filesystem::path assets = folder_ / "assets";
  std::filesystem::copy(POPVALE_DEFAULT_ASSETS, assets, std::filesystem::copy_options::recursive);
  std::ofstream(assets / "Levels" / "L3.json", std::ios::trunc) << "not json";
  std::filesystem::remove(assets / "Levels" / "L4.json");
  const std::string picture = (folder_ / "never.png").string();
  const struct {
    std::vector<std::string> args;
    std::string line;
  } cases[] = {
      {{"--frames", "3", "--level", "3"}, "error: level 3 could not be loaded: Levels/L3: not valid JSON"},
      {{"--frames", "3", "--level", "4"}, "error: level 4 could not be loaded: Levels/L4: no such level"},
      {{"shot", "--scene", "level", "--level", "3", "--out", picture},
       "error: shot: level 3 could not be loaded: Levels/L3: not valid JSON"},
      {{"shot", "--scene", "level", "--level", "4", "--out", picture},
       "error: shot: level 4 could not be loaded: Levels/L4: no such level"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--assets", assets.string()});
    const Outcome outcome = RunPopvale(args, Environment("dummy"));
    SCOPED_TRACE(testing::PrintToString(c.args) + " printed:\n" + outcome.err);
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(CountLines(outcome.err), 1);
    EXPECT_EQ(outcome.err.rfind(c.line, 0), 0u);
    EXPECT_FALSE(std::filesystem::exists(picture));
  }
}

}  // namespace
