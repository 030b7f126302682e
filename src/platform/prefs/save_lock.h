#pragma once
// The lock that tells a second running game that a save is in use: flock(LOCK_EX | LOCK_NB) on "<save>.lock"
// beside the save. The kernel frees it when the holding process ends, by a crash or SIGKILL too, so a lock is
// never stale, and the lock file is never removed (removing it would let two games lock two different files).
//
// Stores of one process on one save share its lock: flock locks belong to an open file, so a second open in the
// same process would otherwise lock that process out; the last SaveLock of the process to go releases it. The
// holder writes its process id into the lock file, so the one refused can say who holds the save.

#include <memory>
#include <string>

namespace engine {

enum class SaveLockState {
  None,    // nothing was asked for (a default-made lock)
  Held,    // this process holds the save
  InUse,   // another running process holds it
  Failed,  // the lock file cannot be made or locked (Error says why)
};

struct HeldLockFile;

class SaveLock {
 public:
  SaveLock() = default;
  // Tries once, without waiting, to lock `savePath` (the file itself, links already followed); its folder must
  // exist.
  static SaveLock Take(const std::string& savePath);

  SaveLockState State() const { return state_; }
  // For InUse: the holder's process id as its lock file names it, 0 when it names none.
  long long HolderPid() const { return holderPid_; }
  // For Failed: why, in a few words.
  const std::string& Error() const { return error_; }

 private:
  std::shared_ptr<HeldLockFile> held_;
  SaveLockState state_ = SaveLockState::None;
  long long holderPid_ = 0;
  std::string error_;
};

// "<savePath>.lock".
std::string LockPathFor(const std::string& savePath);

}  // namespace engine
