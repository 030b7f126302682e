#include "app/run_command.h"

#include <cstdio>
#include <string>

#include "app/shot_command.h"
#include "app/validate_command.h"

namespace app {

int RunCommand(const AppOptions& options) {
  if (options.command == AppCommand::Play) return RunPlay(options);
  if (options.command == AppCommand::Shot) return RunShot(options);
  if (options.command == AppCommand::Validate) {
    return RunValidate(options.assetsDir.empty() ? std::string(POPVALE_DEFAULT_ASSETS) : options.assetsDir);
  }
  const std::string name(CommandName(options.command));
  std::fprintf(stderr, "popvale %s: not built yet\n", name.c_str());
  return kUsageExitCode;
}

}  // namespace app
