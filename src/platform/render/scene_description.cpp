/*
 * Projects sprites through the main camera into target pixels, keeps the visible ones as plain
 * records and writes those as JSON. PlaceSprite holds the shared geometry: DescribeScene and
 * AddSceneSignature both call it for each renderer in the draw list, so they agree on position and
 * culling. Writing needs only the records, not the world.
 */
#include "platform/render/scene_description.h"

#include <algorithm>

#include "platform/core/json_writer.h"
#include "platform/render/camera.h"
#include "platform/render/draw_list.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace engine {

SpriteOnTarget PlaceSprite(const Camera& camera, const SpriteRenderer& renderer, const Rect& area) {
  SpriteOnTarget placed;
  const Transform& transform = renderer.GetTransform();
  const Rect local = renderer.LocalBounds();
  // The order runs around the rectangle and carries over to placed.corners, which the frame
  // signature hashes in sequence.
  const Vec2 corners[4] = {{local.XMin(), local.YMin()},
                           {local.XMax(), local.YMin()},
                           {local.XMax(), local.YMax()},
                           {local.XMin(), local.YMax()}};
  float minX = 0, maxX = 0, minY = 0, maxY = 0;
  for (int i = 0; i < 4; ++i) {
    const Vec3 viewport = camera.WorldToViewportPoint(transform.TransformPoint({corners[i].x, corners[i].y, 0.0f}));
    // Viewport y grows upward and target y downward, hence the flip: in a 200 by 100 area at the
    // origin, viewport (0.25, 0.75) lands on (50, 25).
    const Vec2 at = {area.x + viewport.x * area.width, area.y + (1.0f - viewport.y) * area.height};
    placed.corners[i] = at;
    // The first corner replaces the zeros, which would otherwise stretch the box to the target's
    // origin.
    minX = i == 0 ? at.x : std::min(minX, at.x);
    maxX = i == 0 ? at.x : std::max(maxX, at.x);
    minY = i == 0 ? at.y : std::min(minY, at.y);
    maxY = i == 0 ? at.y : std::max(maxY, at.y);
  }
  placed.box = {minX, minY, maxX - minX, maxY - minY};
  // Strict comparisons leave out a box that only touches an edge.
  placed.drawn = maxX > area.XMin() && minX < area.XMax() && maxY > area.YMin() && minY < area.YMax();
  return placed;
}

void DescribeScene(const World& world, const Rect& area, std::vector<SpriteDescription>& out) {
  // Written as a negation so that a NaN size returns here too.
  if (!(area.width > 0.0f) || !(area.height > 0.0f)) return;
  const Camera* camera = Camera::Main(world);
  if (!camera) return;
  for (const SpriteRenderer* renderer : CollectDrawList(world)) {
    const SpriteOnTarget placed = PlaceSprite(*camera, *renderer, area);
    if (!placed.drawn) continue;
    SpriteDescription& record = out.emplace_back();
    // Dereferenced unchecked, so each listed renderer must have a sprite.
    record.sprite = renderer->GetSprite()->name;
    record.object = renderer->GetGameObject()->Name();
    record.world = renderer->Bounds();
    record.picture = placed.box;
    record.layer = renderer->SortingLayer();
    record.order = renderer->SortingOrder();
    record.color = renderer->GetColor();
  }
}

void WriteSceneDescription(const std::vector<SpriteDescription>& sprites, JsonWriter& json) {
  json.BeginArray();
  for (const SpriteDescription& sprite : sprites) {
    json.BeginObject();
    json.Key("sprite").String(sprite.sprite);
    json.Key("object").String(sprite.object);
    json.Key("world");
    WriteJsonBox(sprite.world, json);
    json.Key("picture");
    WriteJsonBox(sprite.picture, json);
    json.Key("layer").Integer(sprite.layer);
    json.Key("order").Integer(sprite.order);
    json.Key("color");
    WriteJsonColor(sprite.color, json);
    json.EndObject();
  }
  json.EndArray();
}

}  // namespace engine
