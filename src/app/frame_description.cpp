/*
 * Builds one signature from the world's, the HUD's and the UI's parts, each appended in turn to
 * the caller's output.
 */
#include "app/frame_description.h"

#include "app/hud_overlay.h"
#include "platform/engine/engine.h"
#include "platform/render/scene_signature.h"
#include "platform/sdl/sdl_ui_renderer.h"
#include "platform/ui/ui_root.h"
#include "platform/ui/ui_signature.h"

namespace app {

void FrameDescription::Describe(engine::Engine& engine, const HudOverlay& hud, const HudFrame& frame,
                                const engine::Rect& area, engine::sdl::PixelSize window, engine::FrameSignature& out) {
  engine::AddSceneSignature(engine.GetWorld(), area, out, sprites_);
  if (frame.scene) hud.Describe(frame.framesPerSecond, area, out);
  // The list outlives the call, so it is emptied before this frame's entries are collected.
  ui_.clear();
  engine.GetUi().CollectDrawList(ui_);
  // The UI is placed by the window's size, not by `area`, so its entries need a scale and origin
  // of their own.
  const engine::sdl::UiView view = engine::sdl::FitUiRoot(window);
  engine::ui::AddUiSignature(ui_, view.scale, view.origin, out);
  hud.DescribeSaveNotice(area, out);
}

}  // namespace app
