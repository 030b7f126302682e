/*
 * Thin wrappers over POSIX file calls that add the retries and cleanup a raw call leaves to its
 * user. The descriptor class owns one number and closes it once. The folder flush holds its
 * descriptor that way, while file creation hands back a bare one for the caller to own.
 */
#include "platform/files/file_primitives.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace engine {

FileDescriptor::~FileDescriptor() {
  if (fd_ >= 0) ::close(fd_);
}

int FileDescriptor::Close() {
  const int result = ::close(fd_);
  // Cleared even when close fails, so the destructor cannot close a number the system may since
  // have given to another file.
  fd_ = -1;
  return result;
}

int WriteAll(int fd, std::string_view bytes) {
  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return ENOSPC;
    written += size_t(n);
  }
  return 0;
}

bool SyncFolder(const std::string& folder) {
  FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  return fd.Valid() && ::fsync(fd.Get()) == 0;
}

std::string FolderOf(const std::string& path) {
  const std::string folder = std::filesystem::path(path).parent_path().string();
  return folder.empty() ? std::string(".") : folder;
}

FollowLinksResult FollowLinks(const std::string& path) {
  constexpr int kMaxLinks = 40;  // the kernel's own limit
  std::filesystem::path current(path);
  // A chain of 40 links still passes: rounds 0 to 39 read the targets and round 40 finds the end.
  for (int links = 0; links <= kMaxLinks; ++links) {
    struct stat info = {};
    // Any lstat failure counts as the end here, not just a missing name, so the caller must
    // examine the path itself.
    if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return {true, current.string(), {}};
    std::error_code ec;
    const std::filesystem::path target = std::filesystem::read_symlink(current, ec);
    if (ec) return {false, {}, "cannot read the link " + current.string() + " (" + ec.message() + ")"};
    current = target.is_absolute() ? target : current.parent_path() / target;
  }
  return {false, {}, "it is a link loop (more than " + std::to_string(kMaxLinks) + " links in a row)"};
}

int CreateTemporaryFile(const std::string& temporary, mode_t mode) {
  constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
  int fd = ::open(temporary.c_str(), kFlags, mode);
  // When the unlink fails there is no second try, and errno is then the unlink's.
  if (fd < 0 && errno == EEXIST && ::unlink(temporary.c_str()) == 0) fd = ::open(temporary.c_str(), kFlags, mode);
  return fd;
}

}  // namespace engine
