/*
 * Settles how the window is drawn from two inputs: the --renderer text, parsed into a choice, and
 * the facts gathered about the machine. ChooseDrawingPath obeys an explicit choice and otherwise
 * works down the machine's facts, passing the GL name to IsSoftwareRasteriser. Nothing is kept
 * between calls.
 */
#include "platform/sdl/drawing_path.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace engine::sdl {

std::optional<RendererChoice> ParseRendererChoice(std::string_view text) {
  if (text == "auto") return RendererChoice::Auto;
  if (text == "software") return RendererChoice::Software;
  if (text == "accelerated") return RendererChoice::Accelerated;
  return std::nullopt;
}

bool IsSoftwareRasteriser(std::string_view glRenderer) {
  std::string lower(glRenderer);
  // The parameter is unsigned char because std::tolower is undefined for negative values, which a
  // plain char can hold.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  constexpr std::array<std::string_view, 4> kNames = {"llvmpipe", "softpipe", "swrast", "software rasterizer"};
  return std::any_of(kNames.begin(), kNames.end(),
                     [&lower](std::string_view name) { return lower.find(name) != std::string::npos; });
}

DrawingPathDecision ChooseDrawingPath(RendererChoice choice, const MachineGraphics& machine) {
  switch (choice) {
    case RendererChoice::Software: return {DrawingPath::WindowSurface, "asked for with --renderer software"};
    case RendererChoice::Accelerated: return {DrawingPath::Accelerated, "asked for with --renderer accelerated"};
    case RendererChoice::Auto: break;
  }
  if (!machine.gpuDevice) return {DrawingPath::WindowSurface, "no GPU device, so OpenGL would run on the CPU"};
  if (!machine.glRenderer) return {DrawingPath::WindowSurface, "no OpenGL context opens"};
  // The null test above must come first, since this dereferences glRenderer. "llvmpipe (LLVM
  // 15.0.6, 256 bits)" contains "llvmpipe" and so gives the window surface.
  if (IsSoftwareRasteriser(*machine.glRenderer)) {
    return {DrawingPath::WindowSurface, "OpenGL is " + *machine.glRenderer + ", a software rasteriser"};
  }
  return {DrawingPath::Accelerated, "OpenGL is " + *machine.glRenderer};
}

std::string_view DrawingPathName(DrawingPath path) {
  return path == DrawingPath::WindowSurface ? "software" : "accelerated";
}

}  // namespace engine::sdl
