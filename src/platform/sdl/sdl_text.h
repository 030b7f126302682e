#pragma once
// Text for the desktop back end: UTF-8 strings drawn with the system's fonts through an SDL renderer.
//
// Two fonts are used: a Latin one (DejaVu Sans) for everything it has glyphs for, and a CJK one (WenQuanYi Micro
// Hei) for the characters the Latin font lacks, so a mixed line such as "第3关 Level 3" comes out whole. Both are
// found through fontconfig when the renderer opens; the fonts themselves are opened lazily, once per pixel size.
//
// Every string drawn is rendered once into a texture and kept, keyed by (text, pixel size, colour); drawing it
// again is one texture copy. The cache holds the most recently drawn strings (kMaxCachedRuns); older ones are
// dropped and rendered again when they come back, so a changing number (a score, a frame rate) does not grow it.
//
// It is also the UI's text measurer (ui::UiTextMeasurer): the app installs it on the UI root so links are
// hit-tested where they are drawn.
//
// Lifecycle: a TextRenderer draws into the SDL_Renderer it was opened with and must be destroyed before it (its
// textures belong to that renderer). It starts SDL_ttf on open and stops it on destruction (SDL_ttf counts the
// starts, so several renderers may live at once). Not thread-safe: use it on the thread that draws.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/math.h"
#include "platform/sdl/sdl_draw_math.h"
#include "platform/sdl/sdl_surface_copy.h"
#include "platform/ui/ui_draw_list.h"
#include "platform/ui/ui_text_measure.h"

struct SDL_Renderer;

namespace engine::sdl {

enum class TextAlign { Left, Centre, Right };

// The font families to look up; the defaults are the ones the game ships with on its desktop systems.
struct FontFamilies {
  std::string latin = "DejaVu Sans";
  std::string cjk = "WenQuanYi Micro Hei";
};

// A UI text's block placed on the target, as DrawInBox draws it: the cached texture (and its pixels) mapped onto
// `corners` (AddQuad's order) with `alpha`; `whole` when it is upright at its rendered size and so copied
// unscaled to the whole pixels `at`. Valid until the next text is drawn or placed.
struct PlacedBlock {
  SDL_Texture* texture = nullptr;
  const ArgbPixels* pixels = nullptr;
  Vec2 corners[4];
  Uint8 alpha = 255;
  bool whole = false;
  SDL_Rect at = {0, 0, 0, 0};
};

struct TextSize {
  int width = 0;
  int height = 0;
};

class TextRenderer : public ui::UiTextMeasurer {
 public:
  static constexpr int kMaxCachedRuns = 256;
  static constexpr int kMaxPixelSize = 512;

  // Finds DejaVu Sans and a CJK fallback (WenQuanYi Micro Hei) through fontconfig and opens them; nullptr with
  // one clear error line when the Latin font is missing (the CJK one missing is a warning).
  static std::unique_ptr<TextRenderer> Open(SDL_Renderer* renderer);
  // The same with other families (a family counts as found only when fontconfig's best match is that family).
  static std::unique_ptr<TextRenderer> Open(SDL_Renderer* renderer, const FontFamilies& families);
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;
  ~TextRenderer() override;

  // Draws UTF-8 text with its top-left (or top-centre / top-right) at (x, y) in target pixels, y down,
  // `pixelSize` tall. Rendered glyph runs are cached by (text, size, colour), so redrawing costs little.
  // The text stays inside the box [x, x + width) x [y, y + pixelSize) (shifted by the alignment), width as
  // Measure gives it. Empty text or a pixelSize below 1 draws nothing; sizes above kMaxPixelSize are capped.
  // Bytes that are not valid UTF-8 are drawn as U+FFFD.
  void Draw(std::string_view utf8, float x, float y, int pixelSize, Color color, TextAlign align = TextAlign::Left);
  // Draws a UI text laid out inside its box: `boxToTarget` maps the box's own units ((0, 0) top-left to boxSize,
  // y down) to target pixels and may rotate and scale. The text is rendered at the size it has on the target
  // (fontSize times the box's vertical scale) into one texture per (text, size, style, colours, wrap width), kept
  // with the lines drawn by Draw, and drawn with the mapping: copied to whole pixels when upright at that size,
  // stretched otherwise. Lines: at every "\n" and, with `wrap`, where the next word would pass the box's width
  // (see WrapText), each `fontSize` tall, placed by `align` in the block, the block placed in the box by `align`
  // and `valign`. The outline grows the glyphs by outlineWidth all round and is counted in the block's size, so a
  // wrapped text keeps its outline inside the box too. Links are drawn in the link colour, underlined. The alpha
  // of `color` is applied when drawing (the block is kept at full opacity, its outline at the outline's alpha over
  // the fill's), so the hierarchy's alpha, which both colours carry, fades fill and outline alike. A block larger
  // than the target either way (a text of thousands of lines) is rendered only where the target shows it, a pixel
  // more all round, and again when that part moves, so its texture is never much larger than the target.
  void DrawInBox(const ui::UiTextRun& text, Vec2 boxSize, const Affine& boxToTarget);
  // DrawInBox in two steps: where the block lands (false when it draws nothing), then drawing it.
  bool Place(const ui::UiTextRun& text, Vec2 boxSize, const Affine& boxToTarget, PlacedBlock& placed);
  void DrawPlaced(const PlacedBlock& placed);
  // Where DrawInBox draws each character of a UI text (the same lines, pieces and placement in the box), for
  // hit-testing its links; `pixelsPerUnit` is the text's scale on the target.
  void LayOut(const ui::UiTextRun& run, Vec2 boxSize, float pixelsPerUnit,
              std::vector<ui::UiGlyphBox>& glyphs) override;
  // The box Draw fills for this text; measures without rendering or caching anything.
  TextSize Measure(std::string_view utf8, int pixelSize);
  int CachedRuns() const;
  bool HasCjkFont() const;

 private:
  struct State;
  explicit TextRenderer(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace engine::sdl
