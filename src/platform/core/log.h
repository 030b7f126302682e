#pragma once
// The platform's log: debug, info, warning and error lines, one line per call.
// By default lines go to stderr; a test or a tool can capture them instead.
//
// Debug lines (the game's running commentary: "DestroyTiles...", the phase machine's return to aiming) are
// dropped unless verbose logging is on: the program's --verbose, or POPVALE_VERBOSE=1 in the environment for the
// test programs and benchmarks. Warnings and errors always go out.

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

using LogSink = std::function<void(LogLevel, std::string_view)>;

namespace Log {
void Debug(std::string_view message);
void Info(std::string_view message);
void Warning(std::string_view message);
void Error(std::string_view message);
void Write(LogLevel level, std::string_view message);

// Replaces where lines go and returns the previous sink; an empty sink restores stderr.
LogSink SetSink(LogSink sink);
// Info lines are dropped when quiet (warnings and errors still go out).
void SetQuiet(bool quiet);
// Debug lines go out only when verbose; the default is POPVALE_VERBOSE=1 (or any value but "" and "0").
void SetVerbose(bool verbose);
bool IsVerbose();
}  // namespace Log

// Captures every line written while it lives; restores the previous sink when it goes.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::string& Text() const { return text_; }
  bool Contains(std::string_view fragment) const { return text_.find(fragment) != std::string::npos; }
  int LineCount() const { return lines_; }

 private:
  std::string text_;
  int lines_ = 0;
  LogSink previous_;
};

}  // namespace engine
