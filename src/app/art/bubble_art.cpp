// Colour bubbles, blockers, boosters and the energy bubble: glossy spheres with a mark that says what they do.

#include <numbers>
#include <string>

#include "app/art/art_recipes.h"

namespace app::art {

namespace {

using Popvale::ColorBubbleType;

// Turns a picture name into a finished bubble image: DrawBubbleArt compares the name and hands the
// size to one drawing function per picture. Each of those paints back to front on its own Canvas,
// body first, details next, gloss last, so the order of the Fill calls is the order of the layers.
// Positions are measured from the middle of the picture with y pointing up, and no state is kept
// between calls. The sphere, gloss, colour and symbol helpers are declared in art_recipes.h, so
// changing them can alter pictures drawn by other recipe files too.
constexpr float kPi = std::numbers::pi_v<float>;
constexpr Rgba kSymbolWhite = {1.0f, 1.0f, 0.97f, 0.95f};
constexpr Rgba kInk = {0.08f, 0.07f, 0.12f, 1.0f};

// A mark in white over a darker halo, so it reads on light and dark bodies alike.
template <class Shape>
void Mark(Canvas& canvas, const Shape& shape, bool outlined, Rgba color = kSymbolWhite) {
  // The halo is the same shape grown by 0.05 and has to go down first: the mark then covers its
  // middle and only a dark edge is left showing. Offset needs the concrete shape type, which is
  // why this is a template.
  if (outlined) canvas.Fill(Offset<Shape>{shape, 0.05f}, kInk, 0.45f, 0.02f);
  canvas.Fill(shape, color);
}

// Outline of a two-headed horizontal arrow, walked from the right tip along the top edge to the
// left tip and back underneath. `shaft` and `head` are half-heights, and `head` is also the length
// of each arrowhead. DoubleArrow(0.8, 0.1, 0.3) has tips at x = ±0.8, heads starting at ±0.5 and a
// shaft 0.2 thick. Keep shaft < head < reach, or the outline loses its arrow shape or crosses
// itself.
Polygon DoubleArrow(float reach, float shaft, float head) {
  return Polygon{{{reach, 0.0f},
                  {reach - head, head},
                  {reach - head, shaft},
                  {-reach + head, shaft},
                  {-reach + head, head},
                  {-reach, 0.0f},
                  {-reach + head, -head},
                  {-reach + head, -shaft},
                  {reach - head, -shaft},
                  {reach - head, -head}}};
}

engine::Image ColorBubbleImage(ColorBubbleType type, int size) {
  Canvas canvas(size);
  DrawSphereBody(canvas, BubbleColor(type));
  DrawColorSymbol(canvas, type, true);
  DrawGloss(canvas);
  return canvas.ToImage();
}

engine::Image StoneImage(int size) {
  Canvas canvas(size);
  const Rgba stone = Hex(0x8d8a86);
  // The stone has its own gradient instead of DrawSphereBody, because its dark ring must be
  // painted after the cracks.
  canvas.Fill(
      Circle{{0, 0}, 0.94f},
      Paint::Radial({-0.3f, 0.35f}, 1.6f, {{0.0f, Shade(stone, 0.3f)}, {0.5f, stone}, {1.0f, Shade(stone, -0.55f)}}));
  // Speckles and cracks make it read as rock rather than a grey bubble.
  const Vec2 speckles[] = {{-0.5f, -0.2f},  {0.4f, 0.45f},   {0.55f, -0.35f},
                           {-0.15f, -0.6f}, {-0.45f, 0.45f}, {0.1f, 0.1f}};
  // Size repeats every three speckles and tone every two, so the six speckles get six different
  // combinations: number 0 is small and dark (0.05), number 1 medium and light (0.07), number 3
  // small and light.
  for (size_t i = 0; i < std::size(speckles); ++i) {
    canvas.Fill(Circle{speckles[i], 0.05f + 0.02f * float(i % 3)}, Shade(stone, i % 2 ? 0.3f : -0.35f), 0.8f);
  }
  const Rgba crack = Shade(stone, -0.65f);
  // The main crack runs down from the rim to (-0.05, 0.35), where the next two segments start. All
  // three must share that point or the fork comes apart; the widths shrink from 0.07 to 0.05 along
  // the way.
  canvas.Fill(Segment{{-0.2f, 0.85f}, {-0.05f, 0.35f}, 0.07f}, crack);
  canvas.Fill(Segment{{-0.05f, 0.35f}, {-0.3f, 0.05f}, 0.06f}, crack);
  canvas.Fill(Segment{{-0.05f, 0.35f}, {0.3f, 0.15f}, 0.05f}, crack);
  canvas.Fill(Segment{{0.6f, -0.55f}, {0.25f, -0.3f}, 0.05f}, crack);
  canvas.Fill(Ring{{0, 0}, 0.9f, 0.08f}, Shade(stone, -0.6f), 0.7f);
  // A strength of 0.3 keeps the shine faint, as rock should look dull beside the glossy bubbles.
  DrawGloss(canvas, 0.94f, 0.3f);
  return canvas.ToImage();
}

engine::Image IronImage(int size) {
  Canvas canvas(size);
  const Rgba light = Hex(0xdfe4ea);
  const Rgba dark = Hex(0x59616c);
  // Light and dark alternate twice from upper left to lower right, which reads as polished metal
  // where a single fade would look like a plain ball.
  canvas.Fill(Circle{{0, 0}, 0.94f}, Paint::Linear({-0.8f, 0.8f}, {0.8f, -0.8f},
                                                   {{0.0f, light}, {0.35f, dark}, {0.55f, light}, {1.0f, dark}}));
  canvas.Fill(Ring{{0, 0}, 0.88f, 0.14f}, Hex(0x3a4049));
  canvas.Fill(Ring{{0, 0}, 0.5f, 0.06f}, Hex(0x3a4049), 0.8f);
  for (int i = 0; i < 4; ++i) {
    // Four rivets on the diagonals, starting at 45 degrees and 90 apart. At distance 0.66 they sit
    // between the rings of radius 0.5 and 0.88; the first lands near (0.47, 0.47).
    const float angle = kPi * 0.25f + kPi * 0.5f * float(i);
    const Vec2 at = {0.66f * std::cos(angle), 0.66f * std::sin(angle)};
    canvas.Fill(Circle{at, 0.09f}, Hex(0x2c3138));
    // The bright cap is smaller and shifted to the upper left, so more of the dark disc shows at
    // the lower right, in line with the light on the sphere.
    canvas.Fill(Circle{{at.x - 0.02f, at.y + 0.02f}, 0.06f}, Hex(0xf2f4f7));
  }
  DrawGloss(canvas, 0.94f, 0.6f);
  return canvas.ToImage();
}

engine::Image VoidImage(int size) {
  Canvas canvas(size);
  canvas.Fill(Circle{{0, 0}, 0.94f},
              Paint::Radial({0, 0}, 0.94f, {{0.0f, Hex(0x000000)}, {0.55f, Hex(0x1c0733)}, {1.0f, Hex(0x7a35c8)}}));
  for (int i = 0; i < 3; ++i) {
    // Each ring is larger and its centre drifts further to the lower right, giving a lopsided
    // swirl. The last has radius 0.62 and a centre 0.1 from the middle, so it reaches about 0.72
    // and stays clear of the rim at 0.9.
    canvas.Fill(Ring{{0.04f * float(i), -0.03f * float(i)}, 0.22f + 0.2f * float(i), 0.05f}, Hex(0xa875ff), 0.35f,
                0.04f);
  }
  canvas.Fill(Ring{{0, 0}, 0.9f, 0.06f}, Hex(0xc9a4ff), 0.9f);
  const Vec2 motes[] = {{-0.4f, 0.3f}, {0.35f, -0.45f}, {0.5f, 0.25f}, {-0.25f, -0.5f}};
  for (const Vec2& mote : motes) canvas.Fill(Circle{mote, 0.035f}, Hex(0xffffff), 0.85f);
  DrawGloss(canvas, 0.94f, 0.4f);
  return canvas.ToImage();
}

engine::Image StickyImage(int size) {
  Canvas canvas(size);
  const Rgba goo = Hex(0x9ccc2a);
  // The body is smaller and raised to leave room for the drips: its lowest point is 0.06 - 0.86 =
  // -0.8. The gloss at the end takes the same radius and centre; change them together.
  DrawSphereBody(canvas, goo, 0.86f, {0.0f, 0.06f});
  // Drips hanging from the bottom.
  const float drips[][2] = {{-0.42f, 0.26f}, {0.05f, 0.36f}, {0.45f, 0.2f}};
  for (const auto& drip : drips) {
    // Drips start at y = -0.5, well inside the body, so no seam shows where they leave it. The
    // middle one ends at -0.86, and its round tip reaches 0.1 lower, to -0.96.
    const Vec2 top = {drip[0], -0.5f};
    const Vec2 end = {drip[0], -0.5f - drip[1]};
    canvas.Fill(Segment{top, end, 0.16f}, Shade(goo, -0.15f));
    canvas.Fill(Circle{end, 0.1f}, Shade(goo, -0.1f));
  }
  const Vec2 blobs[] = {{-0.3f, -0.05f}, {0.25f, 0.25f}, {0.3f, -0.3f}};
  for (const Vec2& blob : blobs) canvas.Fill(Circle{blob, 0.12f}, Shade(goo, 0.35f), 0.7f);
  DrawGloss(canvas, 0.86f, 1.0f, {0.0f, 0.06f});
  return canvas.ToImage();
}

engine::Image BombImage(int size) {
  Canvas canvas(size);
  // Shrunk to 0.8 and lowered by 0.1, the sphere tops out at y = 0.7, which leaves space for the
  // cap, fuse and spark. The gloss has to use the same centre.
  const Vec2 centre = {0.0f, -0.1f};
  DrawSphereBody(canvas, Hex(0x2d3040), 0.8f, centre);
  canvas.Fill(RoundedRect{{0.0f, 0.72f}, {0.17f, 0.1f}, 0.04f}, Hex(0x8c93a3));
  canvas.Fill(Segment{{0.0f, 0.8f}, {0.2f, 0.9f}, 0.06f}, Hex(0x9b6a3c));
  // A soft glow goes under the two stars; the smaller white star is turned slightly so its points
  // do not line up with those of the yellow one.
  canvas.Fill(Circle{{0.24f, 0.9f}, 0.2f}, Hex(0xffd23f), 0.45f, 0.12f);
  canvas.Fill(Star({0.24f, 0.9f}, 8, 0.15f, 0.06f), Hex(0xffe35a));
  canvas.Fill(Star({0.24f, 0.9f}, 8, 0.07f, 0.03f, 0.2f), Hex(0xffffff));
  DrawGloss(canvas, 0.8f, 1.0f, centre);
  return canvas.ToImage();
}

// Serves both the board booster and the purchasable one, which differ only in the body colour
// passed in by DrawBubbleArt.
engine::Image HorizontalBombImage(Rgba body, int size) {
  Canvas canvas(size);
  DrawSphereBody(canvas, body);
  Mark(canvas, DoubleArrow(0.8f, 0.1f, 0.3f), true);
  DrawGloss(canvas);
  return canvas.ToImage();
}

engine::Image ColorBombImage(int size) {
  Canvas canvas(size);
  const Rgba wedges[] = {Hex(0xe8313b), Hex(0xff9a1f), Hex(0xffd93a), Hex(0x3cc04a), Hex(0x2f7cf0), Hex(0x9b4ee0)};
  for (int i = 0; i < 6; ++i) {
    // Wedge i spans 60 degrees from 60 * i + 30, so wedge 0 covers 30 to 90 and the sixth closes
    // the circle at 390. The loop count must match the number of colours.
    const float a0 = kPi / 3.0f * float(i) + kPi / 6.0f;
    const float a1 = a0 + kPi / 3.0f;
    // The triangle's outer corners lie at distance 2 so that its straight far side, about 1.73
    // from the middle at its closest, stays outside the circle. With corners on the rim that side
    // would cut each wedge flat.
    const Polygon slice{
        {{0, 0}, {2.0f * std::cos(a0), 2.0f * std::sin(a0)}, {2.0f * std::cos(a1), 2.0f * std::sin(a1)}}};
    canvas.Fill(Intersection<Circle, Polygon>{Circle{{0, 0}, 0.94f}, slice}, wedges[i]);
  }
  // With six body colours there is no single colour to shade, so the sphere's light and shadow are
  // laid over the wedges as translucent white and black.
  canvas.Fill(Circle{{0, 0}, 0.94f},
              Paint::Radial({-0.3f, 0.35f}, 1.6f,
                            {{0.0f, Hex(0xffffff, 0.25f)}, {0.5f, Hex(0x000000, 0.0f)}, {1.0f, Hex(0x000000, 0.5f)}}));
  canvas.Fill(Ring{{0, 0}, 0.91f, 0.06f}, kInk, 0.5f);
  Mark(canvas, Star({0, 0}, 5, 0.42f, 0.19f), true);
  DrawGloss(canvas);
  return canvas.ToImage();
}

engine::Image RainbowImage(int size) {
  Canvas canvas(size);
  // The gradient runs straight down the disc, and its stops are 0.16 apart, about 0.3 in y.
  // Starting at 0.1 and ending at 0.9 puts red and violet near y = ±0.75, away from the narrow top
  // and bottom.
  canvas.Fill(Circle{{0, 0}, 0.94f}, Paint::Linear({0.0f, 0.94f}, {0.0f, -0.94f},
                                                   {{0.1f, Hex(0xff3b3b)},
                                                    {0.26f, Hex(0xff9f1c)},
                                                    {0.42f, Hex(0xffe53b)},
                                                    {0.58f, Hex(0x3ccf4e)},
                                                    {0.74f, Hex(0x2f86f5)},
                                                    {0.9f, Hex(0x9a4de6)}}));
  canvas.Fill(Circle{{0, 0}, 0.94f},
              Paint::Radial({-0.3f, 0.35f}, 1.6f,
                            {{0.0f, Hex(0xffffff, 0.2f)}, {0.55f, Hex(0x000000, 0.0f)}, {1.0f, Hex(0x000000, 0.45f)}}));
  canvas.Fill(Ring{{0, 0}, 0.91f, 0.06f}, Hex(0xffffff), 0.6f);
  DrawGloss(canvas);
  return canvas.ToImage();
}

engine::Image CircleBombImage(int size) {
  Canvas canvas(size);
  DrawSphereBody(canvas, Hex(0xd2315e));
  canvas.Fill(Ring{{0, 0}, 0.6f, 0.09f}, kSymbolWhite);
  canvas.Fill(Ring{{0, 0}, 0.34f, 0.09f}, kSymbolWhite);
  for (int i = 0; i < 8; ++i) {
    const float angle = kPi * 0.25f * float(i);
    const Vec2 dir = {std::cos(angle), std::sin(angle)};
    // Scaling one unit direction by 0.7 and 0.82 gives a short radial tick just outside the 0.6
    // ring, repeated every 45 degrees.
    canvas.Fill(Segment{dir * 0.7f, dir * 0.82f, 0.07f}, kSymbolWhite);
  }
  Mark(canvas, Circle{{0, 0}, 0.12f}, true);
  DrawGloss(canvas);
  return canvas.ToImage();
}

engine::Image MissileImage(int size) {
  Canvas canvas(size);
  DrawSphereBody(canvas, Hex(0x3f78d8));
  const Rgba red = Hex(0xf0443a);
  // Flame and fins come before the hull, which hides their inner ends: the flame reaches up to y =
  // -0.3 while the hull starts at -0.34, and the fins begin at x = ±0.14 under a hull 0.15 wide to
  // each side.
  canvas.Fill(Ellipse{{0.0f, -0.5f}, {0.1f, 0.2f}}, Hex(0xffb02e), 1.0f, 0.03f);
  canvas.Fill(Ellipse{{0.0f, -0.46f}, {0.05f, 0.12f}}, Hex(0xfff2a8));
  canvas.Fill(Polygon{{{-0.14f, -0.12f}, {-0.32f, -0.38f}, {-0.14f, -0.3f}}}, red);
  canvas.Fill(Polygon{{{0.14f, -0.12f}, {0.32f, -0.38f}, {0.14f, -0.3f}}}, red);
  // Painted after the fins and flame so that the dark edge also separates the hull from them.
  canvas.Fill(Offset<RoundedRect>{RoundedRect{{0.0f, 0.0f}, {0.15f, 0.34f}, 0.1f}, 0.04f}, kInk, 0.45f);
  canvas.Fill(RoundedRect{{0.0f, 0.0f}, {0.15f, 0.34f}, 0.1f},
              Paint::Linear({-0.15f, 0.0f}, {0.15f, 0.0f}, {{0.0f, Hex(0xffffff)}, {1.0f, Hex(0xb9c3d3)}}));
  // The nose's base is as wide as the hull and sits at y = 0.3, a little below the hull's top at
  // 0.34, so no gap opens between them.
  canvas.Fill(Polygon{{{0.0f, 0.66f}, {-0.15f, 0.3f}, {0.15f, 0.3f}}}, red);
  canvas.Fill(Circle{{0.0f, 0.08f}, 0.07f}, Hex(0x5aa8ff));
  DrawGloss(canvas);
  return canvas.ToImage();
}

engine::Image EnergyImage(int size) {
  Canvas canvas(size);
  // The gradient is centred, unlike the other spheres lit from the upper left, so the bubble seems
  // to glow from within.
  canvas.Fill(Circle{{0, 0}, 0.94f},
              Paint::Radial({0, 0}, 0.94f, {{0.0f, Hex(0xeaffff)}, {0.5f, Hex(0x38d6ff)}, {1.0f, Hex(0x0a63c9)}}));
  canvas.Fill(Ring{{0, 0}, 0.9f, 0.06f}, Hex(0xb6f4ff), 0.9f);
  const Polygon bolt{
      {{0.12f, 0.62f}, {-0.3f, -0.02f}, {-0.03f, -0.02f}, {-0.14f, -0.62f}, {0.3f, 0.08f}, {0.03f, 0.08f}}};
  Mark(canvas, bolt, true, Hex(0xffe54a));
  DrawGloss(canvas, 0.94f, 0.8f);
  return canvas.ToImage();
}

}  // namespace

// The switch has no default, so a compiler can warn when an enumerator lacks a case. A value
// without a case falls through to the grey below.
Rgba BubbleColor(ColorBubbleType type) {
  switch (type) {
    case ColorBubbleType::Black: return Hex(0x34323f);
    case ColorBubbleType::Blue: return Hex(0x2a78ea);
    case ColorBubbleType::Brown: return Hex(0x8a5a32);
    case ColorBubbleType::Green: return Hex(0x32b84a);
    case ColorBubbleType::Orange: return Hex(0xff8a1c);
    case ColorBubbleType::Pink: return Hex(0xff7ac4);
    case ColorBubbleType::Purple: return Hex(0x8c46d8);
    case ColorBubbleType::Red: return Hex(0xe42630);
    // Kept greyer than pure white so that the highlight and the near-white dot still stand out on
    // it.
    case ColorBubbleType::White: return Hex(0xcfd6e0);
    case ColorBubbleType::Yellow: return Hex(0xf8d22c);
  }
  return Hex(0x808080);
}

// Picks one shape per colour, so bubbles can be told apart without relying on colour. Only the
// symbol is painted, at a fixed size around the middle; the caller supplies the body. A type
// without a case leaves the canvas untouched.
void DrawColorSymbol(Canvas& canvas, ColorBubbleType type, bool outlined) {
  switch (type) {
    case ColorBubbleType::Black:  // a crescent moon
      // The second circle bites out the upper right. It must reach past the first one's edge to
      // leave a crescent and not a hole: the centres are about 0.22 apart, and 0.22 + 0.3 exceeds
      // 0.38.
      Mark(canvas, Difference<Circle, Circle>{Circle{{-0.04f, 0.0f}, 0.38f}, Circle{{0.14f, 0.12f}, 0.3f}}, outlined);
      break;
    case ColorBubbleType::Blue:  // a diamond
      Mark(canvas, Polygon{{{0.0f, 0.44f}, {0.3f, 0.0f}, {0.0f, -0.44f}, {-0.3f, 0.0f}}}, outlined);
      break;
    case ColorBubbleType::Brown:  // a square
      Mark(canvas, RoundedRect{{0, 0}, {0.25f, 0.25f}, 0.05f}, outlined);
      break;
    case ColorBubbleType::Green:  // a triangle
      // A triangle reaches further from its centre to its corner than to its side, so it is
      // lowered by 0.05 to look centred.
      Mark(canvas, RegularPolygon({0.0f, -0.05f}, 3, 0.42f, kPi * 0.5f), outlined);
      break;
    case ColorBubbleType::Orange:  // a hexagon
      Mark(canvas, RegularPolygon({0, 0}, 6, 0.39f, kPi / 6.0f), outlined);
      break;
    case ColorBubbleType::Pink:  // a ring
      Mark(canvas, Ring{{0, 0}, 0.27f, 0.13f}, outlined);
      break;
    case ColorBubbleType::Purple:  // a plus
      // Both bars go to Mark as one shape; marked separately, the halo of the second would darken
      // the first where they cross.
      Mark(canvas,
           Union<RoundedRect, RoundedRect>{RoundedRect{{0, 0}, {0.38f, 0.11f}, 0.04f},
                                           RoundedRect{{0, 0}, {0.11f, 0.38f}, 0.04f}},
           outlined);
      break;
    case ColorBubbleType::Red: {  // a heart
      using Lobes = Union<Circle, Circle>;
      const Lobes lobes{Circle{{-0.15f, 0.1f}, 0.18f}, Circle{{0.15f, 0.1f}, 0.18f}};
      // The upper corners lie practically on the lobes' outlines (0.179 from a lobe's centre,
      // radius 0.18), so the sides run into the curves without a notch. Moving the lobes means
      // moving these corners.
      const Polygon point{{{-0.315f, 0.03f}, {0.315f, 0.03f}, {0.0f, -0.36f}}};
      Mark(canvas, Union<Lobes, Polygon>{lobes, point}, outlined);
      break;
    }
    case ColorBubbleType::White:  // a dot
      Mark(canvas, Circle{{0, 0}, 0.22f}, outlined);
      break;
    case ColorBubbleType::Yellow:  // a star
      Mark(canvas, Star({0.0f, -0.02f}, 5, 0.44f, 0.19f), outlined);
      break;
  }
}

// Position and reach of the light scale with `radius`, so spheres of any size are lit alike. For
// the bomb (radius 0.8, centre y -0.1) the light sits at (-0.256, 0.204). The far edge is about
// 1.5 radii from the light and the gradient spans 1.7, so the darkest stop is never quite reached.
// The rim's width stays 0.06 at every size.
void DrawSphereBody(Canvas& canvas, Rgba color, float radius, Vec2 centre) {
  const Vec2 light = {centre.x - 0.32f * radius, centre.y + 0.38f * radius};
  canvas.Fill(
      Circle{centre, radius},
      Paint::Radial(light, 1.7f * radius, {{0.0f, Shade(color, 0.45f)}, {0.45f, color}, {1.0f, Shade(color, -0.5f)}}));
  canvas.Fill(Ring{centre, radius - 0.03f, 0.06f}, Shade(color, -0.6f), 0.6f);
}

// Places a tilted highlight at the upper left and a small reflection at the lower right, both
// scaled by `radius` and weakened by `strength`. The highlight's furthest point is about 0.58 +
// 0.36 = 0.94 radii from the centre, so it stays on the sphere as long as the caller passes the
// body's own radius and centre.
void DrawGloss(Canvas& canvas, float radius, float strength, Vec2 centre) {
  const Vec2 at = {centre.x - 0.3f * radius, centre.y + 0.5f * radius};
  canvas.Fill(Ellipse{at, {0.36f * radius, 0.2f * radius}, 0.6f},
              Paint::Linear({at.x, at.y + 0.2f * radius}, {at.x, at.y - 0.2f * radius},
                            {{0.0f, Hex(0xffffff, 0.9f)}, {1.0f, Hex(0xffffff, 0.15f)}}),
              strength);
  canvas.Fill(Circle{{centre.x + 0.5f * radius, centre.y - 0.45f * radius}, 0.08f * radius}, Hex(0xffffff, 0.35f),
              strength, 0.05f);
}

// Names are matched exactly, case included. The colour prefix is handled first: for
// "ColorBubble_Red" the part after the underscore is looked up as a colour, and a failed lookup
// ends the search, since no later name has that prefix. Each call renders the picture afresh.
std::optional<engine::Image> DrawBubbleArt(std::string_view name, int size) {
  constexpr std::string_view kColorPrefix = "ColorBubble_";
  if (name.starts_with(kColorPrefix)) {
    const std::optional<ColorBubbleType> type = Popvale::ColorFromName(name.substr(kColorPrefix.size()));
    if (!type) return std::nullopt;
    return ColorBubbleImage(*type, size);
  }
  if (name == "BlockerBubble_Stone") return StoneImage(size);
  if (name == "BlockerBubble_IronBubble") return IronImage(size);
  if (name == "BlockerBubble_VoidBubble") return VoidImage(size);
  if (name == "BlockerBubble_StickyBubble") return StickyImage(size);
  if (name == "BoosterBubble_Bomb") return BombImage(size);
  if (name == "BoosterBubble_HorizontalBomb") return HorizontalBombImage(Hex(0xe8532a), size);
  if (name == "BoosterBubble_ColorBomb") return ColorBombImage(size);
  if (name == "PurchasableBoosterBubble_RainbowBubble") return RainbowImage(size);
  if (name == "PurchasableBoosterBubble_HorizontalBomb") return HorizontalBombImage(Hex(0x16a6a0), size);
  if (name == "PurchasableBoosterBubble_CircleBomb") return CircleBombImage(size);
  if (name == "PurchasableBoosterBubble_Missile") return MissileImage(size);
  if (name == "EnergyBubble") return EnergyImage(size);
  return std::nullopt;
}

}  // namespace app::art
