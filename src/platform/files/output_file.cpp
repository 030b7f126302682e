#include "platform/files/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/files/text_file.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

// Links in a row before the path counts as a loop (the kernel's own limit).
constexpr int kMaxLinks = 40;

OutputFileResult Failed(std::string error) { return {false, std::move(error)}; }

std::string WithErrno(const std::string& what, int error) { return what + " (" + std::strerror(error) + ")"; }

std::string FolderOf(const std::string& path) {
  const std::string folder = fs::path(path).parent_path().string();
  return folder.empty() ? std::string(".") : folder;
}

struct Followed {
  bool ok = false;
  std::string path;   // where the links end: the first name that is no link (it need not exist)
  std::string error;  // why, when not ok
};

// Each relative target is read from its link's folder, as the kernel does.
Followed FollowLinks(const std::string& path) {
  fs::path current(path);
  for (int links = 0; links <= kMaxLinks; ++links) {
    struct stat info = {};
    if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return {true, current.string(), {}};
    std::error_code ec;
    const fs::path target = fs::read_symlink(current, ec);
    if (ec) return {false, {}, "cannot read the link " + current.string() + " (" + ec.message() + ")"};
    current = target.is_absolute() ? target : current.parent_path() / target;
  }
  return {false, {}, "it is a link loop (more than " + std::to_string(kMaxLinks) + " links in a row)"};
}

// Closes on every return; Close() reports the result, where a deferred write error can surface.
class TemporaryFile {
 public:
  explicit TemporaryFile(int fd) : fd_(fd) {}
  ~TemporaryFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  int Get() const { return fd_; }
  int Close() {
    const int result = ::close(fd_);
    fd_ = -1;
    return result;
  }

 private:
  int fd_ = -1;
};

// 0, or the errno of the first write that failed.
int WriteAll(int fd, std::string_view bytes) {
  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return ENOSPC;  // a regular file that takes nothing is full
    written += size_t(n);
  }
  return 0;
}

// Creates `temporary` exclusively, never through a link. An entry already there carries this process's id, so no
// running process owns it: it is removed (a link only, never what it leads to) and the creation tried once more.
int CreateTemporary(const std::string& temporary, mode_t mode) {
  constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
  int fd = ::open(temporary.c_str(), kFlags, mode);
  if (fd < 0 && errno == EEXIST && ::unlink(temporary.c_str()) == 0) fd = ::open(temporary.c_str(), kFlags, mode);
  return fd;
}

// Removes the temporary and returns the error that came first; the removal's own outcome never replaces it.
OutputFileResult Abandon(const std::string& temporary, std::string error) {
  ::unlink(temporary.c_str());
  return Failed(std::move(error));
}

void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

OutputFileResult WriteOutputFile(const std::string& requested, std::string_view bytes) {
  if (requested.empty()) return Failed("the file name is empty");
  if (requested.back() == '/') return Failed("the name ends in '/', so it names a folder, not a file");
  Followed followed = FollowLinks(requested);
  if (!followed.ok) return Failed(std::move(followed.error));
  const std::string& path = followed.path;
  // Messages name the file the links lead to when it is not the one asked for.
  const std::string subject = path == requested ? std::string("it") : path;

  mode_t mode = 0666;  // a new file: the umask decides, as for any file the user's programs create
  struct stat info = {};
  if (::stat(path.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) return Failed(subject + " is a folder, not a file; left alone");
    if (!S_ISREG(info.st_mode)) {
      return Failed(subject + " is " + KindOfFileMode(info.st_mode) + ", not a regular file; left alone");
    }
    mode = info.st_mode & 07777;
  } else if (errno == ENOENT) {
    const std::string folder = FolderOf(path);
    struct stat folderInfo = {};
    if (::stat(folder.c_str(), &folderInfo) != 0 || !S_ISDIR(folderInfo.st_mode)) {
      return Failed("there is no folder " + folder);
    }
  } else {
    const int error = errno;
    return Failed(WithErrno("cannot examine " + path, error));
  }

  const std::string temporary = path + ".tmp-" + std::to_string(::getpid());
  TemporaryFile file(CreateTemporary(temporary, mode));
  if (file.Get() < 0) {
    const int error = errno;
    return Failed(WithErrno("cannot create the temporary file " + temporary, error));
  }
  // The creation mode passed through the umask; a replaced file keeps exactly the bits it had.
  if (mode != 0666) ::fchmod(file.Get(), mode);
  if (const int error = WriteAll(file.Get(), bytes); error != 0) {
    return Abandon(temporary, WithErrno("cannot write " + temporary, error));
  }
  // On the device before the rename makes it the file, so a power loss cannot leave the name on missing blocks.
  if (::fsync(file.Get()) != 0) {
    const int error = errno;
    return Abandon(temporary, WithErrno("cannot flush " + temporary, error));
  }
  if (file.Close() != 0) {
    const int error = errno;
    return Abandon(temporary, WithErrno("cannot close " + temporary, error));
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    const int error = errno;
    return Abandon(temporary, WithErrno("cannot rename " + temporary + " over " + path, error));
  }
  SyncFolder(FolderOf(path));
  return {true, {}};
}

}  // namespace engine
