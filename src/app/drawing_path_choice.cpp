/*
 * Settles how the window draws in two steps: construction starts the GL probe early, and Decide
 * collects its answer and picks the path.
 */
#include "app/drawing_path_choice.h"

namespace app {

namespace {

bool Probes(engine::sdl::RendererChoice choice) { return choice == engine::sdl::RendererChoice::Auto; }

}  // namespace

// Members initialise in declaration order, and probe_ reads gpuDevice_, so gpuDevice_ must stay
// declared before it. An explicit choice short-circuits the device query and leaves gpuDevice_
// false.
DrawingPathChoice::DrawingPathChoice(engine::sdl::RendererChoice choice)
    : choice_(choice),
      gpuDevice_(Probes(choice) && engine::sdl::HasGpuDevice()),
      probe_(engine::sdl::GlProbe::Start(gpuDevice_)) {}

engine::sdl::DrawingPathDecision DrawingPathChoice::Decide() {
  engine::sdl::MachineGraphics machine;
  machine.gpuDevice = gpuDevice_;
  if (gpuDevice_) machine.glRenderer = probe_.Wait();
  return engine::sdl::ChooseDrawingPath(choice_, machine);
}

std::string DrawingPathLine(const engine::sdl::DrawingPathDecision& decision, engine::sdl::DrawingPath actual) {
  // After a fallback the decision's reason no longer describes the open renderer, so the line
  // names both paths instead.
  if (actual != decision.path) {
    return std::string(engine::sdl::DrawingPathName(actual)) + " renderer: the " +
           std::string(engine::sdl::DrawingPathName(decision.path)) + " one did not open";
  }
  return std::string(engine::sdl::DrawingPathName(actual)) + " renderer: " + decision.reason;
}

}  // namespace app
