/*
 * Draws a UI list through an SDL renderer, writing straight into surface_ where it can and
 * batching quads elsewhere. With a surface, Draw first runs over the pictures only to record large
 * opaque copies in covers_, then draws the items in list order and leaves out the areas that later
 * covers hide. The direct paths return false when they can't stand in for the quad, and the caller
 * falls back to the batch or the text renderer. Queued quads have to be flushed before a direct
 * write or a clip change, or the items end up in the wrong order.
 */
#include "platform/sdl/sdl_ui_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/log.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/sdl/sdl_surface_blend.h"
#include "platform/sdl/sdl_text.h"
#include "platform/ui/ui_root.h"

namespace engine::sdl {

namespace {

Affine FromUi(const ui::Affine2D& m) { return {{m.tx, m.ty}, {m.a, m.b}, {m.c, m.d}}; }

// The box corners in AddQuad's order (bottom-left, bottom-right, top-right, top-left; y down, so bottom is y1).
void BoxCorners(const Affine& toTarget, float x0, float y0, float x1, float y1, Vec2 (&corners)[4]) {
  corners[0] = toTarget.Apply({x0, y1});
  corners[1] = toTarget.Apply({x1, y1});
  corners[2] = toTarget.Apply({x1, y0});
  corners[3] = toTarget.Apply({x0, y0});
}

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

bool Upright(const Affine& m) { return std::fabs(m.ex.y) < 1e-6f && std::fabs(m.ey.x) < 1e-6f; }

bool SameRect(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

// Opaque copies smaller than this are not worth leaving out of the blends under them.
constexpr int kMinCoverPixels = 64 * 64;

// `pieces` with `hole` taken out: each piece it overlaps becomes the bands above, below, left and right of it.
void Subtract(std::vector<SDL_Rect>& pieces, const SDL_Rect& hole) {
  // Only the pieces present at the start are cut; the bands appended below lie outside the hole
  // already. A piece {0, 0, 100, 100} with a hole {20, 30, 40, 50} becomes {0, 0, 100, 30}, {0,
  // 80, 100, 20}, {0, 30, 20, 50} and {60, 30, 40, 50}. The bands don't overlap, so a blended fill
  // touches no pixel twice.
  const size_t count = pieces.size();
  for (size_t i = 0; i < count; ++i) {
    // A copy, as push_back may move the vector's storage while the piece is still needed.
    const SDL_Rect piece = pieces[i];
    SDL_Rect overlap;
    if (!SDL_IntersectRect(&piece, &hole, &overlap)) continue;
    pieces[i] = {0, 0, 0, 0};
    const int bottom = overlap.y + overlap.h, right = overlap.x + overlap.w;
    if (overlap.y > piece.y) pieces.push_back({piece.x, piece.y, piece.w, overlap.y - piece.y});
    if (bottom < piece.y + piece.h) pieces.push_back({piece.x, bottom, piece.w, piece.y + piece.h - bottom});
    if (overlap.x > piece.x) pieces.push_back({piece.x, overlap.y, overlap.x - piece.x, overlap.h});
    if (right < piece.x + piece.w) pieces.push_back({right, overlap.y, piece.x + piece.w - right, overlap.h});
  }
  std::erase_if(pieces, [](const SDL_Rect& piece) { return piece.w <= 0 || piece.h <= 0; });
}

}  // namespace

// The smaller ratio sets the scale, so the whole design area fits and the root grows beyond the
// design size on the other axis. An empty window gets the default view, which avoids dividing by a
// zero scale.
UiView FitUiRoot(PixelSize window) {
  UiView view;
  if (window.width <= 0 || window.height <= 0) return view;
  view.scale = std::min(float(window.width) / float(kDesignWidth), float(window.height) / float(kDesignHeight));
  view.rootSize = {float(window.width) / view.scale, float(window.height) / view.scale};
  return view;
}

UiRenderer::UiRenderer(SDL_Renderer* renderer, SpriteArt art, TextRenderer* text, const SpriteLibrary* sprites)
    : renderer_(renderer), textures_(renderer, std::move(art)), text_(text), sprites_(sprites) {}

UiRenderer::~UiRenderer() = default;

// textures_ is asked first, so the sprite library is searched only for names it doesn't know yet.
// A name missing there as well is passed on as a 1 by 1 sprite, so callers get a Picture either
// way and have to test its texture.
const SpriteTextures::Picture& UiRenderer::PictureFor(const std::string& name) {
  if (const SpriteTextures::Picture* known = textures_.Find(name)) return *known;
  SpritePtr sprite = sprites_ ? sprites_->Find(name) : nullptr;
  return textures_.PictureFor(sprite ? *sprite : Sprite(name, 1, 1));
}

// Answers from a table of running sums, built once per name: each entry counts the texels with
// alpha below 255 above and left of it, so four lookups give the count inside a rectangle. For a 2
// by 1 image with alphas 255 and 0 the second row is 0, 0, 1; columns [0, 1) give 0, which is
// opaque, and [0, 2) give 1. The row length comes from the image passed in, so a name has to keep
// its image size.
bool UiRenderer::Opaque(const std::string& name, const Image& image, int x0, int y0, int x1, int y1) {
  auto found = clearTexels_.find(name);
  if (found == clearTexels_.end()) {
    const int stride = image.width + 1;
    std::vector<int> sums(size_t(stride) * size_t(image.height + 1), 0);
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) {
        sums[size_t(y + 1) * stride + size_t(x + 1)] = (image.Pixel(x, y)[3] < 255 ? 1 : 0) +
                                                      sums[size_t(y) * stride + size_t(x + 1)] +
                                                      sums[size_t(y + 1) * stride + size_t(x)] -
                                                      sums[size_t(y) * stride + size_t(x)];
      }
    }
    found = clearTexels_.emplace(name, std::move(sums)).first;
  }
  const std::vector<int>& sums = found->second;
  const size_t stride = size_t(image.width) + 1;
  x0 = std::clamp(x0, 0, image.width), x1 = std::clamp(x1, 0, image.width);
  y0 = std::clamp(y0, 0, image.height), y1 = std::clamp(y1, 0, image.height);
  return sums[size_t(y1) * stride + size_t(x1)] - sums[size_t(y0) * stride + size_t(x1)] -
             sums[size_t(y1) * stride + size_t(x0)] + sums[size_t(y0) * stride + size_t(x0)] ==
         0;
}

