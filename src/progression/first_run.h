#pragma once
// The loading screen's first-run bookkeeping, run when the loading screen is created. Dates are stored in the
// pattern "yyyy/MM/dd HH:mm:ss" in local time, digits only (no locale can change them).
//
//   1. "first_open" absent (or not a date of that pattern): store now.
//   2. "open_date" absent (or not a date), or its day of the month differs from today's: store now.
//   3. "open_after_24hours" absent: when strictly more than 24 and strictly less than 48 hours have passed since
//      "first_open", send the analytics event "open_after_24hours" and store 1; outside that window nothing is
//      stored, so the check repeats at the next launch.
// A stored date that does not parse counts as absent: it is written again and one warning line names the key.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class PrefsStore;
}

namespace Popvale {

inline constexpr const char* kFirstOpenKey = "first_open";
inline constexpr const char* kOpenDateKey = "open_date";
inline constexpr const char* kOpenAfter24HoursKey = "open_after_24hours";

// Seconds since 1970 (UTC) as "yyyy/MM/dd HH:mm:ss" in the local time `utcOffsetSeconds` ahead of UTC.
std::string FormatStoredDate(long long unixSeconds, int utcOffsetSeconds);
// The inverse of FormatStoredDate; nothing for a text of any other shape or an impossible date (the 31st of
// April, hour 24).
std::optional<long long> ParseStoredDate(std::string_view text, int utcOffsetSeconds);

struct FirstRunResult {
  bool firstOpenWritten = false;
  bool openDateWritten = false;
  bool after24HoursSent = false;
};

// Local time is `utcOffsetSeconds` ahead of UTC (stored dates are read with the same offset). `sendEvent`
// receives the analytics event's name (may be empty: nothing is sent).
FirstRunResult DoFirstRunBookkeeping(engine::PrefsStore& prefs, long long nowUnixSeconds, int utcOffsetSeconds,
                                     const std::function<void(std::string_view)>& sendEvent);

}  // namespace Popvale
