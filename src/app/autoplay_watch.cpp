#include "app/autoplay_watch.h"

#include <SDL.h>

#include <string>

#include "app/art/game_art.h"
#include "app/desktop_game.h"
#include "app/drawing_path_choice.h"
#include "app/hud_overlay.h"
#include "level/level_harness.h"
#include "platform/core/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"
#include "platform/sdl/design_view.h"
#include "platform/sdl/sdl_frame_loop.h"
#include "platform/sdl/sdl_scene_renderer.h"
#include "platform/sdl/sdl_system.h"
#include "platform/sdl/sdl_text.h"
#include "platform/sdl/sdl_ui_renderer.h"
#include "platform/sdl/sdl_window.h"
#include "platform/ui/ui_root.h"

namespace app {

namespace {

// Where the design sits in the renderer's own pixels.
engine::Rect DesignArea(const engine::sdl::Window& window) {
  int width = 0;
  int height = 0;
  if (SDL_GetRendererOutputSize(window.Renderer(), &width, &height) != 0) return window.View().DesignRectInWindow();
  return engine::sdl::FitDesign({width, height}).DesignRectInWindow();
}

}  // namespace

std::unique_ptr<AutoplayWatch> AutoplayWatch::Open(int maxFrames, engine::sdl::RendererChoice renderer) {
  std::unique_ptr<AutoplayWatch> watch(new AutoplayWatch());
  DrawingPathChoice pathChoice(renderer);
  watch->sdl_ = engine::sdl::SdlSystem::Start();
  if (!watch->sdl_) return nullptr;
  engine::sdl::WindowConfig config;
  const engine::sdl::DrawingPathDecision decision = pathChoice.Decide();
  config.path = decision.path;
  watch->window_ = engine::sdl::Window::Open(config);
  if (!watch->window_) return nullptr;
  engine::Log::Debug("drawing path: " + DrawingPathLine(decision, watch->window_->Path()));
  watch->text_ = engine::sdl::TextRenderer::Open(watch->window_->Renderer());
  if (!watch->text_) return nullptr;
  watch->sceneRenderer_ = std::make_unique<engine::sdl::SceneRenderer>(watch->window_->Renderer(), MakeGameArt());
  watch->hud_ = std::make_unique<HudOverlay>(*watch->text_);
  watch->uiRenderer_ =
      std::make_unique<engine::sdl::UiRenderer>(watch->window_->Renderer(), MakeGameArt(), watch->text_.get());

  engine::sdl::WatchLoopOptions options;
  options.maxFrames = maxFrames;
  AutoplayWatch* self = watch.get();
  options.draw = [self] {
    if (!self->harness_) return;
    const engine::Rect area = DesignArea(*self->window_);
    self->sceneRenderer_->Draw(self->harness_->GetEngine().GetWorld(), area);
    // The UI (the level's HUD with it) above the scene, over the whole window and laid out for its shape, then
    // the watch's own line.
    engine::ui::UiRoot& ui = self->harness_->GetEngine().GetUi();
    const engine::sdl::PixelSize window = self->window_->Size();
    if (ui.WindowSize() != engine::Vec2{float(window.width), float(window.height)}) {
      ui.SetWindowSize(window.width, window.height);
    }
    self->uiRenderer_->DrawIntoSurface(self->window_->DrawingSurface());
    self->uiRenderer_->DrawRoot(ui, window);
    self->hud_->SetNotice(self->OverlayLine());
    self->hud_->Draw(0.0, area);
  };
  watch->loop_ = std::make_unique<engine::sdl::WatchLoop>(*watch->window_, std::move(options));
  return watch;
}

AutoplayWatch::~AutoplayWatch() {
  // The drawing parts go before the window and its renderer, and those before SDL itself.
  loop_.reset();
  hud_.reset();
  uiRenderer_.reset();
  sceneRenderer_.reset();
  text_.reset();
  window_.reset();
  sdl_.reset();
}

void AutoplayWatch::Attach(Popvale::LevelHarness& harness, int level, int attempt) {
  harness_ = &harness;
  level_ = level;
  attempt_ = attempt;
  // Frames run only inside the harness's own steps, so the harness drawn is alive whenever the loop draws.
  harness.SetFrameObserver([this] { return loop_->AfterGameFrame(); });
}

std::string AutoplayWatch::OverlayLine() const {
  return "level " + std::to_string(level_) + ", attempt " + std::to_string(attempt_) + ", speed " +
         loop_->Speed().Label();
}

}  // namespace app
