#pragma once
// The small steps the file writers (command outputs, the preference store) are built on. None of them throws;
// failures come back as an errno value, false or a short text, for the caller's one line.

#include <sys/types.h>

#include <string>
#include <string_view>

namespace engine {

// Closes a descriptor when it goes out of scope, so every early return cleans up.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor();
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int Get() const { return fd_; }
  bool Valid() const { return fd_ >= 0; }
  // Closes now and reports close's result: a deferred write error can surface only here.
  int Close();

 private:
  int fd_ = -1;
};

// 0 when every byte went out, else the errno of the first write that failed (ENOSPC for a write that took
// nothing, which for a regular file means it is full).
int WriteAll(int fd, std::string_view bytes);

// Flushes a folder's entries (a rename or a creation in it) to the device; false when it cannot.
bool SyncFolder(const std::string& folder);

// The folder a path names its file in: "." for a bare file name.
std::string FolderOf(const std::string& path);

// Creates `temporary` for writing, exclusively and never through a link (O_EXCL | O_NOFOLLOW), with `mode` as
// the umask leaves it. A temporary name carries its writer's process id, so an entry already there belongs to no
// running writer: it is removed (the entry only, never what a link leads to) and the creation tried once more.
// The descriptor, or -1 with errno set.
int CreateTemporaryFile(const std::string& temporary, mode_t mode);

struct FollowLinksResult {
  bool ok = false;
  std::string path;   // where the links end, when ok; `path` itself when it is no link (or does not exist)
  std::string error;  // why, when not ok
};

// Follows the symbolic links at `path`, each relative target read from its link's folder as the kernel does, to
// the first path that is no link: an existing file of any kind, or a name that does not exist yet (a dangling
// link's target). More than 40 links in a row (a loop) or a link that cannot be read is an error.
FollowLinksResult FollowLinks(const std::string& path);

}  // namespace engine
