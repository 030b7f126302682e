#pragma once
// Renders a block of text into a picture: lines (broken at "\n" and, when wrapping, at the block's width), each
// placed by the alignment inside the block, in a fill colour over an optional outline, with link spans in the link
// colour and underlined.
//
// Every line is exactly `pixelSize` tall (see FontCache) and the lines follow each other with no gap. The outline
// grows the glyphs by `outline` pixels all round, so the picture is 2 * outline larger than the text both ways and
// a wrapped block is never wider than wrapWidth.

#include <SDL.h>

#include <string_view>
#include <vector>

#include "platform/sdl/sdl_fonts.h"
#include "platform/ui/ui_draw_list.h"

namespace engine::sdl {

struct TextBlockRequest {
  std::string_view text;
  int pixelSize = 16;
  bool bold = false;
  int outline = 0;        // pixels; 0 draws no outline
  bool multiline = true;  // false: one line, a "\n" drawn as a space
  int wrapWidth = 0;      // pixels the block may take; <= 0 does not wrap
  float align = 0.0f;     // where a shorter line sits: 0 left, 0.5 centre, 1 right
  SDL_Color fill = {255, 255, 255, 255};
  SDL_Color outlineColor = {0, 0, 0, 255};
  SDL_Color linkColor = {255, 255, 255, 255};
  const std::vector<ui::UiLinkSpan>* links = nullptr;
  // The part of the block to render, in block pixels; empty: all of it. A block far larger than the target is
  // rendered only where the target shows it, so its picture is never larger than the part in view.
  SDL_Rect window = {0, 0, 0, 0};
};

// A new surface (ARGB8888, straight alpha) the caller frees: the block, or its `window` part (that window's size,
// its top-left the window's), or nullptr when the text renders to nothing there or the fonts cannot be opened.
SDL_Surface* RenderTextBlock(FontCache& fonts, const TextBlockRequest& request);

// Characters [begin, end) of the text drawn inside `box` (pixels of the block).
struct BlockGlyph {
  size_t begin = 0;
  size_t end = 0;
  SDL_Rect box = {0, 0, 0, 0};
};
struct BlockSize {
  int width = 0;
  int height = 0;
};
// The size of the whole block RenderTextBlock would render (its window ignored); false when the text renders to
// nothing.
bool MeasureTextBlock(FontCache& fonts, const TextBlockRequest& request, BlockSize& size);
// Where RenderTextBlock draws each character (lines as it breaks them, each character from the start of its piece
// to its end as SDL_ttf measures them) and the block's size; false when the text renders to nothing.
bool LayOutTextBlock(FontCache& fonts, const TextBlockRequest& request, std::vector<BlockGlyph>& glyphs,
                     BlockSize& size);

}  // namespace engine::sdl
