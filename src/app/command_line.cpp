/*
 * Turns the typed arguments into a CommandLineResult that carries options to run with, text to
 * print, or an error with its exit code; nothing is printed here. CLI11 first stores the values as
 * text in one RawOptions, bound by the top-level command and the subcommands alike, and runs a
 * validator on values that have one. ParseCommandLine then refuses options that don't fit the
 * chosen command, and Convert parses the text again into AppOptions. Convert ignores what the
 * check functions return, so it may run only after parsing has succeeded. The rules that depend on
 * the picture's scene come last, because Convert is what settles the scene.
 */
#include "app/command_line.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <sstream>
#include <system_error>

namespace app {

namespace {

// Whole decimal numbers only: no sign, no spaces, no hexadecimal or octal prefixes, no overflow.
template <typename T>
bool ParseDecimal(std::string_view text, T& value) {
  // Testing the first character is what refuses "-5": std::from_chars accepts a minus sign for
  // signed types. It already refuses a leading plus or space by itself.
  if (text.empty() || text.front() < '0' || text.front() > '9') return false;
  const char* end = text.data() + text.size();
  const std::from_chars_result result = std::from_chars(text.data(), end, value);
  // Both halves are needed. "12px" parses as 12 but stops at the p, so ptr is not end; a number
  // too large for T consumes all its digits, and only ec reports it.
  return result.ec == std::errc() && result.ptr == end;
}

// The Check functions with an out pointer share one contract: an empty string means the text is
// good, any other string is the message for the user. The out value is written only on success and
// may be null, so the same function serves as a validator and, in Convert, as the parser.
std::string CheckScreenSize(std::string_view text, ScreenSize* out) {
  const size_t cross = text.find('x');
  ScreenSize size;
  // The split is at the first x, so "540x960" gives 540 and 960, while "540x960x2" leaves "960x2"
  // for the height and fails. A capital X is not found and fails too.
  if (cross == std::string_view::npos || !ParseDecimal(text.substr(0, cross), size.width) ||
      !ParseDecimal(text.substr(cross + 1), size.height)) {
    return "expected WIDTHxHEIGHT in pixels, e.g. 540x960, got '" + std::string(text) + "'";
  }
  // Both limits are inclusive, and each side is tested by itself; the shape of the screen is not
  // restricted.
  if (size.width < kMinScreenSide || size.width > kMaxScreenSide || size.height < kMinScreenSide ||
      size.height > kMaxScreenSide) {
    return "each side must be between " + std::to_string(kMinScreenSide) + " and " + std::to_string(kMaxScreenSide) +
           " pixels, got " + std::string(text);
  }
  if (out) *out = size;
  return {};
}

// Reads "1-20" as levels 1 to 20 and "7" as 7 to 7. A missing half, as in "-5" or "3-", leaves an
// empty piece that ParseDecimal refuses.
std::string CheckLevelRange(std::string_view text, LevelRange* out) {
  const size_t dash = text.find('-');
  LevelRange range;
  const bool parsed = dash == std::string_view::npos ? ParseDecimal(text, range.first)
                                                     : ParseDecimal(text.substr(0, dash), range.first) &&
                                                           ParseDecimal(text.substr(dash + 1), range.last);
  if (!parsed) return "expected a level range FIRST-LAST, e.g. 1-20, got '" + std::string(text) + "'";
  if (dash == std::string_view::npos) range.last = range.first;
  // Testing only the low end of first and the high end of last is enough, because the order test
  // below then holds both numbers between them. "5-0" passes here and is refused there.
  if (range.first < 1 || range.last > kMaxLevel) {
    return "levels are numbered from 1 to " + std::to_string(kMaxLevel) + ", got " + std::string(text);
  }
  if (range.first > range.last) return "the first level must not come after the last, got " + std::string(text);
  if (out) *out = range;
  return {};
}

// CLI11 leaves a hidden option's name out of its error messages; pass the name here for such options so the
// message still says which option was wrong.
template <typename T>
CLI::Validator DecimalBetween(T lo, T hi, std::string hiddenName = {}) {
  const std::string prefix = hiddenName.empty() ? std::string() : hiddenName + ": ";
  // The lambda captures its limits and prefix by value because CLI11 keeps the validator and calls
  // it long after this function has returned. Both limits are allowed values. The text is only
  // judged, not changed, so the option still receives it as typed.
  return CLI::Validator(
      [lo, hi, prefix](std::string& text) -> std::string {
        T value{};
        // A number too large for T ends here with the "whole number" message, not the range one.
        // That is how a seed one above UINT64_MAX is refused, since no uint64_t could fail the
        // comparison below.
        if (!ParseDecimal(text, value)) return prefix + "expected a whole number, got '" + text + "'";
        if (value < lo || value > hi) {
          return prefix + "must be between " + std::to_string(lo) + " and " + std::to_string(hi) + ", got " + text;
        }
        return {};
      },
      "");
}

// A plain decimal ("90", "72.5"): digits with at most one point, no sign or exponent.
bool ParsePlainDecimal(std::string_view text, float& value) {
  // The characters are filtered first because std::from_chars for floats also takes "-1", "1e3",
  // "inf" and "nan". "72.5" passes, ".5" fails on its first character and "7.2.5" on its second
  // point.
  const bool plain = !text.empty() && text.front() >= '0' && text.front() <= '9' &&
                     text.find_first_not_of("0123456789.") == std::string_view::npos &&
                     std::count(text.begin(), text.end(), '.') <= 1;
  const char* end = text.data() + text.size();
  return plain && std::from_chars(text.data(), end, value).ptr == end;
}

std::string CheckAim(std::string_view text, float* out) {
  float degrees = 0.0f;
  if (!ParsePlainDecimal(text, degrees)) {
    return "expected an angle in degrees, e.g. 72.5, got '" + std::string(text) + "'";
  }
  // The limits themselves are refused: an angle equal to kLowestAimDegrees or kHighestAimDegrees
  // is an error.
  if (!(degrees > kLowestAimDegrees && degrees < kHighestAimDegrees)) {
    return "the launcher aims strictly between " + std::to_string(int(kLowestAimDegrees)) + " and " +
           std::to_string(int(kHighestAimDegrees)) + " degrees, got " + std::string(text);
  }
  if (out) *out = degrees;
  return {};
}

// Seconds into a transition: a plain decimal up to an hour.
std::string CheckSeconds(std::string_view text, float* out) {
  float seconds = 0.0f;
  // No lower limit is tested because ParsePlainDecimal takes no sign, so the value can't be
  // negative. Exactly 3600 is still accepted.
  if (!ParsePlainDecimal(text, seconds) || seconds > 3600.0f) {
    return "expected seconds from 0 to 3600, e.g. 0.25, got '" + std::string(text) + "'";
  }
  if (out) *out = seconds;
  return {};
}

// "NAME=INDEX": a controller's name and a page index from 0.
std::string CheckController(std::string_view text) {
  const size_t equals = text.find('=');
  int index = 0;
  // "stars=2" splits at position 5 into a name and 2. "=2" has no name and is refused, and so is
  // "a=b=2", because the split is at the first equals sign and "b=2" is no number. Whether the
  // component has such a controller or page is not looked at here.
  if (equals == 0 || equals == std::string_view::npos || !ParseDecimal(text.substr(equals + 1), index) || index < 0 ||
      index > 9999) {
    return "expected NAME=INDEX, e.g. stars=2, got '" + std::string(text) + "'";
  }
  return {};
}

// These validators want only the verdict, so those built on a function with an out pointer pass
// nullptr; Convert reads the value later from the same text.
const CLI::Validator kControllerCheck([](std::string& text) { return CheckController(text); }, "");
const CLI::Validator kSecondsCheck([](std::string& text) { return CheckSeconds(text, nullptr); }, "");
// A language suffix of the string tables ("English", "ChineseSimplified"): letters only.
const CLI::Validator kLanguageCheck(
    [](std::string& text) -> std::string {
      // The test for empty text is needed because std::all_of is true for an empty range.
      const bool letters = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
      });
      return letters ? std::string() : "expected a language suffix of letters, e.g. ChineseSimplified, got '" + text + "'";
    },
    "");
