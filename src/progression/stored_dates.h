#pragma once
// The two date forms of the progress store, written and read without any locale:
//   - "yyyy/MM/dd HH:mm:ss" in local time ("first_open", "open_date"), always with two-digit fields and a
//     four-digit year, read back only in exactly that pattern;
//   - the decimal text of a signed 64-bit binary local date ("next_life_time"): bit 63 set, the low 62 bits the
//     instant as UTC ticks (100 ns since 0001-01-01 00:00). Reading accepts any kind bits and takes the low 62
//     bits as UTC ticks.
// A text that does not match (a damaged or hand-edited save) reads as nullopt, never as an exception.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Popvale {

// A calendar date and time of day, as written in the text.
struct CivilDateTime {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..31, valid for the month
  int hour = 0;
  int minute = 0;
  int second = 0;

  // Seconds since 1970-01-01 00:00 of the same calendar (no time zone applied).
  int64_t SecondsSinceEpoch() const;
  bool SameDate(const CivilDateTime& other) const {
    return year == other.year && month == other.month && day == other.day;
  }
};

// The calendar fields of `seconds` since 1970-01-01 00:00 (negative: before it).
CivilDateTime CivilFromSeconds(int64_t seconds);
// The local date and time of a UTC instant, with the given offset (local minus UTC, seconds).
inline CivilDateTime LocalDateTime(int64_t unixSeconds, int32_t utcOffsetSeconds) {
  return CivilFromSeconds(unixSeconds + utcOffsetSeconds);
}

std::string FormatStoredDate(const CivilDateTime& date);
std::optional<CivilDateTime> ParseStoredDate(std::string_view text);

std::string FormatBinaryLocalDate(int64_t unixSeconds);
// The instant as Unix seconds (ticks below a whole second are dropped toward the past).
std::optional<int64_t> ParseBinaryLocalDate(std::string_view text);

}  // namespace Popvale
