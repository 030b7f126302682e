#pragma once
// Runs the command the command line chose and returns the program's exit code.
//
//   play      0 when the player quits (or after --frames frames), 1 when no window, no font or no level
//   validate  0 when every level and table is sound, 1 otherwise (one line per problem)
//   shot      0 when the picture was saved, 1 when it could not be (see shot_command.h); 2 for the level map
//   autoplay  the bot plays a range of levels headless (autoplay_command.cpp)
//
// Every command but play ends early on SIGTERM or SIGINT (platform/core/stop_request.h): it writes no file, says
// "popvale COMMAND: stopped by SIGTERM" on one line and exits with 128 + the signal's number.

#include "app/command_line.h"

namespace app {

int RunCommand(const AppOptions& options);

// Opens the window and plays until the player quits.
int RunPlay(const AppOptions& options);
// popvale autoplay (autoplay_command.cpp): 0 when it ran, 1 on a stuck attempt or a broken level, 2 on a bad
// option.
int RunAutoplay(const AppOptions& options);

}  // namespace app
