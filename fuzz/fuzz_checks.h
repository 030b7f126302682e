#pragma once
// What every fuzz program shares: a check that stops the run where a property fails (libFuzzer keeps the input),
// and silenced logs (a reader's error lines for millions of broken inputs are noise, not findings).

#include <string_view>

#include "platform/core/log.h"

namespace fuzz {

inline void Check(bool condition) {
  if (!condition) __builtin_trap();
}

// Sends the engine's log nowhere; call it at the top of LLVMFuzzerTestOneInput (only the first call acts).
inline void SilenceLogs() {
  static const bool silenced = [] {
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    return true;
  }();
  (void)silenced;
}

}  // namespace fuzz
