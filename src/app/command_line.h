#pragma once
// The game's command line, read into a plain struct so that parsing can be checked without running anything.
//
//   popvale [options]                       play in a window
//   popvale shot --out FILE.png [options]   run headless and save one frame
//   popvale autoplay --levels A-B [options] let the bot play a range of levels
//   popvale validate [--assets DIR]         check every level text, table and UI package
//
// Options shared by several commands (--assets, --save, --seed, --size, --fullscreen, --level, --renderer,
// --verbose, --host-script) may be
// given before the command name or after it; one given before a command that has no use for it is a usage error.
// Every command takes --verbose.
//
// ParseCommandLine never prints and never exits: it returns what to print and which exit code to use.
// Usage errors (unknown options, bad values, a missing required option) end with kUsageExitCode.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "board/bubble_types.h"
#include "platform/sdl/drawing_path.h"

namespace app {

inline constexpr int kUsageExitCode = 2;

// Bounds of the values the command line accepts; outside them a value is a usage error.
inline constexpr int kMinScreenSide = 64;
inline constexpr int kMaxScreenSide = 8192;
inline constexpr int kMaxLevel = 100000;
inline constexpr int kMaxFrames = 10000000;
inline constexpr int kMaxAttempts = 10000;
// shot --aim: the launcher takes aims strictly between these angles (degrees from the +x axis, 90 straight up).
inline constexpr float kLowestAimDegrees = 30.0f;
inline constexpr float kHighestAimDegrees = 150.0f;
inline constexpr int kMaxAims = 100;

enum class AppCommand { Play, Shot, Autoplay, Validate };

// The command's name as typed ("shot"); "play" for the main command.
std::string_view CommandName(AppCommand command);

// map: the level map; level: a level being played; gallery: every sprite the game draws, side by side; ui: one
// component of a UI package at a moment of its show transition; anim: a character of a skeleton file, one frame
// or a contact sheet.
enum class ShotScene { Map, Level, Gallery, Ui, Anim, Loading, Terms, Levels };

struct ScreenSize {
  int width = 0;
  int height = 0;
  bool operator==(const ScreenSize&) const = default;
};

// An inclusive range of level numbers, first <= last.
struct LevelRange {
  int first = 0;
  int last = 0;
  bool operator==(const LevelRange&) const = default;
};

struct AppOptions {
  AppCommand command = AppCommand::Play;

  // Shared options. Empty strings and empty optionals mean "not given": the command picks its default.
  std::string assetsDir = {};  // --assets DIR, an existing folder
  std::string savePath = {};   // --save FILE, the preference file
  std::optional<uint64_t> seed = {};
  std::optional<ScreenSize> size = {};  // window size (play) or picture size (shot)
  bool fullscreen = false;
  std::optional<int> level = {};
  bool verbose = false;  // --verbose: debug lines too (engine::Log::SetVerbose)
  // --renderer software|accelerated|auto: how a window draws (play, autoplay --watch).
  engine::sdl::RendererChoice renderer = engine::sdl::RendererChoice::Auto;
  // --host-script FILE.json (play, autoplay): the desktop host's answers come from this script
  // (platform/host/host_script.h); the file is read when the command runs.
  std::string hostScript = {};

  // play: run this many frames, then quit (hidden, for tests); shot: frames to run before the capture.
  std::optional<int> frames = {};
  // play: --debug-keys, the keys that show the host's adverts (F6, F7, F8; see app/advert_keys.h).
  bool debugKeys = false;

  // shot
  std::string outPath = {};          // required, ends in ".png"
  std::string describePath = {};     // --describe FILE.json: what the frame draws (app/shot_description.h); empty: none
  ShotScene scene = ShotScene::Map;  // without --scene: Level when --level or --level-file is given, Map otherwise
  std::string levelFile = {};        // --level-file PATH: a level text played instead of a shipped level
  std::vector<float> aims = {};      // --aim DEGREES, in the order given: shots played before the picture
  std::optional<float> holdAim = {};  // --hold-aim DEGREES: after the shots, aimed there and held for the picture
  // shot --scene ui (see app/ui_shot.h)
  std::string uiPackage = {};                                  // --package NAME, required
  std::string uiItem = {};                                     // --item ITEM
  std::vector<std::pair<std::string, int>> uiControllers = {};  // --controller NAME=INDEX, in the order given
  std::optional<float> shotTime = {};                            // --time T, seconds >= 0
  std::string uiLanguage = {};                                 // --lang CODE
  bool uiMascot = false;                                       // --mascot
  // --advert rewardVideo|interstitial|banner: the host's advert over the level (--scene level); empty: none.
  std::string advert = {};
  // --booster-stock N,N,N,N,N: the five boosters' owned counts; --booster-press TYPE: booster buttons tapped after
  // the aims, in order; --booster-locked TYPE,...: buttons shown locked.
  std::vector<int> boosterStock = {};
  std::vector<int> boosterPresses = {};
  std::vector<int> boosterLocked = {};
  // --scene anim: the skeleton resource (required), the animation (required unless --sheet); --time (shotTime
  // above, 0 when absent) is the time into it.
  std::string skeleton = {};
  std::string animation = {};
  bool sheet = false;

  // autoplay
  LevelRange levels = {};  // required
  int attempts = 1;
  std::string reportPath = {};
  // autoplay: loaded before each attempt; shot: loaded after the --aim shots, before --hold-aim.
  std::string booster = {};  // --booster NAME: rainbow, horizontal_bomb, circle_bomb or missile
  bool watch = false;
  bool everyAttempt = false;  // --every-attempt: all attempts are played, also after a win
  std::string analyticsPath = {};  // --analytics FILE: the analytics lines the host received, written at the end

  bool operator==(const AppOptions&) const = default;
};

struct CommandLineResult {
  // True when the options are complete and the command should run; false when the program should exit at once
  // with exitCode (after --help, or on a usage error).
  bool run = false;
  int exitCode = 0;
  std::string out;    // for stdout: the help text
  std::string error;  // for stderr: what was wrong and how to get help
  AppOptions options;
};

// argv[0] is the program name, as main receives it.
CommandLineResult ParseCommandLine(int argc, const char* const* argv);
// The arguments after the program name.
CommandLineResult ParseCommandLine(const std::vector<std::string>& args);

// Value parsers behind --size and --levels; nullopt for anything malformed or out of bounds.
// "WxH": two decimal numbers joined by 'x', each within [kMinScreenSide, kMaxScreenSide].
std::optional<ScreenSize> ParseScreenSize(std::string_view text);
// "A-B" with 1 <= A <= B <= kMaxLevel, or a single level "A".
std::optional<LevelRange> ParseLevelRange(std::string_view text);

// The launcher booster a --booster NAME stands for; nothing for another name.
std::optional<Popvale::PurchasableBoosterBubbleType> LauncherBoosterNamed(const std::string& name);

}  // namespace app
