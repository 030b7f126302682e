#pragma once
// Runs the built program (POPVALE_BINARY) as a child process with fixed arguments and reads back its exit code
// and both output streams. `env` entries ("NAME=value") replace or add variables; `unset` names are removed.
// A run can be sent a signal after a delay (SpawnOptions::signal), and the outcome tells how long it took.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace app_test {

struct Outcome {
  int exitCode = -1;  // -1 when the program did not exit normally
  int killedBy = 0;   // the signal that ended it, when it did not exit
  std::string out;
  std::string err;
  double secondsAfterSignal = 0.0;  // from SpawnOptions::signal being sent to the end (0 when none was sent)
};

struct SpawnOptions {
  std::string workingFolder;     // empty: the test's own
  long long fileSizeLimit = -1;  // bytes; > 0: a write past it fails as on a full disk (EFBIG, no signal)
  int signal = 0;                // > 0: sent to the program once it has run for signalAfterSeconds
  double signalAfterSeconds = 0.0;
  double killAfterSeconds = 0.0;  // > 0: SIGKILL once it has run this long, so a program that hangs ends the test
};

// Runs build/popvale with these arguments and extra "NAME=value" environment entries (which replace any of the
// same name), reading both output streams to the end.
inline Outcome RunPopvale(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
                          const std::vector<std::string>& unset = {}, const SpawnOptions& spawn = {}) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry; ++entry) {
    const std::string item = *entry;
    const auto sameName = [&item](const std::string& other) {
      const size_t eq = other.find('=');
      const size_t length = eq == std::string::npos ? other.size() : eq;
      return item.size() > length && item[length] == '=' && item.compare(0, length, other, 0, length) == 0;
    };
    if (std::any_of(env.begin(), env.end(), sameName) || std::any_of(unset.begin(), unset.end(), sameName)) continue;
    environment.push_back(item);
  }
  environment.insert(environment.end(), env.begin(), env.end());

  std::vector<char*> argv;
  std::string program = POPVALE_BINARY;
  argv.push_back(program.data());
  std::vector<std::string> argsCopy = args;
  for (std::string& arg : argsCopy) argv.push_back(arg.data());
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);

  int outPipe[2] = {-1, -1};
  int errPipe[2] = {-1, -1};
  Outcome outcome;
  if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "pipe: " << std::strerror(errno);
    return outcome;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
  posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
  if (!spawn.workingFolder.empty()) posix_spawn_file_actions_addchdir_np(&actions, spawn.workingFolder.c_str());
  // The child inherits the limit and the ignored signal; both are put back here once it has started.
  rlimit ownLimit = {};
  struct sigaction ownAction = {};
  const bool limited = spawn.fileSizeLimit > 0;
  if (limited) {
    getrlimit(RLIMIT_FSIZE, &ownLimit);
    rlimit childLimit = ownLimit;
    childLimit.rlim_cur = rlim_t(spawn.fileSizeLimit);
    setrlimit(RLIMIT_FSIZE, &childLimit);
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &ownAction);
  }
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  if (limited) {
    setrlimit(RLIMIT_FSIZE, &ownLimit);
    sigaction(SIGXFSZ, &ownAction, nullptr);
  }
  posix_spawn_file_actions_destroy(&actions);
  close(outPipe[1]);
  close(errPipe[1]);
  if (spawned != 0) {
    close(outPipe[0]);
    close(errPipe[0]);
    ADD_FAILURE() << "cannot start " << program << ": " << std::strerror(spawned);
    return outcome;
  }

  // Read both pipes together so that neither can fill up and stall the child.
  pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
  std::string* sinks[2] = {&outcome.out, &outcome.err};
  using Clock = std::chrono::steady_clock;
  const Clock::time_point started = Clock::now();
  const Clock::time_point signalAt =
      started + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(spawn.signalAfterSeconds));
  const Clock::time_point killAt =
      started + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(spawn.killAfterSeconds));
  bool signalPending = spawn.signal > 0;
  bool killPending = spawn.killAfterSeconds > 0.0;
  Clock::time_point signalled = started;
  // Milliseconds until `at`, or -1 once `pending` is cleared; sends `number` (and clears `pending`) when it is due.
  const auto due = [pid](bool& pending, Clock::time_point at, int number, Clock::time_point* sentAt) {
    if (!pending) return -1;
    const Clock::time_point now = Clock::now();
    if (now < at) return int(std::chrono::duration_cast<std::chrono::milliseconds>(at - now).count()) + 1;
    kill(pid, number);
    if (sentAt) *sentAt = now;
    pending = false;
    return -1;
  };
  int open = 2;
  while (open > 0) {
    const int untilSignal = due(signalPending, signalAt, spawn.signal, &signalled);
    const int untilKill = due(killPending, killAt, SIGKILL, nullptr);
    const int timeout = untilSignal < 0 ? untilKill : untilKill < 0 ? untilSignal : std::min(untilSignal, untilKill);
    const int ready = poll(fds, 2, timeout);
    if (ready == 0) continue;
    if (ready < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
      if (got > 0) {
        sinks[i]->append(buffer, size_t(got));
      } else if (got == 0 || errno != EINTR) {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
  if (spawn.signal > 0 && !signalPending) {
    outcome.secondsAfterSignal = std::chrono::duration<double>(Clock::now() - signalled).count();
  }
  if (WIFEXITED(status)) outcome.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) outcome.killedBy = WTERMSIG(status);
  return outcome;
}

}  // namespace app_test
