#include "platform/sdl/sdl_text_wrap.h"

#include "platform/sdl/sdl_fonts.h"

namespace engine::sdl {

namespace {

// Punctuation that may not start a line: it closes or follows what comes before it.
bool ClosesLine(char32_t cp) {
  switch (cp) {
    case U'、': case U'。': case U'，': case U'．': case U'：': case U'；': case U'？': case U'！':
    case U'）': case U'」': case U'』': case U'】': case U'〕': case U'〉': case U'》': case U'”': case U'’':
    case U'ー': case U'…': case U',': case U'.': case U'!': case U'?': case U')': case U':': case U';':
      return true;
    default: return false;
  }
}

char32_t PeekCodePoint(std::string_view text, size_t at) { return NextCodePoint(text, at); }

// A piece that moves to the next line whole: a word, or one ideograph (with the closing punctuation after it), and
// the spaces after it. [begin, wordEnd) is drawn, [wordEnd, end) are the spaces.
struct Token {
  size_t begin = 0;
  size_t wordEnd = 0;
  size_t end = 0;
};

Token NextToken(std::string_view text, size_t at, size_t paragraphEnd) {
  Token token{at, at, at};
  size_t i = at;
  while (i < paragraphEnd && text[i] != ' ') {
    size_t next = i;
    const char32_t cp = NextCodePoint(text, next);
    if (BreaksAnywhere(cp)) {
      if (i == at) {
        // The ideograph itself, and closing punctuation right after it.
        i = next;
        while (i < paragraphEnd && ClosesLine(PeekCodePoint(text, i))) NextCodePoint(text, i);
      }
      break;
    }
    i = next;
  }
  token.wordEnd = i;
  while (i < paragraphEnd && text[i] == ' ') ++i;
  token.end = i;
  return token;
}

// The longest start of [begin, end) that fits, at least one character.
size_t FitCharacters(std::string_view text, size_t begin, size_t end, int maxWidth,
                     const std::function<int(std::string_view)>& width) {
  size_t fits = begin;
  for (size_t i = begin; i < end;) {
    NextCodePoint(text, i);
    if (fits != begin && width(text.substr(begin, i - begin)) > maxWidth) break;
    fits = i;
  }
  return fits;
}

void WrapParagraph(std::string_view text, size_t begin, size_t end, int maxWidth,
                   const std::function<int(std::string_view)>& width, std::vector<TextLine>& lines) {
  if (maxWidth <= 0) {
    lines.push_back({begin, end});
    return;
  }
  const size_t linesBefore = lines.size();
  size_t lineBegin = begin;
  size_t lineEnd = begin;  // the end of the last word on the line; == lineBegin while the line is empty
  size_t at = begin;
  while (at < end) {
    const Token token = NextToken(text, at, end);
    if (token.wordEnd == token.begin) {  // spaces at the start of the paragraph
      at = token.end;
      if (lineEnd == lineBegin) lineBegin = lineEnd = at;
      continue;
    }
    if (width(text.substr(lineBegin, token.wordEnd - lineBegin)) <= maxWidth) {
      lineEnd = token.wordEnd;
      at = token.end;
      continue;
    }
    if (lineEnd != lineBegin) {
      lines.push_back({lineBegin, lineEnd});
      lineBegin = lineEnd = token.begin;
      continue;  // the token again, on the new line
    }
    // Alone and still too wide: as many characters as fit, the rest on the next lines.
    const size_t cut = FitCharacters(text, token.begin, token.wordEnd, maxWidth, width);
    lines.push_back({token.begin, cut});
    lineBegin = lineEnd = at = cut;
  }
  // An empty paragraph is an empty line.
  if (lineEnd != lineBegin || lines.size() == linesBefore) lines.push_back({lineBegin, lineEnd});
}

}  // namespace

bool BreaksAnywhere(char32_t cp) {
  return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFFEF) ||
         (cp >= 0x20000 && cp <= 0x3FFFF);
}

std::vector<TextLine> WrapText(std::string_view text, int maxWidth, const std::function<int(std::string_view)>& width) {
  std::vector<TextLine> lines;
  size_t begin = 0;
  while (true) {
    const size_t newline = text.find('\n', begin);
    const size_t end = newline == std::string_view::npos ? text.size() : newline;
    WrapParagraph(text, begin, end, maxWidth, width, lines);
    if (newline == std::string_view::npos) break;
    begin = newline + 1;
  }
  return lines;
}

}  // namespace engine::sdl
