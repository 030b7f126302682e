#include "progression/first_run.h"

#include <cstdio>
#include <ctime>

#include "platform/core/log.h"
#include "platform/prefs/prefs_store.h"

namespace Popvale {

namespace {

constexpr long long kSecondsPerHour = 3600;

// Calendar fields of the local time; computed from UTC plus the offset, so the process's time zone plays no part.
std::tm LocalTime(long long unixSeconds, int utcOffsetSeconds) {
  const std::time_t seconds = std::time_t(unixSeconds + utcOffsetSeconds);
  std::tm local{};
  gmtime_r(&seconds, &local);
  return local;
}

// Reads exactly `count` digits at text[at...]; -1 when any is not a digit.
int Digits(std::string_view text, size_t at, size_t count) {
  int value = 0;
  for (size_t i = at; i < at + count; ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

// The stored date of `key`, or nothing (with one warning line when a value is there but is not a date).
std::optional<long long> StoredDate(const engine::PrefsStore& prefs, const char* key, int utcOffsetSeconds) {
  if (!prefs.HasKey(key)) return std::nullopt;
  const std::string text = prefs.GetString(key);
  std::optional<long long> date = ParseStoredDate(text, utcOffsetSeconds);
  if (!date) engine::Log::Warning(std::string("\"") + key + "\" holds \"" + text + "\", not a date: it is written again");
  return date;
}

}  // namespace

std::string FormatStoredDate(long long unixSeconds, int utcOffsetSeconds) {
  const std::tm local = LocalTime(unixSeconds, utcOffsetSeconds);
  char text[64];
  std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  return text;
}

std::optional<long long> ParseStoredDate(std::string_view text, int utcOffsetSeconds) {
  // yyyy/MM/dd HH:mm:ss
  if (text.size() != 19 || text[4] != '/' || text[7] != '/' || text[10] != ' ' || text[13] != ':' ||
      text[16] != ':') {
    return std::nullopt;
  }
  const int year = Digits(text, 0, 4), month = Digits(text, 5, 2), day = Digits(text, 8, 2);
  const int hour = Digits(text, 11, 2), minute = Digits(text, 14, 2), second = Digits(text, 17, 2);
  if (year < 1 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 || minute < 0 ||
      minute > 59 || second < 0 || second > 59) {
    return std::nullopt;
  }
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  const std::time_t seconds = timegm(&local);
  // timegm moves an impossible day (the 31st of April) into the next month: refuse it.
  if (local.tm_mday != day || local.tm_mon != month - 1) return std::nullopt;
  return (long long)seconds - utcOffsetSeconds;
}

FirstRunResult DoFirstRunBookkeeping(engine::PrefsStore& prefs, long long now, int utcOffsetSeconds,
                                     const std::function<void(std::string_view)>& sendEvent) {
  FirstRunResult result;
  const std::string nowText = FormatStoredDate(now, utcOffsetSeconds);

  std::optional<long long> firstOpen = StoredDate(prefs, kFirstOpenKey, utcOffsetSeconds);
  if (!firstOpen) {
    prefs.SetString(kFirstOpenKey, nowText);
    firstOpen = now;
    result.firstOpenWritten = true;
  }

  const std::optional<long long> openDate = StoredDate(prefs, kOpenDateKey, utcOffsetSeconds);
  if (!openDate || LocalTime(*openDate, utcOffsetSeconds).tm_mday != LocalTime(now, utcOffsetSeconds).tm_mday) {
    prefs.SetString(kOpenDateKey, nowText);
    result.openDateWritten = true;
  }

  if (!prefs.HasKey(kOpenAfter24HoursKey)) {
    const long long elapsed = now - *firstOpen;
    if (elapsed > 24 * kSecondsPerHour && elapsed < 48 * kSecondsPerHour) {
      if (sendEvent) sendEvent(kOpenAfter24HoursKey);
      prefs.SetInt(kOpenAfter24HoursKey, 1);
      result.after24HoursSent = true;
    }
  }
  return result;
}

}  // namespace Popvale
