/*
 * Keeps typed preference values in a map and carries them to and from one file. Open resets the
 * store, reads and decodes the file, then takes the save's lock before it cleans up or moves
 * anything beside it. Setters and deletes touch only the map and raise dirty_, which a successful
 * Save lowers again. What Open and Save learn about the file is held in refusal_, lockPending_ and
 * callsUntilRetry_, and these decide whether a later save is attempted, put off or turned down.
 */
#include "platform/prefs/prefs_store.h"

#include <bit>
#include <cstdio>
#include <optional>
#include <utility>

#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/prefs/atomic_file.h"

namespace engine {

namespace {
bool SameValue(int32_t a, int32_t b) { return a == b; }
// By bits, so -0 replaces 0 and a NaN compares equal to the same NaN.
bool SameValue(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }
bool SameValue(const std::string& a, std::string_view b) { return a == b; }

// Stores `value` as a T under `key`; false when the key already held exactly that.
template <typename T, typename V>
bool Store(PrefsMap& values, std::string_view key, V value) {
  // The lookup uses the view itself; a std::string key is built only when a new entry goes in.
  const auto it = values.find(key);
  if (it == values.end()) {
    values.emplace(std::string(key), PrefsValue(std::in_place_type<T>, value));
    return true;
  }
  // get_if gives null when the key holds another type, so int 1 followed by float 1.0 skips the
  // comparison, replaces the value and counts as a change.
  if (T* current = std::get_if<T>(&it->second)) {
    if (SameValue(*current, value)) return false;
    *current = value;
  } else {
    it->second.template emplace<T>(value);
  }
  return true;
}

// Null means either that the key is absent or that it holds another type; the getters treat both
// alike. The pointer refers into the map, so it must be used before the entry is changed or
// erased.
template <typename T>
const T* Find(const PrefsMap& values, std::string_view key) {
  const auto it = values.find(key);
  return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}
}  // namespace

// The result of Open is dropped here; a caller can still ask SaveRefusal whether saving is
// possible.
PrefsStore::PrefsStore(std::string path) { Open(std::move(path)); }

PrefsOpenResult PrefsStore::Open(std::string path) {
  path_ = std::move(path);
  values_.clear();
  dirty_ = false;
  refusal_ = PrefsSaveRefusal::None;
  // Let go before the new path is examined, so the early Unreadable returns below cannot leave the
  // previous save locked.
  lock_ = SaveLock();
  lockPending_ = false;
  callsUntilRetry_ = 0;
  // A save given as a symbolic link lives where the link ends: temporaries, damage and saves all go there.
  const FollowLinksResult followed = FollowLinks(path_);
  if (!followed.ok) {
    refusal_ = PrefsSaveRefusal::Unreadable;
    Log::Warning("prefs: " + path_ + " cannot be read (" + followed.error +
                 "); left untouched; playing with defaults and not saving");
    return PrefsOpenResult::Unreadable;
  }
  const std::string& target = followed.path;

  std::string bytes;
  const ReadFileResult read = ReadWholeFile(target, kPrefsMaxFileSize, bytes);
  if (read.status == ReadFileStatus::Failed && KindOf(target) == PathKind::RegularFile) {
    // A file that exists but cannot be read (permission denied, an I/O error) may hold good progress: it is not
    // ours to move or overwrite, so the run keeps its values in memory only.
    refusal_ = PrefsSaveRefusal::Unreadable;
    Log::Warning("prefs: " + path_ + " cannot be read (" + read.error +
                 "); left untouched; playing with defaults and not saving");
    return PrefsOpenResult::Unreadable;
  }
  std::string fault;
  if (read.status == ReadFileStatus::Ok) {
    const PrefsDecodeResult decoded = DecodePrefs(bytes, values_);
    if (!decoded.ok) fault = "is damaged (" + decoded.error + ")";
  } else if (read.status == ReadFileStatus::TooLarge) {
    fault = "is damaged (" + read.error + ")";
  }
  // Damaged covers three cases: a file that failed to decode, one that is too large, and a path
  // that is no regular file. Only the last leaves `fault` empty, which is how the code below tells
  // it apart.
  const PrefsOpenResult result = read.status == ReadFileStatus::Missing               ? PrefsOpenResult::Fresh
                                 : read.status == ReadFileStatus::Ok && fault.empty() ? PrefsOpenResult::Loaded
                                                                                      : PrefsOpenResult::Damaged;
  // Another game's save is read (its progress shows) but never moved, cleaned or written.
  if (!LockForWriting(target)) {
    // Decoding wrote straight into values_, so anything it stored before meeting the fault must
    // go.
    if (!fault.empty()) values_.clear();
    return result;
  }
  // Must come after the lock: a game that holds the save may have its own temporary there, halfway
  // through a write.
  RemoveStaleTempFiles(target);
  if (result == PrefsOpenResult::Fresh) return result;
  if (result == PrefsOpenResult::Loaded) {
    RefuseReadOnly(target);
    return result;
  }
  if (fault.empty()) {
    // A folder or a device at a mistyped path is the user's, not damage of ours: it stays where it is.
    Log::Warning("prefs: " + path_ + " cannot be read (" + read.error +
                 "); not a regular file, so it is left alone and saves there will fail; starting with defaults");
    return result;
  }
  values_.clear();
  // Moves the link's end, not path_, so a symbolic link stays in place. dirty_ is still false
  // afterwards, so FlushIfChanged creates no new file until a value changes.
  const MoveAsideResult moved = MoveAside(target, UnixTimeSeconds());
  if (!moved.ok) {
    // Saving would write over the only copy of whatever the damaged file still holds.
    refusal_ = PrefsSaveRefusal::DamagedKept;
    Log::Warning("prefs: " + path_ + " " + fault + "; could not move it aside (" + moved.error +
                 "); left as it is; playing with defaults and not saving");
    return result;
  }
  Log::Warning("prefs: " + path_ + " " + fault + "; moved aside to " + moved.movedTo + "; starting with defaults");
  return result;
}

// True means "go on", not "locked": it is also the answer when the folder is missing or the lock
// file could not be made. Only InUse stops the caller, and it sets refusal_ so that later saves
// end at RefusedForGood.
bool PrefsStore::LockForWriting(const std::string& target) {
  if (!FolderOfExists(target)) {
    lockPending_ = true;  // nothing to protect yet; the save that makes the folder locks first
    return true;
  }
  // Cleared whatever Take answers, so a lock that failed is not tried again on each save.
  lockPending_ = false;
  lock_ = SaveLock::Take(target);
  switch (lock_.State()) {
    case SaveLockState::InUse: {
      refusal_ = PrefsSaveRefusal::InUse;
      const std::string holder =
          lock_.HolderPid() > 0 ? " (process " + std::to_string(lock_.HolderPid()) + ")" : std::string();
      Log::Warning("prefs: " + path_ + " is in use by another running game" + holder +
                   "; playing with its progress in memory and not saving");
      return false;
    }
    case SaveLockState::Failed:
      Log::Warning("prefs: " + lock_.Error() + "; saving " + path_ +
                   " without a lock, so another game on it would not be noticed");
      return true;
    default: return true;
  }
}

bool PrefsStore::RefuseReadOnly(const std::string& target) {
  const std::optional<unsigned> permissions = PermissionsOf(target);
  if (!permissions || !IsReadOnlyMode(*permissions)) {
    // Lifts only its own refusal; any other reason in refusal_ must outlive this check.
    if (refusal_ == PrefsSaveRefusal::ReadOnly) refusal_ = PrefsSaveRefusal::None;
    return false;
  }
  // The state doubles as the "already warned" mark. A mode of octal 444 is logged once as 0444,
  // and again only if the file became writable in between.
  if (refusal_ != PrefsSaveRefusal::ReadOnly) {
    refusal_ = PrefsSaveRefusal::ReadOnly;
    char mode[8] = {};
    std::snprintf(mode, sizeof mode, "%04o", *permissions);
    Log::Warning("prefs: " + path_ + " is read-only (mode " + mode +
                 "); playing with its progress in memory and not saving until it may be written");
  }
  // Renewed on each refusal, so FlushIfChanged looks at the mode again after 300 waiting calls, on
  // the 301st.
  callsUntilRetry_ = kPrefsFlushRetryCalls;
  return true;
}

void PrefsStore::SetInt(std::string_view key, int32_t value) {
  if (Store<int32_t>(values_, key, value)) dirty_ = true;
}

void PrefsStore::SetFloat(std::string_view key, float value) {
  if (Store<float>(values_, key, value)) dirty_ = true;
}

void PrefsStore::SetString(std::string_view key, std::string_view value) {
  if (Store<std::string>(values_, key, value)) dirty_ = true;
}

int32_t PrefsStore::GetInt(std::string_view key, int32_t defaultValue) const {
  const int32_t* value = Find<int32_t>(values_, key);
  return value != nullptr ? *value : defaultValue;
}

float PrefsStore::GetFloat(std::string_view key, float defaultValue) const {
  const float* value = Find<float>(values_, key);
  return value != nullptr ? *value : defaultValue;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const std::string* value = Find<std::string>(values_, key);
  return value != nullptr ? *value : std::string(defaultValue);
}

bool PrefsStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

// Deleting an absent key leaves dirty_ alone, so it causes no write.
void PrefsStore::DeleteKey(std::string_view key) {
  const auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  dirty_ = true;
}

void PrefsStore::DeleteAll() {
  if (values_.empty()) return;
  values_.clear();
  dirty_ = true;
}

// The shared exit for failed attempts. It leaves dirty_ and refusal_ as they are, so
// FlushIfChanged tries again after the wait; the constant false lets callers return it directly.
bool PrefsStore::SaveFailed(const std::string& why) {
  Log::Warning("prefs: cannot save " + (path_.empty() ? std::string("(no file was opened)") : path_) + ": " + why +
               "; keeping values in memory");
  callsUntilRetry_ = kPrefsFlushRetryCalls;
  return false;
}

// Does not look at dirty_ or the retry wait, so an explicit call writes even unchanged values. The
// checks run from the cheapest to those that touch the disk, and the write comes last.
bool PrefsStore::Save() {
  if (path_.empty()) return SaveFailed("no path");
  if (RefusedForGood()) return false;  // Open said why, once
  const FollowLinksResult target = FollowLinks(path_);
  if (!target.ok) return SaveFailed(target.error);
  if (lockPending_) {
    std::string error;
    // The lock file sits beside the save, so the folder has to exist before LockForWriting can
    // take the lock.
    if (!EnsureFolderOf(target.path, error)) return SaveFailed(error);
    if (!LockForWriting(target.path)) return false;
  }
  // A rename needs write permission on the folder, not on the file it replaces, so without this
  // check a read-only save would be overwritten.
  if (RefuseReadOnly(target.path)) return false;
  EncodePrefs(values_, encoded_);
  // Open reads with the same limit: a larger file would be written now and then set aside as
  // damaged at the next start. Exactly the limit still passes.
  if (encoded_.size() > kPrefsMaxFileSize) {
    return SaveFailed(std::to_string(encoded_.size()) + " bytes is over the file size limit");
  }
  WriteFileOptions options;
  options.followLinks = true;
  const WriteFileResult written = WriteFileAtomically(path_, encoded_, options);
  if (!written.ok) return SaveFailed(written.error);
  // Reached only after the write succeeded, so a failure at any earlier step keeps the changes
  // marked as unsaved.
  dirty_ = false;
  refusal_ = PrefsSaveRefusal::None;
  callsUntilRetry_ = 0;
  return true;
}

}  // namespace engine
