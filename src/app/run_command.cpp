/*
 * Sends the chosen command to its runner and settles the exit code. Play goes straight to RunPlay;
 * the others go through RunStoppable, after the stop signals are caught and before the check for a
 * requested stop.
 */
#include "app/run_command.h"

#include <cstdio>
#include <string>

#include "app/shot_command.h"
#include "app/validate_command.h"
#include "platform/core/log.h"
#include "platform/core/stop_request.h"

namespace app {

namespace {

int RunStoppable(const AppOptions& options) {
  if (options.command == AppCommand::Shot) return RunShot(options);
  if (options.command == AppCommand::Autoplay) return RunAutoplay(options);
  if (options.command == AppCommand::Validate) {
    const std::string assets = options.assetsDir.empty() ? std::string(POPVALE_DEFAULT_ASSETS) : options.assetsDir;
    engine::Log::Debug("validate: assets " + assets);
    return RunValidate(assets);
  }
  // Reached by a command with no branch above, which would include Play if it were sent here.
  const std::string name(CommandName(options.command));
  std::fprintf(stderr, "popvale %s: not available in this version\n", name.c_str());
  return kUsageExitCode;
}

}  // namespace

int RunCommand(const AppOptions& options) {
  if (options.verbose) engine::Log::SetVerbose(true);
  // In a window SDL turns SIGTERM and SIGINT into its quit event; every other command asks the stop request.
  if (options.command == AppCommand::Play) return RunPlay(options);
  engine::CatchStopSignals();
  const int code = RunStoppable(options);
  // A stop outranks the command's own result: after SIGTERM (15) the exit code is 143 even if the
  // command returned 0.
  if (!engine::StopRequested()) return code;
  const std::string name(CommandName(options.command));
  std::fprintf(stderr, "popvale %s: stopped by %s\n", name.c_str(), engine::StopSignalName());
  return engine::StopExitCode();
}

}  // namespace app
