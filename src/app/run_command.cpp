#include "app/run_command.h"

#include <cstdio>
#include <string>

namespace app {

int RunCommand(const AppOptions& options) {
  if (options.command == AppCommand::Play) return RunPlay(options);
  const std::string name(CommandName(options.command));
  std::fprintf(stderr, "popvale %s: not built yet\n", name.c_str());
  return kUsageExitCode;
}

}  // namespace app
