#pragma once
// The game's desktop window and the renderer that draws into it.
//
// Open() needs a started SdlSystem. It creates a resizable window (centred, the size given or the default size
// for the display) and a renderer: accelerated with vsync when the machine has one, else SDL's software renderer.
// On failure it writes one error line and returns nullptr. Each frame: Clear() at the start of drawing,
// Present() once drawing is done. Presenting blocks until the display's next refresh only when HasVsync() is
// true; otherwise the caller paces frames itself.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/color.h"
#include "platform/sdl/design_view.h"

struct SDL_Window;
struct SDL_Renderer;

namespace engine::sdl {

struct WindowConfig {
  std::string title = "Popvale";
  // Zero: DefaultWindowSize for the display the window opens on.
  PixelSize size;
  bool fullscreen = false;
};

class Window {
 public:
  static std::unique_ptr<Window> Open(const WindowConfig& config);
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  ~Window();

  // SDL's id of the window, as window events carry it.
  uint32_t Id() const;
  // The window's size in the units mouse and finger events use (not drawable pixels on a high-density screen).
  PixelSize Size() const;
  DesignView View() const { return FitDesign(Size()); }
  // False while minimised or hidden: nothing on screen, so the frame loop waits for events instead of drawing.
  bool IsVisible() const;
  bool IsFullscreen() const;
  // Switches between the window and fullscreen on the desktop's resolution; a refusal is logged.
  void ToggleFullscreen();
  bool HasVsync() const { return vsync_; }

  void Clear(Color color);
  void Present();
  // True when what was drawn stays in the window's picture after Present(), so a frame may redraw only the part
  // that changed and present just that region. False for a renderer whose back buffer is undefined after a swap.
  bool KeepsPicture() const { return false; }
  // Presents the frame; where the drawing path keeps its picture only the given region (window pixels) is sent
  // to the screen, elsewhere the whole frame is.
  void PresentRegion(int x, int y, int width, int height);

  SDL_Window* Handle() const { return window_; }
  SDL_Renderer* Renderer() const { return renderer_; }

 private:
  Window(SDL_Window* window, SDL_Renderer* renderer, bool vsync);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool vsync_ = false;
};

}  // namespace engine::sdl
