/*
 * Sorts numbers by whether they fit in 32 bits, and does sums that stop at those limits. Text goes
 * through ReadInt32Text and already parsed numbers through FitOfWhole; both yield an Int32Fit,
 * which Int32RangeProblem turns into message wording. Nothing here keeps state.
 */
#include "board/int32_numbers.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <system_error>

namespace Popvale {

Int32Text ReadInt32Text(std::string_view text) {
  Int32Text result;
  if (text.empty()) return result;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  int32_t value = 0;
  const auto [end, ec] = std::from_chars(first, last, value, 10);
  // Tested before the range: from_chars consumes all the digits even on overflow, so
  // "99999999999x" stops at the x and stays NotDecimal instead of TooLarge.
  if (end != last) return result;
  if (ec == std::errc::result_out_of_range) {
    result.fit = text.front() == '-' ? Int32Fit::TooSmall : Int32Fit::TooLarge;
    return result;
  }
  if (ec != std::errc()) return result;
  result.fit = Int32Fit::Fits;
  result.value = value;
  return result;
}

// NaN fails both comparisons and would read as Fits, so the caller must rule it out first.
Int32Fit FitOfWhole(long double whole) {
  if (whole > static_cast<long double>(std::numeric_limits<int32_t>::max())) return Int32Fit::TooLarge;
  if (whole < static_cast<long double>(std::numeric_limits<int32_t>::min())) return Int32Fit::TooSmall;
  return Int32Fit::Fits;
}

std::string Int32RangeProblem(Int32Fit fit) {
  switch (fit) {
    case Int32Fit::TooLarge:
      return "outside the 32-bit integer range: too large (at most " +
             std::to_string(std::numeric_limits<int32_t>::max()) + ")";
    case Int32Fit::TooSmall:
      return "outside the 32-bit integer range: too small (at least " +
             std::to_string(std::numeric_limits<int32_t>::min()) + ")";
    default: return {};
  }
}

int32_t SaturatingAdd(int32_t a, int32_t b) {
  return int32_t(std::clamp<int64_t>(int64_t(a) + int64_t(b), std::numeric_limits<int32_t>::min(),
                                     std::numeric_limits<int32_t>::max()));
}

// Works in 64 bits because -b has no 32-bit value for -2147483648: 0 - (-2147483648) gives
// 2147483648, clamped to 2147483647.
int32_t SaturatingSubtract(int32_t a, int32_t b) {
  return int32_t(std::clamp<int64_t>(int64_t(a) - int64_t(b), std::numeric_limits<int32_t>::min(),
                                     std::numeric_limits<int32_t>::max()));
}

}  // namespace Popvale
