#pragma once
// The desktop's own lines over a level, under the level's HUD band (the HUD itself is part of the level scene):
// when switched on the frames per second at the left (and under them the path line: how the window draws and
// why), and a notice line (a level that could not be loaded) centred below them while one is set. A notice too
// wide for the area is drawn smaller, and past the smallest size cut short with "...".
//
// Draw() is called every frame after the scene is drawn, with the design's rectangle in target pixels (y down,
// x and y its top-left corner); text sizes follow the rectangle's height, so the overlay looks the same in any
// window size. Nothing is drawn outside the rectangle. The TextRenderer must outlive the overlay.
//
// The save notice (progress that is not being saved) is the one line shown in every scene, level or not: centred
// at the foot of the design area, drawn by DrawSaveNotice after everything else, so no popup hides it.

#include <string>
#include <string_view>

#include "platform/core/math.h"
#include "platform/render/frame_diff.h"

namespace engine::sdl {
class TextRenderer;
}  // namespace engine::sdl

namespace app {

// A line drawn by the program itself rather than the UI: its text, the box it covers in target pixels (its shadow
// included), its size in pixels and its colour.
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

  // Nothing while neither the frame rate nor a notice is shown.
  void Draw(double framesPerSecond, const engine::Rect& area);
  // What Draw would draw with the same arguments, as one item of a frame's signature (render/frame_diff.h).
  void Describe(double framesPerSecond, const engine::Rect& area, engine::FrameSignature& out) const;
  // The save notice, when one is set, in any scene.
  void DrawSaveNotice(const engine::Rect& area);
  void DescribeSaveNotice(const engine::Rect& area, engine::FrameSignature& out) const;

 private:
  // "" while the frame rate is not shown.
  std::string FpsLine(double framesPerSecond) const;

  engine::sdl::TextRenderer& text_;
  bool showFps_ = false;
  std::string notice_;
  std::string pathLine_;
  std::string saveNotice_;
};

}  // namespace app
