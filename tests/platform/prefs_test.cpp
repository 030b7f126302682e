/*
 * Exercises a key-value settings store, its file format and its default path with GoogleTest,
 * mostly on real files. Typically one store writes a file, helpers read or overwrite its raw
 * bytes, and another store opens the result while a log capture counts the lines. Where limits or
 * user rights must change, a forked child does the checking and its exit code tells the parent
 * what failed. The last tests skip the store and hand DecodePrefs files that Seal assembles byte
 * by byte, so bad content arrives under a correct checksum.
 */
#include "platform/prefs/prefs_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/prefs/atomic_file.h"
#include "platform/prefs/prefs_format.h"
#include "platform/prefs/prefs_path.h"
#include "support/save_holder.h"
#include "support/scratch_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Popvale::support::ScratchDir;

// A file that cannot be opened reads as an empty string, the same as an empty file, so tests that
// care about the difference check existence as well.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The stream is a temporary that closes at the end of the statement, so the bytes are in the file
// before the next line runs. Truncating in place keeps an existing file's mode and its inode. A
// failed write is not reported.
void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Builds "prefix" + rest; written out because g++ 12 warns falsely about `"literal" + std::string`.
std::string Prefixed(const char* prefix, const std::string& rest) {
  std::string text(prefix);
  text += rest;
  return text;
}

// Names in a folder that start with `prefix`.
std::vector<fs::path> FilesStartingWith(const fs::path& folder, const std::string& prefix) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(folder)) {
    // rfind with start position 0 can only match at the very beginning, which makes it a prefix
    // test. The search does not descend into subfolders, and the order of the results is
    // unspecified.
    if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
  }
  return found;
}

// Each test gets its own empty folder; the store's file is folder/prefs.dat.
class PrefsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { path_ = (folder_ / "prefs.dat").string(); }

  // A small valid file on disk, written by the store itself.
  std::string SaveSample() {
    PrefsStore store(path_);
    store.SetInt("score", 1200);
    store.SetFloat("volume", 0.25f);
    store.SetString("name", "Ada");
    // EXPECT, because ASSERT returns without a value and so cannot be used in a function that
    // returns a string.
    EXPECT_TRUE(store.Save());
    return ReadBytes(path_);
  }

  // Must stay declared before folder_, whose initializer calls scratch_.Path(); members are
  // initialized in declaration order.
  ScratchDir scratch_;
  fs::path folder_ = scratch_.Path();
  std::string path_;
};

TEST_F(PrefsStoreTest, EachKeyHoldsOneTypedValueAndOtherTypesReadAsDefaults) {
  enum class Type { Int, Float, String };
  const Type types[] = {Type::Int, Type::Float, Type::String};
  PrefsStore store;
  // The same key goes from Int to Float to String, so the second and third rounds each overwrite a
  // value of another type. After the Float round, for example, GetInt must give its default -1 and
  // GetString "none", not a converted 2.5.
  for (const Type written : types) {
    // Writing over the previous type replaces the value, it never adds a second one.
    switch (written) {
      case Type::Int: store.SetInt("key", 7); break;
      case Type::Float: store.SetFloat("key", 2.5f); break;
      case Type::String: store.SetString("key", "seven"); break;
    }
    EXPECT_TRUE(store.HasKey("key"));
    EXPECT_EQ(store.KeyCount(), 1u);
    EXPECT_EQ(store.GetInt("key", -1), written == Type::Int ? 7 : -1);
    EXPECT_EQ(store.GetFloat("key", -1.0f), written == Type::Float ? 2.5f : -1.0f);
    EXPECT_EQ(store.GetString("key", "none"), written == Type::String ? "seven" : "none");
  }

  EXPECT_FALSE(store.HasKey("other"));
  EXPECT_EQ(store.GetInt("other"), 0);
  EXPECT_EQ(store.GetFloat("other"), 0.0f);
  EXPECT_EQ(store.GetString("other"), "");

  // A second key shows that DeleteKey removes only the key it is given.
  store.SetInt("other", 1);
  store.DeleteKey("key");
  EXPECT_FALSE(store.HasKey("key"));
  EXPECT_EQ(store.GetString("key", "gone"), "gone");
  EXPECT_TRUE(store.HasKey("other"));
  store.DeleteAll();
  EXPECT_EQ(store.KeyCount(), 0u);
  EXPECT_FALSE(store.HasKey("other"));
}

TEST_F(PrefsStoreTest, OnlyRealChangesMakeItDirtyAndFlushSavesOnlyThen) {
  PrefsStore store(path_);
  EXPECT_FALSE(store.IsDirty());
  // Having nothing to save counts as success, so true does not mean that a file was written; the
  // file itself has to be checked.
  EXPECT_TRUE(store.FlushIfChanged());
  EXPECT_FALSE(fs::exists(path_)) << "a clean store must not write";

  store.SetInt("level", 3);
  EXPECT_TRUE(store.IsDirty());
  EXPECT_TRUE(store.FlushIfChanged());
  EXPECT_FALSE(store.IsDirty());
  ASSERT_TRUE(fs::exists(path_));

  // With the file gone, a flush of the clean store must leave it gone.
  fs::remove(path_);
  EXPECT_TRUE(store.FlushIfChanged());
  EXPECT_FALSE(fs::exists(path_));

  // "level" already holds 3 from above, so neither this call nor the delete changes anything.
  store.SetInt("level", 3);
  store.DeleteKey("missing");
  EXPECT_FALSE(store.IsDirty()) << "same value or deleting nothing is not a change";

  store.SetFloat("volume", 0.0f);
  ASSERT_TRUE(store.Save());
  // 0.0f == -0.0f is true in C++, so change detection by plain float comparison would miss this
  // and the sign would be lost on restart.
  store.SetFloat("volume", -0.0f);
  EXPECT_TRUE(store.IsDirty()) << "-0 is a different value from 0";
  ASSERT_TRUE(store.Save());
  store.SetInt("volume", 0);
  EXPECT_TRUE(store.IsDirty()) << "the same number with another type is a change";
  ASSERT_TRUE(store.Save());
  store.DeleteAll();
  EXPECT_TRUE(store.IsDirty());
  ASSERT_TRUE(store.Save());
  store.DeleteAll();
  EXPECT_FALSE(store.IsDirty());
}

