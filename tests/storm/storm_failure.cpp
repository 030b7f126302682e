/*
 * Reports on stderr where a run got stuck or crashed, and keeps its first error and warning in a
 * FailureNote. WatchFailures installs the signal handlers and the log sink, which share the
 * watched frame counter through a file-level pointer. Both the counter and the note are held by
 * reference, so they must outlive the handlers and the sink.
 */
#include "storm/storm_failure.h"

#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "platform/core/log.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace storm {

namespace {

const long long* watchedFrame = nullptr;

// Cuts a long line to fit: 600 characters become 511 plus the terminator.
void Keep(char (&into)[512], std::string_view line) {
  const size_t length = std::min(line.size(), sizeof(into) - 1);
  std::memcpy(into, line.data(), length);
  into[length] = '\0';
}

// Writes "input_storm: <what> in frame F here:" and the stack (best effort: this runs in a signal handler).
void WriteStack(const char* what) {
  char line[128];
  // The counter holds finished frames, so the running one is one more: 0 finished prints frame 1.
  // With no counter set it prints -1.
  const int length = std::snprintf(line, sizeof(line), "input_storm: %s in frame %lld here:\n", what,
                                   watchedFrame ? *watchedFrame + 1 : -1);
  if (length > 0) (void)!write(STDERR_FILENO, line, size_t(length));
#if defined(__SANITIZE_ADDRESS__)
  __sanitizer_print_stack_trace();
#else
  void* frames[64];
  backtrace_symbols_fd(frames, backtrace(frames, 64), STDERR_FILENO);
#endif
}

void PrintStack(int) { WriteStack("stuck"); }

// Without the sanitizers nothing else tells where a crash happened: the stack, then the signal's own ending.
[[maybe_unused]] void PrintCrash(int signal) {
  WriteStack(strsignal(signal));
  // Without the default action restored, the raise would lead back into this handler instead of
  // ending the process by the signal.
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

}  // namespace

void WatchFailures(FailureNote& note, const long long& frame) {
  watchedFrame = &frame;
  std::signal(kStackSignal, PrintStack);
#if !defined(__SANITIZE_ADDRESS__)
  for (const int crash : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) std::signal(crash, PrintCrash);
#endif
  engine::Log::SetSink([&note](engine::LogLevel level, std::string_view message) {
    const char* prefix = level == engine::LogLevel::Error     ? "error: "
                         : level == engine::LogLevel::Warning ? "warning: "
                         : level == engine::LogLevel::Debug   ? "debug: "
                                                              : "";
    std::fprintf(stderr, "%s%.*s\n", prefix, int(message.size()), message.data());
    // The count rises with every error, but only the first, found while it was still 0, is kept
    // with its frame.
    if (level == engine::LogLevel::Error && note.errors++ == 0) {
      Keep(note.firstError, message);
      note.errorFrame = *watchedFrame + 1;
    }
    if (level == engine::LogLevel::Warning && note.warnings++ == 0) Keep(note.firstWarning, message);
  });
}

}  // namespace storm
