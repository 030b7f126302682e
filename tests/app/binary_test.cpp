// The real program, started as a child process with fixed arguments.

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Outcome {
  int exitCode = -1;  // -1 when the program did not exit normally
  std::string out;
  std::string err;
};

int CountLines(const std::string& text) { return int(std::count(text.begin(), text.end(), '\n')); }

// Runs build/popvale with these arguments and extra "NAME=value" environment entries (which replace any of the
// same name), reading both output streams to the end.
Outcome RunPopvale(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry; ++entry) {
    const std::string item = *entry;
    const bool replaced = std::any_of(env.begin(), env.end(), [&](const std::string& extra) {
      const size_t eq = extra.find('=');
      return item.compare(0, eq + 1, extra, 0, eq + 1) == 0;
    });
    if (!replaced) environment.push_back(item);
  }
  environment.insert(environment.end(), env.begin(), env.end());

  std::vector<char*> argv;
  std::string program = POPVALE_BINARY;
  argv.push_back(program.data());
  std::vector<std::string> argsCopy = args;
  for (std::string& arg : argsCopy) argv.push_back(arg.data());
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);

  int outPipe[2] = {-1, -1};
  int errPipe[2] = {-1, -1};
  Outcome outcome;
  if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "pipe: " << std::strerror(errno);
    return outcome;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
  posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(outPipe[1]);
  close(errPipe[1]);
  if (spawned != 0) {
    close(outPipe[0]);
    close(errPipe[0]);
    ADD_FAILURE() << "cannot start " << program << ": " << std::strerror(spawned);
    return outcome;
  }

  // Read both pipes together so that neither can fill up and stall the child.
  pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
  std::string* sinks[2] = {&outcome.out, &outcome.err};
  int open = 2;
  while (open > 0) {
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
      if (got > 0) {
        sinks[i]->append(buffer, size_t(got));
      } else if (got == 0 || errno != EINTR) {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
  if (WIFEXITED(status)) outcome.exitCode = WEXITSTATUS(status);
  return outcome;
}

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

TEST(BinaryTest, WhatIsNotBuiltYetSaysSoOnOneLineAndExits2) {
  const Outcome autoplay = RunPopvale({"autoplay", "--levels", "1-3"});
  EXPECT_EQ(autoplay.exitCode, 2);
  EXPECT_EQ(autoplay.err, "popvale autoplay: not built yet\n");
  EXPECT_EQ(autoplay.out, "");

  // A picture of the level map (the default scene) waits for the map; no file is written.
  const std::filesystem::path picture = std::filesystem::temp_directory_path() / "popvale-binary-test.png";
  std::filesystem::remove(picture);
  const Outcome map = RunPopvale({"shot", "--out", picture.string()});
  EXPECT_EQ(map.exitCode, 2);
  EXPECT_EQ(map.err, "popvale shot: the level map is not built yet; use --scene level or --scene gallery\n");
  EXPECT_FALSE(std::filesystem::exists(picture));
}

TEST(BinaryTest, ValidatePassesOnTheShippedAssetsAndFailsOnABrokenCopy) {
  const Outcome good = RunPopvale({"validate"});
  EXPECT_EQ(good.exitCode, 0) << good.out << good.err;
  EXPECT_NE(good.out.find("all well"), std::string::npos) << good.out;

  const std::filesystem::path broken =
      std::filesystem::temp_directory_path() / ("popvale-validate-" + std::to_string(getpid()));
  std::filesystem::remove_all(broken);
  std::filesystem::create_directories(broken / "Levels");
  std::ofstream(broken / "Levels" / "L1.json") << "{\"Rows\": 0}";
  const Outcome bad = RunPopvale({"validate", "--assets", broken.string()});
  std::filesystem::remove_all(broken);
  EXPECT_EQ(bad.exitCode, 1) << bad.out << bad.err;
  EXPECT_NE(bad.out.find("Levels/L1.json: "), std::string::npos) << bad.out;
  EXPECT_NE(bad.out.find("ExcelData/Booster.json: "), std::string::npos) << bad.out;
}

TEST(BinaryTest, BadSizeIsAUsageError) {
  const Outcome outcome = RunPopvale({"--size", "0x0"});
  EXPECT_EQ(outcome.exitCode, 2);
  EXPECT_NE(outcome.err.find("--size"), std::string::npos) << outcome.err;
}

class PlayTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() / ("popvale-play-test-" + std::to_string(getpid()) + "-" +
                                                        testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // Keeps the program's preference file and data folder inside the test's own folder.
  std::vector<std::string> Environment(const std::string& videoDriver) const {
    return {"SDL_VIDEODRIVER=" + videoDriver, "SDL_AUDIODRIVER=dummy", "XDG_DATA_HOME=" + folder_.string(),
            "HOME=" + folder_.string()};
  }

  std::filesystem::path folder_;
};

TEST_F(PlayTest, OpensTheWindowRunsTheAskedFramesAndExits0) {
  const Outcome outcome = RunPopvale({"--frames", "3", "--seed", "5"}, Environment("dummy"));
  EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
  EXPECT_EQ(outcome.err, "");
}

TEST_F(PlayTest, WithoutAUsableDisplayItSaysSoOnOneLineAndExits1) {
  const Outcome outcome = RunPopvale({"--frames", "3"}, Environment("no-such-driver"));
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_EQ(CountLines(outcome.err), 1) << outcome.err;
  EXPECT_NE(outcome.err.find("cannot start the video system"), std::string::npos) << outcome.err;
}

}  // namespace
