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

namespace engine::sdl {

namespace {

// A 2D affine map: p -> origin + p.x * ex + p.y * ey.
struct Affine {
  Vec2 origin;
  Vec2 ex;
  Vec2 ey;
  Vec2 Apply(Vec2 p) const { return origin + ex * p.x + ey * p.y; }
  // this after inner: p -> this(inner(p)).
  Affine After(const Affine& inner) const {
    return {Apply(inner.origin), ex * inner.ex.x + ey * inner.ex.y, ex * inner.ey.x + ey * inner.ey.y};
  }
};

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

// The object's local space -> world, from three transformed points (the transform's placement is affine too).
Affine LocalToWorld(const Transform& transform) {
  const Vec2 origin = transform.TransformPoint({0, 0, 0}).XY();
  return {origin, transform.TransformPoint({1, 0, 0}).XY() - origin, transform.TransformPoint({0, 1, 0}).XY() - origin};
}

Uint8 Channel(float value) { return Uint8(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }

SDL_Rect ToPixelRect(const Rect& area) {
  const int left = int(std::lround(area.x));
  const int top = int(std::lround(area.y));
  return {left, top, int(std::lround(area.x + area.width)) - left, int(std::lround(area.y + area.height)) - top};
}

// The picture resampled to width x height: each target pixel averages a grid of bilinear samples over its
// footprint (up to 4 x 4), weighted by alpha so transparent pixels do not darken the edges.
Image ResampleImage(const Image& source, int width, int height) {
  Image result(width, height);
  const float scaleX = float(source.width) / float(width);
  const float scaleY = float(source.height) / float(height);
  // Enough samples to cover the footprint when shrinking; one bilinear sample when growing.
  const int kTaps = std::clamp(int(std::ceil(std::max(scaleX, scaleY))), 1, 4);
  auto texel = [&](int x, int y) {
    return source.Pixel(std::clamp(x, 0, source.width - 1), std::clamp(y, 0, source.height - 1));
  };
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      float sum[4] = {0, 0, 0, 0};
      for (int ty = 0; ty < kTaps; ++ty) {
        for (int tx = 0; tx < kTaps; ++tx) {
          const float sx = (float(x) + (float(tx) + 0.5f) / float(kTaps)) * scaleX - 0.5f;
          const float sy = (float(y) + (float(ty) + 0.5f) / float(kTaps)) * scaleY - 0.5f;
          const int x0 = int(std::floor(sx));
          const int y0 = int(std::floor(sy));
          const float fx = sx - float(x0);
          const float fy = sy - float(y0);
          const float weights[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
          const uint8_t* taps[4] = {texel(x0, y0), texel(x0 + 1, y0), texel(x0, y0 + 1), texel(x0 + 1, y0 + 1)};
          for (int i = 0; i < 4; ++i) {
            const float alpha = float(taps[i][3]) * weights[i];
            sum[0] += float(taps[i][0]) * alpha;
            sum[1] += float(taps[i][1]) * alpha;
            sum[2] += float(taps[i][2]) * alpha;
            sum[3] += alpha;
          }
        }
      }
      uint8_t* out = result.Pixel(x, y);
      for (int c = 0; c < 3; ++c) out[c] = sum[3] > 0.0f ? uint8_t(std::lround(std::min(sum[c] / sum[3], 255.0f))) : 0;
      out[3] = uint8_t(std::lround(std::min(sum[3] / float(kTaps * kTaps), 255.0f)));
    }
  }
  return result;
}

}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, SpriteArt art) : renderer_(renderer), art_(std::move(art)) {}

SceneRenderer::~SceneRenderer() {
  for (auto& [name, picture] : pictures_) {
    if (picture.texture) SDL_DestroyTexture(picture.texture);
  }
  for (auto& [key, sized] : sized_) SDL_DestroyTexture(sized.texture);
}

