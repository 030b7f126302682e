/*
 * Picks the default save path from the environment, taking the first usable base folder and
 * joining the fixed tail to it.
 */
#include "platform/prefs/prefs_path.h"

#include <cstdlib>

namespace engine {

namespace {
constexpr const char* kAppFolderAndFile = "popvale/prefs.dat";

std::string FromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

// The folder must not be empty, since back() on an empty string is undefined; the callers check
// first.
std::string Join(std::string folder, const char* rest) {
  if (folder.back() != '/') folder += '/';
  return folder + rest;
}
}  // namespace

std::string DefaultPrefsPath() {
  const std::string dataHome = FromEnvironment("XDG_DATA_HOME");
  if (!dataHome.empty() && dataHome.front() == '/') return Join(dataHome, kAppFolderAndFile);
  const std::string home = FromEnvironment("HOME");
  if (!home.empty()) return Join(Join(home, ".local/share"), kAppFolderAndFile);
  return kAppFolderAndFile;
}

}  // namespace engine