TEST_F(PrefsStoreTest, TrickyKeysStringsAndFloatsSurviveARestartExactly) {
  // The explicit length 10 keeps the NUL inside its string; without it the text would end after
  // "nul". The 70000-character entry is longer than 65535, so a length stored in 16 bits would not
  // survive the round trip.
  const std::vector<std::string> texts = {
      "",
      "a=b=c",
      "line one\nline two\r\n",
      "\"quoted\" and 'single' \\ back",
      std::string("nul\0inside", 10),
      "\xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x8E\x88 caf\xC3\xA9",
      "\xFF\xFE not UTF-8 at all",
      std::string(70000, 'x'),
  };
  const uint32_t floatBits[] = {
      0x00000000u,  // +0
      0x80000000u,  // -0
      0x00000001u,  // smallest denormal
      0x7F7FFFFFu,  // largest finite
      0xFF7FFFFFu,  // lowest finite
      0x7F800000u,  // +inf
      0xFF800000u,  // -inf
      0x7FC12345u,  // quiet NaN with a payload
      0xFFC00001u,  // negative quiet NaN
      0x3DCCCCCDu,  // 0.1f
  };
  const int32_t ints[] = {0, -1, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};

  {
    PrefsStore store(path_);
    for (size_t i = 0; i < texts.size(); ++i) {
      // Pairing from both ends makes the empty text a key whose value is the 70000-character one,
      // and the other way round. The "s" keys on the next line then store each text under a key
      // derived from itself.
      store.SetString(texts[i], texts[texts.size() - 1 - i]);  // every text as a key and as a value
      store.SetString(Prefixed("s", texts[i]), texts[i]);
    }
    for (const uint32_t bits : floatBits) {
      store.SetFloat(Prefixed("f", std::to_string(bits)), std::bit_cast<float>(bits));
    }
    for (const int32_t value : ints) store.SetInt(Prefixed("i", std::to_string(value)), value);
    store.SetInt("deleted before the save", 5);
    // Gone before the save, so it must neither appear in the file nor add to the key count checked
    // below.
    store.DeleteKey("deleted before the save");
    ASSERT_TRUE(store.Save());
  }

  LogCapture log;
  PrefsStore store;
  ASSERT_EQ(store.Open(path_), PrefsOpenResult::Loaded);
  EXPECT_EQ(log.LineCount(), 0) << log.Text();
  // With the tables above this is 8 * 2 + 10 + 4 = 30. It holds only if the prefixed keys collide
  // neither with each other nor with the bare texts, so keep that in mind when adding entries.
  EXPECT_EQ(store.KeyCount(), texts.size() * 2 + std::size(floatBits) + std::size(ints));
  for (size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(store.GetString(texts[i], "missing"), texts[texts.size() - 1 - i]) << "key #" << i;
    EXPECT_EQ(store.GetString(Prefixed("s", texts[i]), "missing"), texts[i]) << "value #" << i;
  }
  for (const uint32_t bits : floatBits) {
    const std::string key = Prefixed("f", std::to_string(bits));
    ASSERT_TRUE(store.HasKey(key));
    // Compared as bits, because a NaN is unequal even to itself and the two zeros compare equal.
    EXPECT_EQ(std::bit_cast<uint32_t>(store.GetFloat(key)), bits) << std::hex << bits;
  }
  // The default 12345 is not among the stored values, so a missing key cannot pass as a match.
  for (const int32_t value : ints) EXPECT_EQ(store.GetInt(Prefixed("i", std::to_string(value)), 12345), value);
  EXPECT_FALSE(store.HasKey("deleted before the save"));
  EXPECT_FALSE(store.IsDirty());
}

