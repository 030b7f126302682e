/*
 * Turns the aimed bubble into the line's colours through a table of hex texts, and stores the path
 * beside them. Path and colours are set by separate calls that leave each other's fields alone, so
 * either can change without the other.
 */
#include "shooting/aim_line.h"

#include <array>

#include "board/bubbles/color_bubble.h"
#include "platform/core/log.h"

namespace Popvale {

namespace {

struct ColorSetText {
  ColorBubbleType type;
  const char* line;
  const char* subFlash;
  const char* glow;
  const char* particleEnd;
};

// The size is written out, so a new row needs the 9 raised with it; a size above the row count
// would leave entries with null texts.
constexpr std::array<ColorSetText, 9> kColorSets = {{
    {ColorBubbleType::Black, "#00842E", "#009A89", "#009A89", "#019081"},
    {ColorBubbleType::Blue, "#0043B0", "#035063", "#0789D9", "#017FD6"},
    {ColorBubbleType::Brown, "#873300", "#6F3000", "#6F3000", "#AB4429"},
    {ColorBubbleType::Green, "#017B00", "#037311", "#037311", "#037311"},
    {ColorBubbleType::Orange, "#823204", "#8C0D00", "#8C0D00", "#8C0D00"},
    {ColorBubbleType::Pink, "#E924B9", "#A80094", "#A80094", "#A80094"},
    {ColorBubbleType::Purple, "#5724E9", "#3C0482", "#3C0482", "#3C0482"},
    {ColorBubbleType::Red, "#F10400", "#E21A00", "#E21A00", "#E21A00"},
    {ColorBubbleType::Yellow, "#784F0A", "#B46B00", "#B46B00", "#B46B00"},
}};

// Text that does not parse becomes white instead of stopping the lookup.
engine::Color Parse(const char* text) { return engine::Color::FromHex(text).value_or(engine::Color::White()); }

}  // namespace

AimLineColors AimLineColorsFor(ColorBubbleType type) {
  for (const ColorSetText& set : kColorSets) {
    if (set.type == type) return {Parse(set.line), Parse(set.subFlash), Parse(set.glow), Parse(set.particleEnd)};
  }
  return {};
}

void AimLine::SetAimLine(const std::vector<engine::Vec3>& pointList, engine::Vec2 direction, float LimitLength) {
  points = pointList;
  shootDir = direction;
  limitLength = LimitLength;
  shown = pointList.size() >= 2;
  if (!shown) engine::Log::Warning("AimLine: a path needs two points; the line stays hidden");
  // Counts short paths too, since they also replace the stored points.
  ++drawCount;
}

void AimLine::SetAimLineColor(const Bubble* bubble) {
  if (const auto* colour = BubbleAs<ColorBubble>(bubble)) {
    colors = AimLineColorsFor(colour->Type);
    boosterColors = false;
  } else {
    colors = AimLineColors{};
    boosterColors = true;
  }
  color = colors.line;
}

// The path and colours stay; the next SetAimLine with two or more points shows the line again.
void AimLine::HideLine() { shown = false; }

}  // namespace Popvale
