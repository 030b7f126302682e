#include "platform/sdl/sdl_text.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <list>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/core/log.h"

namespace engine::sdl {

namespace {

constexpr char32_t kReplacement = 0xFFFD;
// Fonts stay open for this many pixel sizes; a resized window asks for new sizes, so older ones are closed.
constexpr size_t kMaxOpenSizes = 16;

struct FontFile {
  std::string path;
  int index = 0;
};

bool MatchIsFamily(FcPattern* match, const std::string& family) {
  FcChar8* name = nullptr;
  for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
    if (FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family.c_str())) == 0) return true;
  }
  return false;
}

// fontconfig always answers with its nearest font, so the match counts only when one of its family names is the
// family asked for.
std::optional<FontFile> FindFamily(const std::string& family) {
  if (!FcInit()) return std::nullopt;
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return std::nullopt;
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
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
    found = FontFile{reinterpret_cast<const char*>(file), index};
  }
  FcPatternDestroy(match);
  return found;
}

// One code point from `text` at `i`, advancing `i`. A malformed, overlong or truncated sequence, a surrogate or a
// value above U+10FFFF gives U+FFFD and skips a single byte.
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
      ++i;
      return kReplacement;
    }
    value = (value << 6) | (next & 0x3F);
  }
  if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    ++i;
    return kReplacement;
  }
  i += length;
  return value;
}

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

Uint8 Channel(float value) { return Uint8(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }

// Opens a font so its line (ascent plus descent) is at most `pixelSize` tall: the point size SDL_ttf takes is the
// em, and a line is somewhat taller than that.
TTF_Font* OpenSized(const FontFile& file, int pixelSize) {
  TTF_Font* font = TTF_OpenFontIndex(file.path.c_str(), pixelSize, file.index);
  if (!font) return nullptr;
  const int height = TTF_FontHeight(font);
  if (height > pixelSize) {
    int points = std::max(1, pixelSize * pixelSize / height);
    TTF_SetFontSize(font, points);
    while (points > 1 && TTF_FontHeight(font) > pixelSize) TTF_SetFontSize(font, --points);
  }
  return font;
}

}  // namespace

struct TextRenderer::State {
  struct SizedFonts {
    TTF_Font* latin = nullptr;
    TTF_Font* cjk = nullptr;  // nullptr without a CJK font
    uint64_t lastUse = 0;
  };
  struct Piece {
    std::string utf8;
    TTF_Font* font = nullptr;
  };
  struct Run {
    std::string key;
    SDL_Texture* texture = nullptr;  // nullptr when the text rendered to nothing
    int width = 0;
    int height = 0;
  };

  SDL_Renderer* renderer = nullptr;
  FontFile latinFile;
  std::optional<FontFile> cjkFile;
  std::map<int, SizedFonts> fonts;
  uint64_t useCounter = 0;
  bool warnedFontFailure = false;
  // Most recently drawn first.
  std::list<Run> runs;
  std::unordered_map<std::string, std::list<Run>::iterator> runIndex;
  std::string keyBuffer;

  ~State() {
    for (Run& run : runs) {
      if (run.texture) SDL_DestroyTexture(run.texture);
    }
    for (auto& [size, sized] : fonts) Close(sized);
    TTF_Quit();
  }

  static void Close(SizedFonts& sized) {
    if (sized.latin) TTF_CloseFont(sized.latin);
    if (sized.cjk) TTF_CloseFont(sized.cjk);
  }

  const SizedFonts* FontsFor(int pixelSize) {
    auto it = fonts.find(pixelSize);
    if (it == fonts.end()) {
      SizedFonts sized;
      sized.latin = OpenSized(latinFile, pixelSize);
      if (!sized.latin) {
        if (!warnedFontFailure) Log::Error("text: cannot open " + latinFile.path + ": " + TTF_GetError());
        warnedFontFailure = true;
        return nullptr;
      }
      if (cjkFile) sized.cjk = OpenSized(*cjkFile, pixelSize);
      if (fonts.size() >= kMaxOpenSizes) {
        auto oldest = std::min_element(fonts.begin(), fonts.end(), [](const auto& a, const auto& b) {
          return a.second.lastUse < b.second.lastUse;
        });
        Close(oldest->second);
        fonts.erase(oldest);
      }
      it = fonts.emplace(pixelSize, sized).first;
    }
    it->second.lastUse = ++useCounter;
    return &it->second;
  }

