#include "platform/sdl/sdl_text_block.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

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
    const auto* in = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(coverage->pixels) +
                                                     size_t(ty - y) * size_t(coverage->pitch));
    auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(target->pixels) + size_t(ty) * size_t(target->pitch));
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

// Goes through a solid white surface so that BlendOver's clipping and straight-alpha mixing serve
// rectangles too. Sides below 1 become 1.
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

// Cuts a line into plain and link parts by moving `at` forward only, so the links have to come in
// text order. For the line [0, 10) and a link [3, 6) the result is [0, 3) plain, [3, 6) link and
// [6, 10) plain. A link that wraps gets a part on each line it touches.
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

// The pieces of a block, each drawn by one font in one colour, where RenderTextBlock puts them.
struct Piece {
  FontPiece glyphs;
  size_t begin = 0;  // its first byte in the text
  int line = 0;
  int x = 0;  // its left edge from the line's start
  int width = 0;
  bool link = false;
};

struct Layout {
  SizedFonts fill;
  const SizedFonts* outline = nullptr;
  int o = 0;  // the outline width drawn
  std::vector<Piece> pieces;
  std::vector<int> lineWidths;
  int widest = 0;

  int LineLeft(int line, float align) const {
    return int(std::lround(float(widest - lineWidths[size_t(line)]) * align));
  }
  // The block's size in pixels, counted in 64 bits and capped so no sum overflows.
  BlockSize Size(int pixelSize) const {
    constexpr int64_t kLimit = int64_t(1) << 30;
    const int64_t height = int64_t(lineWidths.size()) * pixelSize + 2 * int64_t(o);
    return {int(std::min<int64_t>(int64_t(widest) + 2 * o, kLimit)), int(std::min(height, kLimit))};
  }
};

// The part of a piece's text that reaches into [from, to) of its line (pixels from the piece's left edge), and
// where that part starts: a piece far wider than the window (a line of thousands of characters) is rendered only
// around it. The glyphs cut off are measured by SDL_ttf, so the rest keeps its place to within a pixel of kerning.
struct PieceSpan {
  std::string utf8;
  int x = 0;
};
PieceSpan VisibleSpan(const Piece& piece, int from, int to) {
  PieceSpan span{piece.glyphs.utf8, 0};
  if (from <= 0 && to >= piece.width) return span;
  int extent = 0, count = 0;
  if (from > 0 && TTF_MeasureUTF8(piece.glyphs.font, span.utf8.c_str(), from, &extent, &count) == 0 && count > 0) {
    size_t at = 0;
    for (int i = 0; i < count && at < span.utf8.size(); ++i) NextCodePoint(span.utf8, at);
    span.utf8.erase(0, at);
    span.x = extent;
  }
  // One glyph more than fits, for the one the window's edge cuts through.
  if (TTF_MeasureUTF8(piece.glyphs.font, span.utf8.c_str(), to - span.x, &extent, &count) == 0) {
    size_t at = 0;
    for (int i = 0; i <= count && at < span.utf8.size(); ++i) NextCodePoint(span.utf8, at);
    span.utf8.resize(at);
  }
  return span;
}

// The block's lines and pieces, their widths as SDL_ttf measures them; false when nothing would be drawn.
bool LayOut(FontCache& fonts, const TextBlockRequest& request, Layout& layout) {
  if (request.text.empty() || request.pixelSize < 1) return false;
  const SizedFonts* fill = fonts.FontsFor({request.pixelSize, request.bold, 0});
  if (!fill) return false;
  // Copied: asking for the outline fonts may close others, never these two just used.
  layout.fill = *fill;
  layout.outline = request.outline > 0 ? fonts.FontsFor({request.pixelSize, request.bold, request.outline}) : nullptr;
  layout.o = layout.outline ? request.outline : 0;
  const SizedFonts& fillFonts = layout.fill;

  std::vector<TextLine> breaks;
  if (request.multiline) {
    breaks = WrapText(request.text, request.wrapWidth > 0 ? std::max(1, request.wrapWidth - 2 * layout.o) : 0,
                      [&](std::string_view piece) { return FontCache::Width(piece, fillFonts); });
  } else {
    breaks.push_back({0, request.text.size()});
  }
  layout.lineWidths.assign(breaks.size(), 0);
  for (size_t i = 0; i < breaks.size(); ++i) {
    int& width = layout.lineWidths[i];
    for (const Segment& segment : SegmentsOf(breaks[i], request.links)) {
      const std::string_view text = request.text.substr(segment.begin, segment.end - segment.begin);
      size_t begin = segment.begin;
      for (FontPiece& glyphs : FontCache::Split(text, fillFonts)) {
        int w = 0, h = 0;
        const size_t end = segment.begin + glyphs.end;
        if (TTF_SizeUTF8(glyphs.font, glyphs.utf8.c_str(), &w, &h) != 0 || w <= 0) {
          begin = end;
          continue;
        }
        layout.pieces.push_back({std::move(glyphs), begin, int(i), width, w, segment.link});
        layout.pieces.back().glyphs.end = end;
        width += w;
        begin = end;
      }
    }
    layout.widest = std::max(layout.widest, width);
  }
  return layout.widest > 0;
}

}  // namespace