TEST_F(PrefsStoreTest, DamagedFileIsReportedOnceMovedAsideAndTheStoreStartsEmpty) {
  const std::string good = SaveSample();
  // Keeps byte 30, flipped below, inside the payload: the header takes 24 bytes and the checksum
  // the last 8, so at 41 bytes or more the payload covers at least offsets 24 to 32.
  ASSERT_GT(good.size(), 40u);
  // The fixed seed gives the same garbage on every run, so the expected "magic" reason stays
  // stable.
  Random random(77);
  std::string garbage(600, '\0');
  for (char& c : garbage) c = char(random.NextBits());
  std::string flippedPayload = good;
  flippedPayload[30] = char(flippedPayload[30] ^ 0x01);
  std::string flippedChecksum = good;
  flippedChecksum.back() = char(flippedChecksum.back() ^ 0x80);
  std::string flippedMagic = good;
  flippedMagic[0] = 'Q';
  std::string futureVersion = good;
  // Byte 8 is the lowest byte of the little-endian version, right after the 8 magic bytes. The
  // checksum is left as it was, so getting "version 2" as the reason means the version is judged
  // before the checksum; otherwise a newer file would be called corrupt.
  futureVersion[8] = 2;

  struct Case {
    const char* name;
    std::string bytes;
    const char* reason;  // a fragment the log line must carry
  };
  const std::vector<Case> cases = {
      {"empty file", "", "truncated"},
      {"cut inside the header", good.substr(0, 10), "truncated"},
      {"cut by one byte", good.substr(0, good.size() - 1), "truncated"},
      {"one more byte", good + "!", "after the payload"},
      {"flipped payload bit", flippedPayload, "checksum"},
      {"flipped checksum bit", flippedChecksum, "checksum"},
      {"other magic", flippedMagic, "magic"},
      {"newer format", futureVersion, "version 2"},
      {"random garbage", garbage, "magic"},
      {"text file", "score=1200\nvolume=0.25\nname=Ada\nlevel=12\n", "magic"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one folder, so files set aside by the previous case must go, or the count of
    // exactly one below would fail.
    for (const auto& old : FilesStartingWith(folder_, "prefs.dat.damaged-")) fs::remove(old);
    WriteBytes(path_, c.bytes);

    LogCapture log;
    PrefsStore store;
    EXPECT_EQ(store.Open(path_), PrefsOpenResult::Damaged);
    EXPECT_EQ(log.LineCount(), 1) << log.Text();
    EXPECT_TRUE(log.Contains("warning: ")) << log.Text();
    EXPECT_TRUE(log.Contains(path_)) << log.Text();
    EXPECT_TRUE(log.Contains(c.reason)) << log.Text();
    EXPECT_EQ(store.KeyCount(), 0u);
    EXPECT_EQ(store.GetInt("score", -1), -1);

    EXPECT_FALSE(fs::exists(path_));
    const auto aside = FilesStartingWith(folder_, "prefs.dat.damaged-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadBytes(aside[0]), c.bytes) << "the damaged bytes must be kept as they were";
    EXPECT_TRUE(log.Contains(aside[0].string())) << log.Text();

    // The store carries on normally afterwards.
    store.SetInt("score", 5);
    ASSERT_TRUE(store.Save());
    PrefsStore reopened;
    EXPECT_EQ(reopened.Open(path_), PrefsOpenResult::Loaded);
    EXPECT_EQ(reopened.GetInt("score"), 5);
    // Still the one line from the damage: neither the save nor the reopening may add to it.
    EXPECT_EQ(log.LineCount(), 1) << log.Text();
  }
}

TEST_F(PrefsStoreTest, OversizedFileIsRefusedWithoutReadingIt) {
  // One byte over the limit, the smallest size that must be refused.
  const uintmax_t size = kPrefsMaxFileSize + 1;
  WriteBytes(path_, "");
  fs::resize_file(path_, size);  // sparse: costs no disk
  LogCapture log;
  PrefsStore store;
  EXPECT_EQ(store.Open(path_), PrefsOpenResult::Damaged);
  EXPECT_EQ(log.LineCount(), 1) << log.Text();
  EXPECT_TRUE(log.Contains("too large")) << log.Text();
  const auto aside = FilesStartingWith(folder_, "prefs.dat.damaged-");
  ASSERT_EQ(aside.size(), 1u);
  // The oversized file is set aside at its full length, not cut down or dropped.
  EXPECT_EQ(fs::file_size(aside[0]), size);
}

TEST_F(PrefsStoreTest, SecondDamageInTheSameSecondDoesNotOverwriteTheFirst) {
  WriteBytes(path_, "first damage");
  // Opening moves the first file aside and frees the path for the second. The two opens follow
  // directly on each other, so they normally fall within one second, where a name built from the
  // seconds alone would be the same for both.
  PrefsStore first(path_);
  WriteBytes(path_, "second damage");
  LogCapture log;
  PrefsStore second(path_);
  EXPECT_EQ(log.LineCount(), 1);

  std::vector<std::string> kept;
  for (const auto& aside : FilesStartingWith(folder_, "prefs.dat.damaged-")) kept.push_back(ReadBytes(aside));
  // Directory order is unspecified, so the contents are sorted before comparing. Comparing the
  // whole list also shows that there are exactly two files.
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{"first damage", "second damage"}));
}

