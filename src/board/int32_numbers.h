#pragma once
// How the level text reader and the configuration readers tell a number that is not a 32-bit integer apart from
// one that is too large or too small for it, so every message names the real problem; and the saturating sums
// every stored count is changed with, so a count at the limit stays there instead of wrapping round.

#include <cstdint>
#include <string>
#include <string_view>

namespace Popvale {

enum class Int32Fit {
  Fits,
  NotDecimal,  // not an optional '-' followed by digits (a text, a fraction, "+5", " 5", "")
  TooLarge,    // decimal digits, above 2147483647
  TooSmall,    // decimal digits, below -2147483648
};

struct Int32Text {
  Int32Fit fit = Int32Fit::NotDecimal;
  int32_t value = 0;  // set when fit is Fits
};

// A decimal 32-bit integer: an optional '-' and digits, nothing else (no '+', no spaces). Any number of digits is
// classified, so "99999999999" is TooLarge and not NotDecimal.
Int32Text ReadInt32Text(std::string_view text);

// Where a whole number lies against the 32-bit range (Fits, TooLarge or TooSmall).
Int32Fit FitOfWhole(long double whole);

// "outside the 32-bit integer range: too large (at most 2147483647)", or the same with "too small (at least
// -2147483648)"; "" for Fits and NotDecimal.
std::string Int32RangeProblem(Int32Fit fit);

// a + b, or the 32-bit limit it would pass (2147483647 or -2147483648).
int32_t SaturatingAdd(int32_t a, int32_t b);
// a - b, or the 32-bit limit it would pass.
int32_t SaturatingSubtract(int32_t a, int32_t b);

}  // namespace Popvale
