#include "platform/sdl/sdl_scene_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/draw_list.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "platform/sdl/sdl_draw_math.h"

namespace engine::sdl {

namespace {

// World point -> target pixel (y down) inside `area`, through the camera's own conversion so the drawing agrees
// with every world/screen conversion the game makes. The camera's map is affine, so three points define it.
Affine WorldToArea(const Camera& camera, const Rect& area) {
  auto toArea = [&](Vec3 world) {
    const Vec3 viewport = camera.WorldToViewportPoint(world);
    return Vec2{area.x + viewport.x * area.width, area.y + (1.0f - viewport.y) * area.height};
  };
  const Vec2 origin = toArea({0, 0, 0});
  return {origin, toArea({1, 0, 0}) - origin, toArea({0, 1, 0}) - origin};
}

}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, SpriteArt art)
    : renderer_(renderer), textures_(renderer, std::move(art)) {}

SceneRenderer::~SceneRenderer() = default;

void SceneRenderer::Draw(const World& world, const Rect& area) {
  stats_.sprites = 0;
  stats_.drawCalls = 0;
  stats_.textures = textures_.Count();
  if (!(area.width > 0.0f) || !(area.height > 0.0f)) return;
  // A scene still being built shows nothing until it goes live.
  if (world.ActiveScene().Building()) return;
  const Camera* camera = Camera::Main(world);
  if (!camera) {
    if (!warnedNoCamera_) Log::Warning("the scene has no main camera: nothing is drawn");
    warnedNoCamera_ = true;
    return;
  }
  warnedNoCamera_ = false;

  const Affine worldToArea = WorldToArea(*camera, area);
  const float areaRight = area.x + area.width;
  const float areaBottom = area.y + area.height;

  SDL_Rect previousClip = {0, 0, 0, 0};
  const bool hadClip = SDL_RenderIsClipEnabled(renderer_) == SDL_TRUE;
  if (hadClip) SDL_RenderGetClipRect(renderer_, &previousClip);
  // Within the clip in force, so a redraw of part of the target stays in that part.
  SDL_Rect clip = ToPixelRect(area);
  if (hadClip && !SDL_IntersectRect(&clip, &previousClip, &clip)) clip = {0, 0, 0, 0};
  SDL_RenderSetClipRect(renderer_, &clip);

  textures_.BeginFrame();
  batch_.ResetCalls();
  CollectDrawList(world, drawList_);
  const Sprite* lastSprite = nullptr;
  const SpriteTextures::Picture* lastPicture = nullptr;
  for (const SpriteRenderer* renderer : drawList_) {
    // Runs of the same sprite are the common case (a board of one kind): skip the name lookup for them.
    const Sprite* sprite = renderer->GetSprite().get();
    const SpriteTextures::Picture& picture = sprite == lastSprite ? *lastPicture : textures_.PictureFor(*sprite);
    lastSprite = sprite;
    lastPicture = &picture;
    if (!picture.texture) continue;

    const Affine toArea = worldToArea.After(LocalToWorld(renderer->GetTransform()));
    Vec2 corners[4];
    SpriteCorners(*renderer, toArea, corners);
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& corner : corners) {
      minX = std::min(minX, corner.x);
      maxX = std::max(maxX, corner.x);
      minY = std::min(minY, corner.y);
      maxY = std::max(maxY, corner.y);
    }
    if (maxX <= area.x || minX >= areaRight || maxY <= area.y || minY >= areaBottom) continue;

    // Unflipped, the picture may come pixel-sized (drawn snapped to whole pixels) when it sits upright.
    SDL_Texture* texture = renderer->FlipX() || renderer->FlipY()
                               ? picture.texture
                               : textures_.TextureForQuad(sprite->name, picture, corners);
    Vec2 uv[4];
    SpriteUv(*renderer, uv);
    batch_.AddQuad(renderer_, texture, corners, uv, ToSdlColor(renderer->GetColor()));
    ++stats_.sprites;
  }
  batch_.Flush(renderer_);
  stats_.drawCalls = batch_.Calls();
  stats_.textures = textures_.Count();

  SDL_RenderSetClipRect(renderer_, hadClip ? &previousClip : nullptr);
}

}  // namespace engine::sdl
