#include "platform/resources/resources.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/core/log.h"
#include "platform/files/text_file.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kExtensions[] = {".json", ".txt", ".xml"};

bool IsAllowedCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
         c == '.' || c == '/' || c == ' ';
}

// One character as it reads in a message: printable ASCII as itself, anything else as \xNN,
// so a hostile name can never split a log line or print control codes.
std::string Printable(char c) {
  const auto byte = static_cast<unsigned char>(c);
  if (byte >= 0x20 && byte < 0x7F) return std::string(1, c);
  char buffer[8] = {};
  std::snprintf(buffer, sizeof buffer, "\\x%02X", unsigned(byte));
  return buffer;
}

std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) out += Printable(c);
  out += '"';
  return out;
}

// True when `path` is `root` or lies below it; both must already be canonical.
bool IsInside(const fs::path& path, const fs::path& root) {
  return std::mismatch(root.begin(), root.end(), path.begin(), path.end()).first == root.end();
}

// Where a name leads. `candidate` is the file as named under the root (for printing),
// `real` the same file with every link followed (for reading). When not found, `reason` is the
// problem alone and `error` the whole line that names the resource.
struct Lookup {
  bool found = false;
  bool missing = false;
  fs::path candidate;
  fs::path real;
  std::string reason;
  std::string error;
};

// What a file that is neither a regular file nor a folder is, for messages.
std::string KindOfSpecialFile(fs::file_type type) {
  switch (type) {
    case fs::file_type::fifo: return "a FIFO";
    case fs::file_type::socket: return "a socket";
    case fs::file_type::character: return "a character device";
    case fs::file_type::block: return "a block device";
    default: return "of an unknown kind";
  }
}

Lookup Find(const std::string& root, std::string_view name) {
  Lookup lookup;
  const auto fail = [&](std::string reason, bool refused = false) {
    lookup.reason = std::move(reason);
    lookup.error =
        "resource " + Quoted(name) + (refused ? " refused: " : ": ") + lookup.candidate.string() + " " + lookup.reason;
    return lookup;
  };
  if (const std::string problem = Resources::NameProblem(name); !problem.empty()) {
    lookup.reason = "is not an allowed resource name: " + problem;
    lookup.error = "resource name " + Quoted(name) + " refused: " + problem;
    return lookup;
  }

  const fs::path rootPath(root);
  std::error_code ec;
  const fs::path realRoot = fs::canonical(rootPath, ec);
  if (ec) {
    lookup.reason = "cannot be read: the assets folder " + Quoted(root) + " cannot be opened (" + ec.message() + ")";
    lookup.error =
        "resource " + Quoted(name) + ": assets folder " + Quoted(root) + " cannot be opened (" + ec.message() + ")";
    return lookup;
  }

  for (const std::string_view extension : kExtensions) {
    fs::path candidate = rootPath / (std::string(name) + std::string(extension));
    // symlink_status so that a link which leads nowhere still counts as found and is reported.
    const fs::file_status linkStatus = fs::symlink_status(candidate, ec);
    if (linkStatus.type() == fs::file_type::not_found) continue;
    lookup.candidate = std::move(candidate);
    if (ec == std::errc::too_many_symbolic_link_levels) return fail("is reached through a link loop");
    if (ec) return fail("cannot be examined (" + ec.message() + ")");
    const bool isLink = linkStatus.type() == fs::file_type::symlink;
    lookup.real = fs::canonical(lookup.candidate, ec);
    if (ec) {
      if (ec == std::errc::too_many_symbolic_link_levels) return fail("is a link loop");
      if (isLink && (ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory)) {
        return fail("is a dangling link");
      }
      return fail("cannot be resolved (" + ec.message() + ")");
    }
    if (!IsInside(lookup.real, realRoot)) {
      // Names cannot hold "..", so only a link (the file itself or a folder on the way) can lead out.
      return fail(std::string(isLink ? "is a link" : "is reached through a link") +
                      " that leads outside the assets folder " + Quoted(root),
                  true);
    }
    const fs::file_status status = fs::status(lookup.real, ec);
    if (ec) return fail("cannot be examined (" + ec.message() + ")");
    if (status.type() == fs::file_type::directory) return fail("is a folder, not a file");
    if (status.type() != fs::file_type::regular) {
      return fail("is not a regular file (" + KindOfSpecialFile(status.type()) + ")");
    }
    lookup.found = true;
    return lookup;
  }

  lookup.missing = true;
  lookup.reason = "does not exist (tried .json, .txt, .xml)";
  lookup.error =
      "no such resource " + Quoted(name) + " in assets folder " + Quoted(root) + " (tried .json, .txt, .xml)";
  return lookup;
}

