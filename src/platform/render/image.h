#pragma once
// A picture in memory: width x height pixels, 8-bit RGBA with straight (not premultiplied) alpha, rows from the
// top. The game's art recipes draw sprites into images; a drawing backend turns them into textures.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace engine {

struct Sprite;

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes

  Image() = default;
  Image(int w, int h) : width(w), height(h), rgba(size_t(w > 0 ? w : 0) * size_t(h > 0 ? h : 0) * 4, 0) {}

  bool IsValid() const { return width > 0 && height > 0 && rgba.size() == size_t(width) * size_t(height) * 4; }
  uint8_t* Pixel(int x, int y) { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
  const uint8_t* Pixel(int x, int y) const { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
};

// Draws the picture of a sprite (found by the sprite's name), or nothing for a sprite it has no recipe for.
// The picture may have any resolution: it is stretched over the sprite's bounds.
using SpriteArt = std::function<std::optional<Image>(const Sprite& sprite)>;

}  // namespace engine
