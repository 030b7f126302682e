#pragma once
// 2D affine transforms of the UI: composing a child's placement onto its parent's, and the way back for
// hit-testing. Root space is design pixels, origin top-left, y down; a positive rotation turns clockwise on screen.

#include "platform/core/math.h"
#include "platform/ui/ui_draw_list.h"

namespace engine::ui {

// outer ∘ inner: first inner, then outer.
Affine2D Compose(const Affine2D& outer, const Affine2D& inner);
// The inverse; false when the transform collapses the plane (a zero scale), and then `out` is untouched.
bool Invert(const Affine2D& transform, Affine2D& out);
// The placement of a box of `size` at `pos` (its top-left corner in the parent), scaled by `scale` and rotated by
// `degrees` around the point `pivot` (normalised to the box).
Affine2D Placement(Vec2 pos, Vec2 size, Vec2 pivot, Vec2 scale, float degrees);
// Only the linear part (no translation): how a motion maps.
Vec2 ApplyLinear(const Affine2D& transform, Vec2 v);
// The axis-aligned rectangle around the transformed box (0,0)..size.
Rect BoundingRect(const Affine2D& transform, Vec2 size);
// The overlap of two rectangles; an empty rectangle (width or height <= 0) counts as "no limit".
Rect IntersectClip(const Rect& a, const Rect& b);

}  // namespace engine::ui
