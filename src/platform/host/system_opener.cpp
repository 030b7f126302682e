/*
 * Decides whether a target may be opened and starts the desktop's opener for it.
 * SystemOpener::Open asks OpenerCommand for an argument list, and an empty list means refusal, so
 * only accepted targets reach the spawn function. SpawnDetached records each child it starts in
 * one mutex-guarded list for the whole process. ReapOpenedPrograms takes ended children off that
 * list and has to be called repeatedly, or they stay behind as zombies.
 */
#include "platform/host/system_opener.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <utility>

#include "platform/core/log.h"

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace engine::host {
namespace {

constexpr std::string_view kMailScheme = "mailto:";
constexpr const char* kPageOpener = "xdg-open";
constexpr const char* kMailOpener = "xdg-email";
// The longest address or link any target may have.
constexpr size_t kMaxTargetBytes = 512;

struct OpenedPrograms {
  std::mutex mutex;
  std::vector<pid_t> running;
};

// The local static is built on first use, and the language makes that initialization thread-safe.
OpenedPrograms& TheOpenedPrograms() {
  static OpenedPrograms programs;
  return programs;
}

// A target as a log line may show it: control characters as '?', cut to 80 bytes.
std::string Printable(std::string_view target) {
  std::string shown(target.substr(0, 80));
  for (char& c : shown) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and UTF-8 text
    // would turn into question marks.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  }
  if (target.size() > 80) shown += "...";
  return shown;
}

bool PlainMailCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
         c == '-' || c == '+';
}

}  // namespace

SpawnResult SpawnDetached(const std::vector<std::string>& argv) {
  // Takes and releases the list's mutex itself, so it must run before the lock below; the mutex is
  // not recursive.
  ReapOpenedPrograms();
  if (argv.empty()) return {false, false, "nothing to start"};
  std::vector<char*> arguments;
  arguments.reserve(argv.size() + 1);
  // The pointers borrow the strings in argv, which outlive the spawn call. The cast is needed only
  // because the interface takes char* arguments.
  for (const std::string& argument : argv) arguments.push_back(const_cast<char*>(argument.c_str()));
  // The spawn call finds the end of the list by this null, hence the extra reserved slot.
  arguments.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The opener reads end-of-file instead of sharing the game's standard input.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // The opener starts with no signal blocked and the default handlers, whatever the game set for itself.
  sigset_t none;
  sigemptyset(&none);
  sigset_t all;
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  // The signal sets above take effect only when their flags are set here.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t child = 0;
  // The error number is the return value, not errno.
  const int error = posix_spawnp(&child, arguments[0], &actions, &attributes, arguments.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    return {false, error == ENOENT, argv[0] + ": " + std::strerror(error)};
  }
  OpenedPrograms& programs = TheOpenedPrograms();
  std::lock_guard<std::mutex> lock(programs.mutex);
  programs.running.push_back(child);
  return {true, false, {}};
}

void ReapOpenedPrograms() {
  OpenedPrograms& programs = TheOpenedPrograms();
  std::lock_guard<std::mutex> lock(programs.mutex);
  // Waits on each recorded pid rather than on any child, so the exit status of children started
  // elsewhere is left for their owners. A result of 0 means still running, and the pid stays
  // listed.
  std::erase_if(programs.running, [](pid_t child) {
    int status = 0;
    const pid_t done = ::waitpid(child, &status, WNOHANG);
    // Collected, or no longer this process's child (ECHILD): either way there is nothing left to wait for.
    return done == child || (done < 0 && errno == ECHILD);
  });
}

// Counts children not yet collected, so one that has ended is included until the next reaping.
int RunningOpenedPrograms() {
  OpenedPrograms& programs = TheOpenedPrograms();
  std::lock_guard<std::mutex> lock(programs.mutex);
  return static_cast<int>(programs.running.size());
}

bool IsPlainMailAddress(std::string_view address) {
  if (address.empty() || address.size() > kMaxTargetBytes || address.front() == '-') return false;
  if (!std::all_of(address.begin(), address.end(), [](char c) { return c == '@' || PlainMailCharacter(c); })) {
    return false;
  }
  // Needs text on both sides of a single '@': "a@b" passes, "a@" fails because nothing follows,
  // and "a@b@c" fails on the second '@'.
  const size_t at = address.find('@');
  return at != std::string_view::npos && at > 0 && at + 1 < address.size() &&
         address.find('@', at + 1) == std::string_view::npos;
}

std::vector<std::string> OpenerCommand(std::string_view target, const std::vector<std::string>& allowedLinks) {
  // The limit covers the whole target, so after the 7 bytes of "mailto:" an address has at most
  // 505 left.
  if (target.size() > kMaxTargetBytes) return {};
  // The scheme is matched in lower case only. A target that has it is judged as mail alone and
  // never reaches the link list.
  if (target.starts_with(kMailScheme)) {
    const std::string_view address = target.substr(kMailScheme.size());
    if (!IsPlainMailAddress(address)) return {};
    return {kMailOpener, std::string(address)};
  }
  for (const std::string& link : allowedLinks) {
    // An allowed link that could read as an option is never used, whoever listed it.
    if (!link.empty() && link.front() != '-' && target == link) return {kPageOpener, link};
  }
  return {};
}

SystemOpener::SystemOpener(std::vector<std::string> allowedLinks, Spawn spawn)
    : allowedLinks_(std::move(allowedLinks)), spawn_(std::move(spawn)) {}

bool SystemOpener::Open(std::string_view target) {
  const std::vector<std::string> command = OpenerCommand(target, allowedLinks_);
  if (command.empty()) {
    Log::Warning("host: \"" + Printable(target) + "\" is neither an allowed link nor a plain mail address; not opened");
    return false;
  }
  // Calling an empty std::function would throw, so this is tested first.
  if (!spawn_) return false;
  const SpawnResult started = spawn_(command);
  if (started.ok) return true;
  if (started.programMissing) {
    Log::Warning("host: cannot open \"" + Printable(target) + "\": " + command[0] +
                 " is not installed (it comes with xdg-utils)");
  } else {
    Log::Warning("host: cannot open \"" + Printable(target) + "\": " + started.error);
  }
  return false;
}

}  // namespace engine::host
