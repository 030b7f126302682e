/*
 * Estimates character boxes without a font and finds the character under a point. LayOut works in
 * two passes: the first breaks lines and sums their widths, the second aligns the boxes, which
 * needs the finished widths and line count. CharacterAt uses only the boxes a measurer returns, so
 * it works with any implementation.
 */
#include "platform/ui/ui_text_measure.h"

#include <algorithm>

namespace engine::ui {

namespace {

// Bytes of the UTF-8 code point starting with `lead`.
size_t CodePointLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  // A stray continuation byte counts as one byte, so the scan still moves forward.
  return 1;
}

}  // namespace

void FixedWidthTextMeasurer::LayOut(const UiTextRun& run, Vec2 boxSize, float, std::vector<UiGlyphBox>& glyphs) {
  glyphs.clear();
  std::vector<int> lineOf;
  std::vector<float> lineWidths(1, 0.0f);
  const float size = run.fontSize > 0.0f ? run.fontSize : 1.0f;
  for (size_t i = 0; i < run.text.size();) {
    const auto lead = static_cast<unsigned char>(run.text[i]);
    if (lead == '\n') {
      lineWidths.push_back(0.0f);
      i += 1;
      continue;
    }
    const size_t length = CodePointLength(lead);
    const float advance = size * (lead < 0x80 ? 0.55f : 1.0f);
    // A line's first character is placed even if it is too wide, which avoids empty lines. At size
    // 20 in a box 30 wide, two ASCII characters take 22 and the third, reaching 33, wraps.
    if (run.wrap && lineWidths.back() > 0.0f && lineWidths.back() + advance > boxSize.x) lineWidths.push_back(0.0f);
    // The end is capped for a sequence cut off by the end of the text.
    glyphs.push_back({i, std::min(i + length, run.text.size()), {lineWidths.back(), 0.0f, advance, 0.0f}});
    lineOf.push_back(int(lineWidths.size()) - 1);
    lineWidths.back() += advance;
    i += length;
  }
  const float lineHeight = size * 1.25f;
  const float blockHeight = lineHeight * float(lineWidths.size());
  float top = 0.0f;
  if (run.valign == TextVAlign::Middle) top = (boxSize.y - blockHeight) * 0.5f;
  if (run.valign == TextVAlign::Bottom) top = boxSize.y - blockHeight;
  for (size_t g = 0; g < glyphs.size(); ++g) {
    const float width = lineWidths[size_t(lineOf[g])];
    float left = 0.0f;
    if (run.align == TextHAlign::Center) left = (boxSize.x - width) * 0.5f;
    if (run.align == TextHAlign::Right) left = boxSize.x - width;
    glyphs[g].box.x += left;
    glyphs[g].box.y = top + lineHeight * float(lineOf[g]);
    glyphs[g].box.height = lineHeight;
  }
}

UiTextMeasurer& FixedWidthMeasurer() {
  static FixedWidthTextMeasurer measurer;
  return measurer;
}

size_t CharacterAt(UiTextMeasurer& measurer, const UiTextRun& run, Vec2 boxSize, float pixelsPerUnit, Vec2 local) {
  std::vector<UiGlyphBox> glyphs;
  measurer.LayOut(run, boxSize, pixelsPerUnit, glyphs);
  for (const UiGlyphBox& glyph : glyphs) {
    const Rect& box = glyph.box;
    // Right and bottom edges are excluded, so a point on a shared border hits one box.
    if (local.x >= box.x && local.x < box.x + box.width && local.y >= box.y && local.y < box.y + box.height) {
      return glyph.begin;
    }
  }
  return std::string::npos;
}

}  // namespace engine::ui
