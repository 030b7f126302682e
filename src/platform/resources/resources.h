#pragma once
// Named text resources read from one assets folder.
//
// A name is a path inside the assets folder without its extension: "Levels/L12" is the file
// "<root>/Levels/L12.json". The extensions are tried in the order .json, .txt, .xml and the first
// file that exists is the resource, so "MultisourceXML/Multisource_en" finds the .xml.
//
// Names are checked before the file system is touched. A name is refused when it is empty, starts
// with '/', contains a backslash or "..", has an empty segment ("a//b", a trailing '/'), a segment
// that is only ".", or any character other than ASCII letters, digits, '_', '-', '.', '/' and a
// single space between two other characters of a segment ("UI/Buy Boosters"). A file that exists but whose real path
// (after following links) lies outside the real path of the root is refused too.
//
// A name that leads to something other than a readable file is reported as what it is: a folder, a
// file that is not a regular file (a FIFO, a socket, a device), a link that leads outside the assets
// folder, a dangling link, a link loop. Only a name with no file, folder or link behind it at all is
// missing.
//
// Nothing here throws or crashes: every failure is a result with one readable line, and LoadText
// also writes that line to the log as an error. Files are read afresh on every call; there is no cache.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/files/text_file.h"

namespace engine {

// What LoadText gives back. When ok, `text` holds the whole file and `path` the file that was read.
// Otherwise `error` names the resource and says what went wrong, `text` is empty, and `path` is the
// file that failed when one was found (empty for refused names and missing resources). `reason` is
// the problem alone, for callers that name the resource their own way ("is a folder, not a file",
// "is a dangling link", ...); `missing` is set only when nothing at all stands behind the name.
struct TextResource {
  bool ok = false;
  std::string text;
  std::string path;
  std::string error;
  std::string reason;
  bool missing = false;
};

// Where a name leads, without reading or logging anything. `found` when it is a regular file inside
// the root; otherwise `missing`, `reason` and `error` are set as in TextResource.
struct ResourceLookup {
  bool found = false;
  bool missing = false;
  std::string path;
  std::string reason;
  std::string error;
};

class Resources {
 public:
  // A resource larger than this is refused, so a damaged asset cannot exhaust memory.
  static constexpr std::uintmax_t kMaxFileBytes = kMaxTextFileBytes;

  // `root` is the assets folder; an empty root means the working directory. The folder is not
  // opened here: a missing root is reported by the calls that need it.
  explicit Resources(std::string root);

  const std::string& Root() const { return root_; }

  // Reads the named resource as text (the bytes as stored; no conversion of line ends or encoding).
  TextResource LoadText(std::string_view name) const;
  // LoadText without the log line, for callers that report the failure themselves.
  TextResource ReadText(std::string_view name) const;

  // True when the name is allowed and resolves to a regular file inside the root.
  bool Exists(std::string_view name) const;

  // What stands behind the name (see ResourceLookup); never logs.
  ResourceLookup Examine(std::string_view name) const;

  // The file a name stands for, for tools that print file names: the first candidate that exists,
  // or the ".json" candidate when none does. Empty for a refused name.
  std::string FullPath(std::string_view name) const;

  // Empty when `name` follows the naming rules above, otherwise the reason it is refused.
  // Pure text check: never touches the file system.
  static std::string NameProblem(std::string_view name);

 private:
  std::string root_;
};

// Chooses the assets folder: `environment` when it is set and not empty, else `compiledDefault`
// when it is set and not empty, else "assets" relative to the working directory.
std::string ChooseAssetsRoot(const char* environment, const char* compiledDefault);

// The assets folder for this program: the POPVALE_ASSETS environment variable, else the
// POPVALE_DEFAULT_ASSETS macro when the program is compiled with it, else "assets".
// Inline so the macro is read where the program itself is compiled (the game defines it; the
// platform library does not); platform code receives the root from its caller instead of calling this.
std::string AssetsRootFromEnvironment(const char* compiledDefault);
inline std::string DefaultAssetsRoot() {
#ifdef POPVALE_DEFAULT_ASSETS
  return AssetsRootFromEnvironment(POPVALE_DEFAULT_ASSETS);
#else
  return AssetsRootFromEnvironment(nullptr);
#endif
}

}  // namespace engine
