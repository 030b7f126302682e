#include "platform/prefs/save_lock.h"

#include "platform/prefs/atomic_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <mutex>
#include <vector>

namespace engine {

// One open lock file this process holds locked; closing it releases the lock.
struct HeldLockFile {
  int fd = -1;
  dev_t device = 0;
  ino_t inode = 0;
  ~HeldLockFile() { ::close(fd); }
};

namespace {

// The lock files this process holds, so a second store on the same save shares the first one's lock.
struct HeldRegistry {
  std::mutex mutex;
  std::vector<std::weak_ptr<HeldLockFile>> files;
};

HeldRegistry& Registry() {
  static HeldRegistry registry;
  return registry;
}

long long PidIn(int fd) {
  char text[32] = {};
  const ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
  long long pid = 0;
  if (got > 0) std::from_chars(text, text + got, pid);
  return pid > 0 ? pid : 0;
}

// Best effort: the id only makes the refused game's message more helpful.
void WriteOwnPid(int fd) {
  const std::string text = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd, 0) != 0) return;
  [[maybe_unused]] const ssize_t written = ::pwrite(fd, text.data(), text.size(), 0);
}

int FlockNow(int fd) {
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

}  // namespace

std::string LockPathFor(const std::string& savePath) { return savePath + ".lock"; }

SaveLock SaveLock::Take(const std::string& savePath) {
  SaveLock lock;
  lock.state_ = SaveLockState::Failed;
  const std::string path = LockPathFor(savePath);
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
  if (fd < 0) {
    lock.error_ = "cannot open " + path + ": " + ErrnoText(errno);
    return lock;
  }
  auto file = std::make_shared<HeldLockFile>();
  file->fd = fd;
  struct stat info = {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    lock.error_ = path + " is not a regular file";
    return lock;
  }
  file->device = info.st_dev;
  file->inode = info.st_ino;

  HeldRegistry& registry = Registry();
  const std::lock_guard<std::mutex> guard(registry.mutex);
  std::erase_if(registry.files, [](const std::weak_ptr<HeldLockFile>& held) { return held.expired(); });
  for (const std::weak_ptr<HeldLockFile>& weak : registry.files) {
    std::shared_ptr<HeldLockFile> held = weak.lock();
    if (held && held->device == file->device && held->inode == file->inode) {
      lock.held_ = std::move(held);
      lock.state_ = SaveLockState::Held;
      return lock;  // `file` closes its own descriptor, which holds no lock
    }
  }
  const int error = FlockNow(fd);
  if (error == EWOULDBLOCK) {
    lock.state_ = SaveLockState::InUse;
    lock.holderPid_ = PidIn(fd);
    return lock;
  }
  if (error != 0) {
    lock.error_ = "cannot lock " + path + ": " + ErrnoText(error);
    return lock;
  }
  WriteOwnPid(fd);
  registry.files.push_back(file);
  lock.held_ = std::move(file);
  lock.state_ = SaveLockState::Held;
  return lock;
}

}  // namespace engine
