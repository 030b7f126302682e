#pragma once
// How the game's 1080 x 1920 portrait design sits in a desktop window, and how big that window starts.
//
// The design is scaled by the smaller of the two window/design ratios and centred, so it always fits whole;
// the rest of the window is margin. Window coordinates are SDL's: pixels from the top-left corner, y down.
// Design coordinates are the game's screen pixels: from the bottom-left corner of the design, y up. A point in
// the margin maps outside 0..1080 x 0..1920; nothing is clamped.

#include "platform/core/math.h"

namespace engine::sdl {

inline constexpr int kDesignWidth = 1080;
inline constexpr int kDesignHeight = 1920;

struct PixelSize {
  int width = 0;
  int height = 0;
  constexpr bool operator==(const PixelSize&) const = default;
};

struct DesignView {
  PixelSize window;
  float scale = 1.0f;    // window pixels per design pixel
  float offsetX = 0.0f;  // window position of the design's left edge
  float offsetY = 0.0f;  // window position of the design's top edge

  Vec2 WindowToDesign(float windowX, float windowY) const;
  // The design's area in window coordinates: x and y are its top-left corner here (y down).
  Rect DesignRectInWindow() const;
};

// A view for a window of this size; an empty window (minimised, zero size) gives scale 1 and no offset.
DesignView FitDesign(PixelSize window);

// The window a player gets by default: the design scaled down to fit the display's usable area less room for
// the title bar, never bigger than half the design (540 x 960), keeping the 9:16 shape.
PixelSize DefaultWindowSize(PixelSize usableArea);

}  // namespace engine::sdl