// An empty clip on an item means no clip of its own. clip_ and clipped_ mirror what the renderer
// has been given, and SurfaceClip reads them, so direct writes obey the same limits.
void UiRenderer::UseClip(const Rect& clip, const UiView& view) {
  const bool wanted = clip.width > 0.0f && clip.height > 0.0f;
  SDL_Rect pixels = {0, 0, 0, 0};
  if (wanted) {
    pixels = ToPixelRect({view.origin.x + clip.x * view.scale, view.origin.y + clip.y * view.scale,
                          clip.width * view.scale, clip.height * view.scale});
    // Within the renderer's own clip, so a redraw of part of the target stays in that part.
    if (hadClip_ && !SDL_IntersectRect(&pixels, &previousClip_, &pixels)) pixels = {0, 0, 0, 0};
  }
  if (wanted == clipped_ && (!wanted || SameRect(pixels, clip_))) return;
  // Quads already queued belong to the old clip and have to reach the renderer under it.
  batch_.Flush(renderer_);
  clipped_ = wanted;
  clip_ = pixels;
  if (wanted) {
    SDL_RenderSetClipRect(renderer_, &clip_);
  } else {
    SDL_RenderSetClipRect(renderer_, hadClip_ ? &previousClip_ : nullptr);
  }
}

void UiRenderer::Draw(const ui::UiDrawList& list, const UiView& view) {
  stats_ = {};
  batch_.ResetCalls();
  textures_.BeginFrame();
  hadClip_ = SDL_RenderIsClipEnabled(renderer_) == SDL_TRUE;
  if (hadClip_) SDL_RenderGetClipRect(renderer_, &previousClip_);
  clipped_ = false;
  const Affine rootToTarget = {view.origin, {view.scale, 0.0f}, {0.0f, view.scale}};

  covers_.clear();
  // Covers have to be known before the first item is drawn, since a picture late in the list can
  // hide earlier ones. The same picture code runs with collecting_ set, so covers are worked out
  // as the real copies are.
  if (surface_) {
    collecting_ = true;
    for (size_t i = 0; i < list.size(); ++i) {
      if (list[i].kind != ui::UiDrawItem::Kind::Picture) continue;
      itemIndex_ = int(i);
      UseClip(list[i].clip, view);
      DrawPicture(list[i], rootToTarget.After(FromUi(list[i].transform)));
    }
    collecting_ = false;
    stats_ = {};
  }
  // VisiblePieces takes covers with an index of at least itemIndex_: while item 2 is drawn the
  // value is 3, so its own cover is left out and that of item 3 applies.
  itemIndex_ = 0;
  for (const ui::UiDrawItem& item : list) {
    ++itemIndex_;  // one past the item: the covers of later items only
    UseClip(item.clip, view);
    const Affine toTarget = rootToTarget.After(FromUi(item.transform));
    switch (item.kind) {
      case ui::UiDrawItem::Kind::Picture: DrawPicture(item, toTarget); break;
      case ui::UiDrawItem::Kind::Rect: DrawRect(item, toTarget); break;
      case ui::UiDrawItem::Kind::Object: DrawObject(item, toTarget); break;
      case ui::UiDrawItem::Kind::Text:
        if (!text_) {
          if (!warnedNoText_) Log::Warning("ui: no text renderer, texts are not drawn");
          warnedNoText_ = true;
          break;
        }
        DrawText(item, toTarget);
        break;
    }
  }
  // Has to come before the clip is put back, as the last quads were queued under the item's clip.
  batch_.Flush(renderer_);
  if (clipped_) SDL_RenderSetClipRect(renderer_, hadClip_ ? &previousClip_ : nullptr);
  clipped_ = false;
  stats_.drawCalls = batch_.Calls();
}

