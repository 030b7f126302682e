#pragma once
// Where the board hangs on screen. A cell's world y depends on two things outside the board: the world height of
// the screen's middle as the main camera sees it, and how far the board has been scrolled (the stored float
// "scrolled_height", kept up to date by the board scrolling). A BoardView names the engine to read them from;
// queries read both once per call, so one query sees one consistent board position.
//
// A default BoardView (no engine) places the board with both terms 0: for tools and tests that work on the board
// alone. With an engine but no main camera the middle is taken as 0 and a warning is logged once per process.

#include "board/screen_layout_info.h"
#include "platform/core/math.h"

namespace engine {
class Engine;
}

namespace Popvale {

inline constexpr const char* kScrolledHeightKey = "scrolled_height";

// The two screen terms of a cell position, as read at one moment.
struct BoardOffsets {
  float midY = 0.0f;
  float scroll = 0.0f;
};

struct BoardView {
  engine::Engine* engine = nullptr;

  // midY: world y of the screen point (0, pixel height x 960.00006 / 1920) through the main camera (960.00006 is
  // the float just above 960); scroll: the stored "scrolled_height", 0 when absent.
  BoardOffsets Resolve() const;
};

// World centre of a cell:
//   x = TileWidth x 0.87 x 0.5 + (odd + TileWidth x column x 0.87 - TotalWidth x 0.5), odd = TileWidth x 0.5 on
//       odd rows and 0 on even rows;
//   y = TileHeight x (-row) x 0.74 + (TotalHeight + midY) + scroll.
// Evaluated in float in exactly this order, so positions agree bit for bit wherever they are computed.
engine::Vec2 CalculatePosition(const ScreenLayoutInfo& layoutInfo, const BoardOffsets& offsets, int row, int column);

}  // namespace Popvale
