// The input storm: the desktop game driven headless by a seeded random player (storm/storm_player.h) through
// every screen it has (the terms popup of a first run, the level list, levels started from it and levels
// played directly), episode after episode, each in a child process on a fresh save, so a crash, a sanitizer
// report, a hang or an error line ends only that child and is reported with what replays it.
//
//   input_storm (--seconds S | --episodes K) [--seed N] [--frames F] [--check-reach] [--check-replay]
//   input_storm --seed N --episode K [--frames F]      replays episode K of seed N in this process
//
// Episode K of seed N is the same game whenever it runs: its seed comes from N and K, and every third episode
// (K = 2, 5, 8, ...) plays a shipped level directly instead of the game from its start. Without --seed the seed
// comes from the clock (and is printed). --seconds starts episodes until S seconds have passed (the one running
// then is finished). --check-reach fails the run unless its episodes together showed the terms popup, the level
// list, levels from the list and played directly, a level's result, restarts, level changes and a press of every
// key the game reads, in a level; --check-replay plays the first episode's opening frames a second time and fails
// unless the player saw and did the same in both. Exits 0 when nothing failed, 1 on the first failure (with its replay
// line), 2 on a bad command line.

#include <signal.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/sdl/sdl_system.h"
#include "storm/storm_episode.h"
#include "storm/storm_failure.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// An episode whose frame count stands still this long is hung.
constexpr double kStallSeconds = 60.0;

struct Options {
  double seconds = 0.0;
  long long episodes = 0;
  long long replay = -1;
  uint64_t seed = 0;
  bool seedGiven = false;
  long long frames = storm::EpisodeOptions{}.frames;
  bool checkReach = false;
  bool checkReplay = false;
};

int Usage(const std::string& problem) {
  std::fprintf(stderr, "input_storm: %s\n", problem.c_str());
  std::fputs(
      "usage: input_storm (--seconds S | --episodes K) [--seed N] [--frames F] [--check-reach] [--check-replay]\n"
      "       input_storm --seed N --episode K [--frames F]\n",
      stderr);
  return 2;
}

bool ReadNumber(std::string_view text, long long& value) {
  if (text.empty() || text.size() > 18) return false;
  long long result = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    result = result * 10 + (c - '0');
  }
  value = result;
  return true;
}

bool ReadOptions(int argc, char** argv, Options& options, std::string& problem) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--check-reach" || arg == "--check-replay") {
      (arg == "--check-reach" ? options.checkReach : options.checkReplay) = true;
      continue;
    }
    if (arg != "--seconds" && arg != "--episodes" && arg != "--episode" && arg != "--seed" && arg != "--frames") {
      problem = "unknown option '" + std::string(arg) + "'";
      return false;
    }
    long long value = 0;
    if (i + 1 >= argc || !ReadNumber(argv[i + 1], value)) {
      problem = std::string(arg) + " needs a whole number";
      return false;
    }
    ++i;
    if (arg == "--seconds") options.seconds = double(value);
    if (arg == "--episodes") options.episodes = value;
    if (arg == "--episode") options.replay = value;
    if (arg == "--frames") options.frames = std::max(1ll, value);
    if (arg == "--seed") {
      options.seed = uint64_t(value);
      options.seedGiven = true;
    }
  }
  const int modes = int(options.seconds > 0.0) + int(options.episodes > 0) + int(options.replay >= 0);
  if (modes != 1) {
    problem = "give one of --seconds, --episodes and --episode, above 0";
    return false;
  }
  if (options.replay >= 0 && !options.seedGiven) {
    problem = "--episode replays an episode of the --seed it came from";
    return false;
  }
  return true;
}