void UiRenderer::DrawRoot(const ui::UiRoot& root, PixelSize target) {
  rootList_.clear();
  root.CollectDrawList(rootList_);
  Draw(rootList_, FitUiRoot(target));
}

void UiRenderer::DrawRect(const ui::UiDrawItem& item, const Affine& toTarget) {
  if (!(item.fill.a > 0.0f)) return;
  Vec2 corners[4];
  BoxCorners(toTarget, 0.0f, 0.0f, item.size.x, item.size.y, corners);
  ++stats_.items;
  if (surface_ && Upright(toTarget) && FillIntoSurface(corners, ToSdlColor(item.fill))) return;
  const Vec2 uv[4] = {};
  batch_.AddQuad(renderer_, nullptr, corners, uv, ToSdlColor(item.fill));
}

// Direct writes bypass SDL's renderer, so they are allowed only without a render target or a
// render scale. `clip` comes out in surface coordinates: with a viewport {10, 20, 300, 200}, a
// clip {290, 0, 50, 50} is cut to {290, 0, 10, 50} and moved to {300, 20, 10, 50}. Callers add
// `offset` to their own rectangles to match.
bool UiRenderer::SurfaceClip(SDL_Rect& clip, SDL_Point& offset) const {
  if (!CanBlendInto(surface_) || SDL_GetRenderTarget(renderer_) != nullptr) return false;
  float scaleX = 1.0f, scaleY = 1.0f;
  SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
  if (scaleX != 1.0f || scaleY != 1.0f) return false;
  SDL_Rect viewport;
  SDL_RenderGetViewport(renderer_, &viewport);
  clip = {0, 0, viewport.w, viewport.h};  // clip rectangles are relative to the viewport
  const SDL_Rect* own = clipped_ ? &clip_ : hadClip_ ? &previousClip_ : nullptr;
  if (own && !SDL_IntersectRect(own, &clip, &clip)) clip = {0, 0, 0, 0};
  clip.x += viewport.x;
  clip.y += viewport.y;
  offset = {viewport.x, viewport.y};
  return true;
}

