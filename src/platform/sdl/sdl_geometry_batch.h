#pragma once
// Quads gathered into one SDL_RenderGeometry call per texture: consecutive quads of the same texture (or of no
// texture, plain colour) are sent together, so a board of a few colours or a 9-sliced panel costs one call each.

#include <SDL.h>

#include <vector>

#include "platform/core/math.h"
#include "platform/sdl/sdl_quad_clip.h"

namespace engine::sdl {

class GeometryBatch {
 public:
  // Corners in target pixels in the order bottom-left, bottom-right, top-right, top-left of the picture, with
  // their texture coordinates; `texture` may be nullptr for a plain colour. A texture or blend mode other than the
  // batch's sends the batch first. `opaque` draws without blending (for a quad whose texels and colour are all
  // opaque: SDL's software renderer copies several times faster than it blends); the texture is left blended.
  // A quad larger than the renderer's viewport either way is cut down to the pieces covering it first (CutQuad),
  // so no quad asks SDL for much more than the target's pixels; one with a corner that is not a finite number is
  // left out.
  void AddQuad(SDL_Renderer* renderer, SDL_Texture* texture, const Vec2 (&corners)[4], const Vec2 (&uv)[4],
               SDL_Color color, bool opaque = false);
  // Sends what is gathered (nothing when empty).
  void Flush(SDL_Renderer* renderer);
  // SDL_RenderGeometry calls made since the last ResetCalls.
  int Calls() const { return calls_; }
  void ResetCalls() { calls_ = 0; }

 private:
  SDL_Texture* texture_ = nullptr;
  bool opaque_ = false;
  // Kept between frames so a frame allocates nothing once they have grown.
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  std::vector<QuadPiece> pieces_;
  int calls_ = 0;
};

}  // namespace engine::sdl
