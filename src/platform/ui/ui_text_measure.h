#pragma once
// Where a UI text's characters land inside its box, so that a press finds the link under it where the link is
// drawn. The drawing back end lays texts out with its fonts and installs its measurer on the UI root
// (UiRoot::SetTextMeasurer); without one, a fixed-width estimate stands in (headless runs, tests).

#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/ui/ui_draw_list.h"

namespace engine::ui {

// Characters [begin, end) of the text (bytes of the UTF-8 string) drawn inside `box` (box units, y down).
struct UiGlyphBox {
  size_t begin = 0;
  size_t end = 0;
  Rect box;
};

class UiTextMeasurer {
 public:
  virtual ~UiTextMeasurer() = default;
  // The drawn characters of `run` in a box of `boxSize`, in text order, as they are drawn at `pixelsPerUnit`
  // target pixels per box unit (the scale fonts are rendered at). Line breaks are left out.
  virtual void LayOut(const UiTextRun& run, Vec2 boxSize, float pixelsPerUnit, std::vector<UiGlyphBox>& glyphs) = 0;
};

// Without a font: each code point advances `fontSize` times 0.55 (ASCII) or 1.0 (everything else), lines are
// 1.25 × fontSize apart and break at '\n' (and, with `wrap`, before a character that would cross the box's
// width); each line placed by the alignment, the block by the vertical alignment. Keeps no state.
class FixedWidthTextMeasurer : public UiTextMeasurer {
 public:
  void LayOut(const UiTextRun& run, Vec2 boxSize, float pixelsPerUnit, std::vector<UiGlyphBox>& glyphs) override;
};

// The measurer used when none is installed.
UiTextMeasurer& FixedWidthMeasurer();

// The byte offset of the character whose box holds `local` (box units), or npos.
size_t CharacterAt(UiTextMeasurer& measurer, const UiTextRun& run, Vec2 boxSize, float pixelsPerUnit, Vec2 local);

}  // namespace engine::ui