// True means the fill is dealt with, also when nothing of it is visible; false sends DrawRect to
// the batch.
bool UiRenderer::FillIntoSurface(const Vec2 (&corners)[4], SDL_Color color) {
  SDL_Rect clip;
  SDL_Point offset;
  if (!SurfaceClip(clip, offset)) return false;
  // Corners 3 and 1 are opposite (top-left and bottom-right of the box, in either order when mirrored). SDL
  // truncates the place and the size of the rectangle apart.
  const float left = std::min(corners[3].x, corners[1].x), top = std::min(corners[3].y, corners[1].y);
  const SDL_Rect box = {int(left) + offset.x, int(top) + offset.y, int(std::max(corners[3].x, corners[1].x) - left),
                        int(std::max(corners[3].y, corners[1].y) - top)};
  SDL_Rect area;
  if (!SDL_IntersectRect(&box, &clip, &area)) return true;
  // The batch goes to SDL and SDL's own queue is then carried out; without both steps, items drawn
  // earlier could land on top of these pixels later.
  batch_.Flush(renderer_);
  SDL_RenderFlush(renderer_);
  for (const SDL_Rect& piece : VisiblePieces(area)) {
    if (!BlendFillRect(surface_, piece, color)) return false;
  }
  return true;
}

bool UiRenderer::CopyIntoSurface(SDL_Texture* texture, const Vec2 (&corners)[4], const Vec2 (&uv)[4],
                                 SDL_Color tint, bool opaque) {
  const ArgbPixels* pixels = textures_.PixelsOf(texture);
  if (!pixels) return false;
  // A rectangle exactly (SDL copies only those as rectangles), top-left corner 3, bottom-right corner 1.
  const Vec2 topLeft = corners[3], bottomRight = corners[1];
  if (!(corners[0].x == topLeft.x && corners[0].y == bottomRight.y && corners[2].x == bottomRight.x &&
        corners[2].y == topLeft.y && topLeft.x < bottomRight.x && topLeft.y < bottomRight.y)) {
    return false;
  }
  if (!(uv[0].x == uv[3].x && uv[0].y == uv[1].y && uv[2].x == uv[1].x && uv[2].y == uv[3].y &&
        uv[3].x < uv[1].x && uv[3].y < uv[1].y)) {
    return false;
  }
  SDL_Rect clip;
  SDL_Point offset;
  if (!SurfaceClip(clip, offset)) return false;
  // SDL's rectangle from the quad: texel edges and target edges truncated.
  const float width = float(pixels->width), height = float(pixels->height);
  SDL_Rect from = {int(uv[3].x * width), int(uv[3].y * height), 0, 0};
  from.w = int(uv[1].x * width - float(from.x));
  from.h = int(uv[1].y * height - float(from.y));
  const SDL_Rect to = {int(topLeft.x) + offset.x, int(topLeft.y) + offset.y, int(bottomRight.x - topLeft.x),
                       int(bottomRight.y - topLeft.y)};
  return CopyRect(*pixels, clip, from, to, tint, opaque);
}

