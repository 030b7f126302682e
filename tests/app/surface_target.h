#pragma once
// A software renderer drawing into a memory surface, and counts of the pixels a drawing changed, for the pixel
// checks of the text and UI drawing tests.

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace engine::sdl {

inline constexpr Uint32 kBackground = 0xFF204060;

// A software renderer drawing into a plain surface, cleared to an opaque background.
class SurfaceTarget {
 public:
  SurfaceTarget(int width, int height, Uint32 format = SDL_PIXELFORMAT_ARGB8888)
      : surface_(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format)),
        renderer_(surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr) {
    Clear();
  }
  ~SurfaceTarget() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
  }
  SDL_Renderer* Renderer() const { return renderer_; }
  SDL_Surface* Surface() const { return surface_; }
  int Width() const { return surface_->w; }
  int Height() const { return surface_->h; }
  // Draws still queued in the renderer land first, so they cannot paint over the cleared surface later.
  void Clear() {
    if (renderer_) SDL_RenderFlush(renderer_);
    SDL_FillRect(surface_, nullptr, kBackground);
  }
  // Clear, then a different value in every pixel, so a blend that reads the wrong pixel shows.
  void FillWithPattern() {
    Clear();
    for (int y = 0; y < surface_->h; ++y) {
      auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface_->pixels) + y * surface_->pitch);
      for (int x = 0; x < surface_->w; ++x) row[x] = Uint32(x * 0x01030507u + y * 0x0B0D1113u);
    }
  }
  // The pixels as they are once every queued draw has reached the surface.
  std::vector<Uint32> Pixels() {
    SDL_RenderFlush(renderer_);
    std::vector<Uint32> pixels(size_t(surface_->w) * surface_->h);
    for (int y = 0; y < surface_->h; ++y) {
      const auto* row =
          reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch);
      std::copy(row, row + surface_->w, pixels.begin() + ptrdiff_t(y) * surface_->w);
    }
    return pixels;
  }

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

struct PixelBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // [x0, x1) x [y0, y1)
  bool Contains(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};

struct DiffCount {
  int inside = 0;
  int outside = 0;
  PixelBox bounds = {1 << 30, 1 << 30, -1, -1};  // of every changed pixel
};

inline DiffCount CountChanges(const std::vector<Uint32>& before, const std::vector<Uint32>& after, int width,
                       const PixelBox& box) {
  DiffCount count;
  for (size_t i = 0; i < before.size(); ++i) {
    if (before[i] == after[i]) continue;
    const int x = int(i % size_t(width));
    const int y = int(i / size_t(width));
    ++(box.Contains(x, y) ? count.inside : count.outside);
    count.bounds.x0 = std::min(count.bounds.x0, x);
    count.bounds.y0 = std::min(count.bounds.y0, y);
    count.bounds.x1 = std::max(count.bounds.x1, x + 1);
    count.bounds.y1 = std::max(count.bounds.y1, y + 1);
  }
  return count;
}

inline std::vector<Uint32> Background(const SurfaceTarget& target) {
  return std::vector<Uint32>(size_t(target.Width()) * target.Height(), kBackground);
}

}  // namespace engine::sdl
