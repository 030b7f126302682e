#pragma once
// Sprites: named images with a size known without any backend, so the game can measure them headless.
//
// A Sprite is a small immutable value shared by pointer (SpritePtr) between the renderers that show it. The
// backend finds the pixels by the sprite's name. The SpriteLibrary is the registry by name that the art recipes
// fill at start-up (headless runs fill it too, with the same sizes).

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/math.h"

namespace engine {

// Insets in pixels from each edge that stay unscaled when a sprite is drawn 9-sliced.
struct SpriteBorder {
  float left = 0.0f;
  float bottom = 0.0f;
  float right = 0.0f;
  float top = 0.0f;
  constexpr bool operator==(const SpriteBorder&) const = default;
};

struct Sprite {
  Sprite() = default;
  Sprite(std::string spriteName, int width, int height, float unitPixels = 100.0f, Vec2 pivotPoint = {0.5f, 0.5f},
         SpriteBorder sliceBorder = {})
      : name(std::move(spriteName)),
        pixelWidth(width),
        pixelHeight(height),
        pixelsPerUnit(unitPixels),
        pivot(pivotPoint),
        border(sliceBorder) {}

  std::string name;
  int pixelWidth = 0;
  int pixelHeight = 0;
  float pixelsPerUnit = 100.0f;
  // The point the sprite is placed by, normalised: (0, 0) lower-left, (1, 1) upper-right.
  Vec2 pivot = {0.5f, 0.5f};
  SpriteBorder border;

  // Size in world units: pixels / pixelsPerUnit.
  Vec2 Size() const;
  // The rectangle the sprite covers in its object's local space, with the pivot at the origin.
  Rect Bounds() const;
  // A sprite needs a name, a positive size and positive pixels per unit.
  bool IsValid() const;
};

using SpritePtr = std::shared_ptr<const Sprite>;

class SpriteLibrary {
 public:
  // Adds a sprite, or replaces the one with the same name (renderers holding the old one keep it). An invalid
  // sprite is refused with a log line and nullptr.
  SpritePtr Register(Sprite sprite);
  // The sprite with this name, or nullptr.
  SpritePtr Find(std::string_view name) const;
  bool Contains(std::string_view name) const { return sprites_.find(name) != sprites_.end(); }
  bool Remove(std::string_view name);
  int Count() const { return int(sprites_.size()); }
  // Every name, sorted.
  std::vector<std::string> Names() const;

 private:
  std::map<std::string, SpritePtr, std::less<>> sprites_;
};

}  // namespace engine
