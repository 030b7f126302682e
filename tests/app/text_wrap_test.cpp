// Breaking texts into lines: words, ideographs, long words, paragraphs. Widths are counted in characters here.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/sdl/sdl_fonts.h"
#include "platform/sdl/sdl_text_wrap.h"

namespace engine::sdl {
namespace {

int Characters(std::string_view text) {
  int count = 0;
  for (size_t i = 0; i < text.size();) {
    NextCodePoint(text, i);
    ++count;
  }
  return count;
}

std::vector<std::string> Lines(std::string_view text, int width) {
  std::vector<std::string> lines;
  for (const TextLine& line : WrapText(text, width, Characters)) lines.emplace_back(text.substr(line.begin, line.end - line.begin));
  return lines;
}

TEST(TextWrapTest, BreaksWhereTheNextPieceWouldNotFit) {
  using L = std::vector<std::string>;
  const struct {
    const char* text;
    int width;
    L lines;
  } cases[] = {
      {"one two three", 0, {"one two three"}},
      {"one two three", 7, {"one two", "three"}},
      {"one two three", 3, {"one", "two", "thr", "ee"}},  // a word wider than the box breaks by characters
      {"  lead and  gap", 8, {"lead and", "gap"}},
      {"one\n\ntwo", 0, {"one", "", "two"}},
      {"a b\nc d e", 3, {"a b", "c d", "e"}},
      {"恭喜你完成了", 4, {"恭喜你完", "成了"}},
      {"你好，世界。再见", 3, {"你好，", "世界。", "再见"}},  // closing punctuation stays with its character
      {"Level 3 第三关", 8, {"Level 3", "第三关"}},
      {"", 5, {""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + std::to_string(c.width));
    EXPECT_EQ(Lines(c.text, c.width), c.lines);
  }
}

}  // namespace
}  // namespace engine::sdl
