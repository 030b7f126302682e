#include "platform/sdl/sdl_sprite_textures.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/log.h"

namespace engine::sdl {

namespace {

// The picture resampled to width x height: each target pixel averages a grid of bilinear samples over its
// footprint (up to 4 x 4), weighted by alpha so transparent pixels do not darken the edges.
Image ResampleImage(const Image& source, int width, int height) {
  Image result(width, height);
  const float scaleX = float(source.width) / float(width);
  const float scaleY = float(source.height) / float(height);
  // Enough samples to cover the footprint when shrinking; one bilinear sample when growing.
  const int kTaps = std::clamp(int(std::ceil(std::max(scaleX, scaleY))), 1, 4);
  // Samples past the border repeat the edge pixel, so the bilinear reads at x0 - 1 or x0 + 1 stay
  // inside the image.
  auto texel = [&](int x, int y) {
    return source.Pixel(std::clamp(x, 0, source.width - 1), std::clamp(y, 0, source.height - 1));
  };
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      float sum[4] = {0, 0, 0, 0};
      for (int ty = 0; ty < kTaps; ++ty) {
        for (int tx = 0; tx < kTaps; ++tx) {
          // The half offsets keep pixel centres aligned. Shrinking 4 pixels to 2 gives a scale of
          // 2 and 2 taps: target 0 samples at 0.25 * 2 - 0.5 = 0 and 0.75 * 2 - 0.5 = 1, target 1
          // at 2 and 3.
          const float sx = (float(x) + (float(tx) + 0.5f) / float(kTaps)) * scaleX - 0.5f;
          const float sy = (float(y) + (float(ty) + 0.5f) / float(kTaps)) * scaleY - 0.5f;
          // Floor, not a plain cast, because sx can be negative: growing 1 pixel to 2 starts at
          // -0.25, which must give column -1 and fraction 0.75.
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
      // Dividing by the summed alpha undoes the weighting: half opaque red and half clear stays
      // red 255, with alpha 128. A fully clear footprint gets black, which avoids a division by
      // zero.
      for (int c = 0; c < 3; ++c) out[c] = sum[3] > 0.0f ? uint8_t(std::lround(std::min(sum[c] / sum[3], 255.0f))) : 0;
      // The four weights of a tap add up to 1, so the number of taps is the whole divisor.
      out[3] = uint8_t(std::lround(std::min(sum[3] / float(kTaps * kTaps), 255.0f)));
    }
  }
  return result;
}

}  // namespace

SpriteTextures::SpriteTextures(SDL_Renderer* renderer, SpriteArt art) : renderer_(renderer), art_(std::move(art)) {}

SpriteTextures::~SpriteTextures() {
  for (auto& [name, picture] : pictures_) {
    if (picture.texture) SDL_DestroyTexture(picture.texture);
  }
  // Only textures that were really made are stored here, so no null test is needed, unlike for
  // pictures_, which also remembers failures.
  for (auto& [key, sized] : sized_) SDL_DestroyTexture(sized.texture);
}

void SpriteTextures::BeginFrame() {
  ++frame_;
  // Swap first, then clear: this frame's requests become last frame's, and the older set is
  // dropped.
  askedLastFrame_.swap(askedThisFrame_);
  askedThisFrame_.clear();
}

SDL_Texture* SpriteTextures::MakeTexture(const Image& image, const std::string& name) {
  // Stored in the layout software targets use, so copies need no per-pixel format conversion.
  ArgbPixels converted{image.width, image.height, std::vector<Uint32>(size_t(image.width) * size_t(image.height))};
  SDL_Texture* texture =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, image.width, image.height);
  if (!texture) {
    Log::Error("cannot make the texture of sprite \"" + name + "\": " + SDL_GetError());
    return nullptr;
  }
  // RGBA32 means bytes in R, G, B, A order on any machine, while ARGB8888 is a packed 32-bit word.
  // The chain stops at the first failing call, and the texture is then destroyed before pixels_
  // hears of it.
  if (SDL_ConvertPixels(image.width, image.height, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), image.width * 4,
                        SDL_PIXELFORMAT_ARGB8888, converted.pixels.data(), image.width * 4) != 0 ||
      SDL_UpdateTexture(texture, nullptr, converted.pixels.data(), image.width * 4) != 0 ||
      SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND) != 0) {
    Log::Error("cannot fill the texture of sprite \"" + name + "\": " + SDL_GetError());
    SDL_DestroyTexture(texture);
    return nullptr;
  }
  pixels_.emplace(texture, std::move(converted));
  return texture;
}

