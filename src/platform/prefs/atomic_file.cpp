#include "platform/prefs/atomic_file.h"

#include "platform/files/file_primitives.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace engine {

std::string ErrnoText(int error) { return std::error_code(error, std::generic_category()).message(); }

namespace {
namespace fs = std::filesystem;

// Creates the folder when missing; a newly made folder's own entry is flushed in its parent too.
bool EnsureFolder(const std::string& folder, std::string& error) {
  std::error_code ec;
  if (fs::is_directory(folder, ec)) return true;
  if (!fs::create_directories(folder, ec) && ec) {
    error = "cannot create folder " + folder + ": " + ec.message();
    return false;
  }
  SyncFolder(FolderOf(fs::path(folder).lexically_normal().string()));
  return true;
}

WriteFileResult WriteFailed(const std::string& temp, std::string error) {
  ::unlink(temp.c_str());
  return {false, std::move(error)};
}

// The renameat2 flag that refuses to replace an existing name; absent from some older headers.
#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE (1 << 0)
#endif

// Renames without ever replacing `to`. Returns 0, or the errno (EEXIST when `to` is taken).
int RenameNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // The file system cannot refuse for us: check first (only another process could race this).
  struct stat info = {};
  if (::lstat(to.c_str(), &info) == 0) return EEXIST;
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}
}  // namespace

ReadFileResult ReadWholeFile(const std::string& path, size_t maxBytes, std::string& out) {
  out.clear();
  // Non-blocking so a pipe at the path cannot hang the game; regular files ignore the flag.
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!fd.Valid()) {
    const int error = errno;
    // ENOTDIR: a folder on the way is a plain file, so nothing can be at the path either.
    if (error == ENOENT || error == ENOTDIR) return {ReadFileStatus::Missing, {}};
    return {ReadFileStatus::Failed, "cannot open: " + ErrnoText(error)};
  }
  struct stat info = {};
  if (::fstat(fd.Get(), &info) != 0) return {ReadFileStatus::Failed, "cannot inspect: " + ErrnoText(errno)};
  if (S_ISDIR(info.st_mode)) return {ReadFileStatus::Failed, "is a directory"};
  if (!S_ISREG(info.st_mode)) return {ReadFileStatus::Failed, "not a regular file"};
  if (uint64_t(info.st_size) > maxBytes) {
    return {ReadFileStatus::TooLarge, "too large: " + std::to_string(info.st_size) + " bytes"};
  }
  // The size is a hint: read until the end, in case the file changed since.
  out.resize(size_t(info.st_size) + 1);
  size_t filled = 0;
  while (true) {
    if (filled == out.size()) {
      if (out.size() > maxBytes) {
        out.clear();
        return {ReadFileStatus::TooLarge, "too large: over " + std::to_string(maxBytes) + " bytes"};
      }
      out.resize(out.size() * 2);
    }
    const ssize_t n = ::read(fd.Get(), out.data() + filled, out.size() - filled);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      out.clear();
      return {ReadFileStatus::Failed, "read failed: " + ErrnoText(error)};
    }
    if (n == 0) break;
    filled += size_t(n);
  }
  out.resize(filled);
  return {ReadFileStatus::Ok, {}};
}

bool EnsureFolderOf(const std::string& path, std::string& error) { return EnsureFolder(FolderOf(path), error); }

bool FolderOfExists(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(FolderOf(path), ec);
}

