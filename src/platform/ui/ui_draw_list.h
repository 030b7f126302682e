#pragma once
// What the UI toolkit hands a drawing back end each frame: a flat list of pictures and texts, back to front, in
// root space (design pixels of the UI root, origin top-left, y down). Data only: nothing here draws.
//
// Each item carries the full 2D transform from its own local box (0, 0)..(size.x, size.y) to root space, so a
// rotated, scaled, nested child is drawn exactly where hit-testing finds it. Alpha is already multiplied down
// the hierarchy into `color.a`. `clip` is the root-space rectangle the item must stay inside (a scrolling list's
// view); an empty clip (width or height <= 0) means no clipping.

#include <string>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/math.h"
#include "platform/render/sprite.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

// x' = a*x + c*y + tx ; y' = b*x + d*y + ty
struct Affine2D {
  float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;
  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
};

enum class TextHAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };

// A picture stretched over the local box; 9-sliced when `slice` has any inset (insets in design pixels).
struct UiPicture {
  std::string sprite;  // a sprite name of the game's art
  SpriteBorder slice;
  Color color;  // tint, alpha included
};

// A link inside a text: characters [begin, end) of `text` (bytes of the UTF-8 string) are the link's label.
struct UiLinkSpan {
  size_t begin = 0;
  size_t end = 0;
  std::string href;
};

// A text laid out inside the local box. `text` is the final string (placeholders filled, link tags removed).
struct UiTextRun {
  std::string text;
  float fontSize = 32.0f;  // design pixels
  Color color;
  Color outline = Color::Clear();
  float outlineWidth = 0.0f;
  TextHAlign align = TextHAlign::Left;
  TextVAlign valign = TextVAlign::Top;
  bool wrap = false;
  bool bold = false;
  std::vector<UiLinkSpan> links;  // drawn underlined in the link colour
};

// An engine object hosted by a graph: its sprite renderers are drawn with `transform` applied on top of the
// object's own local transform (object units map to design pixels one to one before that).
// The object's origin sits at the centre of the item's box, with the object's y axis pointing UP (engine space);
// the item's `picture.color` multiplies the colours of its sprite renderers (white by default, so its alpha can
// fade the object with the rest of the UI).
struct UiHostedObject {
  const GameObject* object = nullptr;
};

struct UiDrawItem {
  enum class Kind { Picture, Text, Rect, Object };
  Kind kind = Kind::Picture;
  Affine2D transform;
  Vec2 size;
  Rect clip;
  UiPicture picture;   // Kind::Picture
  UiTextRun text;      // Kind::Text
  Color fill;          // Kind::Rect: a plain rectangle (backdrops, graph backgrounds)
  UiHostedObject hosted;  // Kind::Object
};

using UiDrawList = std::vector<UiDrawItem>;

}  // namespace engine::ui
