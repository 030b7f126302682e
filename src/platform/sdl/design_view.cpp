#include "platform/sdl/design_view.h"

#include <algorithm>
#include <cmath>

namespace engine::sdl {

namespace {
// Room left for the window's own title bar and frame, which the display's usable area does not account for.
constexpr int kWindowFrameAllowance = 64;
// The smallest default window; below this the game is unreadable, and a display that small is not expected.
constexpr int kMinDefaultHeight = 320;
}  // namespace

Vec2 DesignView::WindowToDesign(float windowX, float windowY) const {
  const float x = (windowX - offsetX) / scale;
  const float yDown = (windowY - offsetY) / scale;
  return {x, float(kDesignHeight) - yDown};
}

Rect DesignView::DesignRectInWindow() const {
  return {offsetX, offsetY, float(kDesignWidth) * scale, float(kDesignHeight) * scale};
}

DesignView FitDesign(PixelSize window) {
  DesignView view;
  view.window = window;
  if (window.width <= 0 || window.height <= 0) return view;
  view.scale = std::min(float(window.width) / float(kDesignWidth), float(window.height) / float(kDesignHeight));
  view.offsetX = (float(window.width) - float(kDesignWidth) * view.scale) * 0.5f;
  view.offsetY = (float(window.height) - float(kDesignHeight) * view.scale) * 0.5f;
  return view;
}

PixelSize DefaultWindowSize(PixelSize usableArea) {
  int height = std::min(kDesignHeight / 2, usableArea.height - kWindowFrameAllowance);
  height = std::min(height, usableArea.width * kDesignHeight / kDesignWidth);
  height = std::max(height, kMinDefaultHeight);
  const int width = int(std::lround(double(height) * kDesignWidth / kDesignHeight));
  return {width, height};
}

}  // namespace engine::sdl
