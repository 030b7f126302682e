#pragma once
// Draws the UI toolkit's draw list (engine::ui::UiDrawList, back to front, in root space) with an SDL renderer.
//
// Root space is the UI root's design pixels, origin top-left, y down; the root covers the whole window, so a root
// point p lands at view.origin + p * view.scale (FitUiRoot gives the view of a window). Each item is mapped by its
// own affine transform first, so rotated and scaled children land where hit-testing finds them.
//
//   Picture  the sprite's picture (textures from the SpriteArt by sprite name, as the scene renderer makes them)
//            stretched over the item's box, tinted by its colour (alpha included). With slice insets it is drawn
//            as 9 quads: the corners keep their size (insets in design pixels; shrunk together when the box is
//            smaller than two insets), the edges stretch one way and the middle both. The insets are picture
//            pixels scaled by the sprite's design size when `sprites` knows the name, else picture pixels.
//            An upright, unsliced picture at a steady pixel size uses a pixel-sized texture (see SpriteTextures);
//            a slice whose texels are all opaque, drawn untinted and fully opaque, is copied without blending.
//   Rect     a plain rectangle in the item's fill colour.
//   Text     as TextRenderer::DrawInBox draws it (wrapping, alignment, outline, bold, links, any transform).
//   Object   the sprite renderers of the hosted object's tree (the object and its active descendants, by sorting
//            layer and order, then tree order), each placed as the scene renderer places a sprite: its transform
//            relative to the hosted object's parent (so the object's own local position, rotation and scale
//            count), one object unit to one design pixel, y up, with the object's origin at the centre of the
//            item's box; then the item's transform. Their colours are multiplied by the item's picture colour
//            (its alpha is the item's alpha).
//
// When the renderer is a software renderer drawing into a surface the caller names (DrawIntoSurface), upright
// plain rectangles are blended straight into that surface (BlendFillRect: SDL's integer results, several times
// faster), placed as SDL places them (place and size truncated apart), and unmirrored upright pictures, 9-slice
// pieces and text blocks upright at their rendered size are copied into it (CopyIntoSurface: SDL's own sampling
// and integer results, from each texture's pixels kept on the CPU); the pixels come out bit for bit as SDL draws
// them. Queued drawing is sent first, so the order stays. What a later opaque copy overwrites whole is not drawn
// first (rectangles and copies are cut around it). Mirrored or turned pictures, and scaled pieces reaching outside
// the surface, go through SDL.
//
// Clip rectangles (root space, axis-aligned) become SDL clip rectangles within the renderer's own clip, which is
// restored afterwards. Consecutive quads of the same texture and clip go out in one SDL_RenderGeometry call.
//
// The SDL_Renderer and the TextRenderer must outlive this object; without a TextRenderer texts are skipped (one
// warning).

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/image.h"
#include "platform/sdl/design_view.h"
#include "platform/sdl/sdl_draw_math.h"
#include "platform/sdl/sdl_geometry_batch.h"
#include "platform/sdl/sdl_sprite_textures.h"
#include "platform/ui/ui_draw_list.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {
class SpriteLibrary;
class SpriteRenderer;
}  // namespace engine

namespace engine::ui {
class UiRoot;
}

namespace engine::sdl {

class TextRenderer;

// Where root space sits on the target: root point p -> origin + p * scale.
struct UiView {
  float scale = 1.0f;
  Vec2 origin;
  Vec2 rootSize = {float(kDesignWidth), float(kDesignHeight)};  // the root's size in design pixels
};

// The root over a whole window: scale = min(width / 1080, height / 1920), root size = window / scale (so one of its
// sides is the design's and the other at least the design's). An empty window gives scale 1 and the design size.
UiView FitUiRoot(PixelSize window);

struct UiDrawStats {
  int items = 0;      // items drawn in the last Draw (pictures, rects, texts, hosted sprites)
  int drawCalls = 0;  // SDL_RenderGeometry calls for pictures, rects and hosted sprites
};

class UiRenderer {
 public:
  UiRenderer(SDL_Renderer* renderer, SpriteArt art, TextRenderer* text, const SpriteLibrary* sprites = nullptr);
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;
  ~UiRenderer();

