/*
 * Tests how text assets are found by a name without extension below a root folder, and how that
 * root is chosen. Most tests lay out a small scratch tree, build a Resources on it, and check that
 * LoadText, Examine, Exists and FullPath agree about the same name. A name is first judged as
 * plain text, then matched against the known extensions, and what it leads to must be a regular
 * file inside the root, within the size limit and readable. Failures come back as fields of the
 * result, and tests that capture the log expect one line for each failed load. The last two tests
 * cover the root's order of precedence and change a process-wide environment variable, which they
 * put back.
 */
#include "platform/resources/resources.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "support/scratch_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Popvale::support::ScratchDir;

// A fresh assets folder for each test, with a sibling folder outside it that names must never reach.
class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = base_ / "assets";
    outside_ = base_ / "outside";
    fs::create_directories(root_);
    fs::create_directories(outside_);
  }
  // Adds the owner's rights on the root and leaves its other permission bits alone. The error_code
  // overload keeps a failure here from throwing out of the teardown.
  void TearDown() override {
    std::error_code ec;
    fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ec);
  }

  // Creates any missing parent folders, so tests can name nested files directly. Binary mode
  // stores the bytes unchanged, and the temporary stream closes at the end of the statement, so
  // the file is complete before anything reads it.
  static void Write(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }

  // Must stay declared before base_, whose initialiser asks it for the path.
  ScratchDir scratch_;
  fs::path base_ = scratch_.Path();
  fs::path root_;
  fs::path outside_;
};