const CLI::Validator kScreenSizeCheck([](std::string& text) { return CheckScreenSize(text, nullptr); }, "");
const CLI::Validator kLevelRangeCheck([](std::string& text) { return CheckLevelRange(text, nullptr); }, "");
const CLI::Validator kAimCheck([](std::string& text) { return CheckAim(text, nullptr); }, "");
// "3,0,2": up to five whole numbers from 0 to 999, separated by commas.
const CLI::Validator kBoosterListCheck(
    [](std::string& text) -> std::string {
      int numbers = 0;
      int digits = 0;
      // The added comma closes the last number, so numbers are counted in one place. "3,0,2" is
      // read as "3,0,2," and counts three. Empty text becomes a lone comma with no digits before
      // it and fails, as does "3,,2", and the fourth digit of "1000" fails because digits is
      // already 3.
      for (const char c : text + ",") {
        if (c >= '0' && c <= '9' && digits < 3) {
          ++digits;
        } else if (c == ',' && digits > 0) {
          digits = 0;
          ++numbers;
        } else {
          return "expected up to five numbers from 0 to 999 separated by commas, got '" + text + "'";
        }
      }
      // The count is tested only after the whole text has been read, so "1,2,3,4,5,6" gets this
      // shorter message, while a malformed list gets the one above whatever its length. Fewer than
      // five numbers are fine.
      if (numbers > 5) return "expected up to five numbers separated by commas, got '" + text + "'";
      return {};
    },
    "");
