#include "app/hud_overlay.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "board/level_info.h"
#include "level/game_screen.h"
#include "level/level_scene.h"
#include "platform/core/color.h"
#include "platform/sdl/sdl_draw_math.h"
#include "platform/sdl/sdl_text.h"
#include "platform/ui/ui_draw_list.h"
#include "rules/game_logic.h"
#include "shooting/player_bubbles.h"

namespace app {

namespace {

// Proportions of the design area's height.
constexpr float kTextHeight = 0.026f;
constexpr float kTopGap = 0.012f;
constexpr float kFpsHeight = 0.016f;
constexpr float kNoticeHeight = 0.018f;
// The notice's top, in heights of the top line's text below the top line.
constexpr float kNoticeBelow = 2.6f;
// The save notice's baseline gap above the area's foot.
constexpr float kSaveNoticeGap = 0.012f;
// Proportion of the area's width left free at each side.
constexpr float kSideMargin = 0.03f;
constexpr int kMinTextHeight = 6;

// The score line (its gap, its text and the text's shadow of at most a sixteenth of its size) stays within the
// top share of the screen that the level keeps free of the board's top row.
static_assert(kTopGap + kTextHeight * (1.0f + 1.0f / 16.0f) <= Popvale::GameScreen::kScoreLineShare,
              "the score line covers more of the screen than the level leaves it");

constexpr engine::Color kTextColor = {1.0f, 0.97f, 0.88f, 1.0f};
constexpr engine::Color kShadowColor = {0.05f, 0.04f, 0.12f, 0.65f};
constexpr engine::Color kNoticeColor = {1.0f, 0.62f, 0.45f, 1.0f};
constexpr engine::Color kNoticeOutlineColor = {0.05f, 0.04f, 0.12f, 0.9f};

// The notice at the largest size up to `size` that fits `width`; at the smallest size, cut short with "...".
std::string FitNotice(engine::sdl::TextRenderer& text, std::string notice, float width, int& size) {
  while (size > kMinTextHeight && float(text.Measure(notice, size).width) > width) {
    size = std::max(kMinTextHeight, int(float(size) * width / float(text.Measure(notice, size).width)));
  }
  if (float(text.Measure(notice, size).width) <= width) return notice;
  std::string cut = notice;
  while (!cut.empty()) {
    cut.pop_back();
    // Never end inside a UTF-8 sequence.
    while (!cut.empty() && (static_cast<unsigned char>(cut.back()) & 0xC0) == 0x80) cut.pop_back();
    if (!cut.empty() && (static_cast<unsigned char>(cut.back()) & 0xC0) == 0xC0) cut.pop_back();
    if (float(text.Measure(cut + "...", size).width) <= width) return cut + "...";
  }
  return {};
}

}  // namespace

HudOverlay::HudOverlay(engine::sdl::TextRenderer& text) : text_(text) {}

void HudOverlay::SetShowFps(bool show) { showFps_ = show; }

bool HudOverlay::ShowFps() const { return showFps_; }

void HudOverlay::SetNotice(std::string notice) { notice_ = std::move(notice); }

const std::string& HudOverlay::Notice() const { return notice_; }

void HudOverlay::SetPathLine(std::string line) { pathLine_ = std::move(line); }

void HudOverlay::SetSaveNotice(std::string_view notice) {
  if (saveNotice_ != notice) saveNotice_.assign(notice);
}

HudOverlay::Lines HudOverlay::LinesOf(const Popvale::LevelScene& scene, int levelNumber, double framesPerSecond) const {
  Lines lines;
  if (scene.gameLogic) lines.score = "Score " + std::to_string(scene.gameLogic->GameState().Score);
  // The remaining-bubbles display: the shots left, and the countdown of a won level's end-of-level sequence.
  if (scene.playerBubbles) {
    lines.shots = "Shots " + std::to_string(std::max(0, int(scene.playerBubbles->amountNumberShown)));
  }
  if (levelNumber > 0) lines.level = "Level " + std::to_string(levelNumber);
  if (showFps_) {
    lines.fps = std::isfinite(framesPerSecond) && framesPerSecond >= 0.0
                    ? std::to_string(int(std::lround(std::min(framesPerSecond, 9999.0)))) + " fps"
                    : std::string("-- fps");
  }
  return lines;
}

void HudOverlay::Describe(const Popvale::LevelScene& scene, int levelNumber, double framesPerSecond,
                          const engine::Rect& area, engine::FrameSignature& out) const {
  if (area.width < 1.0f || area.height < 1.0f) return;
  const Lines lines = LinesOf(scene, levelNumber, framesPerSecond);
  engine::SignatureHash look;
  look.Add(lines.score).Add(lines.level).Add(lines.shots).Add(lines.fps).Add(notice_);
  if (showFps_) look.Add(pathLine_);
  look.Add(area.x).Add(area.y).Add(area.width).Add(area.height);
  // Every line sits in the band from the area's top down to the notice's shadow; shrinking only makes it smaller.
  const int size = std::max(kMinTextHeight, int(std::lround(area.height * kTextHeight)));
  const int noticeSize = std::max(kMinTextHeight, int(std::lround(area.height * kNoticeHeight)));
  const float bottom = area.y + area.height * kTopGap + float(size) * kNoticeBelow + float(noticeSize) * 1.25f;
  out.Add(engine::PixelBox::Around(area.x, area.y, area.XMax(), std::min(bottom, area.YMax()), 1), look.Value());
}

std::vector<HudOverlay::Label> HudOverlay::Layout(const Popvale::LevelScene& scene, int levelNumber,
                                                  double framesPerSecond, const engine::Rect& area) const {
  std::vector<Label> labels;
  if (area.width < 1.0f || area.height < 1.0f) return labels;
  const Lines lines = LinesOf(scene, levelNumber, framesPerSecond);
  const std::string& score = lines.score;
  const std::string& shots = lines.shots;
  const std::string& level = lines.level;

  const float margin = area.width * kSideMargin;
  const float available = area.width - 2.0f * margin;
  int size = std::max(kMinTextHeight, int(std::lround(area.height * kTextHeight)));
  // A long score in a narrow area: shrink the line until the three labels fit side by side with gaps between.
  for (int attempt = 0; attempt < 4 && size > kMinTextHeight; ++attempt) {
    const float gaps = 2.0f * float(size);
    const float used =
        float(text_.Measure(score, size).width + text_.Measure(level, size).width + text_.Measure(shots, size).width) +
        gaps;
    if (used <= available) break;
    size = std::max(kMinTextHeight, int(float(size) * available / used));
  }

  const float top = area.y + area.height * kTopGap;
  const float shadow = std::max(1.0f, float(size) / 16.0f);
  const auto label = [&](const std::string& text, float x, float y, int pixels, engine::sdl::TextAlign align,
                         engine::Color color = kTextColor) {
    if (!text.empty()) labels.push_back({text, x, y, pixels, align, color, shadow});
  };
  label(score, area.x + margin, top, size, engine::sdl::TextAlign::Left);
  label(level, area.x + area.width * 0.5f, top, size, engine::sdl::TextAlign::Centre);
  // The shadow falls to the right of the text, so right-aligned text leaves room for it.
  label(shots, area.XMax() - margin - shadow, top, size, engine::sdl::TextAlign::Right);

  if (showFps_) {
    const int fpsSize = std::max(kMinTextHeight, int(std::lround(area.height * kFpsHeight)));
    label(lines.fps, area.x + margin, top + float(size) * 1.25f, fpsSize, engine::sdl::TextAlign::Left);
    if (!pathLine_.empty()) {
      int pathSize = fpsSize;
      const std::string line = FitNotice(text_, pathLine_, available - shadow, pathSize);
      label(line, area.x + margin, top + float(size) * 1.25f + float(fpsSize) * 1.3f, pathSize,
            engine::sdl::TextAlign::Left);
    }
  }

  if (!notice_.empty()) {
    int noticeSize = std::max(kMinTextHeight, int(std::lround(area.height * kNoticeHeight)));
    const std::string notice = FitNotice(text_, notice_, available - 2.0f * shadow, noticeSize);
    label(notice, area.x + area.width * 0.5f, top + float(size) * kNoticeBelow, noticeSize,
          engine::sdl::TextAlign::Centre, kNoticeColor);
  }
  return labels;
}

void HudOverlay::Draw(const Popvale::LevelScene& scene, int levelNumber, double framesPerSecond,
                      const engine::Rect& area) {
  for (const Label& label : Layout(scene, levelNumber, framesPerSecond, area)) {
    text_.Draw(label.text, label.x + label.shadow, label.y + label.shadow, label.size, kShadowColor, label.align);
    text_.Draw(label.text, label.x, label.y, label.size, label.color, label.align);
  }
}

std::vector<HudText> HudOverlay::Texts(const Popvale::LevelScene& scene, int levelNumber, double framesPerSecond,
                                       const engine::Rect& area) const {
  std::vector<HudText> texts;
  for (const Label& label : Layout(scene, levelNumber, framesPerSecond, area)) {
    const engine::sdl::TextSize measured = text_.Measure(label.text, label.size);
    const float width = float(measured.width);
    const float left = label.align == engine::sdl::TextAlign::Left     ? label.x
                       : label.align == engine::sdl::TextAlign::Centre ? label.x - width * 0.5f
                                                                       : label.x - width;
    // The box holds the text and its shadow.
    texts.push_back({label.text,
                     {left, label.y, width + label.shadow, float(measured.height) + label.shadow},
                     float(label.size),
                     label.color});
  }
  return texts;
}

namespace {
// The save notice's text size and top in target pixels for `area`.
int SaveNoticeSize(const engine::Rect& area) {
  return std::max(kMinTextHeight, int(std::lround(area.height * kNoticeHeight)));
}
float SaveNoticeTop(const engine::Rect& area, int size) {
  return area.YMax() - area.height * kSaveNoticeGap - float(size) * 1.25f;
}
}  // namespace

void HudOverlay::DescribeSaveNotice(const engine::Rect& area, engine::FrameSignature& out) const {
  if (saveNotice_.empty() || area.width < 1.0f || area.height < 1.0f) return;
  engine::SignatureHash look;
  look.Add(saveNotice_).Add(area.x).Add(area.y).Add(area.width).Add(area.height);
  const float top = SaveNoticeTop(area, SaveNoticeSize(area));
  out.Add(engine::PixelBox::Around(area.x, std::max(area.y, top), area.XMax(), area.YMax(), 1), look.Value());
}

void HudOverlay::DrawSaveNotice(const engine::Rect& area) {
  if (saveNotice_.empty() || area.width < 1.0f || area.height < 1.0f) return;
  // Outlined, so it reads over whatever the scene puts at the foot (a board, a list's buttons, a popup).
  const float top = SaveNoticeTop(area, SaveNoticeSize(area));
  int size = SaveNoticeSize(area);
  const float outline = std::max(1.0f, float(size) / 8.0f);
  const float width = area.width * (1.0f - 2.0f * kSideMargin);
  engine::ui::UiTextRun run;
  run.text = FitNotice(text_, saveNotice_, width - 2.0f * outline, size);
  run.fontSize = float(size);
  run.color = kNoticeColor;
  run.outline = kNoticeOutlineColor;
  run.outlineWidth = outline;
  run.align = engine::ui::TextHAlign::Center;
  engine::sdl::Affine toTarget;
  toTarget.origin = {area.x + area.width * kSideMargin, top};
  text_.DrawInBox(run, {width, area.YMax() - top}, toTarget);
}

}  // namespace app
