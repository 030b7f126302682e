// The stop request in a child process of its own (its flag and handlers are the whole process's): a signal is
// noted for the program to act on; a program that does not act on it still ends, at once on a second signal and
// after the grace time otherwise, with 128 + the signal's number.

#include "platform/core/stop_request.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>

namespace {

constexpr int kNotStopped = 3;  // the child's exit code when the signal was not noted

struct Ended {
  int status = -1;  // the exit code, -1 when the child did not exit
  double seconds = 0.0;
};

// Runs `body` in a child that catches the stop signals, waits for it (a child still running after `limit` seconds
// is killed) and says how it ended and how long it took.
Ended RunChild(void (*body)(), double limit) {
  const auto started = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    engine::CatchStopSignals();
    body();
    _exit(0);
  }
  Ended ended;
  int status = 0;
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() - started > std::chrono::duration<double>(limit)) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      break;
    }
    usleep(10 * 1000);
  }
  ended.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  if (WIFEXITED(status)) ended.status = WEXITSTATUS(status);
  return ended;
}

// Busy, asking nothing: what a step that never looks at the request does.
void Spin() {
  volatile unsigned long turns = 0;
  for (;;) turns = turns + 1;
}

TEST(StopRequestTest, ASignalIsNotedAndAProgramThatIgnoresItStillEnds) {
  const struct {
    const char* what;
    void (*body)();
    int status;
    double atLeast;
    double atMost;
  } cases[] = {
      {"noted, then the program ends itself",
       [] {
         raise(SIGINT);
         _exit(engine::StopRequested() && engine::StopSignal() == SIGINT ? engine::StopExitCode() : kNotStopped);
       },
       128 + SIGINT, 0.0, 1.0},
      {"a second signal ends it at once",
       [] {
         raise(SIGTERM);
         raise(SIGTERM);
         Spin();
       },
       128 + SIGTERM, 0.0, 1.0},
      {"ignored: the grace time ends it",
       [] {
         raise(SIGTERM);
         Spin();
       },
       128 + SIGTERM, engine::kStopGraceSeconds - 0.5, engine::kStopGraceSeconds + 2.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Ended ended = RunChild(c.body, engine::kStopGraceSeconds + 5.0);
    EXPECT_EQ(ended.status, c.status);
    EXPECT_GE(ended.seconds, c.atLeast);
    EXPECT_LE(ended.seconds, c.atMost);
  }
}

}  // namespace
