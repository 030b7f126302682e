#pragma once
// The game's desktop window and the renderer that draws into it.
//
// Open() needs a started SdlSystem. It creates a resizable window (centred, the size given or the default size
// for the display) and a renderer for the drawing path asked for (see drawing_path.h):
//   WindowSurface  a window made without OpenGL and SDL's software renderer on the window's own surface (SDL's
//                  framebuffer acceleration switched off, so no GL texture stands behind the surface). SDL's
//                  renderer takes the new surface by itself after a size change, so textures made for it stay.
//   Accelerated    an accelerated renderer with vsync; when none opens, the window-surface path.
// On failure it writes one error line and returns nullptr. Each frame: Clear() at the start of drawing,
// Present() once drawing is done. Presenting blocks until the display's next refresh only when HasVsync() is
// true; otherwise the caller paces frames itself.
//
// A fullscreen request (WindowConfig::fullscreen, ToggleFullscreen) that the window system does not carry out
// (X without a window manager) is taken back with one warning line, so the sizes SDL reports, and with them
// the picture, stay those of the window on screen.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/color.h"
#include "platform/sdl/design_view.h"
#include "platform/sdl/drawing_path.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace engine::sdl {

struct WindowConfig {
  std::string title = "Popvale";
  // Zero: DefaultWindowSize for the display the window opens on.
  PixelSize size;
  bool fullscreen = false;
  DrawingPath path = DrawingPath::Accelerated;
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
  // The path the window really draws with (an accelerated renderer that did not open falls back).
  DrawingPath Path() const { return path_; }
  // SDL's name of the renderer ("software", "opengl", ...).
  std::string RendererName() const;
  // The surface the software renderer draws into on the window-surface path (valid until the next size change:
  // ask again each frame); nullptr on the accelerated path.
  SDL_Surface* DrawingSurface() const;

  void Clear(Color color);
  void Present();
  // True when what was drawn stays in the window's picture after Present(), so a frame may redraw only the part
  // that changed and present just that region: the window-surface path, whose surface keeps its pixels (until a
  // size change makes a new one). False for a renderer whose back buffer is undefined after a swap.
  bool KeepsPicture() const { return path_ == DrawingPath::WindowSurface; }
  // Presents the frame; where the drawing path keeps its picture only the given region (window pixels) is sent
  // to the screen, elsewhere the whole frame is.
  void PresentRegion(int x, int y, int width, int height);

  SDL_Window* Handle() const { return window_; }
  SDL_Renderer* Renderer() const { return renderer_; }

 private:
  Window(SDL_Window* window, SDL_Renderer* renderer, bool vsync, DrawingPath path);
  // Takes back a fullscreen request the window system did not carry out.
  void UndoUnhonouredFullscreen();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool vsync_ = false;
  DrawingPath path_ = DrawingPath::Accelerated;
};

}  // namespace engine::sdl
