#pragma once
// Which way the game window draws, and why.
//
//   WindowSurface  SDL's software renderer drawing into the window's own surface, presented by copying the
//                  changed rectangles to the screen. The window is made without OpenGL, so no GL library is
//                  loaded. Used when OpenGL on this machine is itself a software rasteriser (it would cost a
//                  thread pool and a hundred megabytes to do the same work on the same CPU).
//   Accelerated    an accelerated renderer with vsync, for a machine with a real GPU.
//
// ChooseDrawingPath is the decision alone, from what is known about the machine; finding that out (a GPU device,
// the GL renderer's name read in a child process) is the caller's.

#include <optional>
#include <string>
#include <string_view>

namespace engine::sdl {

// --renderer: auto lets the machine decide.
enum class RendererChoice { Auto, Software, Accelerated };

enum class DrawingPath { WindowSurface, Accelerated };

// "software", "accelerated", "auto"; nullopt for anything else.
std::optional<RendererChoice> ParseRendererChoice(std::string_view text);

// True for the names Mesa gives its CPU rasterisers ("llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe",
// "Software Rasterizer" of swrast), in any case.
bool IsSoftwareRasteriser(std::string_view glRenderer);

struct MachineGraphics {
  // A GPU device node exists (/dev/dri/*, /dev/nvidia*). Without one, GL can only be a software rasteriser.
  bool gpuDevice = false;
  // GL_RENDERER as a GL context reports it; nullopt when no context could be made (or none was asked for).
  std::optional<std::string> glRenderer;
};

struct DrawingPathDecision {
  DrawingPath path = DrawingPath::WindowSurface;
  // Why, for --verbose and the F3 overlay: "llvmpipe (LLVM 15.0.6, 256 bits) is a software rasteriser".
  std::string reason;
};

// Software and Accelerated are obeyed. Auto: the window surface without a GPU device, when GL is a software
// rasteriser or when no GL context opens; accelerated when GL names any other renderer.
DrawingPathDecision ChooseDrawingPath(RendererChoice choice, const MachineGraphics& machine);

// "software" or "accelerated", as --renderer names the paths.
std::string_view DrawingPathName(DrawingPath path);

}  // namespace engine::sdl
