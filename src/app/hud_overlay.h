#pragma once
// The in-level overlay drawn over the board: the score, the shots left and the level number along the top of
// the design area, when switched on the frames per second in its top-left corner under the score (and under
// them the path line: how the window draws and why), and a notice
// line (a level that could not be loaded) centred below them while one is set. A notice too wide for the area is
// drawn smaller, and past the smallest size cut short with "...".
//
// Draw() is called every frame after the scene is drawn, with the design's rectangle in target pixels (y down,
// x and y its top-left corner); text sizes follow the rectangle's height, so the overlay looks the same in any
// window size. Nothing is drawn outside the rectangle. The TextRenderer must outlive the overlay.
//
// The save notice (progress that is not being saved) is the one line shown in every scene, level or not: centred
// at the foot of the design area, drawn by DrawSaveNotice after everything else, so no popup hides it.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/math.h"
#include "platform/render/frame_diff.h"

namespace engine::sdl {
class TextRenderer;
}  // namespace engine::sdl

namespace Popvale {
struct LevelScene;
}  // namespace Popvale

namespace engine::sdl {
enum class TextAlign;
}  // namespace engine::sdl

namespace app {

// A line the overlay draws: its text, the box it covers in target pixels (its shadow included), its size in pixels
// and its colour.
struct HudText {
  std::string text;
  engine::Rect box;
  float size = 0.0f;
  engine::Color color;
};

class HudOverlay {
 public:
  explicit HudOverlay(engine::sdl::TextRenderer& text);

  void SetShowFps(bool show);
  bool ShowFps() const;
  // "" shows no notice.
  void SetNotice(std::string notice);
  const std::string& Notice() const;
  // Shown under the frame rate while that is shown; "" shows nothing.
  void SetPathLine(std::string line);

  // "" shows none.
  void SetSaveNotice(std::string_view notice);

  // A scene part that is missing (no rules, no launcher) leaves its value out.
  void Draw(const Popvale::LevelScene& scene, int levelNumber, double framesPerSecond, const engine::Rect& area);
  // What Draw would draw with the same arguments, as one item of a frame's signature (render/frame_diff.h).
  void Describe(const Popvale::LevelScene& scene, int levelNumber, double framesPerSecond, const engine::Rect& area,
                engine::FrameSignature& out) const;
  // The lines Draw would draw with the same arguments, in the order it draws them.
  std::vector<HudText> Texts(const Popvale::LevelScene& scene, int levelNumber, double framesPerSecond,
                             const engine::Rect& area) const;
  // The save notice, when one is set, in any scene.
  void DrawSaveNotice(const engine::Rect& area);
  void DescribeSaveNotice(const engine::Rect& area, engine::FrameSignature& out) const;

 private:
  struct Lines {
    std::string score;
    std::string level;
    std::string shots;
    std::string fps;  // "" while the frame rate is not shown
  };
  Lines LinesOf(const Popvale::LevelScene& scene, int levelNumber, double framesPerSecond) const;
  // A line placed as TextRenderer::Draw takes it (x the anchor of `align`, y the top), with its shadow's offset.
  struct Label {
    std::string text;
    float x = 0.0f;
    float y = 0.0f;
    int size = 0;
    engine::sdl::TextAlign align;
    engine::Color color;
    float shadow = 0.0f;
  };
  std::vector<Label> Layout(const Popvale::LevelScene& scene, int levelNumber, double framesPerSecond,
                            const engine::Rect& area) const;

  engine::sdl::TextRenderer& text_;
  bool showFps_ = false;
  std::string notice_;
  std::string pathLine_;
  std::string saveNotice_;
};

}  // namespace app