// The reference stays valid while other names are added, because map nodes do not move and no
// picture is ever removed.
const SpriteTextures::Picture& SpriteTextures::PictureFor(const Sprite& sprite) {
  if (const auto found = pictures_.find(sprite.name); found != pictures_.end()) return found->second;

  Picture picture;
  std::optional<Image> image = art_ ? art_(sprite) : std::nullopt;
  if (!image || !image->IsValid()) {
    Log::Warning("no picture for sprite \"" + sprite.name + "\": it is not drawn");
  } else {
    picture.texture = MakeTexture(*image, sprite.name);
    if (picture.texture) {
      // Kept only along with a texture, so a picture that has a texture also has an image; the
      // sizing methods dereference it on that promise.
      picture.image = std::move(image);
      ++madeTextures_;
    }
  }
  // A failure is remembered too, so the name is reported once and never retried every frame.
  return pictures_.emplace(sprite.name, std::move(picture)).first->second;
}

SDL_Texture* SpriteTextures::SizedTextureFor(const std::string& name, const Picture& picture, int width, int height) {
  if (picture.image->width == width && picture.image->height == height) return picture.texture;
  SizedKey key{name, width, height};
  if (const auto found = sized_.find(key); found != sized_.end()) {
    found->second.lastFrame = frame_;
    return found->second.texture;
  }
  // Asked in frames 10 and 11, a size is made in 11; asked in 10 and 12 only, it is not. The
  // request is recorded either way, so it counts for the next frame.
  const bool steady = askedLastFrame_.contains(key);
  askedThisFrame_.insert(key);
  if (!steady) return nullptr;

  // Room is made before the new entry goes in, so the map never exceeds the limit. The scan is
  // linear over at most that many entries.
  if (int(sized_.size()) >= kMaxSizedTextures) {
    auto oldest = sized_.begin();
    for (auto at = sized_.begin(); at != sized_.end(); ++at) {
      if (at->second.lastFrame < oldest->second.lastFrame) oldest = at;
    }
    // The pixels are keyed by texture address, so they go with the texture: if SDL reused the
    // address, emplace would keep the stale entry.
    pixels_.erase(oldest->second.texture);
    SDL_DestroyTexture(oldest->second.texture);
    sized_.erase(oldest);
  }
  SDL_Texture* texture = MakeTexture(ResampleImage(*picture.image, width, height), name);
  if (!texture) return nullptr;
  sized_.emplace(std::move(key), SizedTexture{texture, frame_});
  return texture;
}

SDL_Texture* SpriteTextures::TextureForQuad(const std::string& name, const Picture& picture, Vec2 (&corners)[4]) {
  constexpr float kUpright = 1e-3f;
  if (!(corners[1].x > corners[0].x && corners[3].y < corners[0].y &&
        std::fabs(corners[1].y - corners[0].y) < kUpright && std::fabs(corners[3].x - corners[0].x) < kUpright &&
        std::fabs(corners[2].x - corners[1].x) < kUpright && std::fabs(corners[2].y - corners[3].y) < kUpright)) {
    return picture.texture;
  }
  const float minX = corners[0].x;
  const float minY = corners[3].y;
  const int width = int(std::lround(corners[1].x - corners[0].x));
  const int height = int(std::lround(corners[0].y - corners[3].y));
  // Only sizes up to twice the picture, and no larger than the target: big stretched sprites are few and would
  // cost much memory, and a copy larger than the target could never show whole.
  SDL_Rect viewport = {0, 0, 0, 0};
  SDL_RenderGetViewport(renderer_, &viewport);
  if (width < 1 || height < 1 || width > 2 * picture.image->width || height > 2 * picture.image->height ||
      width > viewport.w || height > viewport.h) {
    return picture.texture;
  }
  SDL_Texture* sized = SizedTextureFor(name, picture, width, height);
  if (!sized) return picture.texture;
  // Whole pixels down and left, as the software renderer itself places a fractional rectangle, so the switch
  // from the stretched picture moves nothing.
  const float left = std::floor(minX);
  const float top = std::floor(minY);
  corners[0] = {left, top + float(height)};
  corners[1] = {left + float(width), top + float(height)};
  corners[2] = {left + float(width), top};
  corners[3] = {left, top};
  return sized;
}

}  // namespace engine::sdl
