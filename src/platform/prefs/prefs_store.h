#pragma once
// The persistent preference store: int, float and string values under string keys, kept in one file.
//
// Values
//   One value per key, with its type. Reading a key as another type than it holds gives the caller's default
//   (types are kept apart); HasKey is true whatever the type; writing a key with another type replaces it.
//   Keys and strings are any bytes: UTF-8 with newlines, quotes, '=', NUL bytes and empty strings included.
//   Floats come back bit for bit: -0, denormals, infinities and NaNs (payload included) are stored as written.
//
// Lifecycle
//   Open(path)        Remembers the path and loads the file, replacing whatever the store held (and releasing
//                     the lock of the save it held before). Before it may write anything it locks the save
//                     (save_lock.h: "<file>.lock" beside it); when the save's folder does not exist yet, the first
//                     save, which creates the folder, takes the lock. Leftover temporaries of a run killed while
//                     saving are then removed.
//                     - missing file: a fresh start, empty, no log line;
//                     - a file read and found damaged (bad header, checksum, truncation, garbage, too large):
//                       one warning line naming the path and the fault, the file is renamed to
//                       "<file>.damaged-<unix seconds>" (never deleted) and the store starts empty; when the
//                       rename fails, the file stays as it is and every later save is refused (DamagedKept);
//                     - a regular file that cannot be read (permission denied, an I/O error) or a link loop:
//                       one warning line, an empty store, the file untouched, and every later save refused
//                       quietly (Unreadable), so the progress it may hold is never written over;
//                     - a save another running process holds locked (another game on it): the file is read (a
//                       damaged one is left where it is), one warning line names the holder, and every later
//                       save is refused quietly (InUse), so the other game's progress is never written over;
//                     - a save whose mode gives its owner no write bit (the player made it read-only): loaded,
//                       one warning line, and saves refused while the bits stay so (ReadOnly, see Save);
//                     - something other than a regular file (a directory, a pipe, /dev/null): one line and
//                       an empty store, but it is left where it is and Save refuses to replace it.
//                     A lock that cannot be taken for another reason (no lock file can be made) is one warning
//                     line, and the store saves without it.
//                     A path that is a symbolic link is followed: the file it ends at is read, moved aside when
//                     damaged and replaced by saves (in that file's folder), and the link stays a link.
//   Set*/Delete*      Change memory only and mark the store dirty. Writing the value a key already holds (same
//                     type, same bits) changes nothing and does not mark it.
//   Save()            Writes every value: a temporary file beside the target (the file a link ends at), fsync,
//                     rename over the target, fsync of the folder, which is created when missing. The file keeps
//                     its permission bits. A crash or power loss at any moment leaves the old or the new complete
//                     file. On failure (unwritable folder, disk full): one warning line, false, values kept in
//                     memory and still dirty, the old file untouched. A save made read-only is not replaced: false
//                     with one warning line when it is first found so (at Open or here), none after; once its
//                     owner may write it again, the next save writes the waiting values.
//   FlushIfChanged()  Save() when the store is dirty, else returns at once with no allocation and no system
//                     call; the engine calls it at the end of every frame. After a failed save it lets
//                     kPrefsFlushRetryCalls calls pass before trying again (about 5 s at 60 frames a second), so a
//                     broken disk costs one attempt and one log line per interval, not one per frame, while a
//                     passing fault (a disk that was briefly full) still gets the values out without a new change.
//                     An explicit Save() always tries at once.
//   The destructor does not save. At shutdown call Save() when IsDirty(): FlushIfChanged may be waiting out
//   its retry interval and would return without writing.
//
// Not thread-safe: use one store from one thread (the main thread), and one store per file. Stores of one process
// on one file share its lock, so they do not lock each other out (nor protect against each other).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/prefs/prefs_format.h"
#include "platform/prefs/save_lock.h"

namespace engine {

// How many FlushIfChanged calls pass after a failed save before the next attempt.
inline constexpr int kPrefsFlushRetryCalls = 300;

enum class PrefsOpenResult {
  Loaded,      // the file was read
  Fresh,       // there was no file: the store is empty
  Damaged,     // the file was damaged (moved aside, or kept when it cannot be) or is no regular file (left
               // alone): the store is empty
  Unreadable,  // the file exists but cannot be read: left untouched, the store is empty and never saved
};

// Why a store keeps its values in memory instead of saving them.
enum class PrefsSaveRefusal {
  None,         // saves are allowed (they may still fail, each failure with its line)
  Unreadable,   // the file could not be read; never saved
  InUse,        // another running process holds the save; never saved
  DamagedKept,  // the file is damaged and could not be moved aside; never saved
  ReadOnly,     // the file's owner may not write it; saved again once the owner may
};

class PrefsStore {
 public:
  // A store with no file, kept in memory only: values work, FlushIfChanged never writes (and says nothing),
  // an explicit Save fails with its log line until Open names a file.
  PrefsStore() = default;
  // Opens `path` at once; see Open.
  explicit PrefsStore(std::string path);
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;
  PrefsStore(PrefsStore&&) = default;
  PrefsStore& operator=(PrefsStore&&) = default;

  PrefsOpenResult Open(std::string path);
  const std::string& Path() const { return path_; }

  void SetInt(std::string_view key, int32_t value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  // The stored value when the key holds that type, else `defaultValue`.
  int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();
  size_t KeyCount() const { return values_.size(); }
  // Every value by key, for tools and checks that compare whole stores.
  const PrefsMap& Values() const { return values_; }

  // True when memory holds changes the file does not (including after a failed save).
  bool IsDirty() const { return dirty_; }
  // False while the store keeps every change in memory only (SaveRefusal says why).
  bool SavesAllowed() const { return refusal_ == PrefsSaveRefusal::None; }
  PrefsSaveRefusal SaveRefusal() const { return refusal_; }
  bool Save();
  // False while changes wait for the retry interval or the save failed; true otherwise (saved, nothing to
  // save, or a store with no file).
  bool FlushIfChanged() {
    if (!dirty_ || path_.empty()) return true;
    if (RefusedForGood()) return false;
    if (callsUntilRetry_ > 0) {
      --callsUntilRetry_;
      return false;
    }
    return Save();
  }

 private:
  bool SaveFailed(const std::string& why);
  bool RefusedForGood() const { return refusal_ != PrefsSaveRefusal::None && refusal_ != PrefsSaveRefusal::ReadOnly; }
  // Locks `target` (or leaves it to the first save when its folder is missing); false when another process holds
  // it, after its warning line.
  bool LockForWriting(const std::string& target);
  // True when `target` is read-only by its mode, after the warning line the first time it is found so.
  bool RefuseReadOnly(const std::string& target);

  std::string path_;
  PrefsMap values_;
  std::string encoded_;  // the file bytes of the last save, kept so saves reuse the buffer
  bool dirty_ = false;
  PrefsSaveRefusal refusal_ = PrefsSaveRefusal::None;
  SaveLock lock_;
  bool lockPending_ = false;  // the save's folder was missing at Open: the first save locks it
  int callsUntilRetry_ = 0;   // FlushIfChanged calls left to wait after a failed save
};

}  // namespace engine
