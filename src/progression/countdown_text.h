#pragma once
// The lives countdown as the top bar shows it: "MM:SS" ("{0:D2}:{1:D2}") below an hour, "H:MM:SS" ("1:05:00")
// from 60 minutes on, and "Full" when lives are full.

#include <cstdint>
#include <string>
#include <string_view>

namespace Popvale {

inline constexpr std::string_view kLivesFullText = "Full";

// Negative seconds show as "00:00".
std::string CountdownText(int64_t seconds);

}  // namespace Popvale
