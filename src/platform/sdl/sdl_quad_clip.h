#pragma once
// Cutting a quad down to the part of the target it can show, before SDL sees it.
//
// SDL's software renderer scales a copy that reaches past the target's edge through a temporary surface as large
// as the whole quad, and turns a rotated one through another, so a quad millions of pixels wide asks for terabytes;
// its triangles overflow their fixed-point sums a few thousand pixels out. A quad no larger than the area both ways
// costs at most the area's pixels and is left as it is (SDL clips it itself, to the same pixels as before); a
// larger one is cut down to the part of it that covers the area.
//
// SDL samples a texture at whole texels only (it truncates texture coordinates), so the cut keeps texels whole:
// where the texels are small next to the area, the quad is cut on the texel edges just outside the area (at most a
// sixteenth of the area more); where they are large, each texel showing becomes its own piece, clipped to the
// area and drawn in that texel's colour. Either way the picture keeps its place however few texels show.

#include <vector>

#include "platform/core/math.h"

namespace engine::sdl {

// A convex piece of a cut quad, its corners in order, each with its texture coordinates. `quad`: four corners in
// the quad's own order (bottom-left, bottom-right, top-right, top-left of the picture).
struct QuadPiece {
  Vec2 corners[8];
  Vec2 uv[8];
  int count = 0;
  bool quad = false;
};

// True when the quad's bounding box is no wider and no taller than `area` and every corner is a finite number.
bool QuadFitsArea(const Vec2 (&corners)[4], const Rect& area);

// The pieces of the quad (corners bottom-left, bottom-right, top-right, top-left of the picture, a parallelogram
// whose texture coordinates run along its sides, as every quad of the drawing code is) that cover `area`;
// `texelsWide` x `texelsHigh` is the texture's size (0 x 0 for a plain colour). Nothing when no part of it is
// inside the area, a corner is not a finite number, or the quad has no area.
void CutQuad(const Vec2 (&corners)[4], const Vec2 (&uv)[4], int texelsWide, int texelsHigh, const Rect& area,
             std::vector<QuadPiece>& pieces);

}  // namespace engine::sdl
