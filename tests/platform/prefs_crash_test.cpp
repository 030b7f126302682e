// A writer process saving as fast as it can is killed at random moments, hundreds of times. After every kill
// the file must open cleanly and hold exactly one whole generation of values, never a mix or a broken file.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/prefs/prefs_store.h"
#include "support/scratch_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Popvale::support::ScratchDir;

constexpr int kKills = 400;
constexpr int kMaxDelayMicroseconds = 8000;
constexpr int kKeys = 48;
constexpr int kMaxExtras = 9;

// Every value a generation writes is derived from its number, so a reader can tell one whole generation from a mix.
int32_t IntFor(int32_t generation, int i) { return generation * 1000 + i; }
float FloatFor(int32_t generation, int i) { return float(generation) * 0.5f + float(i) / 64.0f; }
// Lengths change with the generation, so files of neighbouring generations differ in size and layout.
std::string StringFor(int32_t generation, int i) {
  const size_t length = size_t((generation * 37 + i * 11) % 400);
  return std::to_string(generation) + ":" + std::string(length, char('a' + (generation + i) % 26));
}
// A varying set of keys that exist only in some generations, so deletions are saved too.
int ExtrasFor(int32_t generation) { return generation % (kMaxExtras + 1); }

std::string Key(const char* kind, int i) { return std::string(kind) + "/" + std::to_string(i); }

// Opens the store, tells the parent through `ready` that the save loop starts, then saves until killed.
[[noreturn]] void RunWriter(const std::string& path, int ready) {
  PrefsStore store(path);
  int32_t generation = store.GetInt("generation", 0);
  if (::write(ready, "r", 1) != 1) ::_exit(4);
  ::close(ready);
  while (true) {
    ++generation;
    store.SetInt("generation", generation);
    for (int i = 0; i < kKeys; ++i) {
      store.SetInt(Key("int", i), IntFor(generation, i));
      store.SetFloat(Key("float", i), FloatFor(generation, i));
      store.SetString(Key("string", i), StringFor(generation, i));
    }
    for (int j = 0; j < kMaxExtras; ++j) {
      if (j < ExtrasFor(generation))
        store.SetInt(Key("extra", j), generation);
      else
        store.DeleteKey(Key("extra", j));
    }
    if (!store.Save()) ::_exit(3);
  }
}

// Empty when the store holds one whole generation, else what is wrong.
std::string CheckOneGeneration(const PrefsStore& store, int32_t generation) {
  const size_t expectedKeys = 1 + 3 * kKeys + size_t(ExtrasFor(generation));
  if (store.KeyCount() != expectedKeys) {
    return "generation " + std::to_string(generation) + " has " + std::to_string(store.KeyCount()) + " keys";
  }
  for (int i = 0; i < kKeys; ++i) {
    if (store.GetInt(Key("int", i), -1) != IntFor(generation, i) ||
        std::bit_cast<uint32_t>(store.GetFloat(Key("float", i), -1.0f)) !=
            std::bit_cast<uint32_t>(FloatFor(generation, i)) ||
        store.GetString(Key("string", i)) != StringFor(generation, i)) {
      return "generation " + std::to_string(generation) + " differs at entry " + std::to_string(i);
    }
  }
  for (int j = 0; j < ExtrasFor(generation); ++j) {
    if (store.GetInt(Key("extra", j), -1) != generation) return "missing extra " + std::to_string(j);
  }
  return {};
}

int CountStartingWith(const fs::path& folder, const std::string& prefix) {
  int count = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().rfind(prefix, 0) == 0) ++count;
  }
  return count;
}

TEST(PrefsCrash, KilledWriterAlwaysLeavesOneWholeGeneration) {
  const ScratchDir scratch;
  const fs::path& folder = scratch.Path();
  const std::string path = (folder / "prefs.dat").string();

  Random random(0x5EED);
  int32_t lastGeneration = 0;
  int killsAfterProgress = 0;
  int killsMidSave = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    int ready[2] = {-1, -1};
    ASSERT_EQ(::pipe2(ready, O_CLOEXEC), 0);
    std::fflush(nullptr);  // the child must not inherit unwritten output
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
      ::close(ready[0]);
      RunWriter(path, ready[1]);
    }
    // The delay counts from the start of the save loop, so a slow fork (sanitizers) does not eat it.
    ::close(ready[1]);
    char signal = 0;
    const ssize_t got = ::read(ready[0], &signal, 1);
    ::close(ready[0]);
    ASSERT_EQ(got, 1) << "the writer died before it was ready, at kill " << kill;
    ::usleep(useconds_t(random.Range(0, kMaxDelayMicroseconds)));
    ::kill(writer, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer stopped by itself (exit " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1) << ") at kill "
        << kill;
    if (CountStartingWith(folder, "prefs.dat.tmp-") > 0) ++killsMidSave;

    LogCapture log;
    PrefsStore store;
    const PrefsOpenResult opened = store.Open(path);
    ASSERT_EQ(log.LineCount(), 0) << "kill " << kill << ": " << log.Text();
    ASSERT_NE(opened, PrefsOpenResult::Damaged) << "kill " << kill;
    ASSERT_EQ(CountStartingWith(folder, "prefs.dat.damaged-"), 0) << "kill " << kill;
    ASSERT_EQ(CountStartingWith(folder, "prefs.dat.tmp-"), 0) << "the killed writer's temporary must be cleaned";
    if (opened == PrefsOpenResult::Fresh) {
      ASSERT_EQ(lastGeneration, 0) << "the file vanished at kill " << kill;
      continue;
    }
    const int32_t generation = store.GetInt("generation", -1);
    ASSERT_GE(generation, lastGeneration) << "a saved generation was lost at kill " << kill;
    const std::string fault = CheckOneGeneration(store, generation);
    ASSERT_TRUE(fault.empty()) << "kill " << kill << ": " << fault;
    if (generation > lastGeneration) ++killsAfterProgress;
    lastGeneration = generation;
  }

  // Guards against a test that passes without testing: the writer must have saved between many kills, and
  // some kills must have landed in the middle of a save.
  EXPECT_GT(killsAfterProgress, kKills / 3);
  EXPECT_GT(killsMidSave, 0);
  RecordProperty("generations", lastGeneration);
  RecordProperty("kills_mid_save", killsMidSave);
  RecordProperty("kills_after_progress", killsAfterProgress);
}

}  // namespace
}  // namespace engine