// A fresh folder for an episode's save, removed with the object.
class SaveFolder {
 public:
  SaveFolder() {
    std::string pattern = (fs::temp_directory_path() / "popvale-storm-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~SaveFolder() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  SaveFolder(const SaveFolder&) = delete;
  SaveFolder& operator=(const SaveFolder&) = delete;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

storm::EpisodeOptions EpisodeOf(const Options& options, long long episode, const std::string& folder) {
  storm::EpisodeOptions run;
  run.seed = options.seed * 0x9E3779B97F4A7C15ull + uint64_t(episode) + 1;
  run.direct = episode % 3 == 2;
  run.frames = options.frames;
  run.saveFolder = folder;
  return run;
}

// What the episode's process leaves for the supervisor, in memory both share.
struct Shared {
  storm::Reach reach;
  storm::FailureNote note;
};

// Plays the episode in this process; the exit code (kErrorLineExit once the game wrote an error line).
int PlayEpisode(const storm::EpisodeOptions& run, Shared& shared) {
  storm::WatchFailures(shared.note, shared.reach.frame);
  const std::unique_ptr<engine::sdl::SdlSystem> sdl = engine::sdl::SdlSystem::Start();
  if (!sdl || !storm::RunEpisode(run, shared.reach)) return 1;
  return shared.note.errors > 0 ? storm::kErrorLineExit : 0;
}

struct Outcome {
  bool ok = false;
  std::string what;  // why it failed
  long long frame = 0;
  Shared shared;
};

// Plays the episode in a child process and watches it: a crash, a sanitizer's exit, a stall or an error line
// is a failure.
Outcome PlayInChild(const storm::EpisodeOptions& run, Shared& shared) {
  new (&shared) Shared{};
  std::fflush(nullptr);
  Outcome outcome;
  const pid_t child = fork();
  if (child < 0) {
    outcome.what = std::string("could not start: ") + std::strerror(errno);
    return outcome;
  }
  if (child == 0) std::exit(PlayEpisode(run, shared));

  int status = 0;
  long long lastFrame = -1;
  Clock::time_point lastMove = Clock::now();
  bool hung = false;
  while (waitpid(child, &status, WNOHANG) == 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const long long frame = *static_cast<volatile const long long*>(&shared.reach.frame);  // the child writes it
    if (frame != lastFrame) {
      lastFrame = frame;
      lastMove = Clock::now();
    } else if (!hung && std::chrono::duration<double>(Clock::now() - lastMove).count() > kStallSeconds) {
      // The episode prints the stack it is stuck in, then goes.
      hung = true;
      kill(child, storm::kStackSignal);
      std::this_thread::sleep_for(std::chrono::seconds(3));
      kill(child, SIGKILL);
    }
  }
  outcome.shared = shared;
  outcome.frame = shared.reach.frame + 1;
  if (hung) {
    outcome.what = "hung (no frame finished for " + std::to_string(int(kStallSeconds)) + " s)";
  } else if (WIFSIGNALED(status)) {
    outcome.what = std::string("died of signal ") + std::to_string(WTERMSIG(status)) + " (" +
                   strsignal(WTERMSIG(status)) + "; its report is above)";
  } else if (WIFEXITED(status) && WEXITSTATUS(status) == storm::kErrorLineExit) {
    outcome.what = std::string("made the game write the error line \"") + shared.note.firstError + "\"";
    outcome.frame = shared.note.errorFrame;
  } else if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
    outcome.what = "exited with code " + std::to_string(WEXITSTATUS(status));
  } else {
    outcome.ok = true;
  }
  return outcome;
}

struct Totals {
  long long episodes = 0;
  long long direct = 0;
  long long frames = 0;
  int warnings = 0;
  std::string firstWarning;
  storm::Reach reach;  // summed; `levels` holds the levels from the list, `direct` whether one was played directly
};

void Add(Totals& totals, const Shared& shared) {
  const storm::Reach& reach = shared.reach;
  ++totals.episodes;
  totals.frames += reach.frame;
  if (totals.warnings == 0 && shared.note.warnings > 0) totals.firstWarning = shared.note.firstWarning;
  totals.warnings += shared.note.warnings;
  storm::Reach& sum = totals.reach;
  if (reach.direct) {
    ++totals.direct;
    sum.direct = sum.direct || reach.levels != 0;
  } else {
    sum.levels |= reach.levels;
  }
  sum.launches += reach.launches;
  sum.terms = sum.terms || reach.terms;
  sum.levelList = sum.levelList || reach.levelList;
  sum.won += reach.won;
  sum.lost += reach.lost;
  sum.restarts += reach.restarts;
  sum.levelChanges += reach.levelChanges;
  sum.presses += reach.presses;
  for (int key = 0; key < engine::kKeyCount; ++key) {
    sum.levelKeys[key] += reach.levelKeys[key];
    sum.keys[key] += reach.keys[key];
  }
}

std::string Joined(const std::vector<std::string>& parts, const char* separator) {
  std::string text;
  for (const std::string& part : parts) {
    if (!text.empty()) text += separator;
    text += part;
  }
  return text;
}

std::string LevelsText(uint32_t levels) {
  std::vector<std::string> numbers;
  for (int level = 1; level < 32; ++level) {
    if (levels & (1u << level)) numbers.push_back(std::to_string(level));
  }
  return numbers.empty() ? "none" : Joined(numbers, " ");
}

// The keys the game reads in a level (app/desktop_game.h, app/keyboard_aim.h, the way back to the list) and F11,
// which the window takes.
constexpr engine::Key kGameKeys[] = {engine::Key::LeftArrow,  engine::Key::RightArrow, engine::Key::LeftShift,
                                     engine::Key::RightShift, engine::Key::Space,      engine::Key::Enter,
                                     engine::Key::Tab,        engine::Key::R,          engine::Key::N,
                                     engine::Key::P,          engine::Key::F3,         engine::Key::F11,
                                     engine::Key::Escape,     engine::Key::Backspace};

// What the run did not reach, "" when it reached everything.
std::string Unreached(const Totals& totals) {
  const storm::Reach& sum = totals.reach;
  std::vector<std::string> missing;
  if (!sum.terms) missing.push_back("the terms popup");
  if (!sum.levelList) missing.push_back("the level list");
  if (sum.levels == 0) missing.push_back("a level from the list");
  if (!sum.direct) missing.push_back("a level played directly");
  if (sum.won + sum.lost == 0) missing.push_back("a level's result");
  if (sum.restarts == 0) missing.push_back("a restart");
  if (sum.levelChanges == 0) missing.push_back("a level change");
  for (const engine::Key key : kGameKeys) {
    if (sum.levelKeys[size_t(key)] == 0) missing.push_back("the key " + std::string(engine::KeyName(key)));
  }
  return Joined(missing, ", ");
}

void PrintTotals(const Totals& totals, double seconds) {
  const storm::Reach& sum = totals.reach;
  std::printf(
      "input_storm: %lld episodes (%lld of a level played directly), %lld frames in %.0f s, %d launches, "
      "%d presses\n",
      totals.episodes, totals.direct, totals.frames, seconds, sum.launches, sum.presses);
  std::printf(
      "input_storm: reached the terms popup: %s, the level list: %s, levels from the list: %s; %d won, "
      "%d lost, %d restarts, %d level changes\n",
      sum.terms ? "yes" : "no", sum.levelList ? "yes" : "no", LevelsText(sum.levels).c_str(), sum.won, sum.lost,
      sum.restarts, sum.levelChanges);
  if (totals.warnings > 0) {
    std::printf("input_storm: %d warning lines, the first: %s\n", totals.warnings, totals.firstWarning.c_str());
  }
}

// The digest of an episode's opening frames: up to the checkpoint, or all of a shorter episode.
uint64_t OpeningDigest(const storm::Reach& reach, long long frames) {
  return frames >= storm::kCheckpointFrames ? reach.checkpointDigest : reach.digest;
}

int Supervise(const Options& options) {
  void* memory = mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) {
    std::perror("input_storm: cannot share memory with the episodes");
    return 1;
  }
  Shared& shared = *static_cast<Shared*>(memory);
  const std::string length = options.seconds > 0.0 ? std::to_string(int(options.seconds)) + " s"
                                                   : std::to_string(options.episodes) + " episodes";
  std::printf("input_storm: seed %llu, %s of %lld frames\n", static_cast<unsigned long long>(options.seed),
              length.c_str(), options.frames);
  const Clock::time_point start = Clock::now();
  const auto elapsed = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
  const auto failed = [&](long long episode, const storm::EpisodeOptions& run, const std::string& what,
                          long long frame) {
    const auto seed = static_cast<unsigned long long>(options.seed);
    std::printf("input_storm: FAILED: episode %lld of seed %llu (%s) %s at frame %lld\n", episode, seed,
                run.direct ? "a level played directly" : "the game from its start", what.c_str(), frame);
    std::printf(
        "input_storm: replay: scripts/storm --seed %llu --episode %lld (or input_storm --seed %llu "
        "--episode %lld)\n",
        seed, episode, seed, episode);
  };

  Totals totals;
  uint64_t firstDigest = 0;
  for (long long episode = 0; options.episodes > 0 ? episode < options.episodes : elapsed() < options.seconds;
       ++episode) {
    const SaveFolder folder;
    if (folder.Path().empty()) {
      std::perror("input_storm: cannot make a folder for the save");
      return 1;
    }
    const storm::EpisodeOptions run = EpisodeOf(options, episode, folder.Path());
    const Outcome outcome = PlayInChild(run, shared);
    Add(totals, outcome.shared);
    if (!outcome.ok) {
      failed(episode, run, outcome.what, outcome.frame);
      PrintTotals(totals, elapsed());
      return 1;
    }
    if (episode == 0) firstDigest = OpeningDigest(outcome.shared.reach, run.frames);
  }
  PrintTotals(totals, elapsed());

  if (options.checkReplay) {
    // The first episode's opening frames once more (the whole of it when it is shorter).
    const SaveFolder folder;
    storm::EpisodeOptions run = EpisodeOf(options, 0, folder.Path());
    run.frames = std::min(run.frames, storm::kCheckpointFrames);
    const Outcome again = PlayInChild(run, shared);
    if (!again.ok) {
      failed(0, run, "(played again) " + again.what, again.frame);
      return 1;
    }
    const uint64_t digest = OpeningDigest(again.shared.reach, run.frames);
    if (digest != firstDigest) {
      std::printf(
          "input_storm: FAILED: episode 0 played again did not replay the same (digest %016llx, first "
          "%016llx)\n",
          static_cast<unsigned long long>(digest), static_cast<unsigned long long>(firstDigest));
      return 1;
    }
  }
  if (options.checkReach) {
    const std::string missing = Unreached(totals);
    if (!missing.empty()) {
      std::printf("input_storm: FAILED: the storm never reached %s\n", missing.c_str());
      return 1;
    }
  }
  std::printf("input_storm: no failure\n");
  return 0;
}

int Replay(const Options& options) {
  const SaveFolder folder;
  if (folder.Path().empty()) {
    std::perror("input_storm: cannot make a folder for the save");
    return 1;
  }
  Shared shared;
  const int code = PlayEpisode(EpisodeOf(options, options.replay, folder.Path()), shared);
  Totals totals;
  Add(totals, shared);
  PrintTotals(totals, 0.0);
  std::printf("input_storm: episode %lld of seed %llu, digest %016llx\n", options.replay,
              static_cast<unsigned long long>(options.seed), static_cast<unsigned long long>(shared.reach.digest));
  if (code == storm::kErrorLineExit) {
    std::printf("input_storm: FAILED: the game wrote the error line \"%s\" at frame %lld\n", shared.note.firstError,
                shared.note.errorFrame);
  }
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  std::string problem;
  if (!ReadOptions(argc, argv, options, problem)) return Usage(problem);
  if (!options.seedGiven) {
    options.seed = uint64_t(std::chrono::system_clock::now().time_since_epoch().count()) % 1000000007ull;
  }
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  // The storm needs no display and no sound card: SDL's own headless drivers, unless others were chosen.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  return options.replay >= 0 ? Replay(options) : Supervise(options);
}
