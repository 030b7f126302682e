// The files the commands read and write, and how they end on a signal, through the built program: a report goes
// where the links at its path lead and never replaces a folder or a FIFO; a level file that is not a readable
// regular file is one line and exit 1 without blocking; a long headless run ends promptly on SIGTERM and SIGINT.

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "run_popvale.h"
#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using app_test::Outcome;
using app_test::RunPopvale;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int CountLines(const std::string& text) { return int(std::count(text.begin(), text.end(), '\n')); }

bool IsFifo(const fs::path& path) { return fs::symlink_status(path).type() == fs::file_type::fifo; }

// Every name in the folder holding ".tmp": what a failed or finished write must not leave behind.
std::vector<std::string> TemporariesIn(const fs::path& folder) {
  std::vector<std::string> found;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.find(".tmp") != std::string::npos && name != "stale.json.tmp") found.push_back(name);
  }
  return found;
}

// The commands that run headless take no display.
const std::vector<std::string> kHeadless = {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY", "POPVALE_VERBOSE"};

TEST(CommandFilesTest, AReportGoesWhereTheLinksLeadAndNeverReplacesAnythingButAFile) {
  const Popvale::support::ScratchDir scratch;
  const fs::path dir = scratch.Path();
  std::ofstream(dir / "plain.json") << "an older report";
  fs::create_directory(dir / "folder.json");
  ASSERT_EQ(mkfifo((dir / "fifo.json").c_str(), 0644), 0);
  fs::create_directory(dir / "real");
  std::ofstream(dir / "real" / "target.json") << "an older report";
  fs::create_symlink("real/target.json", dir / "link.json");
  fs::create_symlink("real/made.json", dir / "dangling.json");
  std::ofstream(dir / "victim.txt") << "keep me";
  std::ofstream(dir / "stale.json") << "an older report";
  fs::create_symlink("victim.txt", dir / "stale.json.tmp");
  // Root writes into any folder whatever its mode; sysfs refuses new files to everyone.
  fs::create_directory(dir / "locked");
  fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
  const fs::path unwritable = geteuid() == 0 ? fs::path("/sys") : dir / "locked";

  const struct {
    const char* what;
    fs::path report;
    fs::path written;  // where the report must end up; empty: refused
    std::string says;  // in the one error line of a refusal
  } cases[] = {
      {"a regular file", dir / "plain.json", dir / "plain.json", ""},
      {"a link to a file", dir / "link.json", dir / "real" / "target.json", ""},
      {"a dangling link", dir / "dangling.json", dir / "real" / "made.json", ""},
      {"a stale temporary link beside it", dir / "stale.json", dir / "stale.json", ""},
      {"a folder", dir / "folder.json", {}, "is a folder"},
      {"a FIFO", dir / "fifo.json", {}, "is a FIFO"},
      {"an unwritable place", unwritable / "popvale-report-test.json", {}, "Permission denied"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome run = RunPopvale({"autoplay", "--levels", "1", "--report", c.report.string()}, {}, kHeadless);
    if (c.written.empty()) {
      EXPECT_EQ(run.exitCode, 1) << run.err;
      EXPECT_EQ(CountLines(run.err), 1) << run.err;
      EXPECT_NE(run.err.find("cannot write the report " + c.report.string() + ": "), std::string::npos) << run.err;
      EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    } else {
      EXPECT_EQ(run.exitCode, 0) << run.err;
      EXPECT_EQ(run.err, "");
      EXPECT_EQ(ReadFile(c.written).rfind("{\"seed\": 1, \"levels\": [{\"level\": 1, ", 0), 0u) << ReadFile(c.written);
    }
  }
  EXPECT_TRUE(fs::is_directory(dir / "folder.json"));
  EXPECT_TRUE(fs::is_empty(dir / "folder.json"));
  EXPECT_TRUE(IsFifo(dir / "fifo.json"));
  EXPECT_TRUE(fs::is_symlink(dir / "link.json"));
  EXPECT_TRUE(fs::is_symlink(dir / "dangling.json"));
  EXPECT_EQ(ReadFile(dir / "victim.txt"), "keep me");
  EXPECT_TRUE(fs::is_symlink(dir / "stale.json.tmp"));
  EXPECT_FALSE(fs::exists(unwritable / "popvale-report-test.json"));
  EXPECT_EQ(TemporariesIn(dir), std::vector<std::string>{});
  EXPECT_EQ(TemporariesIn(dir / "real"), std::vector<std::string>{});
  fs::permissions(dir / "locked", fs::perms::owner_all);
}

// A FIFO must not block the program, /dev/zero-like endless input must not fill memory, a folder is no level.
TEST(CommandFilesTest, ALevelFileThatIsNoReadableRegularFileIsOneLineAndExit1AtOnce) {
  const Popvale::support::ScratchDir scratch;
  const fs::path dir = scratch.Path();
  ASSERT_EQ(mkfifo((dir / "fifo.json").c_str(), 0644), 0);
  fs::create_directory(dir / "folder.json");
  // Sparse: larger than the readers' limit without taking the disk space.
  std::ofstream(dir / "huge.json").close();
  fs::resize_file(dir / "huge.json", std::uintmax_t{65} * 1024 * 1024);
  fs::create_symlink("nowhere.json", dir / "dangling.json");

  const struct {
    const char* file;
    std::string says;
  } cases[] = {
      {"fifo.json", "is not a regular file (a FIFO)"},
      {"folder.json", "is a folder, not a file"},
      {"huge.json", "is larger than the 64 MiB limit"},
      {"dangling.json", "is a dangling link"},
      {"missing.json", "does not exist"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    app_test::SpawnOptions spawn;
    spawn.killAfterSeconds = 20.0;
    const Outcome run = RunPopvale(
        {"shot", "--level-file", (dir / c.file).string(), "--size", "64x64", "--out", (dir / "never.png").string()}, {},
        kHeadless, spawn);
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_EQ(CountLines(run.err), 1) << run.err;
    EXPECT_NE(run.err.find("cannot read the level file " + (dir / c.file).string() + ": " + c.says), std::string::npos)
        << run.err;
    EXPECT_FALSE(fs::exists(dir / "never.png"));
  }
  EXPECT_TRUE(IsFifo(dir / "fifo.json"));
}

// Runs that would take minutes end within a moment of the signal, with 128 + its number, one line, and no file.
TEST(CommandFilesTest, ALongHeadlessRunEndsPromptlyOnSigtermAndSigint) {
  const Popvale::support::ScratchDir scratch;
  const std::string out = (scratch / "never.png").string();
  const std::string report = (scratch / "never.json").string();
  const struct {
    const char* what;
    std::vector<std::string> args;
    int signal;
    const char* says;
  } cases[] = {
      {"autoplay",
       {"autoplay", "--levels", "1", "--attempts", "10000", "--every-attempt", "--report", report},
       SIGTERM,
       "popvale autoplay: stopped by SIGTERM"},
      {"a played level",
       {"shot", "--level", "1", "--frames", "10000000", "--size", "64x64", "--out", out},
       SIGINT,
       "popvale shot: stopped by SIGINT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    app_test::SpawnOptions spawn;
    spawn.signal = c.signal;
    spawn.signalAfterSeconds = 0.5;
    spawn.killAfterSeconds = 20.0;
    const Outcome run = RunPopvale(c.args, {}, kHeadless, spawn);
    EXPECT_EQ(run.exitCode, 128 + c.signal) << "killed by " << run.killedBy << "; " << run.err;
    EXPECT_LT(run.secondsAfterSignal, 2.0);
    EXPECT_EQ(CountLines(run.err), 1) << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(out));
    EXPECT_FALSE(fs::exists(report));
  }
}

}  // namespace