  // Splits the text into runs of consecutive characters drawn by the same font: the Latin font wherever it has
  // the glyph, else the CJK font when it has it, else the Latin font's missing-glyph box. Control characters
  // become spaces, since a line is drawn on one row.
  static std::vector<Piece> Split(std::string_view utf8, const SizedFonts& sized) {
    std::vector<Piece> pieces;
    for (size_t i = 0; i < utf8.size();) {
      char32_t cp = NextCodePoint(utf8, i);
      if (cp < 0x20 || cp == 0x7F) cp = U' ';
      TTF_Font* font = sized.latin;
      if (sized.cjk && !TTF_GlyphIsProvided32(sized.latin, cp) && TTF_GlyphIsProvided32(sized.cjk, cp)) {
        font = sized.cjk;
      }
      if (pieces.empty() || pieces.back().font != font) pieces.push_back({"", font});
      AppendUtf8(pieces.back().utf8, cp);
    }
    return pieces;
  }

  // Every piece is placed on the Latin font's baseline, so mixed text lines up; the line is exactly
  // `pixelSize` tall and anything of a taller glyph beyond it is clipped.
  Run Render(std::string_view utf8, int pixelSize, const SizedFonts& sized) {
    Run run;
    run.height = pixelSize;
    const SDL_Color white = {255, 255, 255, 255};
    const int baseline = TTF_FontAscent(sized.latin);
    std::vector<SDL_Surface*> surfaces;
    std::vector<int> tops;
    for (const Piece& piece : Split(utf8, sized)) {
      SDL_Surface* surface = TTF_RenderUTF8_Blended(piece.font, piece.utf8.c_str(), white);
      if (!surface) continue;
      surfaces.push_back(surface);
      tops.push_back(baseline - TTF_FontAscent(piece.font));
      run.width += surface->w;
    }
    SDL_Surface* line =
        run.width > 0 ? SDL_CreateRGBSurfaceWithFormat(0, run.width, pixelSize, 32, SDL_PIXELFORMAT_ARGB8888) : nullptr;
    if (line) {
      SDL_FillRect(line, nullptr, SDL_MapRGBA(line->format, 0, 0, 0, 0));
      int x = 0;
      for (size_t k = 0; k < surfaces.size(); ++k) {
        // Pieces do not overlap: copy their pixels and alpha as they are, no blending onto the empty line.
        SDL_SetSurfaceBlendMode(surfaces[k], SDL_BLENDMODE_NONE);
        SDL_Rect at = {x, tops[k], surfaces[k]->w, surfaces[k]->h};
        SDL_BlitSurface(surfaces[k], nullptr, line, &at);
        x += surfaces[k]->w;
      }
      run.texture = SDL_CreateTextureFromSurface(renderer, line);
      if (run.texture) SDL_SetTextureBlendMode(run.texture, SDL_BLENDMODE_BLEND);
      SDL_FreeSurface(line);
    }
    for (SDL_Surface* surface : surfaces) SDL_FreeSurface(surface);
    if (!run.texture) run.width = 0;
    return run;
  }

  // The cached white run of this text and size, rendered when missing. Colour is applied when drawing (colour
  // and alpha modulation), but each colour still gets its own entry so the modulation set on a texture is the
  // one its entry stands for.
  Run* Find(std::string_view utf8, int pixelSize, Color color) {
    const Uint8 rgba[4] = {Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)};
    keyBuffer.clear();
    keyBuffer.append(reinterpret_cast<const char*>(&pixelSize), sizeof pixelSize);
    keyBuffer.append(reinterpret_cast<const char*>(rgba), sizeof rgba);
    keyBuffer.append(utf8);
    if (auto it = runIndex.find(keyBuffer); it != runIndex.end()) {
      runs.splice(runs.begin(), runs, it->second);
      return &*it->second;
    }
    const SizedFonts* sized = FontsFor(pixelSize);
    if (!sized) return nullptr;
    Run run = Render(utf8, pixelSize, *sized);
    run.key = keyBuffer;
    if (run.texture) {
      SDL_SetTextureColorMod(run.texture, rgba[0], rgba[1], rgba[2]);
      SDL_SetTextureAlphaMod(run.texture, rgba[3]);
    }
    runs.push_front(std::move(run));
    runIndex.emplace(runs.front().key, runs.begin());
    while (runs.size() > size_t(kMaxCachedRuns)) {
      if (runs.back().texture) SDL_DestroyTexture(runs.back().texture);
      runIndex.erase(runs.back().key);
      runs.pop_back();
    }
    return &runs.front();
  }
};