// An empty path later means that the option was not given; RunAutoplay, for one, skips the report
// when reportPath is empty. Refusing an empty name here keeps --report "" from running without
// writing anything.
const CLI::Validator kNotEmptyCheck(
    [](std::string& text) -> std::string { return text.empty() ? "the file name is empty" : std::string(); }, "");
const CLI::Validator kPngPathCheck(
    [](std::string& text) -> std::string {
      // The length test asks for at least one character before the ending, so ".png" alone is
      // refused. The comparison respects case, so "a.PNG" is refused too.
      if (text.size() > 4 && text.ends_with(".png")) return {};
      return "the picture is saved as PNG: the file name must end in .png, got '" + text + "'";
    },
    "");

// The checks above carry no name of their own: --help shows each option's type name alone.

// Values as typed. Numbers and sizes stay text until every check has passed; an empty text means "not given"
// (an explicitly empty value fails its check).
struct RawOptions {
  std::string assets;
  std::string save;
  std::string seed;
  std::string size;
  bool fullscreen = false;
  std::string renderer;
  std::string level;
  // Bound by three options: the hidden top-level --frames, that of shot and that of autoplay. What
  // the number counts depends on the command.
  std::string frames;
  bool debugKeys = false;
  std::string advert;
  std::string out;
  std::string describe;
  std::string scene;  // empty: level when --level or --level-file is given, map otherwise
  std::string levelFile;
  // A vector because the option may be repeated; the shots keep the order in which they were
  // typed.
  std::vector<std::string> aims;
  std::string holdAim;
  std::string package;
  std::string item;
  std::vector<std::string> controllers;
  std::string time;
  std::string lang;
  std::string skeleton;
  std::string animation;
  bool sheet = false;
  bool mascot = false;
  bool verbose = false;
  std::string levels;
  std::string attempts;
  std::string report;
  std::string booster;
  std::string boosterStock;
  std::vector<std::string> boosterPresses;
  std::string boosterLocked;
  bool watch = false;
  bool everyAttempt = false;
  std::string hostScript;
  std::string analytics;
};

// The shared options, by the name each is registered under.
constexpr const char* kSharedOptions[] = {"--assets", "--save",     "--seed",    "--size",       "--fullscreen",
                                          "--level",  "--renderer", "--verbose", "--host-script"};

// CLI11's directory check has a description of its own that would show up in --help beside DIR, so
// it is cleared.
void AddAssets(CLI::App& command, RawOptions& raw) {
  command.add_option("--assets", raw.assets, "Folder of levels, tables and UI packages (default: the game's own)")
      ->type_name("DIR")
      ->check(CLI::Validator(CLI::ExistingDirectory).description(""));
}

constexpr const char* kSaveHelp =
    "Preference file holding progress and settings (default: popvale/prefs.dat in the user's data folder, "
    "$XDG_DATA_HOME or ~/.local/share)";

// The help text is a parameter because the default differs by command: shot without --save keeps
// its settings in memory, so it passes its own wording.
void AddSave(CLI::App& command, RawOptions& raw, const char* help = kSaveHelp) {
  command.add_option("--save", raw.save, help)->type_name("FILE")->check(kNotEmptyCheck);
}

void AddVerbose(CLI::App& command, RawOptions& raw) {
  command.add_flag("--verbose", raw.verbose, "Also print the game's debug lines on stderr");
}

// Zero is a valid seed and differs from no seed at all: "0" is non-empty text, so Convert sets the
// seed to 0, while an absent option leaves it unset and lets the command choose, as RunAutoplay
// does with 1.
void AddSeed(CLI::App& command, RawOptions& raw) {
  command.add_option("--seed", raw.seed, "Seed of the random source, so a run can be repeated")
      ->type_name("N")
      ->check(DecimalBetween<uint64_t>(0, UINT64_MAX));
}

void AddSize(CLI::App& command, RawOptions& raw, const char* help) {
  command.add_option("--size", raw.size, help)->type_name("WxH")->check(kScreenSizeCheck);
}

void AddFullscreen(CLI::App& command, RawOptions& raw) {
  command.add_flag("--fullscreen", raw.fullscreen, "Start in fullscreen (F11 toggles it while playing)");
}

const CLI::Validator kRendererCheck(
    [](std::string& text) -> std::string {
      // Asks the same parser that Convert uses. This is why Convert may dereference its result
      // without testing it.
      if (engine::sdl::ParseRendererChoice(text)) return {};
      return "expected software, accelerated or auto, got '" + text + "'";
    },
    "");

void AddRenderer(CLI::App& command, RawOptions& raw) {
  command
      .add_option("--renderer", raw.renderer,
                  "How the window draws: software (the CPU into the window, no OpenGL loaded), accelerated "
                  "(OpenGL with vsync) or auto: software when OpenGL here is itself a software rasteriser "
                  "(default: auto)")
      ->type_name("software|accelerated|auto")
      ->check(kRendererCheck);
}