SDL_Surface* RenderTextBlock(FontCache& fonts, const TextBlockRequest& request) {
  Layout layout;
  if (!LayOut(fonts, request, layout)) return nullptr;
  const int o = layout.o;
  const int px = request.pixelSize;
  const BlockSize size = layout.Size(px);
  SDL_Rect window = {0, 0, size.width, size.height};
  if (request.window.w > 0 && request.window.h > 0) {
    const SDL_Rect whole = window;
    if (!SDL_IntersectRect(&whole, &request.window, &window)) return nullptr;
  }
  SDL_Surface* block = SDL_CreateRGBSurfaceWithFormat(0, window.w, window.h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!block) return nullptr;
  SDL_FillRect(block, nullptr, 0);
  const int baseline = TTF_FontAscent(layout.fill.latin);
  const int underline = std::max(1, int(std::lround(px / 16.0)));
  // Outlines first, under every fill, so a neighbour's outline never covers a glyph.
  for (const bool fills : {false, true}) {
    for (const Piece& piece : layout.pieces) {
      // Lines and pieces outside the window (an outline's reach included) are not rendered at all.
      const int lineTop = piece.line * px - window.y;
      if (lineTop + px + 2 * o <= 0 || lineTop >= window.h) continue;
      const int left = o + layout.LineLeft(piece.line, request.align) + piece.x - window.x;
      if (left + piece.width + o <= 0 || left - o >= window.w) continue;
      const PieceSpan span = VisibleSpan(piece, -left - o, window.w - left + o);
      if (span.utf8.empty()) continue;
      const int x = left + span.x;
      // Pieces of another font share the baseline.
      const int y = o + lineTop + baseline - TTF_FontAscent(piece.glyphs.font);
      if (!fills) {
        if (!layout.outline) continue;
        TTF_Font* outlineFont = piece.glyphs.font == layout.fill.cjk ? layout.outline->cjk : layout.outline->latin;
        if (!outlineFont) continue;
        if (SurfacePtr outline = RenderWhite(outlineFont, span.utf8)) {
          BlendOver(block, outline.get(), x - o, y - o, request.outlineColor);
        }
        continue;
      }
      SurfacePtr glyphs = RenderWhite(piece.glyphs.font, span.utf8);
      if (!glyphs) continue;
      const SDL_Color color = piece.link ? request.linkColor : request.fill;
      BlendOver(block, glyphs.get(), x, y, color);
      if (piece.link) {
        FillOver(block, {x, o + lineTop + std::min(baseline + underline, px - underline), glyphs->w, underline}, color);
      }
    }
  }
  return block;
}

bool MeasureTextBlock(FontCache& fonts, const TextBlockRequest& request, BlockSize& size) {
  Layout layout;
  if (!LayOut(fonts, request, layout)) return false;
  size = layout.Size(request.pixelSize);
  return true;
}

bool LayOutTextBlock(FontCache& fonts, const TextBlockRequest& request, std::vector<BlockGlyph>& glyphs,
                     BlockSize& size) {
  glyphs.clear();
  Layout layout;
  if (!LayOut(fonts, request, layout)) return false;
  const int o = layout.o;
  const int px = request.pixelSize;
  size = layout.Size(px);
  std::string prefix;
  for (const Piece& piece : layout.pieces) {
    const int left = o + layout.LineLeft(piece.line, request.align) + piece.x;
    prefix.clear();
    int x0 = 0;
    for (size_t i = piece.begin; i < piece.glyphs.end;) {
      const size_t begin = i;
      char32_t cp = NextCodePoint(request.text, i);
      if (cp < 0x20 || cp == 0x7F) cp = U' ';
      AppendUtf8(prefix, cp);
      int x1 = 0, h = 0;
      if (TTF_SizeUTF8(piece.glyphs.font, prefix.c_str(), &x1, &h) != 0) x1 = x0;
      glyphs.push_back({begin, i, {left + x0, o + piece.line * px, std::max(0, x1 - x0), px}});
      x0 = std::max(x0, x1);
    }
  }
  return true;
}

}  // namespace engine::sdl
