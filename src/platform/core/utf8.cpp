/*
 * Checks text one sequence at a time: the lead byte fixes the length and the range of the second
 * byte, and a failure reports the lead's offset, even when a later byte is the bad one.
 */
#include "platform/core/utf8.h"

#include <cstdio>

namespace engine {

size_t FirstInvalidUtf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    size_t length = 0;
    unsigned char low = 0x80;   // the bounds of the second byte, which rule out overlong forms, surrogates and
    unsigned char high = 0xBF;  // code points past U+10FFFF
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      return i;
    }
    // Tested before any later byte is read: E2 82 at the end of the text needs three bytes, so the
    // offset of E2 is returned.
    if (i + length > text.size()) return i;
    const auto second = static_cast<unsigned char>(text[i + 1]);
    if (second < low || second > high) return i;
    for (size_t k = 2; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if (next < 0x80 || next > 0xBF) return i;
    }
    i += length;
  }
  return std::string_view::npos;
}

// The offset must be below text.size(), so npos has to be ruled out first.
std::string NotUtf8Problem(std::string_view text, size_t offset) {
  char byte[8] = {};
  std::snprintf(byte, sizeof byte, "0x%02X", unsigned(static_cast<unsigned char>(text[offset])));
  return std::string("not UTF-8 text (the byte ") + byte + ")";
}

}  // namespace engine
