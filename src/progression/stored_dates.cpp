/*
 * Converts between calendar fields, Unix seconds and the two stored text forms of a date. Seconds
 * and fields are converted by plain calendar arithmetic, with no time zone; a caller wanting local
 * time adds the offset first. Both parsers check the whole text and the value range before they
 * return anything.
 */
#include "progression/stored_dates.h"

#include <charconv>
#include <chrono>
#include <cstdio>

namespace Popvale {

namespace {
constexpr int64_t kTicksPerSecond = 10'000'000;
// Seconds from 0001-01-01 00:00 to 1970-01-01 00:00.
constexpr int64_t kEpochSecondsFromYearOne = 62'135'596'800;
// The last tick of 9999-12-31.
constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;
constexpr uint64_t kLocalKindBit = uint64_t(1) << 63;
// Clears bits 62 and 63, which leaves only the tick count.
constexpr uint64_t kTicksMask = (uint64_t(1) << 62) - 1;

// C++ division rounds toward zero; this rounds down. For -1 / 86400 the quotient is 0 with a
// remainder and differing signs, so the result is -1.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

// Exactly `width` decimal digits at `text[at]`.
bool Digits(std::string_view text, size_t at, size_t width, int& out) {
  // Checked before any character is read, so a short text cannot be read past its end.
  if (at + width > text.size()) return false;
  out = 0;
  for (size_t i = at; i < at + width; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    out = out * 10 + (text[i] - '0');
  }
  return true;
}
}  // namespace

int64_t CivilDateTime::SecondsSinceEpoch() const {
  using namespace std::chrono;
  const sys_days days{std::chrono::year(year) / std::chrono::month(unsigned(month)) / std::chrono::day(unsigned(day))};
  return int64_t(days.time_since_epoch().count()) * 86400 + hour * 3600 + minute * 60 + second;
}

CivilDateTime CivilFromSeconds(int64_t seconds) {
  using namespace std::chrono;
  const int64_t dayNumber = FloorDiv(seconds, 86400);
  // Thanks to the floored day this is always 0..86399. One second before the epoch gives day -1
  // and 86399, that is 1969-12-31 23:59:59.
  const int64_t inDay = seconds - dayNumber * 86400;
  const year_month_day date{sys_days{days{dayNumber}}};
  return {int(date.year()),      int(unsigned(date.month())), int(unsigned(date.day())),
          int(inDay / 3600),     int(inDay / 60 % 60),        int(inDay % 60)};
}

std::string FormatStoredDate(const CivilDateTime& date) {
  char text[32] = {};
  std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d", date.year, date.month, date.day, date.hour,
                date.minute, date.second);
  return text;
}

std::optional<CivilDateTime> ParseStoredDate(std::string_view text) {
  // "yyyy/MM/dd HH:mm:ss"
  if (text.size() != 19 || text[4] != '/' || text[7] != '/' || text[10] != ' ' || text[13] != ':' ||
      text[16] != ':') {
    return std::nullopt;
  }
  CivilDateTime date;
  if (!Digits(text, 0, 4, date.year) || !Digits(text, 5, 2, date.month) || !Digits(text, 8, 2, date.day) ||
      !Digits(text, 11, 2, date.hour) || !Digits(text, 14, 2, date.minute) || !Digits(text, 17, 2, date.second)) {
    return std::nullopt;
  }
  using namespace std::chrono;
  const year_month_day ymd{std::chrono::year(date.year), std::chrono::month(unsigned(date.month)),
                           std::chrono::day(unsigned(date.day))};
  // chrono accepts year 0, hence the separate test; ok() turns down days the month lacks, such as
  // 02/30.
  if (date.year < 1 || !ymd.ok() || date.hour > 23 || date.minute > 59 || date.second > 59) return std::nullopt;
  return date;
}

std::string FormatBinaryLocalDate(int64_t unixSeconds) {
  // Shifts the origin to year one before scaling: Unix second 0 becomes 621355968000000000 ticks.
  const int64_t ticks = (unixSeconds + kEpochSecondsFromYearOne) * kTicksPerSecond;
  // With bit 63 set the signed value is negative, so the text starts with a minus sign; Unix
  // second 0 is written as -8602016068854775808.
  return std::to_string(int64_t(kLocalKindBit | (uint64_t(ticks) & kTicksMask)));
}

std::optional<int64_t> ParseBinaryLocalDate(std::string_view text) {
  int64_t value = 0;
  const char* last = text.data() + text.size();
  const auto [end, error] = std::from_chars(text.data(), last, value);
  // from_chars stops at the first character that does not fit, so the end must be reached too, or
  // "12x" would pass as 12.
  if (text.empty() || error != std::errc() || end != last) return std::nullopt;
  const int64_t ticks = int64_t(uint64_t(value) & kTicksMask);
  // 62 bits can hold more than the last tick of year 9999, so the mask alone does not bound the
  // date.
  if (ticks > kMaxTicks) return std::nullopt;
  // The masked ticks are never negative, so dividing before the shift rounds down even for
  // instants before 1970.
  return ticks / kTicksPerSecond - kEpochSecondsFromYearOne;
}

}  // namespace Popvale
