/*
 * Turns the first SIGTERM or SIGINT into a flag that loops can poll, and ends the process by force
 * on a second signal or when the alarm fires. The handlers and the query functions share only
 * stopSignal, where 0 means that no stop was requested; nothing here sets it back to 0.
 */
#include "platform/core/stop_request.h"

#include <signal.h>
#include <unistd.h>

#include <cstring>

namespace engine {

namespace {

volatile sig_atomic_t stopSignal = 0;

// Only async-signal-safe calls from here on: write, alarm, _exit.
void WriteLine(const char* text) {
  const ssize_t ignored = ::write(STDERR_FILENO, text, std::strlen(text));
  static_cast<void>(ignored);
}

const char* NameOf(int signal) {
  switch (signal) {
    case SIGTERM: return "SIGTERM";
    case SIGINT: return "SIGINT";
    default: return "a signal";
  }
}

void OnStopSignal(int signal) {
  if (stopSignal != 0) {
    WriteLine("popvale: stopped at once by a second signal\n");
    ::_exit(128 + signal);
  }
  stopSignal = signal;
  ::alarm(kStopGraceSeconds);
}

void OnGraceOver(int) {
  // The handler's own argument would be SIGALRM, so the status comes from the noted signal: 128 +
  // 15 = 143 for SIGTERM.
  const int signal = stopSignal;
  WriteLine("popvale: did not stop within the grace time after ");
  WriteLine(NameOf(signal));
  WriteLine("; exiting at once\n");
  ::_exit(128 + signal);
}

void Install(int signal, void (*handler)(int)) {
  struct sigaction action = {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a blocking call returns EINTR, so the code waiting in it gets to ask StopRequested().
  action.sa_flags = 0;
  ::sigaction(signal, &action, nullptr);
}

}  // namespace

void CatchStopSignals() {
  Install(SIGTERM, OnStopSignal);
  Install(SIGINT, OnStopSignal);
  Install(SIGALRM, OnGraceOver);
}

bool StopRequested() { return stopSignal != 0; }

int StopSignal() { return stopSignal; }

// Meaningful only after a stop; with no signal noted it gives 128.
int StopExitCode() { return 128 + stopSignal; }

const char* StopSignalName() { return NameOf(stopSignal); }

}  // namespace engine
