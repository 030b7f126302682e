#pragma once
// Chooses the window's drawing path for --renderer (see platform/sdl/drawing_path.h) while the game starts:
// the constructor starts the GL probe when the choice is auto and the machine has a GPU device, Decide() waits
// for its answer (call it just before the window opens).

#include <string>

#include "platform/sdl/drawing_path.h"
#include "platform/sdl/gl_probe.h"

namespace app {

class DrawingPathChoice {
 public:
  explicit DrawingPathChoice(engine::sdl::RendererChoice choice);

  engine::sdl::DrawingPathDecision Decide();

 private:
  engine::sdl::RendererChoice choice_;
  bool gpuDevice_ = false;
  engine::sdl::GlProbe probe_;
};

// The line of the F3 overlay and of --verbose: "software renderer: no GPU device, so OpenGL would run on the
// CPU". `actual` is the path the window opened with (an accelerated renderer may have fallen back).
std::string DrawingPathLine(const engine::sdl::DrawingPathDecision& decision, engine::sdl::DrawingPath actual);

}  // namespace app
