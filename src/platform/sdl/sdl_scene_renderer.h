#pragma once
// Draws the sprites of the world through the main camera with an SDL renderer.
//
// Each frame Draw() takes the world's draw list (engine::CollectDrawList: back to front, stable), places every
// sprite by its object's world transform (position, z rotation, scale up the hierarchy, the sprite's pivot and
// size in world units, flips; Sliced renderers are drawn as a plain stretch to their size), tints it by the
// renderer's colour (multiplied, alpha included) and maps it through Camera::Main(world) into `area`.
//
// Textures come from a SpriteTextures cache of its own (made lazily, once per sprite NAME; a sprite whose art has
// no picture draws nothing and is reported by one log line per name). Consecutive sprites that share a texture
// are drawn with ONE SDL_RenderGeometry call, so a board of a few colours costs a few calls. Sprites wholly outside `area` are skipped. Drawing is clipped to `area` within the
// renderer's clip in force, so the letterbox margins stay untouched; that clip is restored afterwards.
//
// A sprite drawn upright and unflipped at a steady whole-pixel size of at most twice its picture's uses the
// cache's pixel-sized texture (see SpriteTextures) and is drawn snapped to whole pixels (within half a pixel of
// its place).
//
// The SDL_Renderer must outlive this object (its textures are destroyed with it).

#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/image.h"
#include "platform/sdl/sdl_geometry_batch.h"
#include "platform/sdl/sdl_sprite_textures.h"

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
  // Fills the parts of a width x height target outside `area` with the picture named `spriteName`, stretched over
  // the whole target: the bands beside the design in a wide window, above and below it in a tall one. Nothing when
  // the design fills the target or the art has no such picture.
  void DrawSurround(const std::string& spriteName, const Rect& area, int width, int height);
  const DrawStats& LastStats() const { return stats_; }

 private:
  SDL_Renderer* renderer_ = nullptr;
  SpriteTextures textures_;
  GeometryBatch batch_;
  bool warnedNoCamera_ = false;
  DrawStats stats_;
  // Kept between frames so a frame allocates nothing.
  std::vector<SpriteRenderer*> drawList_;
};

}  // namespace engine::sdl
