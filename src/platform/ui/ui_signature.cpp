/*
 * Reduces a UI draw list to a pixel box and a hash of the look for each item that can show
 * something, added to the frame signature in list order. Each item's kind decides which values are
 * hashed and how its box is measured; an Extent gathers the mapped points and a clip then narrows
 * the result. Boxes are estimated generously, above all for text, which is not laid out here. A
 * newly drawn property must be hashed too, or a change to it would not alter the item's hash.
 */
#include "platform/ui/ui_signature.h"

#include <algorithm>
#include <vector>

#include "platform/render/sprite_renderer.h"
#include "platform/ui/ui_hosted_sprites.h"

namespace engine::ui {

namespace {

constexpr int kMargin = 2;

// The box of `points` mapped by the item's transform and the view.
struct Extent {
  float minX = 0, minY = 0, maxX = 0, maxY = 0;
  // Tells an empty extent from one at zero; the first point replaces the zeros, so the origin is
  // not drawn into the box.
  bool any = false;
  void Take(Vec2 p) {
    minX = any ? std::min(minX, p.x) : p.x;
    maxX = any ? std::max(maxX, p.x) : p.x;
    minY = any ? std::min(minY, p.y) : p.y;
    maxY = any ? std::max(maxY, p.y) : p.y;
    any = true;
  }
  PixelBox Box() const { return any ? PixelBox::Around(minX, minY, maxX, maxY, kMargin) : PixelBox{}; }
};

void HashTransform(SignatureHash& look, const Affine2D& m) {
  look.Add(m.a).Add(m.b).Add(m.c).Add(m.d).Add(m.tx).Add(m.ty);
}

// The box's corners in local units, grown by `grow` on each side.
void TakeBox(Extent& extent, const UiDrawItem& item, Vec2 grow, float scale, Vec2 origin) {
  const float x0 = -grow.x, y0 = -grow.y, x1 = item.size.x + grow.x, y1 = item.size.y + grow.y;
  // All four corners are mapped because a rotated item's extremes can lie at any of them. With no
  // transform, a 100 x 50 item at scale 2 and origin (10, 20) covers (10, 20) to (210, 120).
  for (const Vec2 corner : {Vec2{x0, y0}, Vec2{x1, y0}, Vec2{x1, y1}, Vec2{x0, y1}}) {
    extent.Take(origin + item.transform.Apply(corner) * scale);
  }
}

// How far a text may reach past its box, in local units.
Vec2 TextSpill(const UiTextRun& text, Vec2 box) {
  // Allows one em per byte and one em per line. "Play" at size 20 with outline 2 in a 50 x 30 box
  // gives width 84 and height 24, so the spill is (36, 2). With wrapping, int(84 / 50) + 1 = 2
  // lines are added, the height becomes 64 and the spill (36, 36).
  const float em = std::max(text.fontSize, 0.0f);
  const float width = em * float(text.text.size()) + 2.0f * text.outlineWidth;
  int lines = 1 + int(std::count(text.text.begin(), text.text.end(), '\n'));
  if (text.wrap && box.x > 0.0f) lines += int(width / box.x) + 1;
  const float height = em * float(lines) + 2.0f * text.outlineWidth;
  return {std::max(0.0f, width - box.x) + text.outlineWidth, std::max(0.0f, height - box.y) + text.outlineWidth};
}

// The sprites' corners are already in target pixels, so they enter the extent without the item's
// transform. Each placed entry needs a renderer that has a sprite.
void AddHosted(const UiDrawItem& item, float scale, Vec2 origin, SignatureHash& look, Extent& extent,
               std::vector<HostedSprite>& placed) {
  PlaceHostedSprites(item, scale, origin, placed);
  for (const HostedSprite& sprite : placed) {
    const SpriteRenderer& renderer = *sprite.renderer;
    look.Add(renderer.GetSprite()->name).Add(renderer.GetColor()).Add(renderer.FlipX()).Add(renderer.FlipY());
    look.Add(renderer.SortingLayer()).Add(renderer.SortingOrder());
    for (const Vec2 at : sprite.corners) {
      look.Add(at);
      extent.Take(at);
    }
  }
}

}  // namespace

void AddUiSignature(const UiDrawList& list, float scale, Vec2 origin, FrameSignature& out) {
  std::vector<HostedSprite> placed;
  for (const UiDrawItem& item : list) {
    SignatureHash look;
    look.Add(int(item.kind)).Add(item.size);
    HashTransform(look, item.transform);
    Extent extent;
    switch (item.kind) {
      case UiDrawItem::Kind::Picture: {
        const UiPicture& picture = item.picture;
        // Leaves the whole item out of the signature, not only its picture. The negated
        // comparisons also reject NaN.
        if (!(picture.color.a > 0.0f) || !(item.size.x > 0.0f) || !(item.size.y > 0.0f)) continue;
        look.Add(picture.sprite).Add(picture.color);
        look.Add(picture.slice.left).Add(picture.slice.bottom).Add(picture.slice.right).Add(picture.slice.top);
        TakeBox(extent, item, {0, 0}, scale, origin);
        break;
      }
      case UiDrawItem::Kind::Rect:
        if (!(item.fill.a > 0.0f)) continue;
        look.Add(item.fill);
        TakeBox(extent, item, {0, 0}, scale, origin);
        break;
      case UiDrawItem::Kind::Text: {
        const UiTextRun& text = item.text;
        if (text.text.empty()) continue;
        look.Add(text.text).Add(text.fontSize).Add(text.color).Add(text.outline).Add(text.outlineWidth);
        look.Add(int(text.align)).Add(int(text.valign)).Add(text.wrap).Add(text.bold);
        for (const UiLinkSpan& link : text.links) look.Add(uint64_t(link.begin)).Add(uint64_t(link.end)).Add(link.href);
        TakeBox(extent, item, TextSpill(text, item.size), scale, origin);
        break;
      }
      case UiDrawItem::Kind::Object:
        look.Add(item.picture.color);
        AddHosted(item, scale, origin, look, extent, placed);
        break;
    }
    PixelBox bounds = extent.Box();
    // A clip without positive width and height means no clipping. The clip rectangle gets only the
    // scale and origin, not the item's transform, and is hashed because moving it can change what
    // shows.
    if (item.clip.width > 0.0f && item.clip.height > 0.0f) {
      look.Add(item.clip.x).Add(item.clip.y).Add(item.clip.width).Add(item.clip.height);
      const Vec2 clipMin = origin + Vec2{item.clip.x, item.clip.y} * scale;
      const Vec2 clipMax = origin + Vec2{item.clip.XMax(), item.clip.YMax()} * scale;
      bounds = bounds.Within(PixelBox::Around(clipMin.x, clipMin.y, clipMax.x, clipMax.y, 1));
    }
    out.Add(bounds, look.Value());
  }
}

}  // namespace engine::ui
