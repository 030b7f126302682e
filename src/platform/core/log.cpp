/*
 * Filters each line by level, then hands it to the installed sink or, without one, prints it to
 * stderr. The sink and both flags are process-wide and created on first use. A capture swaps
 * itself in as the sink and later puts the former one back, so nested captures must end in reverse
 * order.
 */
#include "platform/core/log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {
// The log is the one piece of process state the engine layer keeps: every part writes to it.
LogSink& CurrentSink() {
  static LogSink sink;
  return sink;
}

bool& QuietFlag() {
  static bool quiet = false;
  return quiet;
}

bool VerboseFromEnvironment() {
  const char* value = std::getenv("POPVALE_VERBOSE");
  return value && *value && std::strcmp(value, "0") != 0;
}

bool& VerboseFlag() {
  // The environment is read once, at first use; SetVerbose overwrites the result.
  static bool verbose = VerboseFromEnvironment();
  return verbose;
}

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug: ";
    case LogLevel::Info: return "";
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
  }
  return "";
}
}  // namespace

namespace Log {
void Write(LogLevel level, std::string_view message) {
  // Tested before the sink, so a capture misses debug lines too unless verbose is on.
  if (level == LogLevel::Debug && !VerboseFlag()) return;
  if (CurrentSink()) {
    CurrentSink()(level, message);
    return;
  }
  // Reached only without a sink: quiet does not hide info lines from a capture.
  if (level == LogLevel::Info && QuietFlag()) return;
  // A string_view need not end in a null character, so the length is passed as the precision.
  std::fprintf(stderr, "%s%.*s\n", Prefix(level), int(message.size()), message.data());
}

void Debug(std::string_view message) { Write(LogLevel::Debug, message); }
void Info(std::string_view message) { Write(LogLevel::Info, message); }
void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Error(std::string_view message) { Write(LogLevel::Error, message); }

LogSink SetSink(LogSink sink) {
  LogSink previous = std::move(CurrentSink());
  CurrentSink() = std::move(sink);
  return previous;
}

void SetQuiet(bool quiet) { QuietFlag() = quiet; }
void SetVerbose(bool verbose) { VerboseFlag() = verbose; }
bool IsVerbose() { return VerboseFlag(); }
}  // namespace Log

LogCapture::LogCapture() {
  // The sink holds this object's address, so the object must stay in place while installed.
  previous_ = Log::SetSink([this](LogLevel level, std::string_view message) {
    text_ += Prefix(level);
    text_.append(message);
    text_ += '\n';
    ++lines_;
  });
}

LogCapture::~LogCapture() { Log::SetSink(std::move(previous_)); }

}  // namespace engine