TEST_F(PrefsStoreTest, SomethingOtherThanAFileAtThePathIsReportedWithoutBlockingAndNeverReplaced) {
  struct Case {
    const char* name;
    bool (*make)(const std::string& path);
    bool (*stillThere)(const fs::path& path);
    const char* reason;
  };
  // The lambdas capture nothing, which lets them convert to the plain function pointers in Case.
  // The pipe matters because an ordinary open for reading waits until a writer appears: a store
  // that opened it that way would hang the test here rather than fail.
  const Case cases[] = {
      {"directory", [](const std::string& p) { return ::mkdir(p.c_str(), 0755) == 0; },
       [](const fs::path& p) { return fs::is_directory(p); }, "is a directory"},
      {"pipe", [](const std::string& p) { return ::mkfifo(p.c_str(), 0644) == 0; },
       [](const fs::path& p) { return fs::is_fifo(p); }, "not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case deliberately leaves its directory at the path, and mkfifo fails on a name
    // that exists.
    fs::remove_all(path_);
    ASSERT_TRUE(c.make(path_));

    LogCapture log;
    PrefsStore store;
    EXPECT_EQ(store.Open(path_), PrefsOpenResult::Damaged);
    EXPECT_EQ(log.LineCount(), 1) << log.Text();
    EXPECT_TRUE(log.Contains(path_)) << log.Text();
    EXPECT_TRUE(log.Contains(c.reason)) << log.Text();
    EXPECT_EQ(store.KeyCount(), 0u);

    store.SetString("after", "kept");
    EXPECT_FALSE(store.Save());
    // One line from opening and one from the refused save. The value set in between must outlive
    // that failure in memory.
    EXPECT_EQ(log.LineCount(), 2) << log.Text();
    EXPECT_TRUE(c.stillThere(path_)) << "a folder or device at a mistyped path is not ours to move or replace";
    EXPECT_TRUE(FilesStartingWith(folder_, "prefs.dat.damaged-").empty());
    EXPECT_TRUE(FilesStartingWith(folder_, "prefs.dat.tmp-").empty());
    EXPECT_EQ(store.GetString("after"), "kept");
  }
}

TEST_F(PrefsStoreTest, MissingFileIsAFreshStartAndTheFirstSaveCreatesTheFolders) {
  const std::string nested = (folder_ / "data" / "popvale" / "prefs.dat").string();
  LogCapture log;
  PrefsStore store;
  EXPECT_EQ(store.Open(nested), PrefsOpenResult::Fresh);
  EXPECT_EQ(log.LineCount(), 0) << log.Text();
  EXPECT_EQ(store.KeyCount(), 0u);
  EXPECT_FALSE(fs::exists(folder_ / "data")) << "opening must not create anything";

  store.SetInt("coins", 40);
  ASSERT_TRUE(store.Save()) << log.Text();
  // A temporary store opens the new file from disk, so the value cannot come from the memory of
  // the store that saved it.
  EXPECT_EQ(PrefsStore(nested).GetInt("coins"), 40);
  EXPECT_EQ(log.LineCount(), 0) << log.Text();
}

TEST_F(PrefsStoreTest, LeftoverTemporariesOfDeadRunsAreRemovedOnOpen) {
  SaveSample();
  const pid_t dead = ::fork();
  if (dead == 0) ::_exit(0);
  ASSERT_GT(dead, 0);
  // Reaping matters: until waitpid collects it, the exited child remains as a zombie whose process
  // id still counts as existing. Afterwards the id belongs to no process, which is what a
  // temporary file of a dead run looks like.
  ASSERT_EQ(::waitpid(dead, nullptr, 0), dead);

  const fs::path deadTemp = path_ + ".tmp-" + std::to_string(dead);
  const fs::path liveTemp = path_ + ".tmp-1";  // process 1 always runs
  // The id in this name is above the highest that Linux gives out, so no process can own it. Only
  // the different file name in front of ".tmp-" keeps it from being removed.
  const fs::path unrelated = folder_ / "notes.dat.tmp-99999999";
  for (const auto& p : {deadTemp, liveTemp, unrelated}) WriteBytes(p, "half written");

  LogCapture log;
  PrefsStore store;
  EXPECT_EQ(store.Open(path_), PrefsOpenResult::Loaded);
  EXPECT_EQ(store.GetInt("score"), 1200);
  EXPECT_EQ(log.LineCount(), 0) << log.Text();
  EXPECT_FALSE(fs::exists(deadTemp));
  EXPECT_TRUE(fs::exists(liveTemp)) << "another running process may be saving";
  EXPECT_TRUE(fs::exists(unrelated));
}

TEST_F(PrefsStoreTest, AHardLinkAtTheTemporaryNameIsRemovedNeverWrittenThrough) {
  const fs::path victim = folder_ / "victim.txt";
  WriteBytes(victim, "keep me");
  PrefsStore store(path_);
  store.SetInt("score", 7);
  // Linked after the store was opened, so it is the save that has to deal with it. Both names
  // share one inode: opening the temporary name and truncating it would destroy the contents of
  // victim.txt.
  fs::create_hard_link(victim, TempPathFor(path_));
  EXPECT_TRUE(store.Save());
  EXPECT_EQ(ReadBytes(victim), "keep me");
  EXPECT_EQ(PrefsStore(path_).GetInt("score"), 7);
}

TEST_F(PrefsStoreTest, FailedSaveLogsOnceKeepsTheOldFileAndTheValuesAndRetriesLater) {
  const std::string old = SaveSample();
  PrefsStore store(path_);
  store.SetInt("score", 9999);
  // A directory where the temporary file must go makes the save fail before the target is touched.
  const std::string blocker = TempPathFor(path_);
  ASSERT_TRUE(fs::create_directory(blocker));

  LogCapture log;
  EXPECT_FALSE(store.Save());
  EXPECT_EQ(log.LineCount(), 1) << log.Text();
  EXPECT_TRUE(log.Contains(path_)) << log.Text();
  EXPECT_EQ(ReadBytes(path_), old);
  EXPECT_TRUE(store.IsDirty());
  EXPECT_EQ(store.GetInt("score"), 9999);

  // Frames right after the failure do not hammer the broken disk, even when values keep changing...
  for (int call = 0; call < kPrefsFlushRetryCalls; ++call) {
    store.SetInt("frame", call);
    ASSERT_FALSE(store.FlushIfChanged());
  }
  EXPECT_EQ(log.LineCount(), 1) << log.Text();
  // ...then one call tries again, and fails again.
  EXPECT_FALSE(store.FlushIfChanged());
  EXPECT_EQ(log.LineCount(), 2) << log.Text();
  EXPECT_EQ(ReadBytes(path_), old);

  // Once the fault passes, the waiting values reach the file with no further change.
  fs::remove(blocker);
  // Counts the refused calls before the first success. The retry that just failed started a new
  // wait, so exactly N calls are refused and the next one saves. The bound on calls turns a store
  // that never recovers into a failed check with calls at N + 1, not an endless loop.
  int calls = 0;
  while (!store.FlushIfChanged() && calls <= kPrefsFlushRetryCalls) ++calls;
  EXPECT_EQ(calls, kPrefsFlushRetryCalls);
  EXPECT_FALSE(store.IsDirty());
  const PrefsStore reopened(path_);
  EXPECT_EQ(reopened.GetInt("score"), 9999);
  // The loop above ended with N - 1, and that last value is the one that must be on disk.
  EXPECT_EQ(reopened.GetInt("frame"), kPrefsFlushRetryCalls - 1);
  EXPECT_EQ(log.LineCount(), 2) << log.Text();
}

TEST_F(PrefsStoreTest, SaveFailsCleanlyWhenTheFolderCannotBeMadeOrNoFileWasOpened) {
  WriteBytes(folder_ / "plain-file", "not a folder");
  struct Case {
    const char* name;
    std::optional<std::string> path;
  };
  const Case cases[] = {
      {"folder is a file", (folder_ / "plain-file" / "prefs.dat").string()},
      {"never opened", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PrefsStore store;
    if (c.path) {
      // A path that runs through a plain file opens as Fresh, like any missing save; the trouble
      // only shows when the save needs the folder.
      EXPECT_EQ(store.Open(*c.path), PrefsOpenResult::Fresh);
    }
    store.SetString("name", "kept");
    // Created after Open, so that only what Save logs is counted.
    LogCapture log;
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(log.LineCount(), 1) << log.Text();
    EXPECT_TRUE(store.IsDirty());
    EXPECT_EQ(store.GetString("name"), "kept");
  }
  EXPECT_EQ(ReadBytes(folder_ / "plain-file"), "not a folder");

  // Without a file the store lives in memory: the end-of-frame flush stays quiet instead of failing.
  PrefsStore memoryOnly;
  memoryOnly.SetInt("coins", 3);
  LogCapture log;
  // Without a path the flush reports success while the store stays dirty, whereas an explicit
  // Save, as in the "never opened" case above, returns false and logs.
  EXPECT_TRUE(memoryOnly.FlushIfChanged());
  EXPECT_EQ(log.LineCount(), 0) << log.Text();
  EXPECT_TRUE(memoryOnly.IsDirty());
}

// A full disk, made real by a file-size limit in a child process so the test process keeps its own limits.
TEST_F(PrefsStoreTest, SaveOnAFullDiskFailsAndLeavesTheOldFileWhole) {
  const std::string old = SaveSample();
  // The old file has to fit below the 4096-byte limit set in the child, while the 100000-byte
  // value cannot, so only the new save runs into it.
  ASSERT_LT(old.size(), 4096u);
  const pid_t child = ::fork();
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);  // writes past the limit then fail with EFBIG instead of killing
    rlimit limit = {};
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(10);
    // Only the soft limit is lowered, which needs no privilege and ends with the child.
    limit.rlim_cur = 4096;
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(10);
    PrefsStore store(path_);
    store.SetString("big", std::string(100000, 'b'));
    // The sink goes in after the store has opened its file, so lines counts the failed save alone.
    // A failed EXPECT in the child would not reach the parent, hence the exit codes; _exit also
    // skips destructors and exit handlers, so the child does not tear down the fixture it copied
    // from the parent.
    int lines = 0;
    Log::SetSink([&lines](LogLevel, std::string_view) { ++lines; });
    const bool saved = store.Save();
    ::_exit(saved ? 11 : lines != 1 ? 12 : !store.IsDirty() ? 13 : 0);
  }
  ASSERT_GT(child, 0);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // Fails if a signal ended the child, in which case there would be no exit code to read.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "11: saved anyway, 12: not one log line, 13: not dirty";
  EXPECT_EQ(ReadBytes(path_), old);
  EXPECT_TRUE(FilesStartingWith(folder_, "prefs.dat.tmp-").empty()) << "the temporary must be removed";
}

