// The UI's pictures ("UI_..."): panels, ribbons, buttons, round icon buttons, stars, counters' icons, goal and
// booster icons. They share the bubbles' look: bright bodies shaded top to bottom, a dark rim, a white gloss.
//
// Pictures that a package stretches are drawn for 9-slicing: their corners lie inside the insets listed with
// them in assets/UI/README.md ("UI art"), one picture pixel per design pixel. Each picture has its own size,
// whatever size the caller asks for: the size the packages show it at.

#include <array>
#include <numbers>
#include <string>

#include "app/art/art_recipes.h"

namespace app::art {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr Rgba kWhite = {1.0f, 1.0f, 0.98f, 1.0f};
constexpr Rgba kInk = {0.06f, 0.07f, 0.16f, 1.0f};

// Picture units for `pixels` pixels of a `size` picture.
constexpr float Px(float pixels, int size) { return pixels * 2.0f / float(size); }

// A fill in white over a darker halo, as the bubbles' marks are drawn.
template <class Shape>
void Mark(Canvas& canvas, const Shape& shape, Rgba color = kWhite, float halo = 0.05f) {
  // The halo goes down first, so the fill on the next line covers its middle and leaves a dark
  // band of `halo` units around the shape. The 0.03 softness is wider than a pixel of a 128 px
  // picture (2 / 128 = 0.0156), which blurs the band's outer edge over about two pixels. A mark
  // made of several touching parts should come in as one Union: with separate calls, a later
  // part's halo darkens the parts already drawn.
  canvas.Fill(Offset<Shape>{shape, halo}, kInk, 0.45f, 0.03f);
  canvas.Fill(shape, color);
}

// A rounded rectangle with its drop shadow, a body shaded top to bottom, a rim and a gloss band over the top.
struct Slab {
  // `top` and `bottom` are the ends of the body's vertical gradient. Panels also darken `bottom`
  // for the line around their field.
  Rgba top;
  Rgba bottom;
  // Panels stroke their edge with this colour. Buttons fill the whole lower lip with it and use a
  // darker shade for the outline.
  Rgba rim;
};

// `drop` is positive for a shadow that falls down the picture, hence the minus sign with y up. The
// ramp is centred on the edge, so the blur reaches softness / 2 beyond the moved shape, and the
// caller has to leave that much margin. Call it before filling the body, since each fill lands on
// top of what is there.
void DrawShadow(Canvas& canvas, RoundedRect shape, float drop, float softness, float opacity = 0.35f) {
  canvas.Fill(Moved<RoundedRect>{shape, {0.0f, -drop}}, Hex(0x000000), opacity, softness);
}

engine::Image PanelImage(Slab frame, Rgba fieldTop, Rgba fieldBottom) {
  constexpr int kSize = 256;
  Canvas canvas(kSize);
  const auto px = [](float p) { return Px(p, kSize); };
  // In pixels from the middle of the picture, the frame is 116 wide and 113 tall each way and sits
  // 3 up, which leaves 12 px free at the sides and top and 18 px below. The shadow needs 7 px of
  // drop plus 7 px of blur, 14 in all, so it ends before the bottom border.
  const RoundedRect outer{{0.0f, px(3)}, {1.0f - px(12), 1.0f - px(15)}, px(40)};
  DrawShadow(canvas, outer, px(7), px(14));
  canvas.Fill(outer, Paint::Linear({0, 1}, {0, -1}, {{0.0f, frame.top}, {1.0f, frame.bottom}}));
  canvas.Fill(Stroke<RoundedRect>{outer, px(4)}, frame.rim);
  // The frame's light catches its top edge; it stays inside the top slice rows (64 px), or stretching the sides
  // would draw it down to wherever the side pieces' middle ends.
  const RoundedRect lip{outer.centre, outer.half - engine::Vec2{px(6), px(6)}, px(34)};
  // The clipping rectangle is centred 30 px below the top border and is 30 px tall each way, so it
  // ends at row 60. The 2 px ramp adds one more row, which keeps the light within the 64.
  canvas.Fill(Intersection<Stroke<RoundedRect>, RoundedRect>{Stroke<RoundedRect>{lip, px(4)},
                                                             RoundedRect{{0.0f, 1.0f - px(30)}, {1.0f, px(30)}, 0.0f}},
              Hex(0xffffff), 0.55f, px(2));
  // The field is inset by 24 px on each side but centred 2 px lower than the frame, so the visible
  // frame is 26 px thick at the top and 22 px at the bottom.
  const RoundedRect field{{0.0f, px(1)}, outer.half - engine::Vec2{px(24), px(24)}, px(24)};
  // Only the outer 3 px of this darker shape stay visible once the opaque field is filled over it.
  canvas.Fill(Offset<RoundedRect>{field, px(3)}, Shade(frame.bottom, -0.35f), 0.6f);
  // The gradient spans the whole picture, not just the field. The field's top edge is 90 px above
  // the middle, y = 0.70, so it starts at t = 0.15, and its bottom edge, 88 px below, ends at t =
  // 0.84. The pure stop colours do not appear.
  canvas.Fill(field, Paint::Linear({0, 1}, {0, -1}, {{0.0f, fieldTop}, {1.0f, fieldBottom}}));
  // A soft inner shadow under the field's top edge.
  canvas.Fill(Intersection<Stroke<RoundedRect>, RoundedRect>{Stroke<RoundedRect>{field, px(10)}, field},
              Hex(0x7a4a1a), 0.12f, px(8));
  return canvas.ToImage();
}

// Body and lip are the same rounded rectangle at two heights: the body 5 px above the middle, the
// lip 3 px below. The lip therefore shows as an 8 px edge under the body, which gives the button
// its thickness. Its bottom is 51 px below the middle, and the shadow adds 5 px of drop and 4 px
// of blur, reaching 60 of the 64 px available.
engine::Image ButtonImage(Slab slab) {
  constexpr int kSize = 128;
  Canvas canvas(kSize);
  const auto px = [](float p) { return Px(p, kSize); };
  const RoundedRect body{{0.0f, px(5)}, {1.0f - px(7), 1.0f - px(16)}, px(34)};
  const RoundedRect lip{{0.0f, -px(3)}, body.half, px(34)};
  DrawShadow(canvas, lip, px(5), px(8), 0.3f);
  canvas.Fill(lip, slab.rim);
  canvas.Fill(body, Paint::Linear({0, 1}, {0, -1}, {{0.0f, slab.top}, {1.0f, slab.bottom}}));
  // The gloss covers 10 to 42 px above the middle, the same range as its gradient. Its corner
  // equals its half height, so the ends are round. Change the three together.
  const RoundedRect gloss{{0.0f, px(26)}, {body.half.x - px(14), px(16)}, px(16)};
  canvas.Fill(gloss, Paint::Linear({0, px(42)}, {0, px(10)}, {{0.0f, Hex(0xffffff, 0.6f)}, {1.0f, Hex(0xffffff, 0.08f)}}));
  // Stroking the union outlines the joint silhouette only. The body's lower edge lies 8 px inside
  // the lip, where the smaller of the two distances is far from zero, so no line is drawn across
  // the button there.
  canvas.Fill(Stroke<Union<RoundedRect, RoundedRect>>{{body, lip}, px(3)}, Shade(slab.rim, -0.35f), 0.9f);
  return canvas.ToImage();
}

// A round glossy button with an icon drawn between the body and the shine.
template <class Icon>
engine::Image RoundButtonImage(Rgba color, Icon icon) {
  constexpr int kSize = 128;
  Canvas canvas(kSize);
  // The shadow is slightly larger than the sphere and centred lower, so it shows mainly beneath
  // it.
  canvas.Fill(Circle{{0.0f, -0.06f}, 0.92f}, Hex(0x000000), 0.3f, 0.08f);
  DrawSphereBody(canvas, color, 0.88f, {0.0f, 0.02f});
  canvas.Fill(Ring{{0.0f, 0.02f}, 0.88f, 0.06f}, Shade(color, -0.55f));
  // `icon` can be any callable that takes the canvas. It has to draw after the body and rim, which
  // would cover it, and before the gloss, which is meant to shine over it.
  icon(canvas);
  DrawGloss(canvas, 0.88f, 0.8f, {0.0f, 0.02f});
  return canvas.ToImage();
}

void CrossIcon(Canvas& canvas) {
  using X = Union<Segment, Segment>;
  // The arms cross at (0, 0.02), the centre RoundButtonImage gives its sphere. For the first arm,
  // (0.38 - 0.34) / 2 = 0.02. Joined in one shape, they share a single halo.
  Mark(canvas, X{Segment{{-0.36f, 0.38f}, {0.36f, -0.34f}, 0.22f}, Segment{{0.36f, 0.38f}, {-0.36f, -0.34f}, 0.22f}});
}

void SpeakerIcon(Canvas& canvas) {
  const Polygon speaker{{{-0.5f, 0.16f}, {-0.28f, 0.16f}, {0.02f, 0.44f}, {0.02f, -0.44f}, {-0.28f, -0.16f},
                         {-0.5f, -0.16f}}};
  Mark(canvas, speaker);
  // This wedge opens to the right from x = 0.1 and cuts the two rings below down to arcs. The
  // speaker ends at x = 0.02, so the arcs stay clear of it. The ring is the first shape of each
  // intersection because the bounding box is taken from that one, and the wedge's box would be
  // larger.
  const Polygon right{{{0.1f, 0.0f}, {1.0f, 0.8f}, {1.0f, -0.8f}}};
  Mark(canvas, Intersection<Ring, Polygon>{Ring{{0.0f, 0.0f}, 0.25f, 0.09f}, right});
  Mark(canvas, Intersection<Ring, Polygon>{Ring{{0.0f, 0.0f}, 0.45f, 0.09f}, right});
}

void NoteIcon(Canvas& canvas) {
  Mark(canvas, Ellipse{{-0.28f, -0.34f}, {0.17f, 0.13f}, 0.4f});
  Mark(canvas, Ellipse{{0.3f, -0.24f}, {0.17f, 0.13f}, 0.4f});
  // The stems are 0.09 wide, so their outer edges are at x = -0.185 and 0.485, exactly where the
  // beam below begins and ends. The beam is drawn last and hides the round caps at the top of the
  // stems.
  Mark(canvas, Segment{{-0.14f, -0.32f}, {-0.14f, 0.4f}, 0.09f});
  Mark(canvas, Segment{{0.44f, -0.22f}, {0.44f, 0.5f}, 0.09f});
  Mark(canvas, Polygon{{{-0.185f, 0.46f}, {0.485f, 0.56f}, {0.485f, 0.38f}, {-0.185f, 0.28f}}});
}

// A red bar across an icon button: laid over a switch that is off.
engine::Image OffImage() {
  constexpr int kSize = 128;
  Canvas canvas(kSize);
  Mark(canvas, Segment{{-0.52f, 0.52f}, {0.52f, -0.52f}, 0.2f}, Hex(0xf0443a), 0.08f);
  // The streak runs parallel to the bar, about 0.03 up and to the right of its middle line. With a
  // half width of 0.025 it stays well inside the bar's 0.1.
  canvas.Fill(Segment{{-0.46f, 0.5f}, {0.5f, -0.46f}, 0.05f}, Hex(0xffffff), 0.45f);
  return canvas.ToImage();
}

Polygon GearShape(float outer, float inner, int teeth) {
  Polygon gear;
  const float step = 2.0f * kPi / float(teeth);
  for (int i = 0; i < teeth; ++i) {
    const float a = step * float(i);
    for (const auto& [offset, radius] : {std::pair{-0.3f, inner}, std::pair{-0.18f, outer}, std::pair{0.18f, outer},
                                         std::pair{0.3f, inner}}) {
      const float angle = a + offset * step * 1.4f;
      gear.points.push_back({radius * std::cos(angle), radius * std::sin(angle)});
    }
  }
  return gear;
}

// Mark's halo grows the shape into the hole as well, so a dark ring from radius 0.12 to 0.17 lines
// the inside.
void GearIcon(Canvas& canvas) { Mark(canvas, Difference<Polygon, Circle>{GearShape(0.56f, 0.4f, 8), Circle{{0, 0}, 0.17f}}); }

void PauseIcon(Canvas& canvas) {
  // The bars run from 0.08 to 0.30 on either side of the middle, so the gap between them is 0.16.
  // That leaves room for a 0.05 halo from each.
  Mark(canvas, Union<RoundedRect, RoundedRect>{RoundedRect{{-0.19f, 0.0f}, {0.11f, 0.4f}, 0.05f},
                                               RoundedRect{{0.19f, 0.0f}, {0.11f, 0.4f}, 0.05f}});
}

void RetryIcon(Canvas& canvas) {
  // The wedge starts at the ring's centre and spans about 17 to 73 degrees, which opens the ring
  // at the upper right. Its outer corners lie far beyond the ring's outer radius of 0.435, so the
  // cut goes right through the band.
  const Polygon gap{{{0.0f, 0.0f}, {1.0f, 0.3f}, {1.0f, 1.0f}, {0.3f, 1.0f}}};
  Mark(canvas, Difference<Ring, Polygon>{Ring{{0, 0}, 0.36f, 0.15f}, gap});
  // The arrowhead sits by the upper end of the open ring with its tip to the right, so the arrow
  // reads as turning clockwise.
  Mark(canvas, Polygon{{{0.2f, 0.58f}, {0.52f, 0.28f}, {0.12f, 0.16f}}});
}

// The corners' x values add up to zero, so the triangle's centre of area, not its bounding box, is
// on the middle line.
void PlayIcon(Canvas& canvas) { Mark(canvas, Polygon{{{-0.22f, 0.42f}, {0.44f, 0.0f}, {-0.22f, -0.42f}}}); }

engine::Image TickImage() {
  constexpr int kSize = 128;
  Canvas canvas(kSize);
  using Tick = Union<Segment, Segment>;
  // Both strokes share the point (-0.18, -0.44), where their round caps form a smooth elbow. The
  // three fills below go from back to front: shadow, dark edge grown by 0.07, then the green face
  // that leaves that edge showing.
  const Tick tick{Segment{{-0.62f, 0.06f}, {-0.18f, -0.44f}, 0.3f}, Segment{{-0.18f, -0.44f}, {0.66f, 0.58f}, 0.3f}};
  canvas.Fill(Moved<Tick>{tick, {0.0f, -0.06f}}, Hex(0x000000), 0.3f, 0.06f);
  canvas.Fill(Offset<Tick>{tick, 0.07f}, Hex(0x1f6e1a));
  canvas.Fill(tick, Paint::Linear({0, 0.6f}, {0, -0.5f}, {{0.0f, Hex(0x9cf26a)}, {1.0f, Hex(0x34b02a)}}));
  return canvas.ToImage();
}

// Growing a sharp star by 0.08 rounds its tips, because points at a fixed distance from a corner
// form an arc. The top tip ends at -0.04 + 0.84 + 0.08 = 0.88, and the 0.05 outline in StarImage
// takes it to 0.93.
Offset<Polygon> StarShape() { return {Star({0.0f, -0.04f}, 5, 0.84f, 0.4f), 0.08f}; }

// Both states use the same star, shadow and outline width, so one can replace the other in place
// without a shift. Only the colours and inner shading differ.
engine::Image StarImage(bool filled) {
  constexpr int kSize = 192;
  Canvas canvas(kSize);
  const Offset<Polygon> star = StarShape();
  canvas.Fill(Moved<Offset<Polygon>>{star, {0.0f, -0.05f}}, Hex(0x000000), 0.3f, 0.06f);
  if (filled) {
    canvas.Fill(Offset<Offset<Polygon>>{star, 0.05f}, Hex(0xb35a00));
    canvas.Fill(star, Paint::Radial({-0.15f, 0.25f}, 1.1f,
                                    {{0.0f, Hex(0xfff7a0)}, {0.45f, Hex(0xffd21f)}, {1.0f, Hex(0xf08a00)}}));
    // Clipping the highlight to the star keeps it from spilling into the notches between the tips.
    // The ellipse comes first so that the fill works in its smaller bounding box.
    canvas.Fill(Intersection<Ellipse, Offset<Polygon>>{Ellipse{{-0.2f, 0.3f}, {0.34f, 0.18f}, 0.5f}, star},
                Hex(0xffffff), 0.7f, 0.03f);
  } else {
    canvas.Fill(Offset<Offset<Polygon>>{star, 0.05f}, Hex(0x1c2348));
    canvas.Fill(star, Paint::Linear({0, 0.8f}, {0, -0.8f}, {{0.0f, Hex(0x5a6796)}, {1.0f, Hex(0x38426e)}}));
    // The stroke reaches 0.05 to each side of the edge. The intersection below drops the outer
    // half, leaving a dark inner border that makes the empty star look sunken.
    const Stroke<Offset<Polygon>> edge{star, 0.1f};
    canvas.Fill(Intersection<Stroke<Offset<Polygon>>, Offset<Polygon>>{edge, star}, Hex(0x161b3a), 0.5f, 0.04f);
  }
  return canvas.ToImage();
}

engine::Image CoinImage() {
  constexpr int kSize = 128;
  Canvas canvas(kSize);
  canvas.Fill(Circle{{0.0f, -0.06f}, 0.9f}, Hex(0x000000), 0.3f, 0.06f);
  canvas.Fill(Circle{{0, 0}, 0.88f},
              Paint::Radial({-0.3f, 0.35f}, 1.5f, {{0.0f, Hex(0xfff3a0)}, {0.5f, Hex(0xffc21a)}, {1.0f, Hex(0xc76a00)}}));
  canvas.Fill(Ring{{0, 0}, 0.86f, 0.05f}, Hex(0x8a4300), 0.9f);
  canvas.Fill(Ring{{0, 0}, 0.64f, 0.06f}, Hex(0xb86a00), 0.7f);
  canvas.Fill(Circle{{0, 0}, 0.6f}, Paint::Linear({0, 0.6f}, {0, -0.6f}, {{0.0f, Hex(0xffd84a)}, {1.0f, Hex(0xf2a400)}}));
  // A darker star 0.03 lower, then the light one over it, makes the star look raised from the
  // coin.
  canvas.Fill(Moved<Polygon>{Star({0, 0}, 5, 0.4f, 0.18f), {0.0f, -0.03f}}, Hex(0xa85a00), 0.8f);
  canvas.Fill(Star({0, 0}, 5, 0.4f, 0.18f), Hex(0xfff0a8));
  DrawGloss(canvas, 0.88f, 0.8f);
  return canvas.ToImage();
}

using HeartShape = Union<Union<Circle, Circle>, Polygon>;
// The triangle's upper corners lie on the circles' outer edges: at y = 0.1 a circle reaches x =
// 0.4 + sqrt(0.46² - 0.16²) = 0.83. The circles cross on the middle line at about y = 0.03 and
// 0.49, and the triangle's top at 0.1 is above the lower crossing, so no hole opens between the
// three. Move or resize them together.
HeartShape Heart() {
  return {Union<Circle, Circle>{Circle{{-0.4f, 0.26f}, 0.46f}, Circle{{0.4f, 0.26f}, 0.46f}},
          Polygon{{{-0.83f, 0.1f}, {0.83f, 0.1f}, {0.0f, -0.84f}}}};
}

engine::Image HeartImage() {
  constexpr int kSize = 128;
  Canvas canvas(kSize);
  const HeartShape heart = Heart();
  canvas.Fill(Moved<HeartShape>{heart, {0.0f, -0.06f}}, Hex(0x000000), 0.3f, 0.06f);
  canvas.Fill(Offset<HeartShape>{heart, 0.05f}, Hex(0x7a0a1e));
  canvas.Fill(heart, Paint::Radial({-0.3f, 0.4f}, 1.5f, {{0.0f, Hex(0xff9aa8)}, {0.4f, Hex(0xf2304c)}, {1.0f, Hex(0x9e0c26)}}));
  // Clipped to the heart for the same reason as the star's highlight, with the small ellipse first
  // for its box.
  canvas.Fill(Intersection<Ellipse, HeartShape>{Ellipse{{-0.42f, 0.42f}, {0.24f, 0.14f}, 0.7f}, heart}, Hex(0xffffff),
              0.75f, 0.03f);
  return canvas.ToImage();
}

engine::Image ClockImage() {
  constexpr int kSize = 128;
  Canvas canvas(kSize);
  canvas.Fill(Circle{{0.0f, -0.06f}, 0.9f}, Hex(0x000000), 0.3f, 0.06f);
  DrawSphereBody(canvas, Hex(0x2f86f5), 0.88f);
  canvas.Fill(Circle{{0, 0}, 0.64f}, Paint::Linear({0, 0.6f}, {0, -0.6f}, {{0.0f, Hex(0xffffff)}, {1.0f, Hex(0xdce6f5)}}));
  for (int i = 0; i < 12; ++i) {
    const float angle = kPi / 6.0f * float(i);
    const engine::Vec2 dir = {std::cos(angle), std::sin(angle)};
    // Marks are 30 degrees apart. Every third one, at 0, 90, 180 and 270 degrees, starts further
    // in (0.38 instead of 0.45) and so is longer. With the round cap they end at 0.53, inside the
    // face's radius of 0.64.
    canvas.Fill(Segment{dir * 0.5f, dir * (i % 3 == 0 ? 0.38f : 0.45f), 0.06f}, Hex(0x3b4a78));
  }
  canvas.Fill(Segment{{0, 0}, {0.0f, 0.42f}, 0.09f}, Hex(0x1c2348));
  canvas.Fill(Segment{{0, 0}, {0.28f, -0.1f}, 0.09f}, Hex(0xe8313b));
  // The hub goes over both hands and hides the joint where they start.
  canvas.Fill(Circle{{0, 0}, 0.08f}, Hex(0x1c2348));
  DrawGloss(canvas, 0.88f, 0.7f);
  return canvas.ToImage();
}

engine::Image BubblesGoalImage() {
  constexpr int kSize = 128;
  Canvas canvas(kSize);
  // The three bubbles just miss each other. The lower two end 0.02 from the middle line, and the
  // red one's centre is sqrt(0.46² + 0.78²) = 0.906 from theirs, against radii that add up to
  // 0.90. If they grew, the later ones would cover the gloss of the earlier ones.
  DrawSphereBody(canvas, BubbleColor(Popvale::ColorBubbleType::Blue), 0.44f, {-0.46f, -0.4f});
  DrawGloss(canvas, 0.44f, 1.0f, {-0.46f, -0.4f});
  DrawSphereBody(canvas, BubbleColor(Popvale::ColorBubbleType::Yellow), 0.44f, {0.46f, -0.4f});
  DrawGloss(canvas, 0.44f, 1.0f, {0.46f, -0.4f});
  DrawSphereBody(canvas, BubbleColor(Popvale::ColorBubbleType::Red), 0.46f, {0.0f, 0.38f});
  DrawGloss(canvas, 0.46f, 1.0f, {0.0f, 0.38f});
  return canvas.ToImage();
}

engine::Image OtherGoalImage() {
  constexpr int kSize = 128;
  Canvas canvas(kSize);
  DrawSphereBody(canvas, Hex(0x8c46d8));
  // This rectangle removes the ring's lower left part, leaving the hook of a question mark. The
  // segment below starts at (0.12, 0.02), almost on the ring's middle line, so the two join
  // without a step.
  const Polygon open{{{0.0f, 0.2f}, {-1.0f, 0.2f}, {-1.0f, -0.6f}, {0.0f, -0.6f}}};
  Mark(canvas, Difference<Ring, Polygon>{Ring{{0.0f, 0.22f}, 0.24f, 0.14f}, open});
  Mark(canvas, Segment{{0.12f, 0.02f}, {0.0f, -0.16f}, 0.14f});
  Mark(canvas, Circle{{0.0f, -0.42f}, 0.09f});
  DrawGloss(canvas);
  return canvas.ToImage();
}

// `corner` is in pixels of the 128 px picture, unlike the picture units used by most shapes here.
engine::Image FieldImage(Rgba fill, Rgba edge, float corner) {
  constexpr int kSize = 128;
  Canvas canvas(kSize);
  const auto px = [](float p) { return Px(p, kSize); };
  const RoundedRect box{{0, 0}, {1.0f - px(3), 1.0f - px(3)}, px(corner)};
  canvas.Fill(box, fill);
  // A soft band along the inside of the edge makes the box look slightly hollow. It is drawn
  // before the edge line so that the line stays crisp.
  canvas.Fill(Intersection<Stroke<RoundedRect>, RoundedRect>{{box, px(10)}, box}, Shade(edge, -0.2f), 0.18f, px(6));
  canvas.Fill(Stroke<RoundedRect>{box, px(3)}, edge);
  return canvas.ToImage();
}

engine::Image CounterImage() {
  constexpr int kSize = 128;
  Canvas canvas(kSize);
  const auto px = [](float p) { return Px(p, kSize); };
  const RoundedRect pill{{0, 0}, {1.0f - px(4), 1.0f - px(12)}, px(34)};
  canvas.Fill(Moved<RoundedRect>{pill, {0.0f, -px(3)}}, Hex(0x000000), 0.25f, px(4));
  // The fill is translucent, so both the shadow and whatever lies behind the counter show through
  // it.
  canvas.Fill(pill, Paint::Linear({0, 1}, {0, -1}, {{0.0f, Hex(0x1c2a66, 0.8f)}, {1.0f, Hex(0x0f1740, 0.85f)}}));
  canvas.Fill(Stroke<RoundedRect>{pill, px(4)}, Hex(0x8fb8ff), 0.7f);
  return canvas.ToImage();
}

engine::Image RibbonImage() {
  constexpr int kSize = 256;
  Canvas canvas(kSize);
  const Rgba light = Hex(0xff7a8a);
  const Rgba body = Hex(0xe2384f);
  const Rgba dark = Hex(0x9c1a33);
  // Multiplying x by `side` mirrors each tail. That also reverses the order of its corners, which
  // Polygon accepts in either winding. The tails are drawn before the band because the band has to
  // cover their upper ends.
  for (const float side : {-1.0f, 1.0f}) {
    const Polygon tail{{{side * 1.0f, 0.02f}, {side * 0.62f, 0.02f}, {side * 0.62f, -0.66f}, {side * 1.0f, -0.66f},
                        {side * 0.84f, -0.32f}}};
    canvas.Fill(Moved<Polygon>{tail, {0.0f, -0.05f}}, Hex(0x000000), 0.25f, 0.05f);
    canvas.Fill(tail, Paint::Linear({0, 0.0f}, {0, -0.66f}, {{0.0f, body}, {1.0f, dark}}));
    // The dark triangle hangs from the band's lower edge at y = -0.28, between the tail's inner
    // side and the band's end at 0.84. It reads as the ribbon folding behind itself, so it has to
    // move with the band.
    canvas.Fill(Polygon{{{side * 0.84f, -0.28f}, {side * 0.62f, -0.28f}, {side * 0.62f, -0.5f}}}, Shade(dark, -0.4f));
  }
  const RoundedRect band{{0.0f, 0.14f}, {0.84f, 0.42f}, 0.08f};
  DrawShadow(canvas, band, 0.06f, 0.06f, 0.3f);
  // The gradient's ends are the band's own edges, 0.14 + 0.42 = 0.56 and 0.14 - 0.42 = -0.28.
  canvas.Fill(band, Paint::Linear({0, 0.56f}, {0, -0.28f}, {{0.0f, light}, {0.55f, body}, {1.0f, dark}}));
  canvas.Fill(Stroke<RoundedRect>{band, 0.035f}, Shade(dark, -0.3f));
  canvas.Fill(RoundedRect{{0.0f, 0.38f}, {0.74f, 0.1f}, 0.08f}, Hex(0xffffff), 0.28f, 0.03f);
  // Stitches along both edges.
  for (int i = 0; i < 15; ++i) {
    // The last stitch starts at -0.72 + 0.103 * 14 = 0.722 and ends at 0.772, before the band's
    // end at 0.84. Both rows lie 0.09 inside the band's edges.
    const float x = -0.72f + 0.103f * float(i);
    canvas.Fill(Segment{{x, 0.47f}, {x + 0.05f, 0.47f}, 0.02f}, Hex(0xffffff), 0.5f);
    canvas.Fill(Segment{{x, -0.19f}, {x + 0.05f, -0.19f}, 0.02f}, Hex(0xffffff), 0.5f);
  }
  return canvas.ToImage();
}

engine::Image BackdropImage() {
  Canvas canvas(64);
  // The rectangle's edge is the picture's border. The outermost pixel centres lie half a pixel
  // inside it, so their coverage is 0.5 + 0.5 = 1 and the border does not fade. The colour changes
  // only from top to bottom, so stretching the picture distorts nothing.
  canvas.Fill(RoundedRect{{0, 0}, {1.0f, 1.0f}, 0.0f},
              Paint::Linear({0, 1}, {0, -1}, {{0.0f, Hex(0x0b1030, 0.55f)}, {1.0f, Hex(0x060818, 0.75f)}}));
  return canvas.ToImage();
}

engine::Image LoadingBackImage() {
  Canvas canvas(128);
  canvas.Fill(RoundedRect{{0, 0}, {1.0f, 1.0f}, 0.0f},
              Paint::Linear({0, 1}, {0, -1}, {{0.0f, Hex(0x5ec8ff)}, {0.6f, Hex(0x3a7be8)}, {1.0f, Hex(0x2a3fa8)}}));
  return canvas.ToImage();
}

engine::Image RaysImage() {
  constexpr int kSize = 256;
  Canvas canvas(kSize);
  for (int i = 0; i < 12; ++i) {
    const float a = 2.0f * kPi / 12.0f * float(i);
    const float w = kPi / 26.0f;
    // Each ray is 2 * 180 / 26 = 13.8 degrees wide in a 30 degree step. The corners reach out to
    // 1.5 so that the triangle's straight far side lies beyond the unit circle, which then trims
    // the ray to a round end.
    const Polygon ray{{{0, 0}, {1.5f * std::cos(a - w), 1.5f * std::sin(a - w)}, {1.5f * std::cos(a + w), 1.5f * std::sin(a + w)}}};
    canvas.Fill(Intersection<Polygon, Circle>{ray, Circle{{0, 0}, 1.0f}},
                Paint::Radial({0, 0}, 1.0f, {{0.0f, Hex(0xfff3a0, 0.8f)}, {1.0f, Hex(0xffd84a, 0.0f)}}));
  }
  // A glow over the centre softens the point where the twelve rays meet and overlap.
  canvas.Fill(Circle{{0, 0}, 0.7f}, Paint::Radial({0, 0}, 0.7f, {{0.0f, Hex(0xffffff, 0.6f)}, {1.0f, Hex(0xfff3a0, 0.0f)}}));
  return canvas.ToImage();
}

engine::Image ConfettiImage() {
  constexpr int kSize = 256;
  Canvas canvas(kSize);
  constexpr std::array<unsigned, 6> kColors = {0xff4d6d, 0xffd23f, 0x3cc04a, 0x2f86f5, 0x9b4ee0, 0xff9a1f};
  // A fixed scatter: x, y, angle, colour index.
  constexpr float kPieces[][4] = {{-0.8f, 0.7f, 0.3f, 0},  {-0.45f, 0.85f, 1.2f, 1}, {-0.1f, 0.6f, 2.1f, 2},
                                  {0.3f, 0.82f, 0.7f, 3},  {0.7f, 0.65f, 2.6f, 4},   {-0.7f, 0.2f, 1.8f, 5},
                                  {-0.3f, 0.3f, 0.2f, 3},  {0.1f, 0.15f, 1.5f, 0},   {0.5f, 0.3f, 2.9f, 1},
                                  {0.85f, 0.05f, 0.9f, 2}, {-0.85f, -0.3f, 2.4f, 4}, {-0.5f, -0.15f, 0.6f, 1},
                                  {-0.05f, -0.3f, 1.1f, 5}, {0.35f, -0.2f, 2.2f, 0}, {0.7f, -0.45f, 0.4f, 3},
                                  {-0.6f, -0.7f, 1.7f, 2}, {-0.15f, -0.75f, 0.1f, 4}, {0.25f, -0.65f, 2.7f, 5},
                                  {0.6f, -0.85f, 1.3f, 1}};
  for (const auto& piece : kPieces) {
    const engine::Vec2 at = {piece[0], piece[1]};
    const float c = std::cos(piece[2]);
    const float s = std::sin(piece[2]);
    // `u` is half the long side and `v` half the short one, at right angles to it, so a piece
    // measures 0.18 by 0.09, about 23 by 12 pixels.
    const engine::Vec2 u = {c * 0.09f, s * 0.09f};
    const engine::Vec2 v = {-s * 0.045f, c * 0.045f};
    // The index is stored as a float beside the coordinates and is not checked here. It has to be
    // a whole number from 0 to 5.
    const Rgba color = Hex(kColors[size_t(piece[3])]);
    // The corners go round the rectangle in order. Swapping two neighbours would turn it into a
    // bow tie.
    canvas.Fill(Polygon{{at + u + v, at - u + v, at - u - v, at + u - v}},
                Paint::Linear(at + v, at - v, {{0.0f, Shade(color, 0.3f)}, {1.0f, Shade(color, -0.2f)}}));
  }
  return canvas.ToImage();
}

// The in-level booster buttons: a glossy rounded slot (a deep violet when the booster is offered, a flat slate
// with a padlock when the level locks it), the round count badge and the green get-more badge.
engine::Image BoosterSlotImage(bool locked) {
  constexpr int kSize = 160;
  Canvas canvas(kSize);
  const auto px = [](float p) { return Px(p, kSize); };
  // The layout follows ButtonImage: the lip lies 8 px below the body and shows as its lower edge.
  // The shadow ends 70 + 5 + 4 = 79 px below the middle, one short of the border. Both states
  // share this geometry, so they can be swapped in place.
  const RoundedRect body{{0.0f, px(4)}, {1.0f - px(8), 1.0f - px(14)}, px(38)};
  const RoundedRect lip{{0.0f, -px(4)}, body.half, px(38)};
  DrawShadow(canvas, lip, px(5), px(8), 0.35f);
  const Rgba top = locked ? Hex(0x7c8294) : Hex(0x8a6cff);
  const Rgba bottom = locked ? Hex(0x4c5162) : Hex(0x4a2bbf);
  const Rgba rim = locked ? Hex(0x2e3240) : Hex(0x2a1680);
  canvas.Fill(lip, rim);
  canvas.Fill(body, Paint::Linear({0, 1}, {0, -1}, {{0.0f, top}, {1.0f, bottom}}));
  // The well the booster sits in.
  const Circle well{{0.0f, px(6)}, 0.62f};
  canvas.Fill(well, Shade(bottom, -0.35f), 0.55f, px(6));
  canvas.Fill(Intersection<Stroke<Circle>, Circle>{Stroke<Circle>{well, px(8)}, well}, Hex(0x000000), 0.2f, px(6));
  if (locked) {
    const RoundedRect lockBody{{0.0f, -px(16)}, {px(34), px(27)}, px(8)};
    // The rectangle keeps the ring from 12 px above the middle upward, which is its upper half and
    // 2 px more. The legs start at the ring's centre height, 14 px, with the same 12 px width, so
    // they continue the arch without a visible seam.
    const Intersection<Ring, RoundedRect> shackle{Ring{{0.0f, px(14)}, px(22), px(12)},
                                                 RoundedRect{{0.0f, px(34)}, {px(40), px(22)}, 0.0f}};
    const Segment legLeft{{-px(22), px(14)}, {-px(22), -px(4)}, px(12)};
    const Segment legRight{{px(22), px(14)}, {px(22), -px(4)}, px(12)};
    using Shackle = Union<Intersection<Ring, RoundedRect>, Union<Segment, Segment>>;
    // One union lets the outline wrap the arch and legs as a whole. The lock's body is drawn
    // afterwards and hides the lower ends of the legs.
    const Shackle arch{shackle, {legLeft, legRight}};
    canvas.Fill(Offset<Shackle>{arch, px(3)}, Hex(0x1c1f2a));
    canvas.Fill(arch, Hex(0xc9ced9));
    canvas.Fill(Offset<RoundedRect>{lockBody, px(3)}, Hex(0x1c1f2a));
    canvas.Fill(lockBody, Paint::Linear({0, px(10)}, {0, -px(44)}, {{0.0f, Hex(0xffd76a)}, {1.0f, Hex(0xd08a1c)}}));
    canvas.Fill(Circle{{0.0f, -px(12)}, px(7)}, Hex(0x5a3a08));
    canvas.Fill(Segment{{0.0f, -px(14)}, {0.0f, -px(28)}, px(6)}, Hex(0x5a3a08));
  }
  const RoundedRect gloss{{0.0f, 1.0f - px(40)}, {body.half.x - px(18), px(16)}, px(16)};
  // The gradient matches the gloss's extent, 24 to 56 px below the top border. It is drawn after
  // the padlock, so the sheen also passes over the top of the shackle.
  canvas.Fill(gloss, Paint::Linear({0, 1.0f - px(24)}, {0, 1.0f - px(56)},
                                   {{0.0f, Hex(0xffffff, locked ? 0.35f : 0.55f)}, {1.0f, Hex(0xffffff, 0.05f)}}));
  canvas.Fill(Stroke<Union<RoundedRect, RoundedRect>>{{body, lip}, px(3)}, Shade(rim, -0.3f), 0.9f);
  return canvas.ToImage();
}

engine::Image BoosterBadgeImage(Rgba color) {
  constexpr int kSize = 96;
  Canvas canvas(kSize);
  canvas.Fill(Circle{{0.0f, -0.06f}, 0.9f}, Hex(0x000000), 0.35f, 0.06f);
  canvas.Fill(Circle{{0.0f, 0.02f}, 0.88f}, Hex(0xffffff));
  // The sphere's radius of 0.74 leaves a white ring 0.14 wide from the disc beneath.
  DrawSphereBody(canvas, color, 0.74f, {0.0f, 0.02f});
  DrawGloss(canvas, 0.74f, 0.6f, {0.0f, 0.02f});
  return canvas.ToImage();
}

engine::Image BoosterMoreImage() {
  constexpr int kSize = 96;
  Canvas canvas(kSize);
  canvas.Fill(Circle{{0.0f, -0.06f}, 0.9f}, Hex(0x000000), 0.35f, 0.06f);
  canvas.Fill(Circle{{0.0f, 0.02f}, 0.88f}, Hex(0xffffff));
  DrawSphereBody(canvas, Hex(0x3fc23a), 0.74f, {0.0f, 0.02f});
  using Plus = Union<Segment, Segment>;
  // The plus is centred at (0, 0.02) like the sphere: its upright runs from 0.4 to -0.36. The
  // circles match BoosterBadgeImage, so the two badges have the same outline.
  const Plus plus{Segment{{-0.38f, 0.02f}, {0.38f, 0.02f}, 0.22f}, Segment{{0.0f, 0.4f}, {0.0f, -0.36f}, 0.22f}};
  Mark(canvas, plus);
  DrawGloss(canvas, 0.74f, 0.5f, {0.0f, 0.02f});
  return canvas.ToImage();
}

// Super aim: a sight over a bright cyan sphere, the dotted path of the long aim running into it.
engine::Image BoosterSuperAimImage() {
  constexpr int kSize = 128;
  Canvas canvas(kSize);
  canvas.Fill(Circle{{0.0f, -0.06f}, 0.92f}, Hex(0x000000), 0.3f, 0.08f);
  const Rgba body = Hex(0x27c6e8);
  DrawSphereBody(canvas, body, 0.88f, {0.0f, 0.02f});
  canvas.Fill(Ring{{0.0f, 0.02f}, 0.88f, 0.06f}, Shade(body, -0.55f));
  const Vec2 c{0.0f, 0.02f};
  Mark(canvas, Ring{c, 0.46f, 0.13f});
  using Cross = Union<Union<Segment, Segment>, Union<Segment, Segment>>;
  // Each bar runs from 0.28 to 0.68 from the centre and so crosses the ring at 0.46. Their inner
  // caps end at 0.22, which leaves clear space around the dot of radius 0.11.
  const Cross cross{{Segment{{c.x, 0.7f}, {c.x, 0.3f}, 0.12f}, Segment{{c.x, -0.26f}, {c.x, -0.66f}, 0.12f}},
                    {Segment{{-0.68f, c.y}, {-0.28f, c.y}, 0.12f}, Segment{{0.28f, c.y}, {0.68f, c.y}, 0.12f}}};
  Mark(canvas, cross);
  Mark(canvas, Circle{c, 0.11f}, Hex(0xff4d5e));
  DrawGloss(canvas, 0.88f, 0.8f, {0.0f, 0.02f});
  return canvas.ToImage();
}

struct UiRecipe {
  std::string_view name;
  // A plain function pointer without a size parameter: each recipe fixes its own size. Lambdas in
  // the table must capture nothing, or they would not convert to it.
  engine::Image (*draw)();
};

constexpr Slab kGreen = {Hex(0x8df25a), Hex(0x2fae2a), Hex(0x1c7a1c)};
constexpr Slab kBlue = {Hex(0x7fd0ff), Hex(0x2f7fe0), Hex(0x1b4fa8)};
constexpr Slab kOrange = {Hex(0xffc25a), Hex(0xf0641e), Hex(0xb03a0e)};
constexpr Slab kGrey = {Hex(0xd4d8e0), Hex(0x8d94a3), Hex(0x5c6270)};

// Names are matched exactly and searched from the top, so with a repeated name the first entry
// wins. Recipes are also searched before the aliases.
const UiRecipe kUiRecipes[] = {
    {"UI_Panel", [] { return PanelImage(kBlue, Hex(0xfffaf0), Hex(0xffe6c0)); }},
    {"UI_PanelPink", [] { return PanelImage({Hex(0xffa0c8), Hex(0xe0487a), Hex(0x9c1f50)}, Hex(0xfffaf0), Hex(0xffe6c0)); }},
    {"UI_Ribbon", RibbonImage},
    {"UI_ButtonGreen", [] { return ButtonImage(kGreen); }},
    {"UI_ButtonBlue", [] { return ButtonImage(kBlue); }},
    {"UI_ButtonOrange", [] { return ButtonImage(kOrange); }},
    {"UI_ButtonGrey", [] { return ButtonImage(kGrey); }},
    {"UI_Close", [] { return RoundButtonImage(Hex(0xf0443a), CrossIcon); }},
    {"UI_IconSound", [] { return RoundButtonImage(Hex(0x2f86f5), SpeakerIcon); }},
    {"UI_IconMusic", [] { return RoundButtonImage(Hex(0x2f86f5), NoteIcon); }},
    {"UI_IconSettings", [] { return RoundButtonImage(Hex(0x2f86f5), GearIcon); }},
    {"UI_IconPause", [] { return RoundButtonImage(Hex(0x2f86f5), PauseIcon); }},
    {"UI_IconRetry", [] { return RoundButtonImage(Hex(0x32b84a), RetryIcon); }},
    {"UI_IconVideo", [] { return RoundButtonImage(Hex(0xff8a1c), PlayIcon); }},
    {"UI_Off", OffImage},
    {"UI_Tick", TickImage},
    {"UI_Star", [] { return StarImage(true); }},
    {"UI_StarEmpty", [] { return StarImage(false); }},
    {"UI_Coin", CoinImage},
    {"UI_Heart", HeartImage},
    {"UI_Clock", ClockImage},
    {"UI_GoalBubbles", BubblesGoalImage},
    {"UI_GoalOther", OtherGoalImage},
    {"UI_Field", [] { return FieldImage(Hex(0xf6e2bf), Hex(0xd9b47a), 22.0f); }},
    {"UI_ListItem", [] { return FieldImage(Hex(0xfffdf6), Hex(0xe3c89a), 26.0f); }},
    {"UI_Counter", CounterImage},
    {"UI_Backdrop", BackdropImage},
    {"UI_LoadingBack", LoadingBackImage},
    {"UI_Rays", RaysImage},
    {"UI_Confetti", ConfettiImage},
    {"UI_BoosterSlot", [] { return BoosterSlotImage(false); }},
    {"UI_BoosterSlotLocked", [] { return BoosterSlotImage(true); }},
    {"UI_BoosterBadge", [] { return BoosterBadgeImage(Hex(0xf0443a)); }},
    {"UI_BoosterMore", BoosterMoreImage},
    {"UI_BoosterSuperAim", BoosterSuperAimImage},
};

// Icons that are pictures of the game's own sprites.
struct UiAlias {
  std::string_view name;
  // Looked up among the bubbles first, then among the creatures.
  std::string_view gameSprite;
};
constexpr UiAlias kUiAliases[] = {
    {"UI_GoalLeaf", "Leaf"},
    {"UI_GoalCollectable", "CollectableBubble_Panda"},
    {"UI_BoosterRainbow", "PurchasableBoosterBubble_RainbowBubble"},
    {"UI_BoosterHorizontalBomb", "PurchasableBoosterBubble_HorizontalBomb"},
    {"UI_BoosterCircleBomb", "PurchasableBoosterBubble_CircleBomb"},
    {"UI_BoosterMissile", "PurchasableBoosterBubble_Missile"},
};

}  // namespace

// Returns a freshly drawn picture on each call, or nullopt for a name it does not know, so a
// caller that needs the picture again should keep it. `size` matters only for the aliases, which
// pass it on to the sprite's own recipe.
std::optional<engine::Image> DrawUiArt(std::string_view name, int size) {
  if (!name.starts_with("UI_")) return std::nullopt;
  for (const UiRecipe& recipe : kUiRecipes) {
    if (recipe.name == name) return recipe.draw();
  }
  for (const UiAlias& alias : kUiAliases) {
    if (alias.name != name) continue;
    // An empty result means the sprite is not a bubble, and the creature recipes get the last
    // word. If they do not know it either, their nullopt is returned as it is.
    if (auto picture = DrawBubbleArt(alias.gameSprite, size)) return picture;
    return DrawCreatureArt(alias.gameSprite, size);
  }
  return std::nullopt;
}

}  // namespace app::art