  void Draw(const ui::UiDrawList& list, const UiView& view);
  // The root's draw list over a whole target of this size (FitUiRoot); the list is kept between frames.
  void DrawRoot(const ui::UiRoot& root, PixelSize target);
  const UiDrawStats& LastStats() const { return stats_; }
  // The surface a software renderer draws into (SDL_CreateSoftwareRenderer's, or a window's own surface on the
  // window-surface path), or nullptr to draw everything through the renderer.
  void DrawIntoSurface(SDL_Surface* surface) { surface_ = surface; }

 private:
  void DrawPicture(const ui::UiDrawItem& item, const Affine& toTarget);
  void DrawRect(const ui::UiDrawItem& item, const Affine& toTarget);
  // Where drawing straight into surface_ may land (surface pixels: the clip in force within the viewport) and the
  // viewport's offset; false when the renderer's state does not allow drawing into it (a render target, a scale).
  bool SurfaceClip(SDL_Rect& clip, SDL_Point& offset) const;
  // Blends an upright rectangle straight into surface_; false when the renderer's state does not allow it.
  bool FillIntoSurface(const Vec2 (&corners)[4], SDL_Color color);
  // Copies a textured quad straight into surface_ as SDL's software renderer would copy it (the quad a rectangle,
  // its picture unmirrored); false when it cannot, for the batch to draw it.
  bool CopyIntoSurface(SDL_Texture* texture, const Vec2 (&corners)[4], const Vec2 (&uv)[4], SDL_Color tint,
                       bool opaque);
  // The parts of `area` (surface pixels) that no later item's opaque copy overwrites whole; kept until the next call.
  const std::vector<SDL_Rect>& VisiblePieces(const SDL_Rect& area);
  // Copies `from` (texels) onto `to` (surface pixels) within `clip` as CopyIntoSurface does, leaving out what later
  // opaque copies cover; while collecting, notes an opaque copy's area as a cover. False when it cannot.
  bool CopyRect(const ArgbPixels& pixels, const SDL_Rect& clip, const SDL_Rect& from, const SDL_Rect& to,
                SDL_Color tint, bool opaque);
  // A text: copied straight into surface_ when its block lands upright at its rendered size, else through SDL.
  void DrawText(const ui::UiDrawItem& item, const Affine& toTarget);
  // Draws a picture's quad: straight into surface_ when it can, else through the batch.
  void AddPictureQuad(SDL_Texture* texture, const Vec2 (&corners)[4], const Vec2 (&uv)[4], SDL_Color tint,
                      bool opaque = false);
  void DrawObject(const ui::UiDrawItem& item, const Affine& toTarget);
  const SpriteTextures::Picture& PictureFor(const std::string& name);
  // True when every texel of [x0, x1) x [y0, y1) of the named picture is opaque.
  bool Opaque(const std::string& name, const Image& image, int x0, int y0, int x1, int y1);
  // Sets the clip of an item (empty: none), sending what is batched first when it changes.
  void UseClip(const Rect& clip, const UiView& view);

  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  SpriteTextures textures_;
  TextRenderer* text_ = nullptr;
  const SpriteLibrary* sprites_ = nullptr;
  GeometryBatch batch_;
  UiDrawStats stats_;
  bool warnedNoText_ = false;
  // The clip in force: `clipped` false means the renderer's own.
  bool clipped_ = false;
  SDL_Rect clip_ = {0, 0, 0, 0};
  bool hadClip_ = false;
  SDL_Rect previousClip_ = {0, 0, 0, 0};
  // Opaque copies into surface_: before a frame is drawn, the pictures are laid out once without drawing
  // (`collecting_`) to find the areas each item's opaque copies will overwrite whole (`covers_`: item index and
  // area, big ones only); a rectangle blended or a picture copied straight into the surface leaves out what a later
  // item covers, and is not drawn at all when covered whole.
  bool collecting_ = false;
  int itemIndex_ = 0;
  std::vector<std::pair<int, SDL_Rect>> covers_;
  std::vector<SDL_Rect> pieces_;
  std::vector<SpriteRenderer*> hosted_;  // kept between frames
  ui::UiDrawList rootList_;              // kept between frames
  // Per picture name: summed counts of its texels that are not opaque ((width + 1) x (height + 1)).
  std::map<std::string, std::vector<int>, std::less<>> clearTexels_;
};

}  // namespace engine::sdl