std::unique_ptr<TextRenderer> TextRenderer::Open(SDL_Renderer* renderer) { return Open(renderer, FontFamilies{}); }

std::unique_ptr<TextRenderer> TextRenderer::Open(SDL_Renderer* renderer, const FontFamilies& families) {
  if (!renderer) {
    Log::Error("text: no renderer to draw into");
    return nullptr;
  }
  const std::optional<FontFile> latin = FindFamily(families.latin);
  if (!latin) {
    Log::Error("text: the font \"" + families.latin +
               "\" was not found through fontconfig; install the Debian package fonts-dejavu-core");
    return nullptr;
  }
  if (TTF_Init() != 0) {
    Log::Error(std::string("text: cannot start SDL_ttf: ") + TTF_GetError());
    return nullptr;
  }
  auto state = std::make_unique<State>();  // from here on, its destructor stops SDL_ttf again
  state->renderer = renderer;
  state->latinFile = *latin;
  // Check the files open now, so a broken install is reported at start-up rather than at the first text.
  if (TTF_Font* probe = OpenSized(state->latinFile, 16)) {
    TTF_CloseFont(probe);
  } else {
    Log::Error("text: cannot open the font " + latin->path + ": " + TTF_GetError());
    return nullptr;
  }
  const std::optional<FontFile> cjk = FindFamily(families.cjk);
  TTF_Font* cjkProbe = cjk ? OpenSized(*cjk, 16) : nullptr;
  if (cjkProbe) {
    TTF_CloseFont(cjkProbe);
    state->cjkFile = cjk;
  } else if (cjk) {
    Log::Warning("text: cannot open the font " + cjk->path + " (" + TTF_GetError() +
                 "); Chinese, Japanese and Korean characters will show as boxes");
  } else {
    Log::Warning("text: the font \"" + families.cjk +
                 "\" was not found through fontconfig; Chinese, Japanese and Korean characters will show as boxes"
                 " (install the Debian package fonts-wqy-microhei)");
  }
  return std::unique_ptr<TextRenderer>(new TextRenderer(std::move(state)));
}

TextRenderer::TextRenderer(std::unique_ptr<State> state) : state_(std::move(state)) {}

TextRenderer::~TextRenderer() = default;

void TextRenderer::Draw(std::string_view utf8, float x, float y, int pixelSize, Color color, TextAlign align) {
  if (utf8.empty() || pixelSize < 1) return;
  pixelSize = std::min(pixelSize, kMaxPixelSize);
  const State::Run* run = state_->Find(utf8, pixelSize, color);
  if (!run || !run->texture) return;
  float left = x;
  if (align == TextAlign::Centre) left -= float(run->width) * 0.5f;
  if (align == TextAlign::Right) left -= float(run->width);
  // Whole pixels keep the glyphs as crisp as they were rendered.
  const SDL_Rect at = {int(std::lround(left)), int(std::lround(y)), run->width, run->height};
  SDL_RenderCopy(state_->renderer, run->texture, nullptr, &at);
}

TextSize TextRenderer::Measure(std::string_view utf8, int pixelSize) {
  if (utf8.empty() || pixelSize < 1) return {};
  pixelSize = std::min(pixelSize, kMaxPixelSize);
  const State::SizedFonts* sized = state_->FontsFor(pixelSize);
  if (!sized) return {};
  TextSize size = {0, pixelSize};
  for (const State::Piece& piece : State::Split(utf8, *sized)) {
    int width = 0;
    int height = 0;
    if (TTF_SizeUTF8(piece.font, piece.utf8.c_str(), &width, &height) == 0) size.width += width;
  }
  if (size.width == 0) size.height = 0;
  return size;
}

int TextRenderer::CachedRuns() const { return int(state_->runs.size()); }

bool TextRenderer::HasCjkFont() const { return state_->cjkFile.has_value(); }

}  // namespace engine::sdl
