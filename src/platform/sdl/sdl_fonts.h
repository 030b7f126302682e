#pragma once
// The fonts of the desktop text: finding the families through fontconfig, opening them at a pixel size (plain or
// bold, with or without an outline), and splitting a UTF-8 string into the runs each font draws.
//
// A line drawn at a pixel size is exactly that tall: the fonts are opened so that ascent plus descent fit in it.
// Characters the Latin font lacks come from the CJK font when it has them, else the Latin font's missing-glyph box.

#include <SDL_ttf.h>

#include <compare>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::sdl {

struct FontFile {
  std::string path;
  int index = 0;
};

// fontconfig always answers with its nearest font, so the match counts only when one of its family names is the
// family asked for.
std::optional<FontFile> FindFamily(const std::string& family);
// Opens a font so its line (ascent plus descent) is at most `pixelSize` tall; nullptr when it cannot be opened.
TTF_Font* OpenSized(const FontFile& file, int pixelSize);

// One code point from `text` at `i`, advancing `i`. A malformed, overlong or truncated sequence, a surrogate or a
// value above U+10FFFF gives U+FFFD and skips a single byte.
char32_t NextCodePoint(std::string_view text, size_t& i);
void AppendUtf8(std::string& out, char32_t cp);

struct FontKey {
  int pixelSize = 0;
  bool bold = false;
  int outline = 0;  // outline width in pixels (TTF_SetFontOutline), 0 for plain glyphs
  auto operator<=>(const FontKey&) const = default;
};

struct SizedFonts {
  TTF_Font* latin = nullptr;
  TTF_Font* cjk = nullptr;  // nullptr without a CJK font
  uint64_t lastUse = 0;
};

// A run of consecutive characters drawn by one font.
struct FontPiece {
  std::string utf8;
  TTF_Font* font = nullptr;
  size_t end = 0;  // one past its last byte in the string split
};

// The fonts open at the sizes and styles asked for lately (kMaxOpen of them; the least recently used is closed).
class FontCache {
 public:
  static constexpr size_t kMaxOpen = 24;

  FontCache(FontFile latin, std::optional<FontFile> cjk) : latinFile_(std::move(latin)), cjkFile_(std::move(cjk)) {}
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;
  ~FontCache();

  // The fonts for this key, opened on first use; nullptr (one error line, once) when the Latin font fails. The
  // pointers stay valid until kMaxOpen other keys have been asked for.
  const SizedFonts* FontsFor(FontKey key);
  bool HasCjk() const { return cjkFile_.has_value(); }

  // Splits the text into runs drawn by the same font. Control characters become spaces, since a run is drawn on
  // one row.
  static std::vector<FontPiece> Split(std::string_view utf8, const SizedFonts& fonts);
  // The advance of the whole text in pixels.
  static int Width(std::string_view utf8, const SizedFonts& fonts);

 private:
  FontFile latinFile_;
  std::optional<FontFile> cjkFile_;
  std::map<FontKey, SizedFonts> fonts_;
  uint64_t useCounter_ = 0;
  bool warnedFailure_ = false;
};

}  // namespace engine::sdl