SDL_Texture* SceneRenderer::MakeTexture(const Image& image, const std::string& name) {
  // Stored in the layout software targets use, so copies need no per-pixel format conversion.
  std::vector<uint8_t> converted(image.rgba.size());
  SDL_Texture* texture =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, image.width, image.height);
  if (!texture) {
    Log::Error("cannot make the texture of sprite \"" + name + "\": " + SDL_GetError());
    return nullptr;
  }
  if (SDL_ConvertPixels(image.width, image.height, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), image.width * 4,
                        SDL_PIXELFORMAT_ARGB8888, converted.data(), image.width * 4) != 0 ||
      SDL_UpdateTexture(texture, nullptr, converted.data(), image.width * 4) != 0 ||
      SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND) != 0) {
    Log::Error("cannot fill the texture of sprite \"" + name + "\": " + SDL_GetError());
    SDL_DestroyTexture(texture);
    return nullptr;
  }
  return texture;
}

const SceneRenderer::Picture& SceneRenderer::PictureFor(const Sprite& sprite) {
  if (const auto found = pictures_.find(sprite.name); found != pictures_.end()) return found->second;

  Picture picture;
  std::optional<Image> image = art_ ? art_(sprite) : std::nullopt;
  if (!image || !image->IsValid()) {
    Log::Warning("no picture for sprite \"" + sprite.name + "\": it is not drawn");
  } else {
    picture.texture = MakeTexture(*image, sprite.name);
    if (picture.texture) {
      picture.image = std::move(image);
      ++madeTextures_;
    }
  }
  // A failure is remembered too, so the name is reported once and never retried every frame.
  return pictures_.emplace(sprite.name, std::move(picture)).first->second;
}

SDL_Texture* SceneRenderer::SizedTextureFor(const Sprite& sprite, const Picture& picture, int width, int height) {
  if (picture.image->width == width && picture.image->height == height) return picture.texture;
  SizedKey key{sprite.name, width, height};
  if (const auto found = sized_.find(key); found != sized_.end()) {
    found->second.lastFrame = frame_;
    return found->second.texture;
  }
  const bool steady = askedLastFrame_.contains(key);
  askedThisFrame_.insert(key);
  if (!steady) return nullptr;

  if (int(sized_.size()) >= kMaxSizedTextures) {
    auto oldest = sized_.begin();
    for (auto at = sized_.begin(); at != sized_.end(); ++at) {
      if (at->second.lastFrame < oldest->second.lastFrame) oldest = at;
    }
    SDL_DestroyTexture(oldest->second.texture);
    sized_.erase(oldest);
  }
  SDL_Texture* texture = MakeTexture(ResampleImage(*picture.image, width, height), sprite.name);
  if (!texture) return nullptr;
  sized_.emplace(std::move(key), SizedTexture{texture, frame_});
  return texture;
}

void SceneRenderer::Flush(SDL_Texture* texture) {
  if (indices_.empty()) return;
  if (SDL_RenderGeometry(renderer_, texture, vertices_.data(), int(vertices_.size()), indices_.data(),
                         int(indices_.size())) != 0) {
    Log::Error(std::string("SDL_RenderGeometry failed: ") + SDL_GetError());
  }
  ++stats_.drawCalls;
  vertices_.clear();
  indices_.clear();
}