// Shared by pictures and text blocks. While collecting it runs the same checks but only notes the
// area, so a copy these checks refuse doesn't become a cover.
bool UiRenderer::CopyRect(const ArgbPixels& pixels, const SDL_Rect& clip, const SDL_Rect& from, const SDL_Rect& to,
                          SDL_Color tint, bool opaque) {
  if (from.w <= 0 || from.h <= 0 || to.w <= 0 || to.h <= 0 || !CanCopyIntoSurface(surface_, from, to, tint, !opaque)) {
    return false;
  }
  const SDL_Rect area = CopiedArea(surface_, clip, pixels, from, to);
  if (collecting_) {
    if (opaque && area.w * area.h >= kMinCoverPixels) covers_.emplace_back(itemIndex_, area);
    return true;
  }
  const std::vector<SDL_Rect>& pieces = VisiblePieces(area);
  // Wholly hidden by later covers: done without a flush, so the batch isn't broken up.
  if (pieces.empty()) return true;
  batch_.Flush(renderer_);
  SDL_RenderFlush(renderer_);
  if (pieces.size() == 1 && SameRect(pieces[0], area)) {
    return sdl::CopyIntoSurface(surface_, clip, pixels, from, to, tint, !opaque);
  }
  for (const SDL_Rect& piece : pieces) {
    // from and to stay whole and the piece is passed beside them, so the scale between them is the
    // same as in an uncut copy.
    if (!sdl::CopyIntoSurface(surface_, clip, pixels, from, to, tint, !opaque, &piece)) return false;
  }
  return true;
}

void UiRenderer::DrawText(const ui::UiDrawItem& item, const Affine& toTarget) {
  PlacedBlock placed;
  if (!text_->Place(item.text, item.size, toTarget, placed)) return;
  ++stats_.items;
  SDL_Rect clip;
  SDL_Point offset;
  // Upright at its rendered size the block is an unscaled, blended copy of its pixels, faded by its alpha.
  if (surface_ && placed.whole && placed.pixels && SurfaceClip(clip, offset)) {
    const SDL_Rect from = {0, 0, placed.pixels->width, placed.pixels->height};
    const SDL_Rect to = {placed.at.x + offset.x, placed.at.y + offset.y, placed.at.w, placed.at.h};
    if (CopyRect(*placed.pixels, clip, from, to, {255, 255, 255, placed.alpha}, false)) return;
  }
  // The text renderer isn't handed batch_, so the quads queued before this text have to go out
  // first to stay underneath.
  batch_.Flush(renderer_);
  text_->DrawPlaced(placed);
}

// The result is the member pieces_, overwritten by the next call. For an area of 100 by 100 whose
// right half a later item covers, the one piece left is 50 by 100; an empty result means there is
// nothing to draw.
const std::vector<SDL_Rect>& UiRenderer::VisiblePieces(const SDL_Rect& area) {
  pieces_.clear();
  if (area.w <= 0 || area.h <= 0) return pieces_;
  pieces_.push_back(area);
  for (const auto& [index, cover] : covers_) {
    if (index >= itemIndex_) Subtract(pieces_, cover);
    if (pieces_.empty()) break;
  }
  return pieces_;
}

void UiRenderer::AddPictureQuad(SDL_Texture* texture, const Vec2 (&corners)[4], const Vec2 (&uv)[4],
                                SDL_Color tint, bool opaque) {
  if (surface_ && CopyIntoSurface(texture, corners, uv, tint, opaque)) return;
  // The collecting pass may not draw, so a picture that can't be copied is passed over and covers
  // nothing.
  if (collecting_) return;
  batch_.AddQuad(renderer_, texture, corners, uv, tint, opaque);
}

