#pragma once
// Textures of the game's sprite pictures for one SDL renderer, made lazily from the SpriteArt and kept.
//
// One texture per sprite NAME (straight alpha, blended), made the first time the name is asked for and kept for
// the life of the object; a name whose art has no picture is reported by one log line and remembered, so it is
// never retried.
//
// Pixel-sized textures: a software renderer stretches a texture several times slower than it copies one, so a
// picture asked for at the same whole-pixel size in two frames running (BeginFrame separates frames) gets a second
// texture, resampled (alpha-weighted) to that size. A size that changes every frame (a scale animation) never makes
// one, nor does a size larger than the renderer's viewport either way. At most kMaxSizedTextures are kept; the least
// recently used goes first.
//
// Each texture's pixels are also kept on the CPU (PixelsOf), for drawing straight into a software target.
//
// The SDL_Renderer must outlive this object (its textures are destroyed with it).

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/core/math.h"
#include "platform/render/image.h"
#include "platform/render/sprite.h"
#include "platform/sdl/sdl_surface_copy.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine::sdl {

class SpriteTextures {
 public:
  static constexpr int kMaxSizedTextures = 96;

  struct Picture {
    SDL_Texture* texture = nullptr;  // nullptr: the art has no picture for this name
    std::optional<Image> image;      // kept to make pixel-sized textures from
  };

  SpriteTextures(SDL_Renderer* renderer, SpriteArt art);
  SpriteTextures(const SpriteTextures&) = delete;
  SpriteTextures& operator=(const SpriteTextures&) = delete;
  ~SpriteTextures();

  // The picture for this sprite's name, made on first use.
  const Picture& PictureFor(const Sprite& sprite);
  // The picture already made (or failed) for this name, or nullptr when it was never asked for.
  const Picture* Find(std::string_view name) const {
    const auto found = pictures_.find(name);
    return found == pictures_.end() ? nullptr : &found->second;
  }
  // The texture of the picture at exactly width x height pixels: the picture's own when it has that size, else
  // the resampled one, or nullptr when there is none yet (made once the size was also asked for in the previous
  // frame). `picture` must be one PictureFor returned for this name, with a texture.
  SDL_Texture* SizedTextureFor(const std::string& name, const Picture& picture, int width, int height);
  // The texture to draw a quad of the picture with (corners bottom-left, bottom-right, top-right, top-left in target
  // pixels, y down, the picture unflipped): when the quad is upright at a whole-pixel size of at most twice the
  // picture's and within the viewport, the pixel-sized texture if there is one, with the corners snapped to whole
  // pixels (within half a pixel of their place); else the picture's texture, the corners unchanged.
  SDL_Texture* TextureForQuad(const std::string& name, const Picture& picture, Vec2 (&corners)[4]);
  // The ARGB8888 pixels of a texture this object made, or nullptr for any other texture.
  const ArgbPixels* PixelsOf(const SDL_Texture* texture) const {
    const auto found = pixels_.find(texture);
    return found == pixels_.end() ? nullptr : &found->second;
  }
  // Starts a frame for the pixel-sized textures' "asked in the previous frame" rule.
  void BeginFrame();
  // Textures held now: one per named picture plus the pixel-sized ones.
  int Count() const { return madeTextures_ + int(sized_.size()); }

 private:
  struct SizedTexture {
    SDL_Texture* texture = nullptr;
    long long lastFrame = 0;
  };
  using SizedKey = std::tuple<std::string, int, int>;

  SDL_Texture* MakeTexture(const Image& image, const std::string& name);

  SDL_Renderer* renderer_ = nullptr;
  SpriteArt art_;
  std::map<std::string, Picture, std::less<>> pictures_;
  std::map<const SDL_Texture*, ArgbPixels> pixels_;
  std::map<SizedKey, SizedTexture> sized_;
  std::set<SizedKey> askedLastFrame_;
  std::set<SizedKey> askedThisFrame_;
  long long frame_ = 0;
  int madeTextures_ = 0;
};

}  // namespace engine::sdl
