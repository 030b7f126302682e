// The real program plays a scripted session that writes through the progress store (`popvale progress-session`,
// app/progress_session.h) and is killed with SIGKILL at random moments, again and again, each run continuing from
// the save the last one left. After every kill the save must open without a damaged-file line, and hold exactly
// the values the session had written by the frame the save names (an in-memory session replayed to that frame
// tells which), with no committed frame lost: coins, lives, boosters and a won level's stars included.
//
//   progress_crash_test [--kills N] [--binary PATH] [--assets DIR]     (ctest runs it with fewer kills)
//
// Exits 0 when every kill passed; otherwise prints what differed and exits 1.

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "app/progress_session.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/prefs/prefs_store.h"

namespace {

namespace fs = std::filesystem;
constexpr int kMaxDelayMicroseconds = 40000;

int Fail(const std::string& what) {
  std::fprintf(stderr, "progress_crash_test: FAILED: %s\n", what.c_str());
  return 1;
}

int CountStartingWith(const fs::path& folder, const std::string& prefix) {
  int count = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().rfind(prefix, 0) == 0) ++count;
  }
  return count;
}

// Empty when both hold the same keys and values, else the first difference.
std::string Difference(const std::map<std::string, std::string>& saved,
                       const std::map<std::string, std::string>& expected) {
  for (const auto& [key, value] : expected) {
    const auto it = saved.find(key);
    if (it == saved.end()) return "key " + key + " is missing (expected " + value + ")";
    if (it->second != value) return "key " + key + " holds " + it->second + ", expected " + value;
  }
  for (const auto& [key, value] : saved) {
    if (!expected.contains(key)) return "key " + key + " (" + value + ") was never written";
  }
  return {};
}

// Starts the session on `save`; returns its process id once it has printed "ready", or -1.
pid_t StartSession(const std::string& binary, const std::string& save, const std::string& assets) {
  int ready[2] = {-1, -1};
  if (::pipe2(ready, O_CLOEXEC) != 0) return -1;
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    ::dup2(ready[1], STDOUT_FILENO);
    ::execl(binary.c_str(), binary.c_str(), app::kProgressSessionCommand, "--save", save.c_str(), "--assets",
            assets.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(ready[1]);
  char line[6] = {};
  size_t got = 0;
  while (got < sizeof line) {
    const ssize_t n = ::read(ready[0], line + got, sizeof line - got);
    if (n <= 0) break;
    got += size_t(n);
  }
  ::close(ready[0]);
  if (std::string_view(line, got) != "ready\n") {
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    return -1;
  }
  return child;
}

}  // namespace

int main(int argc, char** argv) {
  int kills = 200;
  std::string binary = POPVALE_BINARY;
  std::string assets = POPVALE_TEST_ASSETS;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string_view arg = argv[i];
    if (arg == "--kills") kills = std::atoi(argv[i + 1]);
    else if (arg == "--binary") binary = argv[i + 1];
    else if (arg == "--assets") assets = argv[i + 1];
    else return Fail("unknown option " + std::string(arg));
  }
  if (kills < 1) return Fail("--kills must be at least 1");

  char folderTemplate[] = "/tmp/popvale-progress-crash-XXXXXX";
  if (::mkdtemp(folderTemplate) == nullptr) return Fail("cannot make a scratch folder");
  const fs::path folder = folderTemplate;
  const std::string save = (folder / "prefs.dat").string();
  const auto started = std::chrono::steady_clock::now();

  int result = 0;
  {
    engine::LogCapture quiet;  // the replayed session's own debug lines
    app::ProgressSession replay("", assets);
    engine::Random random(0xC0FFEE);
    int64_t lastFrame = 0;
    std::map<std::string, std::string> lastSaved;
    int killsAfterProgress = 0;
    int killsMidSave = 0;
    for (int kill = 0; kill < kills && result == 0; ++kill) {
      const std::string at = "kill " + std::to_string(kill) + ": ";
      const pid_t session = StartSession(binary, save, assets);
      if (session < 0) { result = Fail(at + "the session did not start (" + binary + ")"); break; }
      ::usleep(useconds_t(random.Range(0, kMaxDelayMicroseconds)));
      ::kill(session, SIGKILL);
      int status = 0;
      ::waitpid(session, &status, 0);
      if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL) { result = Fail(at + "the session stopped by itself"); break; }
      if (CountStartingWith(folder, "prefs.dat.tmp-") > 0) ++killsMidSave;

      engine::LogCapture log;
      engine::PrefsStore store;
      const engine::PrefsOpenResult opened = store.Open(save);
      if (log.LineCount() != 0) { result = Fail(at + "opening the save said: " + log.Text()); break; }
      if (CountStartingWith(folder, "prefs.dat.damaged-") != 0) { result = Fail(at + "a damaged file was set aside"); break; }
      if (opened == engine::PrefsOpenResult::Fresh) {
        if (lastFrame != 0) { result = Fail(at + "the save vanished"); break; }
        continue;
      }
      const int64_t frame = store.GetInt(app::kSessionFrameKey, -1);
      if (frame < lastFrame) {
        result = Fail(at + "frame " + std::to_string(lastFrame) + " was committed, the save holds frame " +
                      std::to_string(frame));
        break;
      }
      while (replay.Frame() < frame) replay.RunFrame();
      const std::map<std::string, std::string> saved = app::SnapshotOf(store);
      const std::string difference = Difference(saved, replay.Snapshot());
      if (!difference.empty()) { result = Fail(at + "frame " + std::to_string(frame) + ": " + difference); break; }
      for (const auto& [key, value] : lastSaved) {
        if (key.rfind("level_stars_", 0) == 0 && (!saved.contains(key) || saved.at(key) < value)) {
          result = Fail(at + "the stars of " + key + " went from " + value + " to less");
        }
      }
      if (frame > lastFrame) ++killsAfterProgress;
      lastFrame = frame;
      lastSaved = saved;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (result == 0) {
      // A run that never saved between kills, or never hit a save in flight, would prove nothing.
      if (killsAfterProgress <= kills / 3) result = Fail("too few kills after progress: " + std::to_string(killsAfterProgress));
      else if (killsMidSave == 0) result = Fail("no kill landed in the middle of a save");
    }
    std::printf("progress_crash_test: %d kills, %lld frames committed, %d kills after progress, %d in the middle of "
                "a save, %.1f s: %s\n",
                kills, static_cast<long long>(lastFrame), killsAfterProgress, killsMidSave, seconds,
                result == 0 ? "passed" : "FAILED");
  }
  std::error_code ec;
  fs::remove_all(folder, ec);
  return result;
}