void SceneRenderer::Draw(const World& world, const Rect& area) {
  stats_.sprites = 0;
  stats_.drawCalls = 0;
  stats_.textures = madeTextures_ + int(sized_.size());
  if (!(area.width > 0.0f) || !(area.height > 0.0f)) return;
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
  const SDL_Rect clip = ToPixelRect(area);
  SDL_RenderSetClipRect(renderer_, &clip);

  ++frame_;
  askedLastFrame_.swap(askedThisFrame_);
  askedThisFrame_.clear();
  CollectDrawList(world, drawList_);
  SDL_Texture* batchTexture = nullptr;
  const Sprite* lastSprite = nullptr;
  const Picture* lastPicture = nullptr;
  for (const SpriteRenderer* renderer : drawList_) {
    // Runs of the same sprite are the common case (a board of one kind): skip the name lookup for them.
    const Sprite* sprite = renderer->GetSprite().get();
    const Picture& picture = sprite == lastSprite ? *lastPicture : PictureFor(*sprite);
    lastSprite = sprite;
    lastPicture = &picture;
    if (!picture.texture) continue;

    const Affine toArea = worldToArea.After(LocalToWorld(renderer->GetTransform()));
    const Rect local = renderer->LocalBounds();
    // Corners in local space: bottom-left, bottom-right, top-right, top-left.
    Vec2 corners[4] = {toArea.Apply({local.XMin(), local.YMin()}), toArea.Apply({local.XMax(), local.YMin()}),
                       toArea.Apply({local.XMax(), local.YMax()}), toArea.Apply({local.XMin(), local.YMax()})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& corner : corners) {
      minX = std::min(minX, corner.x);
      maxX = std::max(maxX, corner.x);
      minY = std::min(minY, corner.y);
      maxY = std::max(maxY, corner.y);
    }
    if (maxX <= area.x || minX >= areaRight || maxY <= area.y || minY >= areaBottom) continue;

    SDL_Texture* texture = picture.texture;
    // Upright and unflipped on screen (x to the right, y down): try the texture of the exact pixel size.
    constexpr float kUpright = 1e-3f;
    if (!renderer->FlipX() && !renderer->FlipY() && corners[1].x > corners[0].x && corners[3].y < corners[0].y &&
        std::fabs(corners[1].y - corners[0].y) < kUpright && std::fabs(corners[3].x - corners[0].x) < kUpright) {
      const int width = int(std::lround(maxX - minX));
      const int height = int(std::lround(maxY - minY));
      // Only sizes up to twice the picture: big stretched sprites are few and would cost much memory.
      if (width >= 1 && height >= 1 && width <= 2 * picture.image->width && height <= 2 * picture.image->height) {
        if (SDL_Texture* sized = SizedTextureFor(*sprite, picture, width, height)) {
          texture = sized;
          // Whole pixels down and left, as the software renderer itself places a fractional rectangle, so the
          // switch from the stretched picture moves nothing.
          const float left = std::floor(minX);
          const float top = std::floor(minY);
          corners[0] = {left, top + float(height)};
          corners[1] = {left + float(width), top + float(height)};
          corners[2] = {left + float(width), top};
          corners[3] = {left, top};
        }
      }
    }

    if (texture != batchTexture) {
      Flush(batchTexture);
      batchTexture = texture;
    }
    // The picture's rows run from the top, so v = 1 at the bottom edge; a flip mirrors the picture as well as
    // moving the bounds (LocalBounds already moved them).
    const float uLeft = renderer->FlipX() ? 1.0f : 0.0f;
    const float vBottom = renderer->FlipY() ? 0.0f : 1.0f;
    const float uv[4][2] = {
        {uLeft, vBottom}, {1.0f - uLeft, vBottom}, {1.0f - uLeft, 1.0f - vBottom}, {uLeft, 1.0f - vBottom}};
    const Color color = renderer->GetColor();
    const SDL_Color tint = {Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)};
    const int first = int(vertices_.size());
    for (int i = 0; i < 4; ++i) {
      vertices_.push_back(SDL_Vertex{{corners[i].x, corners[i].y}, tint, {uv[i][0], uv[i][1]}});
    }
    // The split along the bottom-right / top-left diagonal: SDL's software renderer turns this pattern into a
    // rectangle copy only when the quad truly is one (the other diagonal mapped quarter-turned quads wrongly).
    for (const int index : {0, 1, 3, 1, 2, 3}) indices_.push_back(first + index);
    ++stats_.sprites;
  }
  Flush(batchTexture);
  stats_.textures = madeTextures_ + int(sized_.size());

  SDL_RenderSetClipRect(renderer_, hadClip ? &previousClip : nullptr);
}

}  // namespace engine::sdl