std::optional<unsigned> PermissionsOf(const std::string& path) {
  struct stat info = {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return unsigned(info.st_mode & 07777);
}

bool IsReadOnlyMode(unsigned permissions) { return (permissions & S_IWUSR) == 0; }

PathKind KindOf(const std::string& path) {
  struct stat info = {};
  if (::stat(path.c_str(), &info) != 0) {
    return errno == ENOENT || errno == ENOTDIR ? PathKind::Missing : PathKind::Other;
  }
  return S_ISREG(info.st_mode) ? PathKind::RegularFile : PathKind::Other;
}

std::string TempPathFor(const std::string& path) { return path + ".tmp-" + std::to_string(::getpid()); }

WriteFileResult WriteFileAtomically(const std::string& requested, std::string_view bytes,
                                    const WriteFileOptions& options) {
  std::string path = requested;
  if (options.followLinks) {
    FollowLinksResult followed = FollowLinks(requested);
    if (!followed.ok) return {false, std::move(followed.error)};
    path = std::move(followed.path);
  }
  // The rename would put a file where a folder or a device node was: never do that to a mistyped path.
  if (KindOf(path) == PathKind::Other) {
    const std::string where = path == requested ? std::string() : " (" + path + ")";
    return {false, "not a regular file" + where + ", left alone"};
  }
  const std::string folder = FolderOf(path);
  std::string error;
  if (options.createFolder) {
    if (!EnsureFolder(folder, error)) return {false, std::move(error)};
  } else {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return {false, "there is no folder " + folder};
  }

  const std::string temp = TempPathFor(path);
  // The replaced file's bits from the start, so a private save is never readable by others, not even briefly.
  const std::optional<unsigned> kept = PermissionsOf(path);
  FileDescriptor fd(CreateTemporaryFile(temp, kept ? (*kept & 0777) : 0644));
  if (!fd.Valid()) return {false, "cannot create temporary file " + temp + ": " + ErrnoText(errno)};
  // The umask may have taken bits away at creation (and the set-id and sticky bits are never given by open):
  // set them exactly, but only when they differ, as a mode change adds to the flush.
  if (kept) {
    struct stat created = {};
    const bool same = ::fstat(fd.Get(), &created) == 0 && (created.st_mode & 07777) == *kept;
    if (!same && ::fchmod(fd.Get(), mode_t(*kept)) != 0) {
      return WriteFailed(temp, "cannot give the temporary file the mode of the file: " + ErrnoText(errno));
    }
  }
  if (const int error = WriteAll(fd.Get(), bytes); error != 0) {
    return WriteFailed(temp, "write failed: " + ErrnoText(error));
  }
  // The content must be on the device before the rename makes it the file; otherwise a power loss could
  // leave the new name pointing at missing blocks.
  if (::fsync(fd.Get()) != 0) return WriteFailed(temp, "flush failed: " + ErrnoText(errno));
  if (fd.Close() != 0) return WriteFailed(temp, "close failed: " + ErrnoText(errno));
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    return WriteFailed(temp, "cannot rename " + temp + " over the file: " + ErrnoText(errno));
  }
  if (!SyncFolder(folder)) {
    return {false, "written, but flushing folder " + folder + " failed: " + ErrnoText(errno) +
                       " (the new file may not survive a power loss)"};
  }
  return {true, {}};
}

void RemoveStaleTempFiles(const std::string& path) {
  const fs::path target(path);
  const std::string prefix = target.filename().string() + ".tmp-";
  std::error_code ec;
  fs::directory_iterator it(FolderOf(path), ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    const char* first = name.data() + prefix.size();
    const char* last = name.data() + name.size();
    pid_t owner = 0;
    const auto [end, parseError] = std::from_chars(first, last, owner);
    if (parseError != std::errc() || end != last || owner <= 0) continue;
    const bool ownerGone = ::kill(owner, 0) != 0 && errno == ESRCH;
    if (owner == ::getpid() || ownerGone) ::unlink(it->path().c_str());
  }
}

MoveAsideResult MoveAside(const std::string& path, long long unixSeconds) {
  const std::string base = path + ".damaged-" + std::to_string(unixSeconds);
  for (int attempt = 1; attempt <= 1000; ++attempt) {
    const std::string candidate = attempt == 1 ? base : base + "-" + std::to_string(attempt);
    const int error = RenameNoReplace(path, candidate);
    if (error == 0) {
      SyncFolder(FolderOf(path));
      return {true, candidate, {}};
    }
    if (error != EEXIST) return {false, {}, ErrnoText(error)};
  }
  return {false, {}, "every name " + base + "[-N] is taken"};
}

}  // namespace engine