// Draws a picture as one quad, or with insets as up to nine quads on a grid of four edges per
// axis: us and vs in the texture, xs and ys in the item's box, targetXs and targetYs in the
// target. AddPictureQuad decides how each quad gets there.
void UiRenderer::DrawPicture(const ui::UiDrawItem& item, const Affine& toTarget) {
  const ui::UiPicture& art = item.picture;
  if (!(art.color.a > 0.0f) || !(item.size.x > 0.0f) || !(item.size.y > 0.0f)) return;
  const SpriteTextures::Picture& picture = PictureFor(art.sprite);
  if (!picture.texture) return;
  const SDL_Color tint = ToSdlColor(art.color);
  ++stats_.items;

  const SpriteBorder& slice = art.slice;
  if (slice.left <= 0.0f && slice.top <= 0.0f && slice.right <= 0.0f && slice.bottom <= 0.0f) {
    Vec2 corners[4];
    BoxCorners(toTarget, 0.0f, 0.0f, item.size.x, item.size.y, corners);
    SDL_Texture* texture = textures_.TextureForQuad(art.sprite, picture, corners);
    const Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    AddPictureQuad(texture, corners, uv, tint);
    return;
  }

  // Insets in the picture's texture coordinates: design pixels of the sprite over its design size.
  const float imageWidth = float(picture.image->width);
  const float imageHeight = float(picture.image->height);
  SpritePtr sprite = sprites_ ? sprites_->Find(art.sprite) : nullptr;
  const float designWidth = sprite ? float(sprite->pixelWidth) : imageWidth;
  const float designHeight = sprite ? float(sprite->pixelHeight) : imageHeight;
  // With a design width of 100 and insets of 30 and 20 the edges are 0, 0.3, 0.8 and 1. They are
  // fractions, so a picture stored at another resolution is cut at the same places.
  float us[4] = {0.0f, std::clamp(slice.left / designWidth, 0.0f, 1.0f),
                 std::clamp(1.0f - slice.right / designWidth, 0.0f, 1.0f), 1.0f};
  float vs[4] = {0.0f, std::clamp(slice.top / designHeight, 0.0f, 1.0f),
                 std::clamp(1.0f - slice.bottom / designHeight, 0.0f, 1.0f), 1.0f};
  // Insets that overlap in the picture meet in the middle, and the middle then stretches the texel there.
  const auto meet = [](float (&at)[4], float texel) {
    if (at[2] - at[1] >= texel) return;
    // Edges of 0.6 and 0.5 with a texel of 0.01 meet at 0.55 and end as 0.545 and 0.555. The clamp
    // keeps the whole texel inside 0 to 1.
    const float middle = std::clamp((at[1] + at[2]) * 0.5f, texel * 0.5f, 1.0f - texel * 0.5f);
    at[1] = middle - texel * 0.5f;
    at[2] = middle + texel * 0.5f;
  };
  meet(us, 1.0f / imageWidth);
  meet(vs, 1.0f / imageHeight);
  // Corners keep their size; a box smaller than two insets shrinks both alike.
  const float shrinkX = std::min(1.0f, item.size.x / std::max(slice.left + slice.right, 1e-6f));
  const float shrinkY = std::min(1.0f, item.size.y / std::max(slice.top + slice.bottom, 1e-6f));
  // Insets of 30 and 20 in a box 40 wide shrink by 0.8 to 24 and 16, so xs is 0, 24, 24, 40 and
  // the empty middle column is skipped below.
  const float xs[4] = {0.0f, slice.left * shrinkX, item.size.x - slice.right * shrinkX, item.size.x};
  const float ys[4] = {0.0f, slice.top * shrinkY, item.size.y - slice.bottom * shrinkY, item.size.y};
  // Upright, the piece edges are rounded to whole target pixels once and shared by both neighbours: SDL's
  // software renderer truncates each rectangle's place and size apart, which would leave a gap or a doubly
  // blended line between pieces, visible while the panel is part transparent.
  const bool upright = Upright(toTarget);
  float targetXs[4], targetYs[4];
  for (int i = 0; i < 4; ++i) {
    targetXs[i] = std::round(toTarget.origin.x + toTarget.ex.x * xs[i]);
    targetYs[i] = std::round(toTarget.origin.y + toTarget.ey.y * ys[i]);
  }
  const bool untinted = tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255;
  for (int row = 0; row < 3; ++row) {
    if (!(ys[row + 1] > ys[row])) continue;
    if (upright && targetYs[row + 1] == targetYs[row]) continue;
    for (int column = 0; column < 3; ++column) {
      if (!(xs[column + 1] > xs[column])) continue;
      if (upright && targetXs[column + 1] == targetXs[column]) continue;
      Vec2 corners[4];
      if (upright) {
        corners[0] = {targetXs[column], targetYs[row + 1]};
        corners[1] = {targetXs[column + 1], targetYs[row + 1]};
        corners[2] = {targetXs[column + 1], targetYs[row]};
        corners[3] = {targetXs[column], targetYs[row]};
      } else {
        BoxCorners(toTarget, xs[column], ys[row], xs[column + 1], ys[row + 1], corners);
      }
      const Vec2 uv[4] = {{us[column], vs[row + 1]}, {us[column + 1], vs[row + 1]}, {us[column + 1], vs[row]},
                          {us[column], vs[row]}};
      // Untinted and opaque over the texels it samples (one texel of margin for the filtering).
      const bool opaque =
          untinted && Opaque(art.sprite, *picture.image, int(std::floor(us[column] * imageWidth)) - 1,
                             int(std::floor(vs[row] * imageHeight)) - 1, int(std::ceil(us[column + 1] * imageWidth)) + 1,
                             int(std::ceil(vs[row + 1] * imageHeight)) + 1);
      AddPictureQuad(picture.texture, corners, uv, tint, opaque);
    }
  }
}

