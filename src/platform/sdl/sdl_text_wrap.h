#pragma once
// Breaking a text into the lines of a box: at every "\n", and, when wrapping, wherever the next word would pass
// the box's width. Words are runs between spaces; Chinese, Japanese and Korean ideographs and kana may break
// between any two characters (closing punctuation such as "，" or "。" stays on the line of the character before
// it). A word wider than the box on its own is broken between characters; a line holds at least one character.

#include <functional>
#include <string_view>
#include <vector>

namespace engine::sdl {

// Characters [begin, end) of the text (bytes of the UTF-8 string); the spaces where a line was broken and the
// "\n" are left out.
struct TextLine {
  size_t begin = 0;
  size_t end = 0;
  constexpr bool operator==(const TextLine&) const = default;
};

// `width` measures a piece of the text in the unit of `maxWidth`. maxWidth <= 0 breaks only at "\n".
std::vector<TextLine> WrapText(std::string_view text, int maxWidth, const std::function<int(std::string_view)>& width);

// A character after which a line may break without a space (an ideograph, kana, a full-width form).
bool BreaksAnywhere(char32_t cp);

}  // namespace engine::sdl
