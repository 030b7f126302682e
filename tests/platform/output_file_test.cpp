// The commands' output writer in this process, where its temporary's name (this process's id) is known: what is
// already at that name is never written through, a replaced file keeps its mode, and paths that cannot be written
// say why and leave everything as it was. (The kinds of target through the real program: tests/app.)

#include "platform/files/output_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

// A missing file reads as an empty string, so it fails the comparisons below instead of stopping
// the test.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Repeats the writer's own naming: with process id 4242, out.json gives out.json.tmp-4242. The two
// must change together, or the test plants its links at a name the writer does not use.
std::string TemporaryOf(const fs::path& path) { return path.string() + ".tmp-" + std::to_string(::getpid()); }

TEST(OutputFileTest, WhatStandsAtTheTemporaryNameIsRemovedNeverWrittenThrough) {
  const Popvale::support::ScratchDir scratch;
  const fs::path victim = scratch / "victim.txt";
  const struct {
    const char* what;
    void (*plant)(const fs::path& victim, const std::string& temporary);
  } cases[] = {
      {"a link", [](const fs::path& v, const std::string& t) { fs::create_symlink(v, t); }},
      {"a hard link", [](const fs::path& v, const std::string& t) { fs::create_hard_link(v, t); }},
      {"a dangling link", [](const fs::path& v, const std::string& t) { fs::create_symlink(v.string() + ".no", t); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The victim is written afresh each round, but out.json stays from the round before: the first
    // round creates it and the later ones replace it.
    std::ofstream(victim) << "keep me";
    const fs::path target = scratch / "out.json";
    c.plant(victim, TemporaryOf(target));
    const engine::OutputFileResult written = engine::WriteOutputFile(target.string(), "new");
    EXPECT_TRUE(written.ok) << written.error;
    EXPECT_EQ(ReadFile(target), "new");
    // A hard link is the victim under a second name, so writing into the temporary in place would
    // change this text.
    EXPECT_EQ(ReadFile(victim), "keep me");
    // Writing through the dangling link would create the file it points to, victim.txt.no.
    EXPECT_FALSE(fs::exists(victim.string() + ".no"));
    // symlink_status looks at the link itself; a plain exists follows it and would miss a dangling
    // link left behind.
    EXPECT_FALSE(fs::exists(fs::symlink_status(TemporaryOf(target))));
  }
}

TEST(OutputFileTest, AReplacedFileKeepsItsModeAndALinkStaysALink) {
  const Popvale::support::ScratchDir scratch;
  const fs::path file = scratch / "private.json";
  std::ofstream(file) << "old";
  ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
  fs::create_symlink("private.json", scratch / "link.json");
  const engine::OutputFileResult written = engine::WriteOutputFile((scratch / "link.json").string(), "new");
  ASSERT_TRUE(written.ok) << written.error;
  EXPECT_TRUE(fs::is_symlink(scratch / "link.json"));
  EXPECT_EQ(ReadFile(file), "new");
  struct stat info = {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  // The mask drops the file type bits of st_mode and leaves the mode that chmod set.
  EXPECT_EQ(info.st_mode & 07777, 0600u);
}

TEST(OutputFileTest, PathsThatCannotBeWrittenSayWhyAndLeaveNothingBehind) {
  const Popvale::support::ScratchDir scratch;
  fs::create_symlink("loop-b", scratch / "loop-a");
  fs::create_symlink("loop-a", scratch / "loop-b");
  ASSERT_EQ(::mkfifo((scratch / "fifo").c_str(), 0644), 0);
  fs::create_symlink("fifo", scratch / "to-fifo");
  // Each error is matched as a part of the message. The message for a link names what it leads to:
  // to-fifo is reported under the path of fifo.
  const struct {
    fs::path path;
    std::string error;
  } cases[] = {
      {scratch / "no-folder" / "out.json", "there is no folder " + (scratch / "no-folder").string()},
      {scratch / "loop-a", "it is a link loop"},
      {scratch.Path(), "it is a folder, not a file; left alone"},
      {scratch / "to-fifo", (scratch / "fifo").string() + " is a FIFO, not a regular file; left alone"},
      {(scratch / "out").string() + "/", "names a folder, not a file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.string());
    const engine::OutputFileResult written = engine::WriteOutputFile(c.path.string(), "new");
    EXPECT_FALSE(written.ok);
    EXPECT_NE(written.error.find(c.error), std::string::npos) << written.error;
  }
  size_t names = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(scratch.Path())) {
    ++names;
    EXPECT_EQ(entry.path().string().find(".tmp-"), std::string::npos) << entry.path();
  }
  // The four names are loop-a, loop-b, fifo and to-fifo, so neither "out" nor "no-folder" was
  // created.
  EXPECT_EQ(names, 4u);
}

}  // namespace
