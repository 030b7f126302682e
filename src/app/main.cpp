// The game's entry point: read the command line, then run the command it names.

#include <cstdio>
#include <string_view>

#include "app/command_line.h"
#include "app/progress_session.h"
#include "app/run_command.h"
#include "platform/sdl/gl_probe.h"

int main(int argc, char** argv) {
  // Hidden: the crash test's scripted session (app/progress_session.h).
  if (argc >= 2 && std::string_view(argv[1]) == app::kProgressSessionCommand) return app::RunProgressSession(argc, argv);
  // Hidden: the drawing path's GL probe (platform/sdl/gl_probe.h), a child of the game.
  if (argc == 2 && std::string_view(argv[1]) == engine::sdl::kGlProbeCommand) return engine::sdl::PrintGlRenderer();
  const app::CommandLineResult parsed = app::ParseCommandLine(argc, argv);
  if (!parsed.out.empty()) std::fputs(parsed.out.c_str(), stdout);
  if (!parsed.error.empty()) std::fputs(parsed.error.c_str(), stderr);
  if (!parsed.run) return parsed.exitCode;
  return app::RunCommand(parsed.options);
}
