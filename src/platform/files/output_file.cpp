#include "platform/files/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/files/file_primitives.h"
#include "platform/files/text_file.h"

namespace engine {

namespace {

OutputFileResult Failed(std::string error) { return {false, std::move(error)}; }

std::string WithErrno(const std::string& what, int error) { return what + " (" + std::strerror(error) + ")"; }

// Removes the temporary and returns the error that came first; the removal's own outcome never replaces it.
OutputFileResult Abandon(const std::string& temporary, std::string error) {
  ::unlink(temporary.c_str());
  return Failed(std::move(error));
}

}  // namespace

OutputFileResult WriteOutputFile(const std::string& requested, std::string_view bytes) {
  if (requested.empty()) return Failed("the file name is empty");
  if (requested.back() == '/') return Failed("the name ends in '/', so it names a folder, not a file");
  FollowLinksResult followed = FollowLinks(requested);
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
  FileDescriptor file(CreateTemporaryFile(temporary, mode));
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
  SyncFolder(FolderOf(path));  // best effort: the file is already whole under its name
  return {true, {}};
}

}  // namespace engine
