// The files the commands read, through the built program: a level file that is not a readable regular file is one
// line and exit 1 without blocking.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "run_popvale.h"
#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using app_test::Outcome;
using app_test::RunPopvale;

int CountLines(const std::string& text) { return int(std::count(text.begin(), text.end(), '\n')); }

bool IsFifo(const fs::path& path) { return fs::symlink_status(path).type() == fs::file_type::fifo; }

// The commands that run headless take no display.
const std::vector<std::string> kHeadless = {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY", "POPVALE_VERBOSE"};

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

}  // namespace
