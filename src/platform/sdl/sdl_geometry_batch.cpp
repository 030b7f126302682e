#include "platform/sdl/sdl_geometry_batch.h"

#include <string>

#include "platform/core/log.h"
#include "platform/sdl/sdl_quad_clip.h"

namespace engine::sdl {

void GeometryBatch::AddQuad(SDL_Renderer* renderer, SDL_Texture* texture, const Vec2 (&corners)[4], const Vec2 (&uv)[4],
                            SDL_Color color, bool opaque) {
  opaque = opaque && texture;
  if (texture != texture_ || opaque != opaque_) {
    Flush(renderer);
    texture_ = texture;
    opaque_ = opaque;
  }
  // Coordinates relative to the viewport, which is the part of the target drawing reaches.
  SDL_Rect viewport = {0, 0, 0, 0};
  SDL_RenderGetViewport(renderer, &viewport);
  const Rect area = {0.0f, 0.0f, float(viewport.w), float(viewport.h)};
  if (QuadFitsArea(corners, area)) {
    const int first = int(vertices_.size());
    for (int i = 0; i < 4; ++i)
      vertices_.push_back(SDL_Vertex{{corners[i].x, corners[i].y}, color, {uv[i].x, uv[i].y}});
    // The split along the bottom-right / top-left diagonal: SDL's software renderer turns this pattern into a
    // rectangle copy only when the quad truly is one (the other diagonal mapped quarter-turned quads wrongly).
    for (const int index : {0, 1, 3, 1, 2, 3}) indices_.push_back(first + index);
    return;
  }
  int texelsWide = 0, texelsHigh = 0;
  if (texture) SDL_QueryTexture(texture, nullptr, nullptr, &texelsWide, &texelsHigh);
  CutQuad(corners, uv, texelsWide, texelsHigh, area, pieces_);
  for (const QuadPiece& piece : pieces_) {
    const int start = int(vertices_.size());
    for (int i = 0; i < piece.count; ++i) {
      vertices_.push_back(SDL_Vertex{{piece.corners[i].x, piece.corners[i].y}, color, {piece.uv[i].x, piece.uv[i].y}});
    }
    if (piece.quad) {
      for (const int index : {0, 1, 3, 1, 2, 3}) indices_.push_back(start + index);
      continue;
    }
    // A piece of one texel: triangles around its centre, which SDL never takes for a rectangle copy (that would
    // truncate its texture coordinates to nothing).
    Vec2 centre = {0.0f, 0.0f};
    for (int i = 0; i < piece.count; ++i) centre += piece.corners[i] * (1.0f / float(piece.count));
    vertices_.push_back(SDL_Vertex{{centre.x, centre.y}, color, {piece.uv[0].x, piece.uv[0].y}});
    for (int i = 0; i < piece.count; ++i) {
      for (const int index : {piece.count, i, (i + 1) % piece.count}) indices_.push_back(start + index);
    }
  }
}

void GeometryBatch::Flush(SDL_Renderer* renderer) {
  if (indices_.empty()) return;
  // The blend mode is taken into each queued draw, so switching it back right after is safe.
  if (opaque_) SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
  if (SDL_RenderGeometry(renderer, texture_, vertices_.data(), int(vertices_.size()), indices_.data(),
                         int(indices_.size())) != 0) {
    Log::Error(std::string("SDL_RenderGeometry failed: ") + SDL_GetError());
  }
  if (opaque_) SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
  ++calls_;
  vertices_.clear();
  indices_.clear();
}

}  // namespace engine::sdl
