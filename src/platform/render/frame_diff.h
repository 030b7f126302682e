#pragma once
// What a frame would draw, in a form cheap to compare: one entry per drawn item with the target pixels it may
// touch and a hash of everything that decides how it looks (picture, placement, colour, text ...). Comparing the
// signature of the frame about to be drawn with the one last presented tells whether anything visible changed
// and which part of the target has to be drawn again.
//
// ChangedRegion is the union of the old and new bounds of every item that appeared, vanished or changed, plus
// the bounds of items that kept their look but changed places in the drawing order (the pixels where two items
// overlap lie inside both, so redrawing the later one's bounds in full order puts them right again). Items with
// equal hash and bounds are matched one to one in drawing order, so a row of identical bubbles costs nothing.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/math.h"

namespace engine {

// Whole target pixels [x0, x1) x [y0, y1), y down.
struct PixelBox {
  int x0 = 0;
  int y0 = 0;
  int x1 = 0;
  int y1 = 0;

  bool Empty() const { return x1 <= x0 || y1 <= y0; }
  int Width() const { return Empty() ? 0 : x1 - x0; }
  int Height() const { return Empty() ? 0 : y1 - y0; }
  // The smallest box holding both; an empty box adds nothing.
  void Unite(const PixelBox& other);
  // The part inside `limit` (empty when they do not meet).
  PixelBox Within(const PixelBox& limit) const;
  bool operator==(const PixelBox&) const = default;

  // The pixels a float rectangle may touch, grown by `margin` pixels on every side (filtering, snapping).
  static PixelBox Around(float xMin, float yMin, float xMax, float yMax, int margin);
};

// FNV-1a over the exact bits of what is added.
class SignatureHash {
 public:
  SignatureHash& Add(uint64_t value);
  SignatureHash& Add(int value) { return Add(uint64_t(uint32_t(value))); }
  SignatureHash& Add(bool value) { return Add(uint64_t(value ? 1 : 0)); }
  SignatureHash& Add(float value);
  SignatureHash& Add(Vec2 value) { return Add(value.x).Add(value.y); }
  SignatureHash& Add(Color value) { return Add(value.r).Add(value.g).Add(value.b).Add(value.a); }
  SignatureHash& Add(std::string_view text);
  uint64_t Value() const { return value_; }

 private:
  uint64_t value_ = 1469598103934665603ull;
};

struct DrawnItem {
  PixelBox bounds;
  uint64_t look = 0;
};

class FrameSignature {
 public:
  void Clear() { items_.clear(); }
  // Items in drawing order, back to front. An item with empty bounds draws nothing and is left out.
  void Add(const PixelBox& bounds, uint64_t look);
  const std::vector<DrawnItem>& Items() const { return items_; }

 private:
  std::vector<DrawnItem> items_;
};

// The pixels that differ between a target showing `previous` and one showing `next`; empty when none do.
PixelBox ChangedRegion(const FrameSignature& previous, const FrameSignature& next);

// Decides frame by frame what part of a target that keeps its picture to draw again. A frame draws the region
// that changed since the last drawn frame, and also the region the last drawn frame drew: a drawing backend
// may draw a picture differently in the second frame running that it draws it (a pixel-sized copy once its size
// holds), so everything drawn in a frame is drawn once more before it is left alone, and what the target keeps
// comes out as a full redraw would draw it. Once nothing changed for two frames nothing is drawn.
class RedrawPlanner {
 public:
  // The region of `whole` to draw for a frame that will draw `next` (empty: none); `next` is taken over and left
  // holding an old signature for the caller to refill.
  PixelBox Plan(FrameSignature& next, const PixelBox& whole);
  // The next frame is drawn whole (a new target size, a picture lost or of unknown content).
  void Invalidate() { whole_ = true; }

 private:
  FrameSignature shown_;
  PixelBox settling_;
  bool whole_ = true;
};

}  // namespace engine