void AddLevel(CLI::App& command, RawOptions& raw, const char* help) {
  command.add_option("--level", raw.level, help)->type_name("N")->check(DecimalBetween<int>(1, kMaxLevel));
}

// Only an empty name is refused while parsing. The script itself is read later, when the host is
// installed; in autoplay a failure there ends the run with the same usage exit code.
void AddHostScript(CLI::App& command, RawOptions& raw) {
  command
      .add_option("--host-script", raw.hostScript,
                  "Answers of the desktop host from this script (a JSON array of entries; see README) in place of "
                  "its own; a script that cannot be read is a usage error")
      ->type_name("FILE.json")
      ->check(kNotEmptyCheck);
}

template <typename T>
T ToNumber(const std::string& text) {
  T value{};
  ParseDecimal(text, value);
  return value;
}

// "3,0,2": the numbers of a comma-separated list (checked by kBoosterListCheck).
std::vector<int> NumberList(const std::string& text) {
  std::vector<int> numbers;
  size_t start = 0;
  while (start < text.size()) {
    const size_t comma = std::min(text.find(',', start), text.size());
    numbers.push_back(ToNumber<int>(text.substr(start, comma - start)));
    start = comma + 1;
  }
  return numbers;
}

// Expects a RawOptions that has passed parsing. Where the text is empty, numbers and sizes keep
// the defaults of AppOptions instead of becoming 0, which is why each is guarded by its own test.
AppOptions Convert(const RawOptions& raw, AppCommand command) {
  AppOptions options;
  options.command = command;
  options.assetsDir = raw.assets;
  options.savePath = raw.save;
  if (!raw.seed.empty()) options.seed = ToNumber<uint64_t>(raw.seed);
  if (!raw.size.empty()) {
    ScreenSize size;
    // Run again for its out value alone; the text passed the same function as a validator, so the
    // returned message is empty.
    CheckScreenSize(raw.size, &size);
    options.size = size;
  }
  options.fullscreen = raw.fullscreen;
  if (!raw.renderer.empty()) options.renderer = *engine::sdl::ParseRendererChoice(raw.renderer);
  if (!raw.level.empty()) options.level = ToNumber<int>(raw.level);
  if (!raw.frames.empty()) options.frames = ToNumber<int>(raw.frames);
  options.debugKeys = raw.debugKeys;
  options.advert = raw.advert;
  options.outPath = raw.out;
  options.describePath = raw.describe;
  // Without --scene, "shot --level 5" shows the level and plain "shot" the map. An empty scene
  // text has to reach this point for that, so the option itself must not be given a default value.
  if (raw.scene.empty()) {
    const bool levelGiven = !raw.level.empty() || !raw.levelFile.empty();
    options.scene = command == AppCommand::Shot && levelGiven ? ShotScene::Level : ShotScene::Map;
  } else {
    // The last branch stands for "map" alone, because the option's member list admits no name
    // missing from this chain. A scene added to that list but not here would silently show the
    // map.
    options.scene = raw.scene == "level"     ? ShotScene::Level
                    : raw.scene == "gallery" ? ShotScene::Gallery
                    : raw.scene == "ui"      ? ShotScene::Ui
                    : raw.scene == "anim"    ? ShotScene::Anim
                    : raw.scene == "loading" ? ShotScene::Loading
                    : raw.scene == "terms"   ? ShotScene::Terms
                    : raw.scene == "levels"  ? ShotScene::Levels
                                             : ShotScene::Map;
  }
  options.levelFile = raw.levelFile;
  options.uiPackage = raw.package;
  options.uiItem = raw.item;
  for (const std::string& controller : raw.controllers) {
    // Finds the same first equals sign as CheckController, so "stars=2" becomes the pair "stars"
    // and 2. The check guarantees that the sign is there.
    const size_t equals = controller.find('=');
    options.uiControllers.emplace_back(controller.substr(0, equals), ToNumber<int>(controller.substr(equals + 1)));
  }
  if (!raw.time.empty()) {
    float seconds = 0.0f;
    CheckSeconds(raw.time, &seconds);
    options.shotTime = seconds;
  }
  options.uiLanguage = raw.lang;
  options.uiMascot = raw.mascot;
  options.skeleton = raw.skeleton;
  options.animation = raw.animation;
  options.sheet = raw.sheet;
  for (const std::string& aim : raw.aims) {
    float degrees = 0.0f;
    CheckAim(aim, &degrees);
    options.aims.push_back(degrees);
  }
  if (!raw.holdAim.empty()) {
    float degrees = 0.0f;
    CheckAim(raw.holdAim, &degrees);
    options.holdAim = degrees;
  }
  options.verbose = raw.verbose;
  // Written straight into the options. Only autoplay has --levels, and requires it; for the other
  // commands the default range stays.
  if (!raw.levels.empty()) CheckLevelRange(raw.levels, &options.levels);
  if (!raw.attempts.empty()) options.attempts = ToNumber<int>(raw.attempts);
  options.reportPath = raw.report;
  options.booster = raw.booster;
  options.boosterStock = NumberList(raw.boosterStock);
  for (const std::string& press : raw.boosterPresses) options.boosterPresses.push_back(ToNumber<int>(press));
  options.boosterLocked = NumberList(raw.boosterLocked);
  options.watch = raw.watch;
  options.everyAttempt = raw.everyAttempt;
  options.hostScript = raw.hostScript;
  options.analyticsPath = raw.analytics;
  return options;
}