void UiRenderer::DrawObject(const ui::UiDrawItem& item, const Affine& toTarget) {
  const GameObject* host = item.hosted.object;
  if (!host || host->IsPendingDestroy()) return;
  // Object space (y up, origin at the box's centre) -> the item's box (y down).
  const Affine objectToBox = {{item.size.x * 0.5f, item.size.y * 0.5f}, {1.0f, 0.0f}, {0.0f, -1.0f}};
  const Affine objectToTarget = toTarget.After(objectToBox);
  const Transform* parent = host->GetTransform().Parent();
  // Taking out the parent's space, not the host's, keeps the host's own local placement and drops
  // where its parents stand in the world.
  const Affine worldToObject = parent ? WorldToLocal(*parent) : Affine{};

  hosted_ = host->GetComponentsInChildren<SpriteRenderer>();
  std::erase_if(hosted_, [](const SpriteRenderer* renderer) {
    return !renderer->Enabled() || !renderer->GetSprite() || !(renderer->GetColor().a > 0.0f) ||
           renderer->GetGameObject()->IsPendingDestroy();
  });
  std::stable_sort(hosted_.begin(), hosted_.end(), [](const SpriteRenderer* a, const SpriteRenderer* b) {
    if (a->SortingLayer() != b->SortingLayer()) return a->SortingLayer() < b->SortingLayer();
    return a->SortingOrder() < b->SortingOrder();
  });
  for (const SpriteRenderer* renderer : hosted_) {
    const SpriteTextures::Picture& picture = textures_.PictureFor(*renderer->GetSprite());
    if (!picture.texture) continue;
    // Read from the right: sprite to world, world to the host's parent, then through the item's
    // box to the target.
    const Affine spriteToTarget = objectToTarget.After(worldToObject.After(LocalToWorld(renderer->GetTransform())));
    Vec2 corners[4];
    SpriteCorners(*renderer, spriteToTarget, corners);
    Vec2 uv[4];
    SpriteUv(*renderer, uv);
    // These quads go through the batch and ignore covers_; the item's colour multiplies each
    // sprite's, so its alpha fades the whole object.
    batch_.AddQuad(renderer_, picture.texture, corners, uv,
                   ToSdlColor(Multiply(renderer->GetColor(), item.picture.color)));
    ++stats_.items;
  }
}

}  // namespace engine::sdl