// Reads the file the lookup found through the one bounded reader (platform/files/text_file.h).
TextResource ReadFile(std::string_view name, const Lookup& lookup) {
  TextResource result;
  result.path = lookup.candidate.string();
  TextFile file = ReadTextFile(lookup.real.string(), Resources::kMaxFileBytes);
  if (!file.ok) {
    result.reason = std::move(file.reason);
    result.error = "resource " + Quoted(name) + ": " + result.path + " " + result.reason;
    return result;
  }
  result.ok = true;
  result.text = std::move(file.text);
  return result;
}

}  // namespace

Resources::Resources(std::string root) : root_(root.empty() ? std::string(".") : std::move(root)) {}

std::string Resources::NameProblem(std::string_view name) {
  if (name.empty()) return "the name is empty";
  if (name.find('\\') != std::string_view::npos) return "backslashes are not allowed";
  if (name.front() == '/') return "absolute paths are not allowed";
  for (const char c : name) {
    if (!IsAllowedCharacter(c)) {
      return "character '" + Printable(c) +
             "' is not allowed (only ASCII letters, digits, '_', '-', '.', '/' and single spaces inside a segment)";
    }
  }
  if (name.find("..") != std::string_view::npos) return "\"..\" is not allowed";

  size_t start = 0;
  while (start <= name.size()) {
    const size_t slash = std::min(name.find('/', start), name.size());
    const std::string_view segment = name.substr(start, slash - start);
    if (segment.empty()) return "it has an empty segment (\"//\" or a trailing '/')";
    if (segment == ".") return "it has a \".\" segment";
    // Package names such as "UI/Buy Boosters" hold a space; one between two other characters is all a name needs.
    if (segment.front() == ' ' || segment.back() == ' ' || segment.find("  ") != std::string_view::npos) {
      return "a space may only stand alone between two other characters of a segment";
    }
    start = slash + 1;
  }
  return {};
}

TextResource Resources::LoadText(std::string_view name) const {
  TextResource result = ReadText(name);
  if (!result.ok) Log::Error(result.error);
  return result;
}

TextResource Resources::ReadText(std::string_view name) const {
  const Lookup lookup = Find(root_, name);
  TextResource result;
  if (lookup.found) {
    result = ReadFile(name, lookup);
  } else {
    result.path = lookup.candidate.string();
    result.error = lookup.error;
    result.reason = lookup.reason;
    result.missing = lookup.missing;
  }
  return result;
}

bool Resources::Exists(std::string_view name) const { return Find(root_, name).found; }

ResourceLookup Resources::Examine(std::string_view name) const {
  Lookup lookup = Find(root_, name);
  ResourceLookup result;
  result.found = lookup.found;
  result.missing = lookup.missing;
  result.path = lookup.candidate.string();
  result.reason = std::move(lookup.reason);
  result.error = std::move(lookup.error);
  return result;
}

std::string Resources::FullPath(std::string_view name) const {
  if (!NameProblem(name).empty()) return {};
  const Lookup lookup = Find(root_, name);
  if (!lookup.candidate.empty()) return lookup.candidate.string();
  return (fs::path(root_) / (std::string(name) + std::string(kExtensions[0]))).string();
}

std::string ChooseAssetsRoot(const char* environment, const char* compiledDefault) {
  if (environment != nullptr && *environment != '\0') return environment;
  if (compiledDefault != nullptr && *compiledDefault != '\0') return compiledDefault;
  return "assets";
}

std::string AssetsRootFromEnvironment(const char* compiledDefault) {
  return ChooseAssetsRoot(std::getenv("POPVALE_ASSETS"), compiledDefault);
}

}  // namespace engine
