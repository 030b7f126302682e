#pragma once
// Reading a whole file named by a path, with the limits every reader of the game keeps: only a regular file is
// read, never more than the limit, and nothing waits on a FIFO or a device.
//
// The path is examined (stat) before it is opened, and anything but a regular file is refused by what it is; the
// file is then opened non-blocking and examined again through the open descriptor, so a FIFO or a device swapped
// in between is refused too, without blocking. The size is only a hint: the read stops as soon as the bytes pass
// the limit, so a file that grows while it is read is still bounded: a read never waits and never runs long.
//
// Nothing here throws or logs: a failure is a result with the problem alone ("is a folder, not a file"), for the
// caller to put after the name it knows the file by.

#include <cstdint>
#include <string>

namespace engine {

// The most any reader takes in: a larger file is damaged or not meant for the game.
inline constexpr std::uintmax_t kMaxTextFileBytes = std::uintmax_t{64} * 1024 * 1024;

struct TextFile {
  bool ok = false;
  std::string text;      // the whole file, when ok
  std::string reason;    // what went wrong, when not ok
  bool missing = false;  // nothing at all at the path (not even a dangling link)
};

// Reads the file at `path` (links followed), refusing one larger than `maxBytes`.
TextFile ReadTextFile(const std::string& path, std::uintmax_t maxBytes = kMaxTextFileBytes);

// What a file that is not a regular file is, for messages: "a folder", "a FIFO", "a socket", "a character
// device", "a block device", "of an unknown kind". `mode` is a stat st_mode.
const char* KindOfFileMode(unsigned mode);

}  // namespace engine
