#include "platform/sdl/sdl_text_block.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/sdl/sdl_text_wrap.h"

namespace engine::sdl {

namespace {

struct SurfaceFree {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

// White glyphs of one piece, in ARGB8888.
SurfacePtr RenderWhite(TTF_Font* font, const std::string& utf8) {
  SurfacePtr surface(TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{255, 255, 255, 255}));
  if (surface && surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
    surface.reset(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  }
  return surface;
}

// Composites `coverage` (its alpha; its colour is ignored) tinted by `tint` over `target` at (x, y), straight alpha
// both, clipped to the target.
void BlendOver(SDL_Surface* target, const SDL_Surface* coverage, int x, int y, SDL_Color tint) {
  const int left = std::max(0, x), top = std::max(0, y);
  const int right = std::min(target->w, x + coverage->w), bottom = std::min(target->h, y + coverage->h);
  for (int ty = top; ty < bottom; ++ty) {
    const auto* in = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(coverage->pixels) + (ty - y) * coverage->pitch);
    auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(target->pixels) + ty * target->pitch);
    for (int tx = left; tx < right; ++tx) {
      const Uint32 sa = ((in[tx - x] >> 24) * tint.a + 127) / 255;
      if (sa == 0) continue;
      const Uint32 d = out[tx];
      const Uint32 da = d >> 24;
      const Uint32 outA = sa * 255 + da * (255 - sa);  // alpha times 255
      const auto mix = [&](Uint32 src, Uint32 dst) { return (src * sa * 255 + dst * da * (255 - sa) + outA / 2) / outA; };
      const Uint32 r = mix(tint.r, (d >> 16) & 0xFF), g = mix(tint.g, (d >> 8) & 0xFF), b = mix(tint.b, d & 0xFF);
      out[tx] = ((outA + 127) / 255) << 24 | r << 16 | g << 8 | b;
    }
  }
}

void FillOver(SDL_Surface* target, SDL_Rect rect, SDL_Color color) {
  SurfacePtr solid(SDL_CreateRGBSurfaceWithFormat(0, std::max(rect.w, 1), std::max(rect.h, 1), 32, SDL_PIXELFORMAT_ARGB8888));
  if (!solid) return;
  SDL_FillRect(solid.get(), nullptr, 0xFFFFFFFF);
  BlendOver(target, solid.get(), rect.x, rect.y, color);
}

// A part of a line drawn in one colour: [begin, end) bytes of the text.
struct Segment {
  size_t begin = 0;
  size_t end = 0;
  bool link = false;
};

std::vector<Segment> SegmentsOf(const TextLine& line, const std::vector<ui::UiLinkSpan>* links) {
  std::vector<Segment> segments;
  size_t at = line.begin;
  const auto add = [&](size_t end, bool link) {
    if (end > at) segments.push_back({at, end, link});
    at = std::max(at, end);
  };
  if (links) {
    for (const ui::UiLinkSpan& span : *links) {
      if (span.end <= at || span.begin >= line.end) continue;
      add(std::min(span.begin, line.end), false);
      add(std::min(span.end, line.end), true);
    }
  }
  add(line.end, false);
  return segments;
}

// The glyphs of one piece: fill and outline coverage, and where the piece sits on its line.
struct Glyphs {
  SurfacePtr fill;
  SurfacePtr outline;
  int x = 0;    // left edge of the fill glyphs from the line's start
  int top = 0;  // top of the fill glyphs from the line's top (pieces of another font share the baseline)
  bool link = false;
};

struct Line {
  std::vector<Glyphs> glyphs;
  int width = 0;
};

}  // namespace

SDL_Surface* RenderTextBlock(FontCache& fonts, const TextBlockRequest& request) {
  if (request.text.empty() || request.pixelSize < 1) return nullptr;
  const SizedFonts* fill = fonts.FontsFor({request.pixelSize, request.bold, 0});
  if (!fill) return nullptr;
  // Copied: asking for the outline fonts may close others, never these two just used.
  const SizedFonts fillFonts = *fill;
  const SizedFonts* outline = request.outline > 0 ? fonts.FontsFor({request.pixelSize, request.bold, request.outline}) : nullptr;
  const int o = outline ? request.outline : 0;

  std::vector<TextLine> breaks;
  if (request.multiline) {
    breaks = WrapText(request.text, request.wrapWidth > 0 ? std::max(1, request.wrapWidth - 2 * o) : 0,
                      [&](std::string_view piece) { return FontCache::Width(piece, fillFonts); });
  } else {
    breaks.push_back({0, request.text.size()});
  }

  const int baseline = TTF_FontAscent(fillFonts.latin);
  std::vector<Line> lines(breaks.size());
  int widest = 0;
  for (size_t i = 0; i < breaks.size(); ++i) {
    Line& line = lines[i];
    for (const Segment& segment : SegmentsOf(breaks[i], request.links)) {
      const std::string_view text = request.text.substr(segment.begin, segment.end - segment.begin);
      for (const FontPiece& piece : FontCache::Split(text, fillFonts)) {
        Glyphs glyphs;
        glyphs.fill = RenderWhite(piece.font, piece.utf8);
        if (!glyphs.fill) continue;
        if (outline) {
          TTF_Font* outlineFont = piece.font == fillFonts.cjk ? outline->cjk : outline->latin;
          if (outlineFont) glyphs.outline = RenderWhite(outlineFont, piece.utf8);
        }
        glyphs.x = line.width;
        glyphs.top = baseline - TTF_FontAscent(piece.font);
        glyphs.link = segment.link;
        line.width += glyphs.fill->w;
        line.glyphs.push_back(std::move(glyphs));
      }
    }
    widest = std::max(widest, line.width);
  }
  if (widest == 0) return nullptr;

  const int px = request.pixelSize;
  SDL_Surface* block = SDL_CreateRGBSurfaceWithFormat(0, widest + 2 * o, int(lines.size()) * px + 2 * o, 32,
                                                      SDL_PIXELFORMAT_ARGB8888);
  if (!block) return nullptr;
  SDL_FillRect(block, nullptr, 0);
  const int underline = std::max(1, int(std::lround(px / 16.0)));
  // Outlines first, under every fill, so a neighbour's outline never covers a glyph.
  for (const bool fills : {false, true}) {
    for (size_t i = 0; i < lines.size(); ++i) {
      const int lineLeft = int(std::lround(float(widest - lines[i].width) * request.align));
      const int lineTop = int(i) * px;
      for (const Glyphs& glyphs : lines[i].glyphs) {
        const int x = o + lineLeft + glyphs.x;
        const int y = o + lineTop + glyphs.top;
        if (!fills) {
          if (glyphs.outline) BlendOver(block, glyphs.outline.get(), x - o, y - o, request.outlineColor);
          continue;
        }
        const SDL_Color color = glyphs.link ? request.linkColor : request.fill;
        BlendOver(block, glyphs.fill.get(), x, y, color);
        if (glyphs.link) {
          FillOver(block, {x, o + lineTop + std::min(baseline + underline, px - underline), glyphs.fill->w, underline},
                   color);
        }
      }
    }
  }
  return block;
}

}  // namespace engine::sdl
