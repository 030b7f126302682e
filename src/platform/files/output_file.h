#pragma once
// Writing a command's output file (a picture, a report) so that the path holds its old content or all of the new,
// and nothing but a regular file is ever replaced.
//
// The links at the path are followed, link after link, to where they end (a dangling link ends at the name it
// gives, which is then created), so a link stays a link and the file it leads to is replaced. Anything there that
// is not a regular file (a folder, a FIFO, a socket, a device) is refused and left alone, as is a path whose folder
// does not exist. The bytes go to "<file>.tmp-<process id>" beside that file, created exclusively and never
// through a link (a stale entry of that name, a link or a file left by an earlier process with the same id, is
// removed first; its target is never touched); every write, the flush to the device and the close are checked,
// then the temporary is renamed over the file and the folder is flushed (best effort). A file replaced keeps its
// permission bits.
//
// On any failure the temporary is removed, the file at the path is as it was, and the result holds the first
// error on one line.

#include <string>
#include <string_view>

namespace engine {

struct OutputFileResult {
  bool ok = false;
  std::string error;  // why, when not ok: "/out/pic.png is a folder, not a file"
};

OutputFileResult WriteOutputFile(const std::string& path, std::string_view bytes);

}  // namespace engine
