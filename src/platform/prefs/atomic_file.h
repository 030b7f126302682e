#pragma once
// The file operations the preference store is built on. None of them throws: each reports failure as a short
// text ("cannot open: Permission denied") for the caller's one log line.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/files/file_primitives.h"

namespace engine {

// The system's text for an errno value ("Permission denied").
std::string ErrnoText(int error);

// Failed: the bytes could not be read (permission denied, a read error, not a regular file). TooLarge: a regular
// file was found but is bigger than asked for, which for a preference file is damage, not data.
enum class ReadFileStatus { Ok, Missing, Failed, TooLarge };

struct ReadFileResult {
  ReadFileStatus status = ReadFileStatus::Failed;
  std::string error;  // why, when Failed
};

// Reads all of a regular file into `out`. A path that does not exist (or runs through a plain file) is Missing;
// a directory, a device, a pipe or a read error is Failed; a file larger than `maxBytes` is TooLarge. Never blocks
// on a pipe at the path.
ReadFileResult ReadWholeFile(const std::string& path, size_t maxBytes, std::string& out);

enum class PathKind { Missing, RegularFile, Other };

// What is at `path`, following symbolic links: nothing, a regular file, or anything else (a directory, a
// device, a pipe, or a path that cannot be inspected).
PathKind KindOf(const std::string& path);

struct WriteFileResult {
  bool ok = false;
  std::string error;  // why, when not ok
};

struct WriteFileOptions {
  // Creates a missing folder (and its parents) first; false refuses a path whose folder does not exist.
  bool createFolder = true;
  // A symbolic link at the path: false replaces the link itself with the file; true follows it (link after link,
  // see FollowLinks) and replaces the file it ends at, in that file's folder, so the link stays a link.
  bool followLinks = false;
};

// Replaces the file at `path` with `bytes` so that at every moment the path holds either its old content or all
// of the new: the bytes go to TempPathFor(path) in the same folder, are flushed to the device (fsync), the
// temporary is renamed over the path (atomic), and the folder is flushed so the rename survives a power loss.
// Anything but a regular file at the path (a directory, a device such as /dev/null) is refused rather than
// replaced. A file that is replaced keeps its permission bits; a new one gets 0644 less the umask.
// On failure the temporary is removed and the file at `path` is untouched, with one exception said in the error:
// when only the last folder flush fails, the new content is in place but may not survive a power loss.
WriteFileResult WriteFileAtomically(const std::string& path, std::string_view bytes,
                                    const WriteFileOptions& options = {});

// Creates the folder `path` is in (and its parents) when missing; false, with the reason, when it cannot.
bool EnsureFolderOf(const std::string& path, std::string& error);
// True when the folder `path` is in exists.
bool FolderOfExists(const std::string& path);

// The permission bits (mode & 07777) of the regular file at `path`, links followed; nullopt when there is none.
std::optional<unsigned> PermissionsOf(const std::string& path);
// True for permission bits that give the file's owner no write permission (chmod 444, a-w, u-w): the owner made
// the file read-only. Decided by the bits alone, so root, whom the system lets write any file, gets the same
// answer as the player.
bool IsReadOnlyMode(unsigned permissions);

// "<path>.tmp-<process id>": one writer per process, so concurrent games never share a temporary.
std::string TempPathFor(const std::string& path);

// Removes "<path>.tmp-<process id>" files whose process is not running, or is this one (its saves run to the
// end before returning, so none of them is in flight): the leftovers of a run killed in the middle of a save.
// Temporaries of other running processes are left alone. Quiet and best effort.
void RemoveStaleTempFiles(const std::string& path);

struct MoveAsideResult {
  bool ok = false;
  std::string movedTo;  // the new path, when ok
  std::string error;    // why, when not ok
};

// Renames `path` (a file or anything else) to "<path>.damaged-<unixSeconds>", or "...-<unixSeconds>-2", "-3", …
// when that name is taken, so an earlier damaged file is never overwritten. Nothing is deleted.
MoveAsideResult MoveAside(const std::string& path, long long unixSeconds);

}  // namespace engine
