#pragma once
// `popvale autoplay --watch`: the bot's play shown in a window as it happens. The window shows the level being
// played with the aim line while the bot aims, over it the overlay with the score line and a notice
// "level N, attempt K, speed 1x", and the game's UI root above everything, as in play. The speed keys of
// WatchLoop change how many of the harness's fixed frames run per presented frame; the game frames are the same
// as headless, so a seed gives the same result either way.
//
//   std::unique_ptr<AutoplayWatch> watch = AutoplayWatch::Open(maxFrames);
//   PlayLevels(plan, [&](LevelHarness& harness, int level, int attempt) { watch->Attach(harness, level, attempt); });
//
// Open returns nullptr (after one error line) when there is no window or no font.

#include <memory>
#include <string>

#include "platform/sdl/drawing_path.h"

namespace engine::sdl {
class SdlSystem;
class Window;
class TextRenderer;
class SceneRenderer;
class UiRenderer;
class WatchLoop;
}  // namespace engine::sdl

namespace Popvale {
class LevelHarness;
}

namespace app {

class HudOverlay;

class AutoplayWatch {
 public:
  // maxFrames > 0: stop after that many presented frames. The window draws as `renderer` chooses.
  static std::unique_ptr<AutoplayWatch> Open(int maxFrames,
                                             engine::sdl::RendererChoice renderer = engine::sdl::RendererChoice::Auto);
  ~AutoplayWatch();

  // Shows this harness's level from its next frame on and stops it once the viewer quits.
  void Attach(Popvale::LevelHarness& harness, int level, int attempt);
  engine::sdl::WatchLoop& Loop() { return *loop_; }
  // "level 3, attempt 2, speed 4x"
  std::string OverlayLine() const;

 private:
  AutoplayWatch() = default;

  std::unique_ptr<engine::sdl::SdlSystem> sdl_;
  std::unique_ptr<engine::sdl::Window> window_;
  std::unique_ptr<engine::sdl::TextRenderer> text_;
  std::unique_ptr<engine::sdl::SceneRenderer> sceneRenderer_;
  std::unique_ptr<engine::sdl::UiRenderer> uiRenderer_;
  std::unique_ptr<HudOverlay> hud_;
  std::unique_ptr<engine::sdl::WatchLoop> loop_;
  Popvale::LevelHarness* harness_ = nullptr;
  int level_ = 0;
  int attempt_ = 0;
};

}  // namespace app
