#pragma once
// The signature (render/frame_diff.h) of what the desktop game draws in a frame, in the order it draws: the
// world's sprites through the design area, the HUD over a level (when one is shown), the UI root over the whole
// window, the save notice (when one is set). The frame loop compares it with the last presented frame's to skip or cut down the drawing.

#include <vector>

#include "platform/core/math.h"
#include "platform/render/frame_diff.h"
#include "platform/sdl/design_view.h"
#include "platform/ui/ui_draw_list.h"

namespace engine {
class Engine;
class SpriteRenderer;
}  // namespace engine

namespace Popvale {
struct LevelScene;
}

namespace app {

class HudOverlay;

// What the HUD shows this frame; `scene` nullptr when no level is on screen.
struct HudFrame {
  const Popvale::LevelScene* scene = nullptr;
  int levelNumber = 0;
  double framesPerSecond = 0.0;
};

class FrameDescription {
 public:
  // `area`: where the design sits in the renderer's pixels; `window`: the window's size, which the UI covers.
  void Describe(engine::Engine& engine, const HudOverlay& hud, const HudFrame& frame, const engine::Rect& area,
                engine::sdl::PixelSize window, engine::FrameSignature& out);

 private:
  // Kept between frames, so describing a frame allocates nothing once they have grown.
  std::vector<engine::SpriteRenderer*> sprites_;
  engine::ui::UiDrawList ui_;
};

}  // namespace app