TEST_F(PrefsStoreTest, SaveGivenAsALinkIsSavedThroughItAndDamageBehindItIsMovedAsideThere) {
  const fs::path realFolder = folder_ / "real";
  fs::create_directory(realFolder);
  const fs::path target = realFolder / "prefs.dat";
  const fs::path link = folder_ / "link.dat";
  // Resolving this target against the working directory of the process would lead somewhere else,
  // so the test also covers how the store follows relative links.
  fs::create_symlink("real/prefs.dat", link);  // relative, read from the link's folder

  LogCapture log;
  PrefsStore store;
  EXPECT_EQ(store.Open(link.string()), PrefsOpenResult::Fresh) << "a dangling link is a fresh start";
  store.SetInt("coins", 40);
  ASSERT_TRUE(store.Save()) << log.Text();
  // The first save had to create the target behind a dangling link; this one replaces a target
  // that exists. The link has to survive both.
  store.SetInt("coins", 41);
  ASSERT_TRUE(store.Save()) << log.Text();
  EXPECT_TRUE(fs::is_symlink(link)) << "the link must stay a link after saves";
  EXPECT_EQ(PrefsStore(target.string()).GetInt("coins"), 41) << "the file the link points at must be updated";
  EXPECT_TRUE(FilesStartingWith(folder_, "link.dat").size() == 1) << "no temporary or copy beside the link";
  EXPECT_TRUE(FilesStartingWith(realFolder, "prefs.dat.tmp-").empty());

  WriteBytes(target, "damaged behind the link");
  PrefsStore reopened;
  EXPECT_EQ(reopened.Open(link.string()), PrefsOpenResult::Damaged);
  EXPECT_TRUE(fs::is_symlink(link));
  const auto aside = FilesStartingWith(realFolder, "prefs.dat.damaged-");
  ASSERT_EQ(aside.size(), 1u) << "the damaged file is set aside where it is";
  EXPECT_EQ(ReadBytes(aside[0]), "damaged behind the link");
  reopened.SetInt("coins", 7);
  ASSERT_TRUE(reopened.Save());
  EXPECT_EQ(PrefsStore(link.string()).GetInt("coins"), 7);
  // Covers the whole test: the fresh start and the saves are silent, and the damage behind the
  // link gives the single line.
  EXPECT_EQ(log.LineCount(), 1) << log.Text();
}

