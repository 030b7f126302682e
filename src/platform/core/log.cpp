#include "platform/core/log.h"

#include <cstdio>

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

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "";
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
  }
  return "";
}
}  // namespace

namespace Log {
void Write(LogLevel level, std::string_view message) {
  if (CurrentSink()) {
    CurrentSink()(level, message);
    return;
  }
  if (level == LogLevel::Info && QuietFlag()) return;
  std::fprintf(stderr, "%s%.*s\n", Prefix(level), int(message.size()), message.data());
}

void Info(std::string_view message) { Write(LogLevel::Info, message); }
void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Error(std::string_view message) { Write(LogLevel::Error, message); }

LogSink SetSink(LogSink sink) {
  LogSink previous = std::move(CurrentSink());
  CurrentSink() = std::move(sink);
  return previous;
}

void SetQuiet(bool quiet) { QuietFlag() = quiet; }
}  // namespace Log

LogCapture::LogCapture() {
  previous_ = Log::SetSink([this](LogLevel level, std::string_view message) {
    text_ += Prefix(level);
    text_.append(message);
    text_ += '\n';
    ++lines_;
  });
}

LogCapture::~LogCapture() { Log::SetSink(std::move(previous_)); }

}  // namespace engine
