/*
 * Renders storm frames off screen: an SDL software renderer draws into a surface, so no window is
 * needed. Open acquires the surface, renderer and text renderer in that order, undoing earlier
 * steps on failure, and the constructor builds the scene, UI and HUD renderers on top of them.
 * Each Draw first describes the frame into a signature, and only then, if asked, paints world, HUD
 * and UI in that order.
 */
#include "storm/storm_drawing.h"

#include <algorithm>
#include <utility>

#include "app/art/game_art.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/sdl/sdl_frame_loop.h"
#include "storm/storm_game.h"

namespace storm {

namespace {

// Rounds to the nearest step before clamping: 0.5 gives int(127.5 + 0.5) = 128, and 1.2 gives 306,
// held at 255.
Uint8 Channel(float value) { return Uint8(std::clamp(int(value * 255.0f + 0.5f), 0, 255)); }

}  // namespace

std::unique_ptr<Drawing> Drawing::Open(engine::sdl::PixelSize largest) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, largest.width, largest.height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    engine::Log::Error(std::string("storm: cannot make the window's picture: ") + SDL_GetError());
    return nullptr;
  }
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  if (!renderer) {
    engine::Log::Error(std::string("storm: cannot draw into the window's picture: ") + SDL_GetError());
    SDL_FreeSurface(surface);
    return nullptr;
  }
  std::unique_ptr<engine::sdl::TextRenderer> text = engine::sdl::TextRenderer::Open(renderer);
  if (!text) {
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    return nullptr;
  }
  return std::unique_ptr<Drawing>(new Drawing(surface, renderer, std::move(text)));
}

Drawing::Drawing(SDL_Surface* surface, SDL_Renderer* renderer, std::unique_ptr<engine::sdl::TextRenderer> text)
    : surface_(surface), renderer_(renderer), text_(std::move(text)) {
  scene_ = std::make_unique<engine::sdl::SceneRenderer>(renderer_, app::MakeGameArt());
  ui_ = std::make_unique<engine::sdl::UiRenderer>(renderer_, app::MakeGameArt(), text_.get());
  ui_->DrawIntoSurface(surface_);
  hud_ = std::make_unique<app::HudOverlay>(*text_);
}

Drawing::~Drawing() {
  // Users go before what they use: the HUD and UI were built on text_, and all draw through
  // renderer_. Left to the members' own destruction, they would outlive the renderer, since that
  // runs after this body.
  hud_.reset();
  ui_.reset();
  scene_.reset();
  text_.reset();
  SDL_DestroyRenderer(renderer_);
  SDL_FreeSurface(surface_);
}

void Drawing::Draw(Game& game, engine::sdl::PixelSize window, bool paint) {
  engine::Engine& engine = game.GetEngine();
  const engine::Rect area = engine::sdl::FitDesign(window).DesignRectInWindow();
  const app::HudFrame frame = game.Hud();
  // The HUD's settings must be in place before Describe reads it, even when nothing is painted.
  if (frame.scene) {
    hud_->SetShowFps(game.ShowFps());
    hud_->SetNotice(game.OverlayLine());
  }
  signature_.Clear();
  description_.Describe(engine, *hud_, frame, area, window, signature_);
  // An unpainted frame leaves the last painted picture in the surface.
  if (!paint) return;

  const engine::Color background = engine::sdl::kBackgroundColor;
  SDL_SetRenderDrawColor(renderer_, Channel(background.r), Channel(background.g), Channel(background.b), 255);
  SDL_RenderClear(renderer_);
  scene_->Draw(engine.GetWorld(), area);
  if (frame.scene) hud_->Draw(frame.framesPerSecond, area);
  ui_->DrawRoot(engine.GetUi(), window);
  SDL_RenderPresent(renderer_);
}

}  // namespace storm
