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

void SceneRenderer::DrawSurround(const std::string& spriteName, const Rect& area, int width, int height) {
  if (width <= 0 || height <= 0) return;
  const int left = std::clamp(int(std::lround(area.x)), 0, width);
  const int right = std::clamp(int(std::lround(area.x + area.width)), left, width);
  const int top = std::clamp(int(std::lround(area.y)), 0, height);
  const int bottom = std::clamp(int(std::lround(area.y + area.height)), top, height);
  if (left == 0 && right == width && top == 0 && bottom == height) return;
  const SpriteTextures::Picture& picture = textures_.PictureFor(Sprite(spriteName, 1, 1));
  int textureWidth = 0;
  int textureHeight = 0;
  if (!picture.texture || SDL_QueryTexture(picture.texture, nullptr, nullptr, &textureWidth, &textureHeight) != 0) return;
  // One band of the target, with the part of the picture that lies over it.
  const auto band = [&](int x0, int y0, int x1, int y1) {
    if (x1 <= x0 || y1 <= y0) return;
    const SDL_Rect target = {x0, y0, x1 - x0, y1 - y0};
    const SDL_Rect source = {x0 * textureWidth / width, y0 * textureHeight / height,
                             std::max(1, (x1 - x0) * textureWidth / width),
                             std::max(1, (y1 - y0) * textureHeight / height)};
    SDL_RenderCopy(renderer_, picture.texture, &source, &target);
  };
  band(0, 0, left, height);
  band(right, 0, width, height);
  band(left, 0, right, top);
  band(left, bottom, right, height);
}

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