// Permission denied, made real for root too: the check runs in a child that drops to an unprivileged user.
TEST_F(PrefsStoreTest, UnreadableSaveIsLeftUntouchedReportedOnceAndNeverWrittenOver) {
  const std::string old = SaveSample();
  ASSERT_EQ(::chmod(path_.c_str(), 0), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    // The group goes first, because after setuid gives up root the process may no longer change
    // its group. When the tests already run as an ordinary user, mode 0 is enough and nothing is
    // dropped.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(20);
    int lines = 0;
    bool namesPath = false;
    const std::string path = path_;
    Log::SetSink([&](LogLevel, std::string_view line) {
      ++lines;
      namesPath = namesPath || line.find(path) != std::string_view::npos;
    });
    PrefsStore store;
    const PrefsOpenResult opened = store.Open(path_);
    if (opened != PrefsOpenResult::Unreadable) ::_exit(21);
    if (store.KeyCount() != 0 || store.SavesAllowed()) ::_exit(22);
    store.SetInt("score", 1);  // the game plays on with defaults
    // Both ways of saving are tried. The check that follows still wants one line in total, so the
    // report made on opening must not be repeated by either refusal.
    const bool flushed = store.FlushIfChanged();
    const bool saved = store.Save();
    ::_exit(flushed || saved ? 23 : lines != 1 || !namesPath ? 24 : store.GetInt("score") != 1 ? 25 : 0);
  }
  ASSERT_GT(child, 0);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ::chmod(path_.c_str(), 0644);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0)
      << "20: cannot drop privileges, 21: not Unreadable, 22: values or saves allowed, 23: wrote, 24: not one line";
  // The parent restored mode 0644 before this read; run as an ordinary user it could not open the
  // file otherwise, and ReadBytes would return an empty string.
  EXPECT_EQ(ReadBytes(path_), old) << "the unreadable save must keep its bytes";
  EXPECT_TRUE(FilesStartingWith(folder_, "prefs.dat.damaged-").empty()) << "an unreadable file is not damage";
  EXPECT_TRUE(FilesStartingWith(folder_, "prefs.dat.tmp-").empty());
}

// A second game on a save that a running game holds plays with the progress it read but never writes it; the
// holder's end, even by SIGKILL, frees the save for the next game.
TEST_F(PrefsStoreTest, ASaveInUseByAnotherRunningGameIsReadButNeverWritten) {
  const std::string old = SaveSample();
  Popvale::support::SaveHolder holder(path_);
  ASSERT_TRUE(holder.Holds());
  {
    LogCapture log;
    PrefsStore second;
    EXPECT_EQ(second.Open(path_), PrefsOpenResult::Loaded);
    EXPECT_EQ(second.GetInt("score"), 1200) << "the progress on disk is read";
    EXPECT_EQ(log.LineCount(), 1) << log.Text();
    EXPECT_TRUE(log.Contains("warning: ") && log.Contains(path_)) << log.Text();
    EXPECT_TRUE(log.Contains("in use by another running game (process " + std::to_string(holder.Pid()) + ")"))
        << log.Text();
    EXPECT_EQ(second.SaveRefusal(), PrefsSaveRefusal::InUse);
    second.SetInt("score", 1);
    EXPECT_FALSE(second.Save());
    // False, unlike the flush of a store without a path: here a file exists and the progress is
    // not reaching it.
    EXPECT_FALSE(second.FlushIfChanged());
    EXPECT_EQ(second.GetInt("score"), 1) << "the progress made meanwhile is kept in memory";
    EXPECT_EQ(log.LineCount(), 1) << log.Text();
    EXPECT_EQ(ReadBytes(path_), old);
  }
  holder.Kill();
  // A fresh capture for the game that follows: once the holder is dead, opening and saving must be
  // silent.
  LogCapture log;
  PrefsStore next(path_);
  EXPECT_TRUE(next.SavesAllowed());
  next.SetInt("score", 2);
  EXPECT_TRUE(next.Save());
  // Opened while next is still alive, so the same path is held twice within this process.
  EXPECT_EQ(PrefsStore(path_).GetInt("score"), 2) << "stores of one process share its lock";
  EXPECT_EQ(log.LineCount(), 0) << log.Text();
}

// Here the name "<save>.damaged-<seconds>" is longer than a file name may be, so the rename aside fails while the
// save's own temporary name would still fit.
TEST_F(PrefsStoreTest, DamagedSaveThatCannotBeMovedAsideIsKeptAndNeverWrittenOver) {
  // The name is 236 + 4 = 240 bytes. Adding ".damaged-" and ten digits of seconds gives 259, over
  // the usual Linux limit of 255, while ".tmp-" with a process id of up to seven digits gives at
  // most 252. Changing 236 can easily lose one side of this.
  const std::string path = (folder_ / (std::string(236, 'p') + ".dat")).string();
  WriteBytes(path, "damaged progress");
  LogCapture log;
  PrefsStore store;
  EXPECT_EQ(store.Open(path), PrefsOpenResult::Damaged);
  EXPECT_EQ(log.LineCount(), 1) << log.Text();
  EXPECT_TRUE(log.Contains("could not move it aside") && log.Contains("not saving")) << log.Text();
  // The damaged bytes still sit at the save's own path, so a successful save would destroy the
  // only copy. That is why saving stays refused.
  EXPECT_EQ(store.SaveRefusal(), PrefsSaveRefusal::DamagedKept);
  store.SetInt("score", 1);
  EXPECT_FALSE(store.Save());
  EXPECT_FALSE(store.FlushIfChanged());
  EXPECT_EQ(ReadBytes(path), "damaged progress");
  EXPECT_EQ(log.LineCount(), 1) << log.Text();
}

// Returns the permission bits with setuid, setgid and sticky, without the file type. If stat fails
// the result has all bits set, which no masked mode can equal, so a missing file cannot pass a
// comparison.
mode_t ModeOf(const std::string& path) {
  struct stat info = {};
  return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : mode_t(-1);
}