// Each name has fewer candidates than the one before: "all" exists in three forms and gives the
// json one, "notjson" falls through to txt, and the Multisource name is found as xml only after
// the other two fail.
TEST_F(ResourcesTest, ExtensionsAreTriedJsonThenTxtThenXml) {
  Write(root_ / "all.json", "json");
  Write(root_ / "all.txt", "txt");
  Write(root_ / "all.xml", "xml");
  Write(root_ / "notjson.txt", "txt");
  Write(root_ / "notjson.xml", "xml");
  Write(root_ / "MultisourceXML/Multisource_en.xml", "<strings/>");
  Write(root_ / "Levels/L12.json", "{\"level\":12}");
  const Resources resources(root_.string());

  struct Case {
    const char* name;
    const char* text;
    fs::path file;
  };
  const std::vector<Case> cases = {
      {"all", "json", root_ / "all.json"},
      {"notjson", "txt", root_ / "notjson.txt"},
      {"MultisourceXML/Multisource_en", "<strings/>", root_ / "MultisourceXML/Multisource_en.xml"},
      {"Levels/L12", "{\"level\":12}", root_ / "Levels/L12.json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new capture for each case starts the count at zero, so the check below proves that this
    // successful load logged nothing.
    LogCapture log;
    const TextResource resource = resources.LoadText(c.name);
    ASSERT_TRUE(resource.ok) << resource.error;
    EXPECT_EQ(resource.text, c.text);
    EXPECT_EQ(resource.path, c.file.string());
    EXPECT_TRUE(resource.error.empty());
    EXPECT_EQ(log.LineCount(), 0);
    EXPECT_TRUE(resources.Exists(c.name));
    EXPECT_EQ(resources.FullPath(c.name), c.file.string());
  }
}

TEST_F(ResourcesTest, TextIsReturnedExactlyAsStored) {
  // A carriage return, a NUL and bytes that are not valid UTF-8 would reveal newline translation,
  // C-string handling or an encoding check. The NUL is appended as a char, because inside the
  // literal it would end the string early.
  const std::string bytes = std::string("line\r\nnul:") + '\0' + "\xFF\xFE end";
  Write(root_ / "raw.txt", bytes);
  Write(root_ / "empty.json", "");
  const Resources resources(root_.string());

  const TextResource raw = resources.LoadText("raw");
  ASSERT_TRUE(raw.ok) << raw.error;
  EXPECT_EQ(raw.text, bytes);

  const TextResource empty = resources.LoadText("empty");
  // An empty file is a success, so callers must look at ok and not at whether there is text.
  EXPECT_TRUE(empty.ok) << empty.error;
  EXPECT_TRUE(empty.text.empty());
}

// Each name below would reach a real file if it were handed to the file system, so a refusal
// proves the check happens on the text alone.
TEST_F(ResourcesTest, UnsafeNamesAreRefusedBeforeTheFileSystem) {
  Write(outside_ / "secret.json", "secret");
  Write(root_ / "a/b.json", "b");
  Write(root_ / "a b.json", "spaced");
  Write(root_ / "a\\b.json", "backslash");
  // With this file in place "a/" plus ".json" is a real path, so only the check on the name can
  // stop it.
  Write(root_ / "a/.json", "dot");
  Write(root_ / "c.json", "c");
  Write(root_ / "caf\xC3\xA9.json", "accent");
  Write(root_ / "x..y.json", "dots");
  const Resources resources(root_.string());

  struct Case {
    // A std::string and not a char pointer, because one name contains a NUL. As a C string it
    // would shrink to "c", which is a valid name with a file behind it.
    std::string name;
    const char* reason;
  };
  // Two dots are refused anywhere in a name, as in "x..y", while a single dot is refused only as a
  // whole segment. Bytes that cannot be printed appear in the reason as hex, so a tab is reported
  // as \x09.
  const std::vector<Case> cases = {
      {"", "empty"},
      {"../outside/secret", "\"..\""},
      {"a/../../outside/secret", "\"..\""},
      {"x..y", "\"..\""},
      {(outside_ / "secret").string(), "absolute"},
      {"a\\b", "backslash"},
      {"a//b", "empty segment"},
      {"a/", "empty segment"},
      {"./c", "\".\" segment"},
      {"a/./b", "\".\" segment"},
      {" a", "space"},
      {"a /b", "space"},
      {"a  b", "space"},
      {"a\tb", "character '\\x09'"},
      {"caf\xC3\xA9", "character '\\xC3'"},
      {"c\n", "character '\\x0A'"},
      {std::string("c\0", 2), "character '\\x00'"},
      {"c:d", "character ':'"},
      {"c*", "character '*'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Needs no Resources object, since the verdict depends on the text alone. The same reason must
    // then turn up in the error from LoadText.
    const std::string problem = Resources::NameProblem(c.name);
    EXPECT_NE(problem.find(c.reason), std::string::npos) << problem;

    LogCapture log;
    const TextResource resource = resources.LoadText(c.name);
    EXPECT_FALSE(resource.ok);
    EXPECT_TRUE(resource.text.empty());
    EXPECT_NE(resource.error.find("refused"), std::string::npos) << resource.error;
    EXPECT_NE(resource.error.find(c.reason), std::string::npos) << resource.error;
    // The error stays one printable line whatever bytes the name holds.
    EXPECT_EQ(resource.error.find('\n'), std::string::npos);
    EXPECT_EQ(resource.error.find('\0'), std::string::npos);
    EXPECT_EQ(log.LineCount(), 1);
    // The logged line carries the same text that the caller receives.
    EXPECT_TRUE(log.Contains(resource.error));
    EXPECT_FALSE(resources.Exists(c.name));
    // A refused name yields no path at all, unlike a valid name whose file is absent.
    EXPECT_EQ(resources.FullPath(c.name), "");
  }

  // A lone space inside a segment is a name like any other ("UI/Buy Boosters").
  EXPECT_EQ(resources.LoadText("a b").text, "spaced");

  // The refusal does not depend on the folder existing at all.
  const Resources nowhere((base_ / "missing").string());
  // A missing root would otherwise give a "no such resource" error, so "refused" shows that the
  // name is judged first.
  EXPECT_NE(nowhere.LoadText("../outside/secret").error.find("refused"), std::string::npos);
}

// Covers letters of both cases, digits, dash, underscore, and dots inside or at the start of a
// segment. None of these files exist, because only the rule on names is under test.
TEST_F(ResourcesTest, NamesThatFollowTheRulesPass) {
  for (const char* name : {"a", "Levels/L12", "A-b_c.d/e", ".hidden/x", "9"}) {
    EXPECT_EQ(Resources::NameProblem(name), "") << name;
  }
  // The name as given appears quoted in the refusal.
  EXPECT_NE(Resources(root_.string()).LoadText("bad name").error.find("\"bad name\""), std::string::npos);
}

TEST_F(ResourcesTest, MissingResourceOrRootNamesBoth) {
  const Resources resources(root_.string());
  LogCapture log;
  const TextResource missing = resources.LoadText("Levels/L99");
  EXPECT_FALSE(missing.ok);
  // The error must carry both the name asked for and the folder searched, so that a wrong root can
  // be told from a wrong name.
  EXPECT_NE(missing.error.find("no such resource"), std::string::npos) << missing.error;
  EXPECT_NE(missing.error.find("\"Levels/L99\""), std::string::npos) << missing.error;
  EXPECT_NE(missing.error.find(root_.string()), std::string::npos) << missing.error;
  EXPECT_EQ(log.LineCount(), 1);
  EXPECT_FALSE(resources.Exists("Levels/L99"));
  // With no file present, FullPath still answers with the first candidate, the json one.
  EXPECT_EQ(resources.FullPath("Levels/L99"), (root_ / "Levels/L99.json").string());

  const fs::path noRoot = base_ / "no-such-folder";
  const TextResource noFolder = Resources(noRoot.string()).LoadText("Levels/L1");
  EXPECT_FALSE(noFolder.ok);
  EXPECT_NE(noFolder.error.find("\"Levels/L1\""), std::string::npos) << noFolder.error;
  EXPECT_NE(noFolder.error.find(noRoot.string()), std::string::npos) << noFolder.error;

  // A file where a folder is expected ("file.json/inner") is simply not there.
  Write(root_ / "file", "plain");
  EXPECT_NE(resources.LoadText("file/inner").error.find("no such resource"), std::string::npos);
}

// Links are allowed as long as their final target lies inside the root. What counts is where the
// chain ends, not the route it takes.
TEST_F(ResourcesTest, LinksMayNotLeaveTheRoot) {
  Write(outside_ / "secret.json", "secret");
  Write(root_ / "real.json", "inside");
  fs::create_symlink(outside_ / "secret.json", root_ / "leak.json");
  fs::create_directory_symlink(outside_, root_ / "linked");
  fs::create_symlink(root_ / "real.json", root_ / "alias.json");
  // A relative target is resolved from the folder holding the link, so this climbs out of assets
  // and enters it again.
  fs::create_symlink("../assets/real.json", root_ / "roundabout.json");  // leaves and comes back
  fs::create_symlink(root_ / "nothing.json", root_ / "dangling.json");
  const Resources resources(root_.string());

  // "leak" is itself the link, while "linked/secret" is an ordinary file reached through a linked
  // folder; checking only the last path component would miss the second.
  for (const char* name : {"leak", "linked/secret"}) {
    SCOPED_TRACE(name);
    const TextResource resource = resources.LoadText(name);
    EXPECT_FALSE(resource.ok);
    EXPECT_TRUE(resource.text.empty());
    EXPECT_NE(resource.error.find("outside the assets folder"), std::string::npos) << resource.error;
    EXPECT_NE(resource.error.find(name), std::string::npos) << resource.error;
    EXPECT_FALSE(resources.Exists(name));
  }
  for (const char* name : {"alias", "roundabout"}) {
    SCOPED_TRACE(name);
    const TextResource resource = resources.LoadText(name);
    EXPECT_TRUE(resource.ok) << resource.error;
    EXPECT_EQ(resource.text, "inside");
  }
  const TextResource dangling = resources.LoadText("dangling");
  EXPECT_FALSE(dangling.ok);
  EXPECT_NE(dangling.error.find("dangling.json"), std::string::npos) << dangling.error;
  EXPECT_FALSE(resources.Exists("dangling"));

  // A root that is itself a link works: containment is judged on real paths.
  fs::create_directory_symlink(root_, base_ / "root-link");
  const TextResource viaLink = Resources((base_ / "root-link").string()).LoadText("real");
  EXPECT_TRUE(viaLink.ok) << viaLink.error;
  // Reaching the root through a link must not loosen the rule for links inside it.
  EXPECT_FALSE(Resources((base_ / "root-link").string()).Exists("leak"));
}

TEST_F(ResourcesTest, FoldersAndSpecialFilesAreNotText) {
  // The folder carries the json extension so that it matches the first candidate for "folder".
  fs::create_directories(root_ / "folder.json");
  // Fatal on failure, because without the pipe the checks below would be testing a missing file.
  ASSERT_EQ(::mkfifo((root_ / "pipe.json").c_str(), 0600), 0);
  const Resources resources(root_.string());

  const TextResource folder = resources.LoadText("folder");
  EXPECT_FALSE(folder.ok);
  EXPECT_NE(folder.error.find("folder, not a file"), std::string::npos) << folder.error;
  EXPECT_FALSE(resources.Exists("folder"));

  // Opening a pipe would block until a writer came; it must be refused without opening it.
  const TextResource pipe = resources.LoadText("pipe");
  EXPECT_FALSE(pipe.ok);
  EXPECT_NE(pipe.error.find("not a regular file"), std::string::npos) << pipe.error;
  EXPECT_FALSE(resources.Exists("pipe"));
}

// Whatever stands behind a name that is not a readable file is named as what it is, and only a name with
// nothing behind it counts as missing.
TEST_F(ResourcesTest, EachKindOfNonFileIsReportedAsWhatItIs) {
  Write(outside_ / "secret.json", "secret");
  fs::create_directories(root_ / "folder.json");
  ASSERT_EQ(::mkfifo((root_ / "pipe.json").c_str(), 0600), 0);
  fs::create_symlink(outside_ / "secret.json", root_ / "leak.json");
  fs::create_directory_symlink(outside_, root_ / "linked");
  fs::create_symlink(root_ / "nothing.json", root_ / "dangling.json");
  // A link to itself, followed by two links that point at each other. Creating a link does not
  // need its target to exist, so the order does not matter.
  fs::create_symlink(root_ / "loop.json", root_ / "loop.json");
  fs::create_symlink(root_ / "ring-b.json", root_ / "ring-a.json");
  fs::create_symlink(root_ / "ring-a.json", root_ / "ring-b.json");
  fs::create_symlink("folder.json", root_ / "to-folder.json");
  const Resources resources(root_.string());

  struct Case {
    const char* name;
    const char* reason;  // exactly, or the start of it
  };
  const Case cases[] = {
      {"folder", "is a folder, not a file"},
      {"to-folder", "is a folder, not a file"},
      {"pipe", "is not a regular file (a FIFO)"},
      {"leak", "is a link that leads outside the assets folder"},
      {"linked/secret", "is reached through a link that leads outside the assets folder"},
      {"dangling", "is a dangling link"},
      {"loop", "is a link loop"},
      {"ring-a", "is a link loop"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Examine gives the verdict without the text. Found and missing both being false is a third
    // outcome: something is there, but it cannot be used.
    const ResourceLookup lookup = resources.Examine(c.name);
    EXPECT_FALSE(lookup.found);
    EXPECT_FALSE(lookup.missing);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // It lets a reason go on with more detail after the expected words.
    EXPECT_EQ(lookup.reason.rfind(c.reason, 0), 0u) << lookup.reason;
    EXPECT_NE(lookup.error.find(c.reason), std::string::npos) << lookup.error;
    EXPECT_NE(lookup.error.find(std::string("\"") + c.name + "\""), std::string::npos) << lookup.error;

    // Started after Examine, so the single line counted below belongs to LoadText.
    LogCapture log;
    const TextResource text = resources.LoadText(c.name);
    EXPECT_FALSE(text.ok);
    EXPECT_FALSE(text.missing);
    // Both calls must explain a failure in the same words, so callers can examine first and load
    // later without getting a different story.
    EXPECT_EQ(text.reason, lookup.reason);
    EXPECT_EQ(text.error, lookup.error);
    EXPECT_EQ(log.LineCount(), 1);
  }

  const ResourceLookup missing = resources.Examine("absent");
  EXPECT_FALSE(missing.found);
  EXPECT_TRUE(missing.missing);
  EXPECT_NE(missing.error.find("no such resource"), std::string::npos) << missing.error;
  EXPECT_TRUE(resources.LoadText("absent").missing);

  // Written after the Resources object was built, so the lookup has to consult the disk and not a
  // listing taken at construction.
  Write(root_ / "real.json", "inside");
  EXPECT_TRUE(resources.Examine("real").found);
  EXPECT_EQ(resources.Examine("real").path, (root_ / "real.json").string());
}

TEST_F(ResourcesTest, UnreadableFileIsReported) {
  // Root bypasses permission bits, so the load would succeed and the test would fail for the wrong
  // reason.
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not stop root from reading";
  Write(root_ / "locked.json", "x");
  // Takes away the rights on the file but not on its folder, so it can still be found and later
  // deleted.
  fs::permissions(root_ / "locked.json", fs::perms::none);
  const TextResource locked = Resources(root_.string()).LoadText("locked");
  EXPECT_FALSE(locked.ok);
  EXPECT_NE(locked.error.find("cannot be read"), std::string::npos) << locked.error;
}

TEST_F(ResourcesTest, FilesOverTheSizeLimitAreRefused) {
  // Sparse files: the size is real but costs no disk.
  const auto makeFile = [&](const char* file, std::uintmax_t size) {
    { std::ofstream(root_ / file, std::ios::binary); }
    // The block above closes the stream first, so the file exists and is empty before it is
    // stretched to the wanted size.
    fs::resize_file(root_ / file, size);
  };
  // The limit is inclusive: a file of exactly this size loads in full, and one byte more is
  // refused.
  makeFile("limit.json", Resources::kMaxFileBytes);
  makeFile("over.json", Resources::kMaxFileBytes + 1);
  const Resources resources(root_.string());

  const TextResource limit = resources.LoadText("limit");
  EXPECT_TRUE(limit.ok) << limit.error;
  EXPECT_EQ(limit.text.size(), Resources::kMaxFileBytes);

  LogCapture log;
  const TextResource over = resources.LoadText("over");
  EXPECT_FALSE(over.ok);
  EXPECT_TRUE(over.text.empty());
  EXPECT_NE(over.error.find("64 MiB"), std::string::npos) << over.error;
  EXPECT_NE(over.error.find("\"over\""), std::string::npos) << over.error;
  EXPECT_EQ(log.LineCount(), 1);
}

// The environment wins over the compiled path even when both are given. With neither, the answer
// is the relative folder "assets", which depends on the working directory.
TEST(AssetsRootTest, EnvironmentThenCompiledDefaultThenAssets) {
  struct Case {
    const char* environment;
    const char* compiled;
    const char* expected;
  };
  const Case cases[] = {
      {"/env/assets", "/built/assets", "/env/assets"},
      {"/env/assets", nullptr, "/env/assets"},
      {"", "/built/assets", "/built/assets"},
      {nullptr, "/built/assets", "/built/assets"},
      {nullptr, "", "assets"},
      {nullptr, nullptr, "assets"},
  };
  for (const Case& c : cases) {
    // Null pointers are swapped for words in the failure message, since streaming a null char
    // pointer is not allowed.
    EXPECT_EQ(ChooseAssetsRoot(c.environment, c.compiled), c.expected)
        << (c.environment ? c.environment : "(unset)") << " / " << (c.compiled ? c.compiled : "(undefined)");
  }
}

// The test program is built without the compiled default, so the environment decides.
TEST(AssetsRootTest, DefaultReadsTheEnvironment) {
  const char* saved = std::getenv("POPVALE_ASSETS");
  // Copied into a string before the variable is changed, because setenv may invalidate the pointer
  // that getenv returned.
  const std::optional<std::string> previous = saved ? std::optional<std::string>(saved) : std::nullopt;

  ::setenv("POPVALE_ASSETS", "/somewhere/assets", 1);
  EXPECT_EQ(DefaultAssetsRoot(), "/somewhere/assets");
  ::unsetenv("POPVALE_ASSETS");
  EXPECT_EQ(DefaultAssetsRoot(), "assets");

  // If the variable was not set to begin with, the unsetenv above has already restored that state.
  // The checks before this are non-fatal, so a failure does not skip the restore.
  if (previous) ::setenv("POPVALE_ASSETS", previous->c_str(), 1);
}

}  // namespace
}  // namespace engine
