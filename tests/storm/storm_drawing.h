#pragma once
// The storm's window picture: every frame drawn as the desktop window draws it (the world through the design
// area, the HUD over a level, the UI root over the whole window, and the frame's signature described first),
// with SDL's software renderer into a surface instead of a window. A frame may be described only, as the window
// does when nothing changed. The surface is as large as the largest window
// the storm may make; a frame covers its top-left corner of the window's size.

#include <SDL.h>

#include <memory>

#include "app/frame_description.h"
#include "app/hud_overlay.h"
#include "platform/render/frame_diff.h"
#include "platform/sdl/design_view.h"
#include "platform/sdl/sdl_scene_renderer.h"
#include "platform/sdl/sdl_text.h"
#include "platform/sdl/sdl_ui_renderer.h"

namespace storm {

class Game;

class Drawing {
 public:
  // nullptr, with one error line, when the surface, the renderer or the fonts cannot be had.
  static std::unique_ptr<Drawing> Open(engine::sdl::PixelSize largest);
  ~Drawing();
  Drawing(const Drawing&) = delete;
  Drawing& operator=(const Drawing&) = delete;

  engine::sdl::TextRenderer& Text() { return *text_; }
  // Describes one frame of `game` in a window of `window`'s size and, when `paint`, draws it (clipped to the
  // surface).
  void Draw(Game& game, engine::sdl::PixelSize window, bool paint);

 private:
  Drawing(SDL_Surface* surface, SDL_Renderer* renderer, std::unique_ptr<engine::sdl::TextRenderer> text);

  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<engine::sdl::TextRenderer> text_;
  std::unique_ptr<engine::sdl::SceneRenderer> scene_;
  std::unique_ptr<engine::sdl::UiRenderer> ui_;
  std::unique_ptr<app::HudOverlay> hud_;
  app::FrameDescription description_;
  engine::FrameSignature signature_;
};

}  // namespace storm
