#include "platform/sdl/sdl_geometry_batch.h"

#include <string>

#include "platform/core/log.h"

namespace engine::sdl {

void GeometryBatch::AddQuad(SDL_Renderer* renderer, SDL_Texture* texture, const Vec2 (&corners)[4],
                            const Vec2 (&uv)[4], SDL_Color color, bool opaque) {
  opaque = opaque && texture;
  if (texture != texture_ || opaque != opaque_) {
    Flush(renderer);
    texture_ = texture;
    opaque_ = opaque;
  }
  const int first = int(vertices_.size());
  for (int i = 0; i < 4; ++i) vertices_.push_back(SDL_Vertex{{corners[i].x, corners[i].y}, color, {uv[i].x, uv[i].y}});
  // The split along the bottom-right / top-left diagonal: SDL's software renderer turns this pattern into a
  // rectangle copy only when the quad truly is one (the other diagonal mapped quarter-turned quads wrongly).
  for (const int index : {0, 1, 3, 1, 2, 3}) indices_.push_back(first + index);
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
