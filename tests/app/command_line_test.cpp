/*
 * Feeds argument lists straight to the command-line parser and checks the result without starting
 * the program. Two tables drive most of it: accepted lines are compared with a complete
 * AppOptions, and refused lines must yield the usage exit code and a message holding a given
 * fragment. Further tests check the help text of the commands and call the size and level-range
 * parsers directly. When two option sets differ, GoogleTest prints them through PrintTo, which it
 * finds because that function shares a namespace with AppOptions. The tests keep no state between
 * them, so they can run in any order.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace app {

// Readable failure output for whole-struct comparisons.
void PrintTo(const AppOptions& o, std::ostream* os) {
  *os << "{" << CommandName(o.command) << " assets='" << o.assetsDir << "' save='" << o.savePath << "' seed=";
  *os << (o.seed ? std::to_string(*o.seed) : "-") << " size=";
  *os << (o.size ? std::to_string(o.size->width) + "x" + std::to_string(o.size->height) : "-");
  *os << " fullscreen=" << o.fullscreen << " level=" << o.level.value_or(-1) << " frames=" << o.frames.value_or(-1)
      << " out='" << o.outPath << "' scene="
      << (o.scene == ShotScene::Level     ? "level"
          : o.scene == ShotScene::Gallery ? "gallery"
                                          : "map")
      << " levels=" << o.levels.first << "-" << o.levels.last << " attempts=" << o.attempts << " report='"
      << o.reportPath << "' verbose=" << o.verbose << " renderer="
      << (o.renderer == engine::sdl::RendererChoice::Auto       ? "auto"
          : o.renderer == engine::sdl::RendererChoice::Software ? "software"
                                                                : "accelerated")
      << " level_file='" << o.levelFile << "' aims=";
  // A comma follows each aim, the last one too: three aims print as "100,30.5,149.75," and an
  // empty list prints nothing between "aims=" and the closing brace. The order is that of the
  // list, so two sets with the same aims in a different order look different in a failure.
  for (const float aim : o.aims) *os << aim << ",";
  *os << "}";
}

namespace {

// The build must define this macro as a string. The good lines pass it to --assets, while a folder
// that does not exist is refused with a usage error, so it has to name a folder present on the
// machine running the tests.
const std::string kAssets = POPVALE_DEFAULT_ASSETS;
// Built from kAssets, so it must stay below it: globals in one source file are initialised in the
// order they are defined. The refused lines use it as well, so that what is wrong there is the mix
// with --level or --scene gallery and not the path.
const std::string kLevelFile = kAssets + "/Levels/L1.json";

// One accepted command line. The arguments start after the program name, so an empty list means
// the program was started with no arguments at all.
struct GoodLine {
  std::vector<std::string> args;
  // The whole result, not just the fields the line mentions: a field left out here must keep its
  // default after parsing. That catches an option that also changes something else, and it means a
  // new default in AppOptions applies to both sides at once.
  AppOptions expected;
};

// Covers limits as well as plain use. The seed 18446744073709551615 is the largest 64-bit unsigned
// value, and the refused lines hold the next one up; 64x8192 sits on both ends of the size range
// at once. Seed 0 must come out as a seed that was given, distinct from the empty optional left
// when --seed is absent. A single level such as 5 becomes the range 5 to 5.
TEST(CommandLineTest, GoodLinesFillTheOptions) {
  // The initialisers name fields in the order AppOptions declares them, as C++ requires, whatever
  // the order on the command line; moving a field in the struct means reordering these rows. A row
  // may expect more than was typed: --level with shot also sets the scene to Level. It may also
  // expect less: --renderer auto equals the default, so plain AppOptions{} is the right answer.
  const std::vector<GoodLine> cases = {
      {{}, AppOptions{}},
      {{"--size", "540x960", "--fullscreen", "--seed", "18446744073709551615", "--level", "12", "--frames", "3"},
       AppOptions{
           .seed = 18446744073709551615u, .size = ScreenSize{540, 960}, .fullscreen = true, .level = 12, .frames = 3}},
      {{"--assets", kAssets, "--save", "/tmp/p.dat", "--seed", "0"},
       AppOptions{.assetsDir = kAssets, .savePath = "/tmp/p.dat", .seed = 0}},
      {{"shot", "--out", "a.png"}, AppOptions{.command = AppCommand::Shot, .outPath = "a.png"}},
      {{"--debug-keys", "--level", "3"}, AppOptions{.level = 3, .debugKeys = true}},
      {{"shot", "--out", "a.png", "--level", "2", "--advert", "rewardVideo"},
       AppOptions{.command = AppCommand::Shot, .level = 2, .outPath = "a.png", .scene = ShotScene::Level,
                  .advert = "rewardVideo"}},
      {{"shot", "--out", "dir/b.png", "--scene", "level", "--level", "4", "--frames", "30", "--size", "64x8192"},
       AppOptions{.command = AppCommand::Shot,
                  .size = ScreenSize{64, 8192},
                  .level = 4,
                  .frames = 30,
                  .outPath = "dir/b.png",
                  .scene = ShotScene::Level}},
      {{"shot", "--out", "g.png", "--scene", "gallery"},
       AppOptions{.command = AppCommand::Shot, .outPath = "g.png", .scene = ShotScene::Gallery}},
      {{"shot", "--out", "u.png", "--scene", "ui", "--package", "Buy Boosters", "--item", "Main", "--controller",
        "stars=2", "--controller", "c1=0", "--time", "0.25", "--lang", "ChineseSimplified"},
       AppOptions{.command = AppCommand::Shot,
                  .outPath = "u.png",
                  .scene = ShotScene::Ui,
                  .uiPackage = "Buy Boosters",
                  .uiItem = "Main",
                  .uiControllers = {{"stars", 2}, {"c1", 0}},
                  .shotTime = 0.25f,
                  .uiLanguage = "ChineseSimplified"}},
      // Shared options may come before the command name too.
      {{"--seed", "9", "--size", "1080x1920", "shot", "--out", "c.png"},
       AppOptions{.command = AppCommand::Shot, .seed = 9, .size = ScreenSize{1080, 1920}, .outPath = "c.png"}},
      {{"autoplay", "--levels", "2-9", "--attempts", "3", "--seed", "7", "--report", "r.json"},
       AppOptions{.command = AppCommand::Autoplay, .seed = 7, .levels = {2, 9}, .attempts = 3, .reportPath = "r.json"}},
      {{"autoplay", "--levels", "5"}, AppOptions{.command = AppCommand::Autoplay, .levels = {5, 5}}},
      {{"autoplay", "--levels", "5", "--every-attempt"},
       AppOptions{.command = AppCommand::Autoplay, .levels = {5, 5}, .everyAttempt = true}},
      {{"autoplay", "--levels", "100000-100000"},
       AppOptions{.command = AppCommand::Autoplay, .levels = {100000, 100000}}},
      {{"validate"}, AppOptions{.command = AppCommand::Validate}},
      {{"validate", "--assets", kAssets}, AppOptions{.command = AppCommand::Validate, .assetsDir = kAssets}},
      // --level without --scene shows that level; an explicit --scene wins.
      {{"shot", "--out", "a.png", "--level", "3"},
       AppOptions{.command = AppCommand::Shot, .level = 3, .outPath = "a.png", .scene = ShotScene::Level}},
      {{"--level", "2", "shot", "--out", "a.png"},
       AppOptions{.command = AppCommand::Shot, .level = 2, .outPath = "a.png", .scene = ShotScene::Level}},
      {{"shot", "--out", "a.png", "--level", "3", "--scene", "map"},
       AppOptions{.command = AppCommand::Shot, .level = 3, .outPath = "a.png", .scene = ShotScene::Map}},
      {{"shot", "--out", "a.png", "--level", "3", "--scene", "gallery"},
       AppOptions{.command = AppCommand::Shot, .level = 3, .outPath = "a.png", .scene = ShotScene::Gallery}},
      // --level-file alone is a level being played; each --aim is one shot, in the order given.
      {{"shot", "--out", "a.png", "--level-file", kLevelFile},
       AppOptions{.command = AppCommand::Shot, .outPath = "a.png", .scene = ShotScene::Level, .levelFile = kLevelFile}},
      {{"shot", "--out", "a.png", "--level", "2", "--aim", "100", "--aim", "30.5", "--aim", "149.75", "--frames", "5"},
       AppOptions{.command = AppCommand::Shot,
                  .level = 2,
                  .frames = 5,
                  .outPath = "a.png",
                  .scene = ShotScene::Level,
                  .aims = {100.0f, 30.5f, 149.75f}}},
      // --booster and --hold-aim: loaded, then aimed and held for the picture.
      {{"shot", "--out", "a.png", "--level", "1", "--booster", "missile", "--hold-aim", "45.5"},
       AppOptions{.command = AppCommand::Shot,
                  .level = 1,
                  .outPath = "a.png",
                  .scene = ShotScene::Level,
                  .holdAim = 45.5f,
                  .booster = "missile"}},
      // --verbose applies to every command, before or after its name.
      {{"--verbose"}, AppOptions{.verbose = true}},
      {{"--verbose", "validate"}, AppOptions{.command = AppCommand::Validate, .verbose = true}},
      {{"shot", "--out", "a.png", "--verbose"},
       AppOptions{.command = AppCommand::Shot, .verbose = true, .outPath = "a.png"}},
      {{"autoplay", "--levels", "1", "--verbose"},
       AppOptions{.command = AppCommand::Autoplay, .verbose = true, .levels = {1, 1}}},
      // --renderer for the commands that open a window, before or after autoplay's name.
      {{"--renderer", "software"}, AppOptions{.renderer = engine::sdl::RendererChoice::Software}},
      {{"--renderer", "accelerated", "--level", "2"},
       AppOptions{.level = 2, .renderer = engine::sdl::RendererChoice::Accelerated}},
      {{"--renderer", "auto"}, AppOptions{}},
      {{"autoplay", "--levels", "1", "--watch", "--renderer", "software"},
       AppOptions{.command = AppCommand::Autoplay,
                  .renderer = engine::sdl::RendererChoice::Software,
                  .levels = {1, 1},
                  .watch = true}},
      {{"--renderer", "accelerated", "autoplay", "--levels", "1", "--watch"},
       AppOptions{.command = AppCommand::Autoplay,
                  .renderer = engine::sdl::RendererChoice::Accelerated,
                  .levels = {1, 1},
                  .watch = true}},
      // The host's script for the window and the bot (read when the command runs); the bot's analytics file.
      {{"--host-script", "s.json"}, AppOptions{.hostScript = "s.json"}},
      {{"--host-script", "s.json", "autoplay", "--levels", "1"},
       AppOptions{.command = AppCommand::Autoplay, .hostScript = "s.json", .levels = {1, 1}}},
      {{"autoplay", "--levels", "1", "--host-script", "s.json", "--analytics", "a.jsonl"},
       AppOptions{
           .command = AppCommand::Autoplay, .hostScript = "s.json", .levels = {1, 1}, .analyticsPath = "a.jsonl"}},
  };
  for (const GoodLine& c : cases) {
    // The rows share one test, so the arguments themselves are turned into text and added to each
    // message; without that a failure would not tell which row it came from.
    const std::string line = testing::PrintToString(c.args);
    const CommandLineResult result = ParseCommandLine(c.args);
    // An assertion, not an expectation: the first refused line ends the test and later rows are
    // not tried. The options of a refused line would only add a confusing second failure, and the
    // parser's own error is printed instead.
    ASSERT_TRUE(result.run) << line << ": " << result.error;
    EXPECT_EQ(result.exitCode, 0) << line;
    EXPECT_EQ(result.error, "") << line;
    // The fractional values in the table, such as 30.5, 149.75 and 0.25, are exact in binary
    // floating point, so the comparison does not hang on how a decimal was rounded. Keep to such
    // values when adding rows.
    EXPECT_EQ(result.options, c.expected) << line;
  }
}

// One refused command line. The fragment is searched for anywhere in the message, so it can be as
// short as the option's name or long enough to tell one reason from another, as "between 64 and
// 8192" differs from "WIDTHxHEIGHT".
struct BadLine {
  std::vector<std::string> args;
  std::string errorFragment;  // the message must name what was wrong
};

// Each row should have one thing wrong, or the message may be about something else. So "--aim 90"
// without a level uses an angle that is in range, leaving the missing level as the reason. Options
// typed before the command name are held to that command's rules too: "--save s.dat autoplay" is
// refused just as it is with --save at the end.
TEST(CommandLineTest, BadLinesAreUsageErrorsThatSayWhy) {
  // Numbers stand just outside a limit where there is one: 63 and 8193 for a side of the screen,
  // 100001 for a level. The aim limits are themselves excluded, so 30 and 150 fail while the good
  // lines take 30.5 and 149.75. A value of the wrong form gets the message about form, not about
  // range: 99999999999x960 is answered with WIDTHxHEIGHT, and "-90" and "1e2" with a request for
  // an angle in degrees.
  const std::vector<BadLine> cases = {
      {{"--size", "0x0"}, "--size"},
      {{"--size", "63x960"}, "between 64 and 8192"},
      {{"--size", "540x8193"}, "between 64 and 8192"},
      {{"--size", "540"}, "WIDTHxHEIGHT"},
      {{"--size", "540x"}, "WIDTHxHEIGHT"},
      {{"--size", "x960"}, "WIDTHxHEIGHT"},
      {{"--size", "540X960"}, "WIDTHxHEIGHT"},
      {{"--size", "-540x960"}, "WIDTHxHEIGHT"},
      {{"--size", "540x960x2"}, "WIDTHxHEIGHT"},
      {{"--size", "99999999999x960"}, "WIDTHxHEIGHT"},
      {{"--seed", "-1"}, "--seed"},
      {{"--seed", "0x10"}, "--seed"},
      {{"--seed", "18446744073709551616"}, "--seed"},
      {{"--level", "0"}, "--level"},
      {{"--level", "010x"}, "--level"},
      {{"--frames", "0"}, "popvale: --frames: must be between 1 and"},
      {{"--assets", "/no/such/folder/anywhere"}, "--assets"},
      {{"--bogus"}, "--bogus"},
      {{"play"}, "play"},
      {{"shot"}, "--out is required"},
      {{"shot", "--out", "a.jpg"}, ".png"},
      {{"shot", "--out", "a.png", "--scene", "ui"}, "--package"},
      {{"shot", "--out", "a.png", "--package", "Win"}, "--package needs --scene ui"},
      {{"shot", "--out", "a.png", "--scene", "ui", "--package", "Win", "--controller", "stars"}, "NAME=INDEX"},
      {{"shot", "--out", "a.png", "--scene", "ui", "--package", "Win", "--controller", "=1"}, "NAME=INDEX"},
      {{"shot", "--out", "a.png", "--scene", "ui", "--package", "Win", "--time", "-1"}, "seconds"},
      {{"shot", "--out", "a.png", "--scene", "ui", "--package", "Win", "--lang", "../x"}, "language suffix"},
      {{"shot", "--out", ".png"}, ".png"},
      {{"shot", "--out", "a.png", "--scene", "menu"}, "--scene"},
      {{"shot", "--out", "a.png", "--fullscreen"}, "--fullscreen"},
      {{"shot", "--out", "a.png", "--level", "1", "--aim", "30"},
       "--aim: the launcher aims strictly between 30 and 150"},
      {{"shot", "--out", "a.png", "--level", "1", "--aim", "150"}, "strictly between 30 and 150"},
      {{"shot", "--out", "a.png", "--level", "1", "--aim", "-90"}, "--aim: expected an angle in degrees"},
      {{"shot", "--out", "a.png", "--level", "1", "--aim", "1e2"}, "expected an angle in degrees"},
      {{"shot", "--out", "a.png", "--level", "1", "--aim", "9.0.1"}, "expected an angle in degrees"},
      {{"shot", "--out", "a.png", "--level", "1", "--aim", ""}, "expected an angle in degrees"},
      {{"shot", "--out", "a.png", "--level", "1", "--aim", "80", "100"}, "100"},
      {{"shot", "--out", "a.png", "--aim", "90"}, "--aim needs a level being played"},
      {{"shot", "--out", "a.png", "--hold-aim", "90"}, "--hold-aim needs a level being played"},
      {{"shot", "--out", "a.png", "--booster", "rainbow"}, "--booster needs a level being played"},
      {{"shot", "--out", "a.png", "--level", "1", "--hold-aim", "150"}, "strictly between 30 and 150"},
      {{"shot", "--out", "a.png", "--level", "1", "--booster", "stone"}, "stone"},
      {{"shot", "--out", "a.png", "--scene", "gallery", "--advert", "banner"}, "--advert needs a level being played"},
      {{"shot", "--out", "a.png", "--level", "1", "--advert", "popup"}, "popup"},
      {{"--debug-keys", "shot", "--out", "a.png"}, "--debug-keys applies only to playing in a window"},
      {{"shot", "--out", "a.png", "--scene", "gallery", "--level-file", kLevelFile}, "--level-file needs a level"},
      {{"shot", "--out", "a.png", "--level-file", kLevelFile, "--level", "2"}, "--level-file and --level"},
      {{"--level", "2", "shot", "--out", "a.png", "--level-file", kLevelFile}, "--level-file and --level"},
      {{"autoplay"}, "--levels is required"},
      {{"autoplay", "--levels", "5-3"}, "must not come after"},
      {{"autoplay", "--levels", "0-3"}, "from 1 to"},
      {{"autoplay", "--levels", "1-100001"}, "from 1 to"},
      {{"autoplay", "--levels", "1-"}, "FIRST-LAST"},
      {{"autoplay", "--levels", "a-b"}, "FIRST-LAST"},
      {{"autoplay", "--levels", "1-3", "--attempts", "0"}, "--attempts"},
      {{"autoplay", "--levels", "1-3", "--level", "2"}, "--level"},
      // The bot plays every attempt on a fresh game kept in memory: there is no save for it to write.
      {{"autoplay", "--levels", "1", "--save", "s.dat"}, "--save"},
      {{"--save", "s.dat", "autoplay", "--levels", "1"}, "--save does not apply to 'autoplay'"},
      {{"validate", "--seed", "1"}, "--seed"},
      // A shared option before a command that has no use for it.
      {{"--fullscreen", "validate"}, "--fullscreen does not apply to 'validate'"},
      {{"--level", "3", "autoplay", "--levels", "1-3"}, "--level does not apply to 'autoplay'"},
      {{"--frames", "3", "validate"}, "--frames does not apply to 'validate'"},
      {{"shot", "--out", "a.png", "validate"}, "validate"},
      {{"--save", ""}, "--save: the file name is empty"},
      {{"shot", "--out", "a.png", "--save", ""}, "--save: the file name is empty"},
      {{"autoplay", "--levels", "1", "--report", ""}, "--report: the file name is empty"},
      {{"--renderer", "gpu"}, "--renderer: expected software, accelerated or auto, got 'gpu'"},
      {{"--renderer", "Software"}, "--renderer: expected software, accelerated or auto"},
      {{"--renderer", ""}, "--renderer: expected software, accelerated or auto"},
      {{"--renderer", "software", "validate"}, "--renderer does not apply to 'validate'"},
      {{"autoplay", "--levels", "1", "--renderer", "software"}, "--renderer needs --watch"},
      {{"shot", "--out", "a.png", "--renderer", "software"}, "--renderer"},
      {{"--host-script", "s.json", "shot", "--out", "a.png"}, "--host-script does not apply to 'shot'"},
      {{"shot", "--out", "a.png", "--host-script", "s.json"}, "--host-script"},
      {{"--host-script", ""}, "--host-script: the file name is empty"},
      {{"--analytics", "a.jsonl"}, "--analytics"},
      {{"autoplay", "--levels", "1", "--analytics", ""}, "--analytics: the file name is empty"},
  };
  for (const BadLine& c : cases) {
    const std::string line = testing::PrintToString(c.args);
    const CommandLineResult result = ParseCommandLine(c.args);
    // Expectations are used here, so one row that fails does not hide the rows after it.
    EXPECT_FALSE(result.run) << line;
    EXPECT_EQ(result.exitCode, kUsageExitCode) << line;
    EXPECT_NE(result.error.find(c.errorFragment), std::string::npos) << line << " gave: " << result.error;
    // None of the rows contains --help, so the parser must add this pointer itself; a new error
    // message without it fails here.
    EXPECT_NE(result.error.find("--help"), std::string::npos) << line << " should say where help is";
    // The out text is where help arrives. A usage error must leave it empty and speak through
    // error alone, so a caller can send the two to different places.
    EXPECT_EQ(result.out, "") << line;
  }
}

// Checks both what a help text names and what it leaves out. A hidden option is not always a
// refused one: --frames is accepted without a command name, as the good lines show, yet the main
// help must not list it. By contrast, autoplay refuses --save and validate refuses --seed.
TEST(CommandLineTest, HelpExplainsEveryOptionOfEachCommand) {
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> options;
    std::vector<std::string> hidden;
  } cases[] = {
      {{"--help"},
       {"--assets", "--save", "--seed", "--size", "--fullscreen", "--level", "--renderer", "--verbose", "--debug-keys",
        "--host-script",
        "shot", "autoplay", "validate"},
       {"--frames"}},
      {{"shot", "--help"},
       {"--out", "--scene", "--level", "--level-file", "--aim", "--frames", "--size", "--assets", "--save", "--seed",
        "--verbose", "--package", "--item", "--controller", "--time", "--lang", "--advert", "--booster", "--hold-aim"},
       {}},
      {{"autoplay", "--help"},
       {"--levels", "--attempts", "--every-attempt", "--seed", "--report", "--assets", "--renderer", "--verbose",
        "--host-script", "--analytics"},
       {"--save"}},
      {{"validate", "--help"}, {"--assets", "--verbose"}, {"--seed"}},
  };
  for (const auto& c : cases) {
    const std::string line = testing::PrintToString(c.args);
    const CommandLineResult result = ParseCommandLine(c.args);
    // Help leaves run false just as a usage error does, since there is no command to carry out.
    // The exit code of 0 and the empty error are what tell the two apart.
    EXPECT_FALSE(result.run) << line;
    EXPECT_EQ(result.exitCode, 0) << line;
    EXPECT_EQ(result.error, "") << line;
    // A plain text search, so the layout and wording of the help can change freely as long as the
    // names remain. The command names in the first row are looked up the same way.
    for (const std::string& option : c.options) {
      EXPECT_NE(result.out.find(option), std::string::npos) << line << " does not explain " << option;
    }
    // The name must not occur anywhere, not even in a sentence or inside a longer option name: the
    // help of autoplay cannot say "there is no --save" without failing here.
    for (const std::string& option : c.hidden) {
      EXPECT_EQ(result.out.find(option), std::string::npos) << line << " should not list " << option;
    }
  }
}

// The play command keeps its save in the user's data folder; shot keeps settings in memory unless given --save.
TEST(CommandLineTest, HelpSaysWhereEachCommandKeepsItsSettings) {
  // The phrase has to appear unbroken, so wrapping the help text in the middle of "user's data
  // folder" would fail the test. The text is kept in a string of its own because the result it
  // comes from is gone at the end of the statement.
  const std::string play = ParseCommandLine(std::vector<std::string>{"--help"}).out;
  EXPECT_NE(play.find("user's data folder"), std::string::npos) << play;
  const std::string shot = ParseCommandLine(std::vector<std::string>{"shot", "--help"}).out;
  EXPECT_NE(shot.find("in memory"), std::string::npos) << shot;
  // Both directions matter for shot: naming the memory is not enough if a paragraph shared with
  // the main help still promises the data folder.
  EXPECT_EQ(shot.find("user's data folder"), std::string::npos) << shot;
}

// Calls the parsers without a command line around them. They answer a bad value with an empty
// optional and no reason; the wording a user sees is checked in the table of refused lines.
TEST(CommandLineTest, ValueParsersAcceptOnlyWellFormedValuesWithinBounds) {
  // Both ends of the range are allowed. The extra parentheses keep the comma inside the braces
  // from being read as a separator between macro arguments.
  EXPECT_EQ(ParseScreenSize("64x64"), (ScreenSize{64, 64}));
  EXPECT_EQ(ParseScreenSize("8192x8192"), (ScreenSize{8192, 8192}));
  // The whole text must match: a sign, a space at either end, a fraction or another separator is
  // refused rather than skipped or cut off. 63x64 and 64x8193 have the right form and fail on one
  // side only, which shows that width and height are each checked.
  for (const char* bad : {"", "x", "64x", "x64", "63x64", "64x8193", "+64x64", " 64x64", "64x64 ", "64*64", "6.4x64"}) {
    EXPECT_EQ(ParseScreenSize(bad), std::nullopt) << "'" << bad << "'";
  }
  // The last level belongs to the range, so 1-1 is one level and the lone number 3 means the same
  // as 3-3.
  EXPECT_EQ(ParseLevelRange("1-1"), (LevelRange{1, 1}));
  EXPECT_EQ(ParseLevelRange("3"), (LevelRange{3, 3}));
  EXPECT_EQ(ParseLevelRange("1-100000"), (LevelRange{1, 100000}));
  // Besides broken forms, this holds numbers that read well but make no range: 0-1 starts too low,
  // 2-1 runs backwards and 1-100001 ends one level too far. The 99999999999 does not fit in 32
  // bits and must be refused, not wrapped into a small level number.
  for (const char* bad : {"", "-", "-3", "3-", "0", "0-1", "2-1", "1--2", "1-2-3", "1-100001", "99999999999-1"}) {
    EXPECT_EQ(ParseLevelRange(bad), std::nullopt) << "'" << bad << "'";
  }
}

}  // namespace
}  // namespace app
