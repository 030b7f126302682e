/*
 * Reads a whole regular file into memory under a byte limit and turns each failure into a short
 * phrase. The same refusal test runs twice, first on what the path names and then on what was
 * really opened, and the read loop counts the bytes once more. Errors about the path itself go
 * through one helper, which tells a missing file from a broken link.
 */
#include "platform/files/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

namespace {

// Closes the descriptor on every return.
class OpenFile {
 public:
  explicit OpenFile(int fd) : fd_(fd) {}
  ~OpenFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  int Get() const { return fd_; }

 private:
  int fd_ = -1;
};

std::string LimitText(std::uintmax_t maxBytes) {
  constexpr std::uintmax_t kMiB = 1024 * 1024;
  // Only whole multiples are shortened: 67108864 gives "64 MiB", while 1572864 (one and a half)
  // stays "1572864 bytes".
  if (maxBytes >= kMiB && maxBytes % kMiB == 0) return std::to_string(maxBytes / kMiB) + " MiB";
  return std::to_string(maxBytes) + " bytes";
}

TextFile Failed(std::string reason, bool missing = false) {
  TextFile result;
  result.reason = std::move(reason);
  result.missing = missing;
  return result;
}

// The problem of a path that stat refused with `error`.
TextFile Unreachable(const std::string& path, int error) {
  if (error == ELOOP) return Failed("is a link loop");
  if (error == ENOENT || error == ENOTDIR) {
    struct stat link = {};
    // stat follows links and lstat does not, so a link that lstat still finds after stat failed is
    // one whose target is gone. Only the other case sets the missing flag.
    if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) return Failed("is a dangling link");
    return Failed("does not exist", true);
  }
  return Failed(std::string("cannot be examined (") + std::strerror(error) + ")");
}

// Nothing but a regular file no larger than the limit is read.
std::string Refusal(const struct stat& info, std::uintmax_t maxBytes) {
  if (S_ISDIR(info.st_mode)) return "is a folder, not a file";
  if (!S_ISREG(info.st_mode)) return std::string("is not a regular file (") + KindOfFileMode(info.st_mode) + ")";
  if (std::uintmax_t(info.st_size) > maxBytes) return "is larger than the " + LimitText(maxBytes) + " limit";
  return {};
}

}  // namespace

const char* KindOfFileMode(unsigned mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISLNK(mode)) return "a link";
  if (S_ISREG(mode)) return "a regular file";
  return "of an unknown kind";
}

TextFile ReadTextFile(const std::string& path, std::uintmax_t maxBytes) {
  struct stat info = {};
  if (::stat(path.c_str(), &info) != 0) return Unreachable(path, errno);
  if (std::string refused = Refusal(info, maxBytes); !refused.empty()) return Failed(std::move(refused));

  // Non-blocking and without taking a terminal: whatever was swapped in since the stat must not hang the program.
  const OpenFile file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (file.Get() < 0) {
    const int error = errno;
    // The path can change between the stat and the open, so these errors get the same wording as
    // if the stat had met them.
    if (error == ENOENT || error == ENOTDIR || error == ELOOP) return Unreachable(path, error);
    return Failed(std::string("cannot be read (") + std::strerror(error) + ")");
  }
  // This overwrites the info from the path with that of the open file, so the second refusal test
  // and the reserve below judge the file that will be read.
  if (::fstat(file.Get(), &info) != 0) {
    return Failed(std::string("cannot be examined (") + std::strerror(errno) + ")");
  }
  if (std::string refused = Refusal(info, maxBytes); !refused.empty()) return Failed(std::move(refused));

  std::string text;
  // The refusal test has already held the size to maxBytes, so a huge file cannot cause a huge
  // allocation here.
  text.reserve(size_t(info.st_size));
  char chunk[64 * 1024];
  while (true) {
    const ssize_t count = ::read(file.Get(), chunk, sizeof chunk);
    if (count < 0) {
      if (errno == EINTR) continue;
      return Failed(std::string("could not be read to the end (") + std::strerror(errno) + ")");
    }
    // Only a read of zero bytes ends the loop, not the reported size, so a file that grew or
    // reports size 0 is still read to its end.
    if (count == 0) break;
    // Tested before the append, so the text never passes the limit: with a limit of 100 and 90
    // bytes held, a chunk of 20 is refused and a chunk of 10 still fits.
    if (text.size() + size_t(count) > maxBytes) return Failed("is larger than the " + LimitText(maxBytes) + " limit");
    text.append(chunk, size_t(count));
  }
  TextFile result;
  result.ok = true;
  result.text = std::move(text);
  return result;
}

}  // namespace engine
