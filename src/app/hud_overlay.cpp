/*
 * Lays out and draws the overlay's text: the frame rate, the drawing path and a notice under the
 * level's HUD band, and the save notice at the foot of the area. The setters only store state.
 * Draw and DrawSaveNotice each have a describing twin that hashes what the drawing depends on and
 * reports the box it covers, so an unchanged frame can be recognised. Sizes and positions are
 * worked out separately in both, so a layout change in one must be made in the other too.
 */
#include "app/hud_overlay.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "level/game_screen.h"
#include "platform/core/color.h"
#include "platform/sdl/sdl_draw_math.h"
#include "platform/sdl/sdl_text.h"
#include "platform/ui/ui_draw_list.h"

namespace app {

namespace {

// Proportions of the design area's height.
constexpr float kTopGap = 0.012f;
constexpr float kFpsHeight = 0.016f;
constexpr float kNoticeHeight = 0.018f;
// The notice's top, in heights of the frame-rate text below the lines' top.
constexpr float kNoticeBelow = 2.8f;
// The save notice's baseline gap above the area's foot.
constexpr float kSaveNoticeGap = 0.012f;
// Proportion of the area's width left free at each side.
constexpr float kSideMargin = 0.03f;
constexpr int kMinTextHeight = 6;

// The lines start under the level's HUD band.
float LinesTop(const engine::Rect& area) {
  return area.y + area.height * (Popvale::GameScreen::kHudBandShare + kTopGap);
}

constexpr engine::Color kTextColor = {1.0f, 0.97f, 0.88f, 1.0f};
constexpr engine::Color kShadowColor = {0.05f, 0.04f, 0.12f, 0.65f};
constexpr engine::Color kNoticeColor = {1.0f, 0.62f, 0.45f, 1.0f};
constexpr engine::Color kNoticeOutlineColor = {0.05f, 0.04f, 0.12f, 0.9f};

// The notice at the largest size up to `size` that fits `width`; at the smallest size, cut short with "...".
std::string FitNotice(engine::sdl::TextRenderer& text, std::string notice, float width, int& size) {
  // Each pass scales the size by the overshoot: 18 at a measured 300 for a width of 200 becomes
  // 12. It measures again because text width need not follow the size exactly. The caller must
  // draw with the `size` it gets back.
  while (size > kMinTextHeight && float(text.Measure(notice, size).width) > width) {
    size = std::max(kMinTextHeight, int(float(size) * width / float(text.Measure(notice, size).width)));
  }
  // Still too wide is possible only at the smallest size, where cutting is all that is left.
  if (float(text.Measure(notice, size).width) <= width) return notice;
  std::string cut = notice;
  while (!cut.empty()) {
    cut.pop_back();
    // Never end inside a UTF-8 sequence.
    while (!cut.empty() && (static_cast<unsigned char>(cut.back()) & 0xC0) == 0x80) cut.pop_back();
    // The lead byte follows its continuation bytes: a trailing C3 A9 loses A9 to the first pop and
    // C3 here.
    if (!cut.empty() && (static_cast<unsigned char>(cut.back()) & 0xC0) == 0xC0) cut.pop_back();
    if (float(text.Measure(cut + "...", size).width) <= width) return cut + "...";
  }
  // Reached when not even the bare "..." fits, as the last pass tries it with nothing before it.
  return {};
}

}  // namespace

HudOverlay::HudOverlay(engine::sdl::TextRenderer& text) : text_(text) {}

void HudOverlay::SetShowFps(bool show) { showFps_ = show; }

bool HudOverlay::ShowFps() const { return showFps_; }

void HudOverlay::SetNotice(std::string notice) { notice_ = std::move(notice); }

const std::string& HudOverlay::Notice() const { return notice_; }

void HudOverlay::SetPathLine(std::string line) { pathLine_ = std::move(line); }

// The text is copied, so the caller's buffer need not outlive the call; an unchanged notice costs
// only the comparison.
void HudOverlay::SetSaveNotice(std::string_view notice) {
  if (saveNotice_ != notice) saveNotice_.assign(notice);
}

std::string HudOverlay::FpsLine(double framesPerSecond) const {
  if (!showFps_) return {};
  // The finite check and the cap come before the rounding, so the conversion to int stays in
  // range: 59.6 gives "60 fps", 12000 gives "9999 fps", and NaN or a negative rate gives "-- fps".
  return std::isfinite(framesPerSecond) && framesPerSecond >= 0.0
             ? std::to_string(int(std::lround(std::min(framesPerSecond, 9999.0)))) + " fps"
             : std::string("-- fps");
}

void HudOverlay::Describe(double framesPerSecond, const engine::Rect& area, engine::FrameSignature& out) const {
  if (area.width < 1.0f || area.height < 1.0f) return;
  // The same two early returns as in Draw, so nothing is described when nothing is drawn.
  if (!showFps_ && notice_.empty()) return;
  engine::SignatureHash look;
  // The formatted line is hashed, not the raw rate, so 59.6 and 60.2 both count as "60 fps" and
  // cause no redraw.
  look.Add(FpsLine(framesPerSecond)).Add(notice_);
  // Left out while hidden, when a change to it alters no pixel.
  if (showFps_) look.Add(pathLine_);
  look.Add(area.x).Add(area.y).Add(area.width).Add(area.height);
  // Every line sits in the band from under the HUD's band down to the notice's shadow; shrinking only makes it
  // smaller.
  const int fpsSize = std::max(kMinTextHeight, int(std::lround(area.height * kFpsHeight)));
  const int noticeSize = std::max(kMinTextHeight, int(std::lround(area.height * kNoticeHeight)));
  const float top = LinesTop(area);
  // For an area 1000 high the sizes are 16 and 18, so the band reaches 16 * 2.8 + 18 * 1.25 = 67.3
  // below `top`.
  const float bottom = top + float(fpsSize) * kNoticeBelow + float(noticeSize) * 1.25f;
  out.Add(engine::PixelBox::Around(area.x, top, area.XMax(), std::min(bottom, area.YMax()), 1), look.Value());
}

void HudOverlay::Draw(double framesPerSecond, const engine::Rect& area) {
  if (area.width < 1.0f || area.height < 1.0f) return;
  if (!showFps_ && notice_.empty()) return;
  const float margin = area.width * kSideMargin;
  const float available = area.width - 2.0f * margin;
  const float top = LinesTop(area);
  const int fpsSize = std::max(kMinTextHeight, int(std::lround(area.height * kFpsHeight)));
  const float shadow = std::max(1.0f, float(fpsSize) / 16.0f);
  const auto label = [&](const std::string& text, float x, float y, int pixels, engine::sdl::TextAlign align) {
    // The shadow goes first so that the text lies over it.
    text_.Draw(text, x + shadow, y + shadow, pixels, kShadowColor, align);
    text_.Draw(text, x, y, pixels, kTextColor, align);
  };

  if (showFps_) {
    label(FpsLine(framesPerSecond), area.x + margin, top, fpsSize, engine::sdl::TextAlign::Left);
    if (!pathLine_.empty()) {
      // A copy, since FitNotice may shrink it while fpsSize still sets the line positions below.
      int pathSize = fpsSize;
      const std::string line = FitNotice(text_, pathLine_, available - shadow, pathSize);
      label(line, area.x + margin, top + float(fpsSize) * 1.3f, pathSize, engine::sdl::TextAlign::Left);
    }
  }

  if (!notice_.empty()) {
    int noticeSize = std::max(kMinTextHeight, int(std::lround(area.height * kNoticeHeight)));
    // The notice is centred, so the shadow's reach to the right is reserved on both sides.
    const std::string notice = FitNotice(text_, notice_, available - 2.0f * shadow, noticeSize);
    // Measured from the frame rate's size even when that line is hidden, so the notice does not
    // jump when it is toggled.
    const float y = top + float(fpsSize) * kNoticeBelow;
    text_.Draw(notice, area.x + area.width * 0.5f + shadow, y + shadow, noticeSize, kShadowColor,
               engine::sdl::TextAlign::Centre);
    text_.Draw(notice, area.x + area.width * 0.5f, y, noticeSize, kNoticeColor, engine::sdl::TextAlign::Centre);
  }
}

namespace {
// The save notice's text size and top in target pixels for `area`.
int SaveNoticeSize(const engine::Rect& area) {
  return std::max(kMinTextHeight, int(std::lround(area.height * kNoticeHeight)));
}
float SaveNoticeTop(const engine::Rect& area, int size) {
  // The text gets 1.25 times its size in height above the gap: in an area 1000 high with size 18,
  // the top is 1000 - 12 - 22.5 = 965.5 below the area's top.
  return area.YMax() - area.height * kSaveNoticeGap - float(size) * 1.25f;
}
}  // namespace

void HudOverlay::DescribeSaveNotice(const engine::Rect& area, engine::FrameSignature& out) const {
  if (saveNotice_.empty() || area.width < 1.0f || area.height < 1.0f) return;
  engine::SignatureHash look;
  look.Add(saveNotice_).Add(area.x).Add(area.y).Add(area.width).Add(area.height);
  const float top = SaveNoticeTop(area, SaveNoticeSize(area));
  // The clamp matters for an area only a few pixels high, where the smallest text would start
  // above it.
  out.Add(engine::PixelBox::Around(area.x, std::max(area.y, top), area.XMax(), area.YMax(), 1), look.Value());
}

void HudOverlay::DrawSaveNotice(const engine::Rect& area) {
  if (saveNotice_.empty() || area.width < 1.0f || area.height < 1.0f) return;
  // Outlined, so it reads over whatever the scene puts at the foot (a board, a list's buttons, a popup).
  const float top = SaveNoticeTop(area, SaveNoticeSize(area));
  // May shrink in FitNotice below, while `top` keeps the full size and so matches the top used in
  // DescribeSaveNotice.
  int size = SaveNoticeSize(area);
  const float outline = std::max(1.0f, float(size) / 8.0f);
  const float width = area.width * (1.0f - 2.0f * kSideMargin);
  engine::ui::UiTextRun run;
  // The outline sticks out at both sides, so twice its width is taken off. This must run before
  // fontSize is set, as it may lower `size`.
  run.text = FitNotice(text_, saveNotice_, width - 2.0f * outline, size);
  run.fontSize = float(size);
  run.color = kNoticeColor;
  run.outline = kNoticeOutlineColor;
  run.outlineWidth = outline;
  run.align = engine::ui::TextHAlign::Center;
  engine::sdl::Affine toTarget;
  // The box starts at the left margin and runs down to the area's foot; the run is centred within
  // it.
  toTarget.origin = {area.x + area.width * kSideMargin, top};
  text_.DrawInBox(run, {width, area.YMax() - top}, toTarget);
}

}  // namespace app
