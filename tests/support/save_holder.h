#pragma once
// Another running game on a save: a child process that opens the save with its own preference store (so it
// holds the save's lock) and then waits until it is killed. Killed with SIGKILL when the object goes, as a crash
// would end it, so the kernel is what frees the lock.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/prefs/prefs_store.h"

namespace Popvale::support {

class SaveHolder {
 public:
  explicit SaveHolder(const std::string& savePath) {
    int ready[2] = {-1, -1};
    if (::pipe(ready) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      engine::PrefsStore store(savePath);
      const char answer = store.SavesAllowed() ? 'y' : 'n';
      if (::write(ready[1], &answer, 1) != 1) ::_exit(1);
      for (;;) ::pause();
    }
    ::close(ready[1]);
    char answer = 0;
    holds_ = pid_ > 0 && ::read(ready[0], &answer, 1) == 1 && answer == 'y';
    ::close(ready[0]);
  }
  ~SaveHolder() { Kill(); }
  SaveHolder(const SaveHolder&) = delete;
  SaveHolder& operator=(const SaveHolder&) = delete;

  // True once the child has opened the save and may write it.
  bool Holds() const { return holds_; }
  pid_t Pid() const { return pid_; }
  void Kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  bool holds_ = false;
};

}  // namespace Popvale::support
