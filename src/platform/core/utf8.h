#pragma once
// Whether a text is well-formed UTF-8: every code point in its shortest form, none a surrogate or past U+10FFFF.
// The readers refuse text that is not, so bytes of another encoding never reach the screen as replacement
// characters.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// The offset of the first byte that does not belong to a well-formed UTF-8 sequence, or npos when there is none.
size_t FirstInvalidUtf8(std::string_view text);

// "not UTF-8 text (the byte 0xE9)": what a reader says of the byte at `offset`.
std::string NotUtf8Problem(std::string_view text, size_t offset);

}  // namespace engine
