#pragma once
// Where the scene renderer puts a sprite, and a description of every sprite a frame draws, for tools and tests
// that read a frame without looking at its pixels (`shot --describe`).
//
// A sprite's corners go through Camera::Main(world) into `area` (target pixels, y down, where the design sits),
// as the scene renderer and the frame signature place them. The description follows the draw list
// (CollectDrawList: back to front) and leaves out what the renderer culls: sprites wholly outside the area, and
// everything when there is no main camera or the area is empty.
//
//   sprite    the sprite's name          object   the name of the renderer's object
//   world     the axis-aligned world box around the drawn sprite (SpriteRenderer::Bounds)
//   picture   the box around its corners in target pixels (not cut to the area)
//   layer, order   the sorting layer and order     color   the tint, alpha included

#include <string>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/math.h"

namespace engine {

class Camera;
class JsonWriter;
class SpriteRenderer;
class World;

// A sprite's corners in target pixels and the box around them.
struct SpriteOnTarget {
  Vec2 corners[4];
  Rect box;
  // Whether any of the box lies inside the area (the renderer draws it).
  bool drawn = false;
};
SpriteOnTarget PlaceSprite(const Camera& camera, const SpriteRenderer& renderer, const Rect& area);

struct SpriteDescription {
  std::string sprite;
  std::string object;
  Rect world;
  Rect picture;
  int layer = 0;
  int order = 0;
  Color color;
  bool operator==(const SpriteDescription&) const = default;
};

// Appends a record for every sprite the scene renderer draws of `world` into `area`.
void DescribeScene(const World& world, const Rect& area, std::vector<SpriteDescription>& out);
// The records as a JSON array, keys in the order of the struct's fields.
void WriteSceneDescription(const std::vector<SpriteDescription>& sprites, JsonWriter& json);

}  // namespace engine