// Builds the result for a wrong command line. The name only chooses the hint: "shot" leads to
// 'popvale shot --help', an empty name to 'popvale --help'. The message is taken by value because
// its start may be cut off.
CommandLineResult UsageError(std::string message, const std::string& commandName) {
  // A hidden option's error comes with an empty name before the colon.
  if (message.starts_with(": ")) message.erase(0, 2);
  CommandLineResult result;
  result.exitCode = kUsageExitCode;
  const std::string helpCommand = commandName.empty() ? "popvale --help" : "popvale " + commandName + " --help";
  result.error = "popvale: " + message + "\nRun '" + helpCommand + "' to see the options.\n";
  return result;
}

}  // namespace

// "play" names the case of no command at all; no subcommand of that name is registered. The return
// after the switch covers a value outside the enumerators.
std::string_view CommandName(AppCommand command) {
  switch (command) {
    case AppCommand::Play: return "play";
    case AppCommand::Shot: return "shot";
    case AppCommand::Autoplay: return "autoplay";
    case AppCommand::Validate: return "validate";
  }
  return "play";
}

// Same rules and limits as --size, with the message reduced to nullopt.
std::optional<ScreenSize> ParseScreenSize(std::string_view text) {
  ScreenSize size;
  if (!CheckScreenSize(text, &size).empty()) return std::nullopt;
  return size;
}

// Same rules as --levels, so a single number gives a range of one level.
std::optional<LevelRange> ParseLevelRange(std::string_view text) {
  LevelRange range;
  if (!CheckLevelRange(text, &range).empty()) return std::nullopt;
  return range;
}

