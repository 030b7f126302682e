/*
 * Turns a row and column into a world position in two steps: Resolve samples the camera and the
 * stored scroll once, and CalculatePosition is plain arithmetic on that sample.
 */
#include "board/board_view.h"

#include <atomic>

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/prefs/prefs_store.h"
#include "platform/render/camera.h"

namespace Popvale {

namespace {

// Screen y of the board's reference line, as a fraction of the 1920-pixel design height.
constexpr float kMidScreenDesignY = 960.00006f;
constexpr float kDesignHeight = 1920.0f;

// Atomic because exchange returns the previous value: even if several threads get there together,
// just one sees false and logs.
std::atomic<bool> warnedNoCamera{false};

}  // namespace

BoardOffsets BoardView::Resolve() const {
  BoardOffsets offsets;
  if (!engine) return offsets;
  if (const engine::Camera* camera = engine::Camera::Main(engine->GetWorld())) {
    const float screenY = float(camera->PixelHeight()) * kMidScreenDesignY / kDesignHeight;
    offsets.midY = camera->ScreenToWorldPoint({0.0f, screenY, 0.0f}).y;
  } else if (!warnedNoCamera.exchange(true)) {
    engine::Log::Warning("Board positions: there is no main camera, so the screen's middle is taken as y = 0");
  }
  offsets.scroll = engine->Prefs().GetFloat(kScrolledHeightKey, 0.0f);
  return offsets;
}

engine::Vec2 CalculatePosition(const ScreenLayoutInfo& layoutInfo, const BoardOffsets& offsets, int row, int column) {
  // With a TileWidth of 100, odd rows move right by 50 while columns are 87 apart.
  const float odd = (row & 1) != 0 ? layoutInfo.TileWidth * 0.5f : 0.0f;
  const float x = layoutInfo.TileWidth * kTileWidthPitch * 0.5f +
                  (odd + layoutInfo.TileWidth * float(column) * kTileWidthPitch - layoutInfo.TotalWidth * 0.5f);
  // Rows run downwards: with a TileHeight of 100, row 2 lies 148 below row 0.
  const float y =
      layoutInfo.TileHeight * -float(row) * kTileHeightPitch + (layoutInfo.TotalHeight + offsets.midY) + offsets.scroll;
  return {x, y};
}

}  // namespace Popvale
