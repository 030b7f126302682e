#pragma once
// Draws the sprites of the world through the main camera with an SDL renderer.
//
// Each frame Draw() takes the world's draw list (engine::CollectDrawList: back to front, stable), places every
// sprite by its object's world transform (position, z rotation, scale up the hierarchy, the sprite's pivot and
// size in world units, flips; Sliced renderers are drawn as a plain stretch to their size), tints it by the
// renderer's colour (multiplied, alpha included) and maps it through Camera::Main(world) into `area`.
//
// Textures are made lazily, once per sprite NAME, from the SpriteArt picture (straight alpha, blended) and kept
// for the life of the object; a sprite whose art has no picture draws nothing and is reported by one log line per
// name. Consecutive sprites that share a texture are drawn with ONE SDL_RenderGeometry call, so a board of a few
// colours costs a few calls. Sprites wholly outside `area` are skipped. Drawing is clipped to `area`, so the
// letterbox margins stay untouched; the renderer's previous clip is restored afterwards.
//
// Pixel-sized textures: a software renderer stretches a texture several times slower than it copies one, so a
// sprite drawn upright and unflipped at the same whole-pixel size in two frames running gets a second texture,
// resampled (alpha-weighted) to that size, and is drawn snapped to whole pixels (within half a pixel of its
// place), when that size is at most twice the picture's. A size that changes every frame (a scale animation) never
// makes one. At most kMaxSizedTextures are kept; the least recently used goes first.
//
// The SDL_Renderer must outlive this object (its textures are destroyed with it).

#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/image.h"
#include "platform/render/sprite.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace engine {
class World;
class SpriteRenderer;
}  // namespace engine

namespace engine::sdl {

struct DrawStats {
  int sprites = 0;    // sprites sent to the renderer in the last Draw (not those culled or without a picture)
  int drawCalls = 0;  // SDL_RenderGeometry calls of the last Draw
  int textures = 0;   // textures held now (one per named picture, plus the pixel-sized ones)
};

class SceneRenderer {
 public:
  SceneRenderer(SDL_Renderer* renderer, SpriteArt art);  // textures are made lazily per sprite name and kept
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;
  ~SceneRenderer();

  // Draws the world's sprite renderers (CollectDrawList order) as Camera::Main(world) sees them, into `area`:
  // the rectangle of the target, in target pixels with y down, where the 1080 x 1920 design sits
  // (DesignView::DesignRectInWindow for a window; {0, 0, w, h} for an offscreen target of the design's shape).
  // Without a main camera, or with an empty area, nothing is drawn (one log line until a camera shows up).
  void Draw(const World& world, const Rect& area);
  const DrawStats& LastStats() const { return stats_; }

 private:
  static constexpr int kMaxSizedTextures = 96;

  struct Picture {
    SDL_Texture* texture = nullptr;  // nullptr: the art has no picture for this name
    std::optional<Image> image;      // kept to make pixel-sized textures from
  };
  struct SizedTexture {
    SDL_Texture* texture = nullptr;
    long long lastFrame = 0;
  };
  using SizedKey = std::tuple<std::string, int, int>;

  // The picture for this sprite name, made on first use.
  const Picture& PictureFor(const Sprite& sprite);
  // The texture for the name at exactly width x height pixels, or nullptr when there is none yet (made once the
  // size was also asked for in the previous frame).
  SDL_Texture* SizedTextureFor(const Sprite& sprite, const Picture& picture, int width, int height);
  SDL_Texture* MakeTexture(const Image& image, const std::string& name);
  void Flush(SDL_Texture* texture);

  SDL_Renderer* renderer_ = nullptr;
  SpriteArt art_;
  std::map<std::string, Picture, std::less<>> pictures_;
  std::map<SizedKey, SizedTexture> sized_;
  std::set<SizedKey> askedLastFrame_;
  std::set<SizedKey> askedThisFrame_;
  long long frame_ = 0;
  int madeTextures_ = 0;
  bool warnedNoCamera_ = false;
  DrawStats stats_;
  // Kept between frames so a frame allocates nothing once the batches have grown to the board's size.
  std::vector<SpriteRenderer*> drawList_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace engine::sdl