// The stages depend on each other: register the options, parse, find the command, refuse options
// that don't belong to it, convert, then apply the scene rules. The first failure returns at once,
// so the user sees one error at a time.
CommandLineResult ParseCommandLine(int argc, const char* const* argv) {
  RawOptions raw;
  CLI::App main("Popvale, a bubble-shooter. With no command it opens a window and plays.", "popvale");
  // No command means playing; more than one is an error. The chain that picks the command after
  // parsing relies on this.
  main.require_subcommand(0, 1);
  AddAssets(main, raw);
  AddSave(main, raw);
  AddSeed(main, raw);
  AddSize(main, raw, "Window size in pixels (default: the 1080x1920 design scaled down to fit the screen)");
  AddFullscreen(main, raw);
  AddLevel(main, raw, "Open this level at once instead of the level map");
  AddRenderer(main, raw);
  AddHostScript(main, raw);
  AddVerbose(main, raw);
  // For tests and tools: quit after this many frames. Left out of --help (an empty group hides an option).
  main.add_option("--frames", raw.frames, "Run this many frames, then quit")
      ->type_name("N")
      ->check(DecimalBetween<int>(1, kMaxFrames, "--frames"))
      ->group("");
  // Registered only here and not on any subcommand, so a set flag together with a command means
  // that it was typed before the command name.
  main.add_flag("--debug-keys", raw.debugKeys,
                "Let F6, F7 and F8 show a rewarded video, an interstitial and the banner (on/off) over the game");
  main.footer("Run 'popvale COMMAND --help' for the options of a command.");

  CLI::App* shot = main.add_subcommand("shot", "Run headless (no window) and save one frame as a PNG picture");
  shot->add_option("--out", raw.out, "The picture to write")->type_name("FILE.png")->required()->check(kPngPathCheck);
  shot->add_option("--describe", raw.describe,
                   "Also write what the frame draws as JSON: every sprite, UI object and text with its bounds")
      ->type_name("FILE.json")
      ->check(kNotEmptyCheck);
  shot->add_option("--scene", raw.scene,
                   "What to show: the level map, a level being played, every sprite of the game, one component "
                   "of a UI package, a character, the loading screen, the terms popup over it (a first run) or "
                   "the level list (default: level when --level or --level-file is given, map otherwise)")
      ->type_name("map|level|gallery|ui|anim|loading|terms|levels")
      ->check(CLI::Validator(CLI::IsMember({"map", "level", "gallery", "ui", "anim", "loading", "terms", "levels"}))
                  .description(""));
  shot->add_option("--package", raw.package, "The UI package to show (--scene ui), as in UI/<NAME>.xml")
      ->type_name("NAME");
  shot->add_option("--item", raw.item, "The component of the package (--scene ui; default: its first component)")
      ->type_name("ITEM");
  // A vector option in CLI11 would otherwise go on taking the arguments that follow it. Here each
  // occurrence takes exactly one value, and TakeAll keeps the values of all the repeats:
  // "--controller a=1 --controller b=2" gives two entries.
  shot->add_option("--controller", raw.controllers,
                   "Select a page of a controller of the component first (--scene ui); repeat for more")
      ->type_name("NAME=INDEX")
      ->expected(1)
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
      ->check(kControllerCheck);
  shot->add_option("--time", raw.time,
                   "Seconds into the component's show transition (--scene ui; default: its end) or into the "
                   "animation (--scene anim; default: 0)")
      ->type_name("T")
      ->check(kSecondsCheck);
  shot->add_option("--lang", raw.lang,
                   "The string table to install first, by its language suffix (--scene ui, loading, terms or levels; "
                   "default: English)")
      ->type_name("CODE")
      ->check(kLanguageCheck);
  shot->add_option("--skeleton", raw.skeleton,
                   "--scene anim: the skeleton resource, e.g. UI/Horse/horse_SkeletonData")
      ->type_name("RES");
  shot->add_option("--animation", raw.animation, "--scene anim: the animation to show one frame of")
      ->type_name("NAME");
  shot->add_flag("--mascot", raw.mascot,
                 "--scene ui: host the win popup's mascot in its graph n4.n77, as the popup does, at its full size");
  shot->add_option("--advert", raw.advert,
                   "Show the host's advert of this kind over the level (--scene level); --frames then counts from "
                   "when it is shown")
      ->type_name("rewardVideo|interstitial|banner")
      ->check(CLI::Validator(CLI::IsMember({"rewardVideo", "interstitial", "banner"})).description(""));
  shot->add_option("--booster-stock", raw.boosterStock,
                   "The owned counts of the five boosters (super aim, rainbow bubble, horizontal bomb, circle bomb, "
                   "missile), stored before the level starts")
      ->type_name("N,N,N,N,N")
      ->check(kBoosterListCheck);
  shot->add_option("--booster-press", raw.boosterPresses,
                   "Tap this booster's button (0 super aim ... 4 missile) after the --aim shots; repeat for more")
      ->type_name("TYPE")
      ->expected(1)
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
      ->check(CLI::Range(0, 4));
  shot->add_option("--booster-locked", raw.boosterLocked,
                   "Show these boosters' buttons locked, as a level that does not offer them (the shipped levels "
                   "offer all five)")
      ->type_name("TYPE,...")
      ->check(kBoosterListCheck);
  shot->add_flag("--sheet", raw.sheet,
                 "--scene anim: a contact sheet instead of one frame: a row of frames per animation");
  AddLevel(*shot, raw, "Level to show (default: 1); given without --scene, the picture is of this level being played");
  shot->add_option("--level-file", raw.levelFile,
                   "A level text to play instead of a shipped level (not with --level); given without --scene, "
                   "the picture is of this level being played")
      ->type_name("PATH");
  shot->add_option("--aim", raw.aims,
                   "Shoot at this angle before the picture, in degrees from the right (90 is straight up, "
                   "strictly between 30 and 150); repeat it for more shots, each released once the one before "
                   "has landed and settled")
      ->type_name("DEGREES")
      ->expected(1)
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
      ->check(kAimCheck);
  shot->add_option("--hold-aim", raw.holdAim,
                   "After the --aim shots have settled, press, drag to this angle (degrees, as --aim) and hold "
                   "it without releasing, so the picture shows the aim line")
      ->type_name("DEGREES")
      ->check(kAimCheck);
  // These four names must stay the ones LauncherBoosterNamed knows. Super aim is not among them;
  // it is reached through --booster-press 0.
  shot->add_option("--booster", raw.booster,
                   "Load this launcher booster after the --aim shots (before --hold-aim), as its button does")
      ->type_name("NAME")
      ->check(CLI::IsMember({"rainbow", "horizontal_bomb", "circle_bomb", "missile"}));
  // DecimalBetween gets no name here, unlike for the top-level --frames: this option is listed in
  // --help, so CLI11 puts its name into the message.
  shot->add_option("--frames", raw.frames,
                   "Frames to run before the picture is taken, after the last --aim shot's release when there "
                   "is one (default: 1)")
      ->type_name("N")
      ->check(DecimalBetween<int>(1, kMaxFrames));
  // Being added here is also what lets a shared option stand before the command name.
  // --fullscreen, --renderer and --host-script are not added, so "popvale --fullscreen shot" is
  // refused further down.
  AddSize(*shot, raw, "Picture size in pixels (default: 1080x1920, the design size)");
  AddAssets(*shot, raw);
  AddSave(*shot, raw,
          "Preference file to read progress and settings from and save them to (default: none: the run keeps "
          "default settings in memory and leaves no file)");
  AddSeed(*shot, raw);
  AddVerbose(*shot, raw);

  CLI::App* autoplay = main.add_subcommand("autoplay",
                                           "A bot plays levels through the real input path, headless at "
                                           "full speed or watched in a window, and prints a summary");
  autoplay->add_option("--levels", raw.levels, "Levels to play, e.g. 1-20 (or a single level, e.g. 7)")
      ->type_name("A-B")
      ->required()
      ->check(kLevelRangeCheck);
  autoplay->add_option("--attempts", raw.attempts, "Tries per level before the bot gives up on it (default: 1)")
      ->type_name("K")
      ->check(DecimalBetween<int>(1, kMaxAttempts));
  AddSeed(*autoplay, raw);
  autoplay->add_option("--report", raw.report, "Also write the results as JSON to this file")
      ->type_name("FILE.json")
      ->check(kNotEmptyCheck);
  autoplay->add_option("--booster", raw.booster, "Load this launcher booster before each attempt")
      ->type_name("NAME")
      ->check(CLI::IsMember({"rainbow", "horizontal_bomb", "circle_bomb", "missile"}));
  autoplay->add_flag("--every-attempt", raw.everyAttempt,
                     "Play all --attempts of each level, also after a win (each level's line still shows its first "
                     "won attempt); for measuring long runs");
  autoplay->add_flag("--watch", raw.watch,
                     "Play in a window at normal speed: + and - double and halve the speed (1/4x to 64x), Esc or "
                     "closing the window stops and prints the levels played so far");
  // That --watch is present is not tested while parsing; RunAutoplay tests it and returns the
  // usage exit code.
  autoplay->add_option("--frames", raw.frames, "With --watch: stop after this many shown frames")
      ->type_name("N")
      ->check(DecimalBetween<int>(1, kMaxFrames));
  AddRenderer(*autoplay, raw);
  AddHostScript(*autoplay, raw);
  // Giving the file does more than name it: RunAutoplay then accepts the terms in each attempt's
  // game and has the host keep the lines it receives.
  autoplay
      ->add_option("--analytics", raw.analytics,
                   "Write the analytics events the host receives during the run to this file, one JSON line each "
                   "(the run counts as the player's consent)")
      ->type_name("FILE")
      ->check(kNotEmptyCheck);
  AddAssets(*autoplay, raw);
  // No --save: every attempt plays headless on a fresh game whose preferences live in memory, away from the
  // screens that write a player's progress.
  AddVerbose(*autoplay, raw);

  CLI::App* validate = main.add_subcommand("validate",
                                           "Check every level text, table and UI package; one line per "
                                           "problem, exit code 1 when there is any");
  // Folder and verbosity are all that validate takes, so the other shared options are refused for
  // it wherever they stand.
  AddAssets(*validate, raw);
  AddVerbose(*validate, raw);

  try {
    // CLI11 reports --help by throwing as well, so the handler below also serves a successful
    // request for help and tells the two apart by the exit code.
    main.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // The subcommands recognised before the failure, used to point at the right help. When the
    // error came before any command name the list is empty.
    const std::vector<CLI::App*> chosen = main.get_subcommands();
    const std::string commandName = chosen.empty() ? std::string() : chosen.front()->get_name();
    std::ostringstream out;
    std::ostringstream ignored;
    // For help, exit writes the text into out and returns 0. For errors its own wording goes into
    // the ignored stream, because UsageError composes the message.
    const int code = main.exit(error, out, ignored);
    if (code == 0) {
      CommandLineResult result;
      result.out = out.str();
      return result;
    }
    return UsageError(error.what(), commandName);
  }

  AppCommand command = AppCommand::Play;
  CLI::App* sub = nullptr;
  if (shot->parsed()) {
    command = AppCommand::Shot;
    sub = shot;
  } else if (autoplay->parsed()) {
    command = AppCommand::Autoplay;
    sub = autoplay;
  } else if (validate->parsed()) {
    command = AppCommand::Validate;
    sub = validate;
  }
  if (sub) {
    // A shared option typed before the command name is accepted only by a command that uses it.
    for (const char* name : kSharedOptions) {
      // Counts only what was typed before the command name. "popvale --seed 5 shot --out a.png"
      // passes because shot has a --seed of its own, bound to the same field, so the 5 is used.
      if (main.count(name) > 0 && sub->get_option_no_throw(name) == nullptr) {
        return UsageError(std::string(name) + " does not apply to '" + sub->get_name() + "'", sub->get_name());
      }
    }
    // Tested apart because --frames is not in kSharedOptions. shot and autoplay have their own, so
    // in practice this refuses "popvale --frames 10 validate".
    if (main.count("--frames") > 0 && sub->get_option_no_throw("--frames") == nullptr) {
      return UsageError("--frames does not apply to '" + sub->get_name() + "'", sub->get_name());
    }
    if (raw.debugKeys) return UsageError("--debug-keys applies only to playing in a window", sub->get_name());
  }
  // Tests the stored text instead of an option count, so it catches --renderer both before and
  // after the command name.
  if (command == AppCommand::Autoplay && !raw.renderer.empty() && !raw.watch) {
    return UsageError("--renderer needs --watch: only a watched game has a window", "autoplay");
  }
  if (command == AppCommand::Shot) {
    // Here too the stored text covers a --level typed before "shot".
    if (!raw.levelFile.empty() && !raw.level.empty()) {
      return UsageError("--level-file and --level cannot both be given: the picture is of one level", "shot");
    }
    // Each angle was checked while parsing; only now is the number of them known.
    if (raw.aims.size() > size_t(kMaxAims)) {
      return UsageError("--aim: at most " + std::to_string(kMaxAims) + " shots, got " + std::to_string(raw.aims.size()),
                        "shot");
    }
  }

  CommandLineResult result;
  result.run = true;
  // Must come before the scene rules, since an omitted --scene is filled in here. The usage errors
  // below return a result of their own and drop this one along with its run flag.
  result.options = Convert(raw, command);
  if (command == AppCommand::Shot) {
    const bool ui = result.options.scene == ShotScene::Ui;
    const bool anim = result.options.scene == ShotScene::Anim;
    if (ui && raw.package.empty()) return UsageError("--scene ui needs --package NAME", "shot");
    if (anim && raw.skeleton.empty()) return UsageError("--scene anim needs --skeleton RES", "shot");
    // A sheet shows every animation, so only a single frame needs a name.
    if (anim && raw.animation.empty() && !raw.sheet) {
      return UsageError("--scene anim needs --animation NAME (or --sheet for every animation)", "shot");
    }
    // Options that only shot has can be counted on shot alone. Counting also notices an option
    // given with an empty value, which the stored text would not show.
    if (!ui && !anim && shot->count("--time") > 0) return UsageError("--time needs --scene ui or anim", "shot");
    for (const char* name : {"--package", "--item", "--controller", "--mascot"}) {
      if (!ui && shot->count(name) > 0) return UsageError(std::string(name) + " needs --scene ui", "shot");
    }
    const ShotScene scene = result.options.scene;
    const bool screen = scene == ShotScene::Loading || scene == ShotScene::Terms || scene == ShotScene::Levels;
    // The map, a level and the gallery refuse --lang.
    if (!ui && !screen && shot->count("--lang") > 0) {
      return UsageError("--lang needs --scene ui, loading, terms or levels", "shot");
    }
    for (const char* name : {"--skeleton", "--animation", "--sheet"}) {
      if (!anim && shot->count(name) > 0) return UsageError(std::string(name) + " needs --scene anim", "shot");
    }
  }
  if (command == AppCommand::Shot && result.options.scene != ShotScene::Level) {
    for (const char* name : {"--level-file", "--aim", "--hold-aim", "--booster", "--advert", "--booster-stock",
                             "--booster-press", "--booster-locked"}) {
      // "shot --aim 90" without a level is refused, since its scene is the map. "shot --level-file
      // PATH" passes because Convert has already made the scene a level, but adding --scene map to
      // it brings the error back.
      if (shot->count(name) > 0) {
        return UsageError(
            std::string(name) + " needs a level being played (--scene level with --level or --level-file)", "shot");
      }
    }
  }
  return result;
}

// Gives the arguments the shape of main's: {"shot"} becomes "popvale", "shot" and a closing null,
// with a count of 2 that leaves the null out. The pointers lead into the caller's strings, which
// outlive the call.
CommandLineResult ParseCommandLine(const std::vector<std::string>& args) {
  std::vector<const char*> argv;
  argv.reserve(args.size() + 2);
  argv.push_back("popvale");
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  argv.push_back(nullptr);
  return ParseCommandLine(int(args.size() + 1), argv.data());
}

// Maps a name from --booster to its type. An unknown or empty name gives nullopt, which
// RunAutoplay reports as a usage error; it asks only when a name was given.
std::optional<Popvale::PurchasableBoosterBubbleType> LauncherBoosterNamed(const std::string& name) {
  using Popvale::PurchasableBoosterBubbleType;
  if (name == "rainbow") return PurchasableBoosterBubbleType::RainbowBubble;
  if (name == "horizontal_bomb") return PurchasableBoosterBubbleType::HorizontalBomb;
  if (name == "circle_bomb") return PurchasableBoosterBubbleType::CircleBomb;
  if (name == "missile") return PurchasableBoosterBubbleType::Missile;
  return std::nullopt;
}

}  // namespace app
