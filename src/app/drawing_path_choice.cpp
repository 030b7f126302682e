#include "app/drawing_path_choice.h"

#include "platform/core/log.h"

namespace app {

namespace {

bool Probes(engine::sdl::RendererChoice choice) { return choice == engine::sdl::RendererChoice::Auto; }

}  // namespace

DrawingPathChoice::DrawingPathChoice(engine::sdl::RendererChoice choice)
    : choice_(choice),
      gpuDevice_(Probes(choice) && engine::sdl::HasGpuDevice()),
      probe_(engine::sdl::GlProbe::Start(gpuDevice_)) {}

engine::sdl::DrawingPathDecision DrawingPathChoice::Decide() {
  engine::sdl::MachineGraphics machine;
  machine.gpuDevice = gpuDevice_;
  if (gpuDevice_) machine.glRenderer = probe_.Wait();
  const engine::sdl::DrawingPathDecision decision = engine::sdl::ChooseDrawingPath(choice_, machine);
  engine::Log::Debug("drawing path: " + std::string(engine::sdl::DrawingPathName(decision.path)) + " (" +
                     decision.reason + ")");
  return decision;
}

std::string DrawingPathLine(const engine::sdl::DrawingPathDecision& decision, engine::sdl::DrawingPath actual) {
  if (actual != decision.path) {
    return std::string(engine::sdl::DrawingPathName(actual)) + " renderer: the " +
           std::string(engine::sdl::DrawingPathName(decision.path)) + " one did not open";
  }
  return std::string(engine::sdl::DrawingPathName(actual)) + " renderer: " + decision.reason;
}

}  // namespace app
