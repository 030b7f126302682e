/*
 * Finds font files by family name, opens them to fit a pixel height, and splits and measures text
 * across a Latin font and an optional CJK one. FontsFor supplies the SizedFonts that Split and
 * Width work on. Split decodes with NextCodePoint, picks a font per character and re-encodes with
 * AppendUtf8; Width adds up the resulting pieces.
 */
#include "platform/sdl/sdl_fonts.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>

#include "platform/core/log.h"

namespace engine::sdl {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// A font can carry several family names, so they are tried in turn, ignoring case, until the index
// runs past the last.
bool MatchIsFamily(FcPattern* match, const std::string& family) {
  FcChar8* name = nullptr;
  for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
    if (FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family.c_str())) == 0) return true;
  }
  return false;
}

}  // namespace

std::optional<FontFile> FindFamily(const std::string& family) {
  if (!FcInit()) return std::nullopt;
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return std::nullopt;
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  // FcFontMatch expects a pattern that has been through both substitutions, the configuration's
  // rules and then the defaults.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return std::nullopt;
  std::optional<FontFile> found;
  FcChar8* file = nullptr;
  if (MatchIsFamily(match, family) && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
    int index = 0;
    if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
    // The path is copied here because file points into match, which is destroyed below.
    found = FontFile{reinterpret_cast<const char*>(file), index};
  }
  FcPatternDestroy(match);
  return found;
}

// Needs i < text.size(), as the lead byte is read unchecked. E4 B8 AD starts with value 4, then
// takes six bits from each following byte: 0x138, then 0x4E2D, and i moves on by 3.
char32_t NextCodePoint(std::string_view text, size_t& i) {
  const auto byte = [&](size_t at) { return static_cast<unsigned char>(text[at]); };
  const unsigned char lead = byte(i);
  if (lead < 0x80) {
    ++i;
    return lead;
  }
  int length = 0;
  char32_t value = 0;
  char32_t minimum = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, value = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, value = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, value = lead & 0x07, minimum = 0x10000;
  } else {
    ++i;
    return kReplacement;
  }
  if (i + length > text.size()) {
    ++i;
    return kReplacement;
  }
  for (int k = 1; k < length; ++k) {
    const unsigned char next = byte(i + k);
    if ((next & 0xC0) != 0x80) {
      // Skipping the lead alone lets the byte that broke the sequence be read again as a possible
      // start.
      ++i;
      return kReplacement;
    }
    value = (value << 6) | (next & 0x3F);
  }
  // C0 80 decodes to 0, below the two-byte minimum of 0x80, so it is rejected as overlong.
  if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    ++i;
    return kReplacement;
  }
  i += length;
  return value;
}

// U+00E9 takes the two-byte branch: 0xE9 >> 6 is 3, giving C3, and the low six bits, 0x29, give
// A9.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

// The point size SDL_ttf takes is the em, and a line is somewhat taller than that.
TTF_Font* OpenSized(const FontFile& file, int pixelSize) {
  TTF_Font* font = TTF_OpenFontIndex(file.path.c_str(), pixelSize, file.index);
  if (!font) return nullptr;
  const int height = TTF_FontHeight(font);
  if (height > pixelSize) {
    // Scales the size down by the overshoot: 20 pixels with a 24 pixel line gives 400 / 24 = 16.
    // The loop below then steps down until the line fits or one point is reached.
    int points = std::max(1, pixelSize * pixelSize / height);
    TTF_SetFontSize(font, points);
    while (points > 1 && TTF_FontHeight(font) > pixelSize) TTF_SetFontSize(font, --points);
  }
  return font;
}

FontCache::~FontCache() {
  for (auto& [key, sized] : fonts_) {
    if (sized.latin) TTF_CloseFont(sized.latin);
    if (sized.cjk) TTF_CloseFont(sized.cjk);
  }
}

const SizedFonts* FontCache::FontsFor(FontKey key) {
  auto it = fonts_.find(key);
  if (it == fonts_.end()) {
    const auto open = [&](const FontFile& file) {
      TTF_Font* font = OpenSized(file, key.pixelSize);
      if (font && key.bold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
      if (font && key.outline > 0) TTF_SetFontOutline(font, key.outline);
      return font;
    };
    SizedFonts sized;
    sized.latin = open(latinFile_);
    // Nothing is stored on failure, so a later call with this key tries to open the font again.
    if (!sized.latin) {
      if (!warnedFailure_) Log::Error("text: cannot open " + latinFile_.path + ": " + TTF_GetError());
      warnedFailure_ = true;
      return nullptr;
    }
    if (cjkFile_) sized.cjk = open(*cjkFile_);
    // Evicting has to come before the insertion: the new entry still has lastUse 0 and would be
    // picked as the oldest.
    if (fonts_.size() >= kMaxOpen) {
      auto oldest = std::min_element(fonts_.begin(), fonts_.end(), [](const auto& a, const auto& b) {
        return a.second.lastUse < b.second.lastUse;
      });
      if (oldest->second.latin) TTF_CloseFont(oldest->second.latin);
      if (oldest->second.cjk) TTF_CloseFont(oldest->second.cjk);
      fonts_.erase(oldest);
    }
    it = fonts_.emplace(key, sized).first;
  }
  it->second.lastUse = ++useCounter_;
  return &it->second;
}

std::vector<FontPiece> FontCache::Split(std::string_view utf8, const SizedFonts& sized) {
  std::vector<FontPiece> pieces;
  for (size_t i = 0; i < utf8.size();) {
    char32_t cp = NextCodePoint(utf8, i);
    if (cp < 0x20 || cp == 0x7F) cp = U' ';
    TTF_Font* font = sized.latin;
    if (sized.cjk && !TTF_GlyphIsProvided32(sized.latin, cp) && TTF_GlyphIsProvided32(sized.cjk, cp)) {
      font = sized.cjk;
    }
    if (pieces.empty() || pieces.back().font != font) pieces.push_back({"", font});
    AppendUtf8(pieces.back().utf8, cp);
    // Counted in bytes of the input, which can differ from the piece's own length: one malformed
    // byte becomes a three-byte U+FFFD.
    pieces.back().end = i;
  }
  return pieces;
}

// A piece that cannot be measured adds nothing to the sum.
int FontCache::Width(std::string_view utf8, const SizedFonts& sized) {
  int total = 0;
  for (const FontPiece& piece : Split(utf8, sized)) {
    int width = 0;
    int height = 0;
    if (TTF_SizeUTF8(piece.font, piece.utf8.c_str(), &width, &height) == 0) total += width;
  }
  return total;
}

}  // namespace engine::sdl