TEST_F(PrefsStoreTest, SavesKeepTheModeOfTheFileTheyReplace) {
  // Mode 0664 is the telling one: under the common umask 022 a newly created file would end up as
  // 0644, so the mode has to be put on the replacement explicitly.
  for (const mode_t mode : {mode_t(0600), mode_t(0640), mode_t(0664)}) {
    SCOPED_TRACE(mode);
    SaveSample();
    ASSERT_EQ(::chmod(path_.c_str(), mode), 0);
    PrefsStore store(path_);
    // Makes a real change each round: SaveSample resets the score to 1200, and the modes are 384,
    // 416 and 436 in decimal.
    store.SetInt("score", int(mode));
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(ModeOf(path_), mode);
  }
}

// The tests run as root, who may write any file: a save is read-only by its mode bits (no write bit for its owner).
TEST_F(PrefsStoreTest, ReadOnlySaveIsReportedOnceKeptInMemoryAndNotReplaced) {
  const std::string old = SaveSample();
  for (const bool beforeStart : {true, false}) {
    SCOPED_TRACE(beforeStart ? "made read-only before the game starts" : "made read-only while it plays");
    ASSERT_EQ(::chmod(path_.c_str(), 0644), 0);
    // The previous round ended by saving 1300, so the original bytes with 1200 are put back.
    // Writing in place leaves the mode set just above.
    WriteBytes(path_, old);
    if (beforeStart) {
      ASSERT_EQ(::chmod(path_.c_str(), 0444), 0);
    }
    LogCapture log;
    PrefsStore store(path_);
    EXPECT_EQ(store.GetInt("score"), 1200);
    if (!beforeStart) {
      ASSERT_EQ(::chmod(path_.c_str(), 0444), 0);
    }
    store.SetInt("score", 1300);
    EXPECT_FALSE(store.Save());
    // With N for kPrefsFlushRetryCalls this makes 2N + 1 calls, more than one full wait of N. The
    // log must stay at one line throughout, unlike a save that fails for another reason, which
    // logs at each new attempt.
    for (int call = 0; call <= 2 * kPrefsFlushRetryCalls; ++call) ASSERT_FALSE(store.FlushIfChanged());
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(log.LineCount(), 1) << log.Text();
    EXPECT_TRUE(log.Contains(path_) && log.Contains("read-only")) << log.Text();
    EXPECT_EQ(store.SaveRefusal(), PrefsSaveRefusal::ReadOnly);
    EXPECT_EQ(ReadBytes(path_), old);
    EXPECT_EQ(ModeOf(path_), mode_t(0444));
    EXPECT_EQ(store.GetInt("score"), 1300);

    // Made writable again, the waiting progress reaches the file.
    ASSERT_EQ(::chmod(path_.c_str(), 0644), 0);
    // Save is called directly, so the retry wait of FlushIfChanged plays no part.
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(PrefsStore(path_).GetInt("score"), 1300);
    EXPECT_EQ(log.LineCount(), 1) << log.Text();
  }
}

TEST(PrefsDefaultPath, FollowsXdgDataHomeThenHome) {
  struct Case {
    const char* xdg;  // nullptr: unset
    const char* home;
    const char* expected;
  };
  // An empty or relative XDG_DATA_HOME counts as unset, and a trailing slash in either variable
  // must not be doubled. With neither variable set, the result is relative to the working
  // directory.
  const Case cases[] = {
      {"/data/xdg", "/home/ada", "/data/xdg/popvale/prefs.dat"},
      {"/data/xdg/", "/home/ada", "/data/xdg/popvale/prefs.dat"},
      {nullptr, "/home/ada", "/home/ada/.local/share/popvale/prefs.dat"},
      {"", "/home/ada", "/home/ada/.local/share/popvale/prefs.dat"},
      {"relative/dir", "/home/ada/", "/home/ada/.local/share/popvale/prefs.dat"},
      {nullptr, nullptr, "popvale/prefs.dat"},
  };
  // Copies the value into a string, because a later setenv or unsetenv may invalidate the pointer
  // that getenv returns.
  auto saved = [](const char* name) -> std::optional<std::string> {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
  };
  // An empty optional removes the variable, which differs from setting it to "". The loop uses
  // this to set up each case as well.
  const auto restore = [](const char* name, const std::optional<std::string>& value) {
    if (value)
      ::setenv(name, value->c_str(), 1);
    else
      ::unsetenv(name);
  };
  const auto oldXdg = saved("XDG_DATA_HOME");
  const auto oldHome = saved("HOME");
  for (const Case& c : cases) {
    restore("XDG_DATA_HOME", c.xdg ? std::optional<std::string>(c.xdg) : std::nullopt);
    restore("HOME", c.home ? std::optional<std::string>(c.home) : std::nullopt);
    // EXPECT, so that a failing case does not return before the environment is restored; other
    // tests in the process would otherwise see the altered values.
    EXPECT_EQ(DefaultPrefsPath(), c.expected) << (c.xdg ? c.xdg : "(unset)") << " / " << (c.home ? c.home : "(unset)");
  }
  restore("XDG_DATA_HOME", oldXdg);
  restore("HOME", oldHome);
}

// Files whose checksum is right but whose content is not, and a fuzz over mutated files, straight at the decoder.
std::string Seal(uint32_t count, const std::string& payload) {
  // Layout: 8 magic bytes, version at offset 8, entry count at 12, payload size at 16, payload
  // from 24, then a hash over everything before it. The count comes from the caller and is not
  // checked against the payload, so a test can promise too many or too few entries.
  std::string file = "PVPREFS\n";
  // Writes the lowest byte first: 300 with width 4 becomes 2C 01 00 00.
  const auto put = [&file](uint64_t value, int width) {
    for (int i = 0; i < width; ++i) file.push_back(char((value >> (8 * i)) & 0xFF));
  };
  put(kPrefsFormatVersion, 4);
  put(count, 4);
  put(payload.size(), 8);
  file += payload;
  put(Fnv1a64(file), 8);
  return file;
}

