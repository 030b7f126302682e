#pragma once
// Runs the command the command line chose and returns the program's exit code.
//
//   play      0 when the player quits (or after --frames frames), 1 when no window, no font or no level
//   validate  0 when every level and table is sound, 1 otherwise (one line per problem)
//   shot      0 when the picture was saved, 1 when it could not be (see shot_command.h); 2 for the level map
//   autoplay  not available in this version: one line on stderr naming the command, exit code 2

#include "app/command_line.h"

namespace app {

int RunCommand(const AppOptions& options);

// Opens the window and plays until the player quits.
int RunPlay(const AppOptions& options);

}  // namespace app
