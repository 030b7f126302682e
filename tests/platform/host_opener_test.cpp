// The desktop opener: which targets start a program, with which arguments, and what a refusal or a missing
// program does. The spawn is recorded, never run, except for one real start of a program that is surely there.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/host/system_opener.h"
#include "support/scratch_dir.h"

namespace engine::host {
namespace {

namespace support = Popvale::support;

const std::vector<std::string> kAllowed = {"https://popvale.example/legal/terms-of-use",
                                           "https://popvale.example/legal/privacy-policy"};

struct OpenCase {
  const char* target;
  std::vector<std::string> command;  // empty: refused
};

TEST(SystemOpener, OpensOnlyTheAllowedLinksAndPlainMailAddresses) {
  const std::vector<OpenCase> cases = {
      {"https://popvale.example/legal/terms-of-use", {"xdg-open", "https://popvale.example/legal/terms-of-use"}},
      {"https://popvale.example/legal/privacy-policy", {"xdg-open", "https://popvale.example/legal/privacy-policy"}},
      {"mailto:support@popvale.example", {"xdg-email", "support@popvale.example"}},
      {"mailto:first.last+tag_1-x@mail-2.example", {"xdg-email", "first.last+tag_1-x@mail-2.example"}},
      // A link that is not one of the list byte for byte.
      {"https://popvale.example/legal/terms-of-use?x", {}},
      {"https://popvale.example/legal/terms-of-use/", {}},
      {"HTTPS://popvale.example/legal/terms-of-use", {}},
      {"http://popvale.example/legal/terms-of-use", {}},
      {"https://popvale.example/legal/terms-of-use\n", {}},
      {" https://popvale.example/legal/terms-of-use", {}},
      {"javascript:alert(1)", {}},
      {"file:///etc/passwd", {}},
      {"-x", {}},
      {"--help", {}},
      {"", {}},
      // Mail addresses that are not plain.
      {"mailto:a@b?subject=x", {}},
      {"mailto:a@b&cc=c@d", {}},
      {"mailto:-x@b", {}},
      {"mailto:a b@c", {}},
      {"mailto:a@b\nc", {}},
      {"mailto:a@b@c", {}},
      {"mailto:@b", {}},
      {"mailto:a@", {}},
      {"mailto:ab", {}},
      {"mailto:", {}},
      {"mailto:\"a\"@b", {}},
      {"mailto:a;rm@b", {}},
      {"MAILTO:a@b", {}},
      {"support@popvale.example", {}},
  };
  for (const OpenCase& c : cases) {
    std::vector<std::vector<std::string>> spawned;
    SystemOpener opener(kAllowed, [&spawned](const std::vector<std::string>& argv) {
      spawned.push_back(argv);
      return SpawnResult{true, false, {}};
    });
    LogCapture log;
    const bool opened = opener.Open(c.target);
    SCOPED_TRACE(c.target);
    EXPECT_EQ(opened, !c.command.empty());
    if (c.command.empty()) {
      EXPECT_TRUE(spawned.empty());
      EXPECT_EQ(log.LineCount(), 1);
      EXPECT_TRUE(log.Contains("not opened"));
      // The line shows no raw control character.
      EXPECT_EQ(log.Text().find('\n'), log.Text().size() - 1);
    } else {
      ASSERT_EQ(spawned.size(), 1u);
      EXPECT_EQ(spawned[0], c.command);
      EXPECT_EQ(log.LineCount(), 0);
    }
  }
}

TEST(SystemOpener, AnAllowedLinkThatCouldReadAsAnOptionIsNeverOpened) {
  int spawns = 0;
  SystemOpener opener({"-help", ""}, [&spawns](const std::vector<std::string>&) {
    ++spawns;
    return SpawnResult{true, false, {}};
  });
  LogCapture log;
  EXPECT_FALSE(opener.Open("-help"));
  EXPECT_FALSE(opener.Open(""));
  EXPECT_EQ(spawns, 0);
}

TEST(SystemOpener, AMissingOpenerProgramIsOneWarning) {
  SystemOpener opener(kAllowed, [](const std::vector<std::string>& argv) {
    return SpawnResult{false, true, argv[0] + ": No such file or directory"};
  });
  LogCapture log;
  EXPECT_FALSE(opener.Open("mailto:support@popvale.example"));
  EXPECT_EQ(log.LineCount(), 1);
  EXPECT_TRUE(log.Contains("xdg-email is not installed"));
}

TEST(SpawnDetached, StartsWithoutAShellNeverBlocksAndLeavesNoZombie) {
  // A program that is not there fails at once, as missing.
  const SpawnResult missing = SpawnDetached({"popvale-no-such-opener-program"});
  EXPECT_FALSE(missing.ok);
  EXPECT_TRUE(missing.programMissing);

  // Each argument reaches the program whole: no shell splits it at the spaces or runs what follows the ';'.
  support::ScratchDir folder;
  const std::string name = (folder / "a b; touch c").string();
  const SpawnResult started = SpawnDetached({"touch", name});
  ASSERT_TRUE(started.ok) << started.error;
  for (int sweep = 0; sweep < 2000 && RunningOpenedPrograms() > 0; ++sweep) {
    ReapOpenedPrograms();
    if (RunningOpenedPrograms() > 0) usleep(1000);
  }
  EXPECT_EQ(RunningOpenedPrograms(), 0);
  EXPECT_TRUE(std::filesystem::exists(name));
  EXPECT_FALSE(std::filesystem::exists(folder / "c"));
  EXPECT_FALSE(std::filesystem::exists(folder / "a"));
}

}  // namespace
}  // namespace engine::host
