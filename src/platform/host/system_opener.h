#pragma once
// Opening a web page or a mail to an address with the desktop's own opener: `xdg-open URL` for a page,
// `xdg-email ADDRESS` for a mail. The program is started directly (posix_spawnp, its arguments passed one by one,
// never through a shell) and the game never waits for it.
//
// Only two kinds of target are ever opened:
//   a link that equals one of the allowed links byte for byte (the caller's list: the game's legal pages)
//   "mailto:ADDRESS" where ADDRESS is plain: letters, digits, '.', '_', '-' and '+', exactly one '@' with text on
//   both sides, and no '-' first (so the opener can never read it as an option); a query ("?subject="), '&',
//   spaces, quotes or control characters are refused
// Anything else is refused with one warning line and nothing is started.
//
// Who starts the program is a replaceable function (Spawn): the desktop passes SpawnDetached; tests and headless
// runs pass one that only records, so a test never opens a browser.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::host {

struct SpawnResult {
  bool ok = false;
  bool programMissing = false;  // the opener program is not installed
  std::string error;            // why, when not ok
};

// Starts argv[0] (looked up in PATH) with the rest of argv as its arguments.
using Spawn = std::function<SpawnResult(const std::vector<std::string>& argv)>;

// The real start: posix_spawnp with the game's environment, no shell. The child is not waited for; children that
// have ended are collected by ReapOpenedPrograms (called at every start and once per host frame), so none is left
// a zombie and the game never blocks on one. Only children started here are collected.
SpawnResult SpawnDetached(const std::vector<std::string>& argv);
// Collects every child SpawnDetached started that has ended; never waits.
void ReapOpenedPrograms();
// Children SpawnDetached started that have not been collected yet.
int RunningOpenedPrograms();

// Whether `address` (without "mailto:") is a plain mail address as above.
bool IsPlainMailAddress(std::string_view address);

// The command that opens `target`, or an empty list when it is refused.
std::vector<std::string> OpenerCommand(std::string_view target, const std::vector<std::string>& allowedLinks);

class SystemOpener {
 public:
  SystemOpener(std::vector<std::string> allowedLinks, Spawn spawn);

  // Opens a page or a mail; false when the target is refused or the program could not start (one warning line
  // either way; a missing opener program says which to install).
  bool Open(std::string_view target);

 private:
  std::vector<std::string> allowedLinks_;
  Spawn spawn_;
};

}  // namespace engine::host
