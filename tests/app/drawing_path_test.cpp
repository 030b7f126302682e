// Choosing the window's drawing path from what the machine has, and judging whether a fullscreen request took
// effect from what the window system reports.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/sdl/drawing_path.h"
#include "platform/sdl/screen_facts.h"

namespace engine::sdl {
namespace {

TEST(DrawingPathTest, AutoDrawsInSoftwareWheneverOpenGlWouldRunOnTheCpu) {
  const struct {
    RendererChoice choice;
    bool gpuDevice;
    const char* glRenderer;  // nullptr: no GL context
    DrawingPath path;
    std::string reasonPart;
  } cases[] = {
      {RendererChoice::Auto, false, nullptr, DrawingPath::WindowSurface, "no GPU device"},
      // A GPU device node says nothing about the X server in use (a virtual one renders GL on the CPU).
      {RendererChoice::Auto, true, "llvmpipe (LLVM 15.0.6, 256 bits)", DrawingPath::WindowSurface,
       "llvmpipe (LLVM 15.0.6, 256 bits), a software rasteriser"},
      {RendererChoice::Auto, true, "softpipe", DrawingPath::WindowSurface, "software rasteriser"},
      {RendererChoice::Auto, true, "Software Rasterizer", DrawingPath::WindowSurface, "software rasteriser"},
      {RendererChoice::Auto, true, "Mesa DRI swrast", DrawingPath::WindowSurface, "software rasteriser"},
      {RendererChoice::Auto, true, nullptr, DrawingPath::WindowSurface, "no OpenGL context"},
      {RendererChoice::Auto, true, "AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)",
       DrawingPath::Accelerated, "OpenGL is AMD Radeon"},
      {RendererChoice::Auto, true, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", DrawingPath::Accelerated, "Intel"},
      // Asked for by name: obeyed whatever the machine has.
      {RendererChoice::Software, true, "NVIDIA GeForce GTX 1060/PCIe/SSE2", DrawingPath::WindowSurface,
       "--renderer software"},
      {RendererChoice::Accelerated, false, nullptr, DrawingPath::Accelerated, "--renderer accelerated"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.glRenderer ? c.glRenderer : "(no GL)");
    MachineGraphics machine;
    machine.gpuDevice = c.gpuDevice;
    if (c.glRenderer) machine.glRenderer = c.glRenderer;
    const DrawingPathDecision decision = ChooseDrawingPath(c.choice, machine);
    EXPECT_EQ(decision.path, c.path);
    EXPECT_NE(decision.reason.find(c.reasonPart), std::string::npos) << decision.reason;
  }
}

TEST(DrawingPathTest, RendererChoiceNamesAreExact) {
  EXPECT_EQ(ParseRendererChoice("software"), RendererChoice::Software);
  EXPECT_EQ(ParseRendererChoice("accelerated"), RendererChoice::Accelerated);
  EXPECT_EQ(ParseRendererChoice("auto"), RendererChoice::Auto);
  for (const char* bad : {"", "Software", "soft", "gl", "auto "})
    EXPECT_EQ(ParseRendererChoice(bad), std::nullopt) << bad;
}

TEST(FullscreenTest, ARequestWithoutAWindowManagerTakesEffectOnlyIfTheWindowAlreadyHadThatSize) {
  const PixelSize desktop = {1280, 1024};
  const struct {
    ScreenFacts facts;
    bool tookEffect;
  } cases[] = {
      {{true, false, {540, 960}}, false},   // X without a window manager: the window stayed as it was
      {{true, false, {1280, 1024}}, true},  // ... but already covered the desktop
      {{true, true, {540, 960}}, true},     // a window manager grants it, the X size follows a moment later
      {{false, false, {0, 0}}, true},       // not X: SDL's report is all there is
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FullscreenTookEffect(c.facts, desktop), c.tookEffect)
        << "known " << c.facts.known << ", window manager " << c.facts.windowManager << ", on screen "
        << c.facts.onScreen.width << "x" << c.facts.onScreen.height;
  }
}

}  // namespace
}  // namespace engine::sdl
