#pragma once
// A request to stop the program, made by SIGTERM or SIGINT once CatchStopSignals has run.
//
// The handler only notes the signal; the headless frame loops and the file readers ask StopRequested() and end
// early, and the command then exits with StopExitCode() and one line. So that a step that never asks (a long
// drawing inside SDL) cannot keep the program alive, the first signal also arms a grace timer: when the program
// is still running kStopGraceSeconds later, it writes one line and exits at once. A second signal exits at once too.
//
// Windowed play does not call CatchStopSignals: SDL turns the signals into its quit event there.

namespace engine {

// Seconds between the first stop signal and the forced exit.
inline constexpr unsigned kStopGraceSeconds = 3;

// Installs the handlers for SIGTERM and SIGINT (and SIGALRM, the grace timer). Call before SDL starts, which keeps
// handlers it finds in place.
void CatchStopSignals();

// True once SIGTERM or SIGINT arrived after CatchStopSignals.
bool StopRequested();

// The signal that asked for the stop, 0 when none did.
int StopSignal();

// 128 + StopSignal(), the status a shell gives a program that a signal ended.
int StopExitCode();

// "SIGTERM", "SIGINT", or "a signal".
const char* StopSignalName();

}  // namespace engine