std::string IntEntry(const std::string& key, bool withValue = true) {
  // One type byte, the key length in four bytes, the key, then the value 0x07070707. With
  // withValue false the entry stops after the key, so a caller can append a value that is too
  // short.
  std::string entry(1, '\x01');
  for (int i = 0; i < 4; ++i) entry.push_back(char((key.size() >> (8 * i)) & 0xFF));
  return entry + key + (withValue ? std::string(4, '\x07') : std::string());
}

TEST(PrefsFormat, ContentThatPassesTheChecksumIsStillCheckedEntryByEntry) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* reason;
  };
  // The two huge lengths catch 32-bit overflow. The key "ab" starts at file offset 24 + 5 = 29,
  // and 29 + 0xFFFFFFFF wraps to 28, which would look in range; likewise 34 + 0xFFFFFFF0 wraps to
  // 18. Entries are numbered from 0, so "entry 1" is the first one missing after a single valid
  // entry.
  const Case cases[] = {
      {"key length near 4 GiB", Seal(1, std::string("\x01\xFF\xFF\xFF\xFF", 5) + "ab"), "key runs past"},
      {"string length near 4 GiB", Seal(1, std::string("\x03\x01\x00\x00\x00k\xF0\xFF\xFF\xFF", 10)),
       "value runs past"},
      {"int cut short", Seal(1, IntEntry("k", false) + "\x07"), "value runs past"},
      {"unknown type", Seal(1, std::string("\x09\x01\x00\x00\x00k", 6)), "unknown value type"},
      {"more entries promised", Seal(2, IntEntry("a")), "entry 1"},
      {"fewer entries promised", Seal(1, IntEntry("a") + IntEntry("b")), "after the last entry"},
      {"repeated key", Seal(2, IntEntry("a") + IntEntry("a")), "repeated"},
      {"keys out of order", Seal(2, IntEntry("b") + IntEntry("a")), "out of order"},
      {"count near 4 GiB", Seal(0xFFFFFFFFu, IntEntry("a")), "entry 1"},
  };
  for (const Case& c : cases) {
    // The leftover entry shows that a failed decode clears the map rather than leaving old or
    // half-read values in it.
    PrefsMap values = {{"stale", PrefsValue(1)}};
    const PrefsDecodeResult result = DecodePrefs(c.bytes, values);
    EXPECT_FALSE(result.ok) << c.name;
    EXPECT_NE(result.error.find(c.reason), std::string::npos) << c.name << ": " << result.error;
    EXPECT_TRUE(values.empty()) << c.name;
  }
  PrefsMap values;
  // The counterpart to the table: the same helpers with sorted, distinct keys and a true count
  // must be accepted, so the rejections above come from the content and not from how the files are
  // built.
  EXPECT_TRUE(DecodePrefs(Seal(2, IntEntry("a") + IntEntry("b")), values).ok);
  EXPECT_EQ(values.size(), 2u);
}

TEST(PrefsFormat, MutatedFilesNeverCrashAndAnyAcceptedFileEncodesBackToItself) {
  PrefsMap sample = {{"", PrefsValue(std::string("x"))},
                     {"a", PrefsValue(-5)},
                     {"b", PrefsValue(1.5f)},
                     {"long", PrefsValue(std::string(300, 'z'))}};
  std::string base;
  EncodePrefs(sample, base);
  // Only the entries are mutated. Seal later adds a matching size and checksum, without which
  // nearly every mutation would stop at the checksum and not reach the entry parsing.
  const std::string payload = base.substr(kPrefsHeaderSize, base.size() - kPrefsHeaderSize - kPrefsChecksumSize);

  Random random(2024);
  int accepted = 0;
  for (int round = 0; round < 3000; ++round) {
    std::string mutated = payload;
    const int edits = random.Range(1, 5);
    for (int e = 0; e < edits; ++e) {
      const int kind = random.Range(0, 3);
      // The position may equal the size, which is valid for an insertion at the end but not for
      // replacing or erasing a byte, so those two check it first. erase stops at the end by itself
      // when asked for more than is left.
      const size_t at = size_t(random.Range(0, int(mutated.size()) + 1));
      if (kind == 0 && at < mutated.size()) mutated[at] = char(random.NextBits());
      if (kind == 1) mutated.insert(at, 1, char(random.NextBits()));
      if (kind == 2 && at < mutated.size()) mutated.erase(at, size_t(random.Range(1, 40)));
    }
    // Usually the count that fits the unmutated sample, now and then a random one, so the count
    // check is exercised too.
    const uint32_t count = random.Range(0, 4) == 0 ? random.NextBits() : uint32_t(sample.size());
    const std::string file = Seal(count, mutated);
    PrefsMap decoded;
    if (!DecodePrefs(file, decoded).ok) {
      EXPECT_TRUE(decoded.empty());
      continue;
    }
    ++accepted;
    std::string again;
    EncodePrefs(decoded, again);
    // Byte equality can be demanded because keys must be unique and in order, which leaves one
    // encoding for each set of values. A file accepted with a wrong count or stray bytes would
    // come back different. The seed is fixed, so the round number is enough to reproduce a
    // failure.
    ASSERT_EQ(again, file) << "round " << round;
  }
  // Without this, a decoder that refused everything would pass the loop.
  EXPECT_GT(accepted, 0) << "some mutations (e.g. a changed value byte) must still decode";
}

}  // namespace
}  // namespace engine
