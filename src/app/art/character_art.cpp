// The characters' part pictures ("Horse_..."): the launcher character and the win mascot are made of these, put
// together by their skeleton files (assets/UI/Horse, assets/UI/SmallHorse). Each part fills its square picture
// and is stretched over the attachment's size; the shading is the bubbles' (a radial body light from the upper
// left, a darker rim, a soft gloss).

#include <string>

#include "app/art/art_recipes.h"
#include "app/art/game_art.h"

namespace app::art {

namespace {

// Draws the character's separate parts, chosen by exact name in DrawCharacterArt, each on a fresh
// Canvas and painted from the back layer to the front. Shaded supplies the common lighting, and
// HalfRing the curved mouths and closed eyes. The four head pictures come from one function and
// differ only in the eyes, mouth and extras chosen by Face, so one can replace another without the
// skull moving. CharacterSpriteNames lists the names DrawCharacterArt accepts, and the two must be
// kept in step by hand.
constexpr Rgba kInk = {0.13f, 0.08f, 0.1f, 1.0f};
// The coat colour is the base for body, legs, ears and skull, whose shades derive from it;
// changing it recolours them together. Hex has to stay constexpr for these constants to compile.
constexpr Rgba kCoat = Hex(0xeea45c);
constexpr Rgba kMane = Hex(0x8a5ad8);
constexpr Rgba kHoof = Hex(0x6b4430);

// The light is given in picture coordinates, not relative to a shape. Overlapping shapes filled
// with the same Paint are therefore lit as one volume, which the tail and mane rely on.
Paint Shaded(Rgba color, Vec2 light = {-0.35f, 0.4f}, float reach = 1.7f) {
  return Paint::Radial(light, reach, {{0.0f, Shade(color, 0.35f)}, {0.55f, color}, {1.0f, Shade(color, -0.45f)}});
}

// The lower half of a ring (a smile, a closed happy eye), or its upper half (a frown, a closed eye) when `upper`.
Intersection<Ring, RoundedRect> HalfRing(Vec2 centre, float radius, float width, bool upper) {
  // Half of the ring is kept by intersecting it with a box that starts at the centre line and is
  // large enough for the outer edge. For the smile (radius 0.16, width 0.045) r is 0.205, and the
  // box covers y from -0.755 to -0.55. Its corner radius is 0, so the ends are cut straight.
  const float r = radius + width;
  return {Ring{centre, radius, width}, RoundedRect{{centre.x, centre.y + (upper ? r : -r) * 0.5f}, {r, r * 0.5f}, 0.0f}};
}

engine::Image Body(int size) {
  Canvas canvas(size);
  // The dark ellipse is larger and set 0.04 lower than the coat. It shows by 0.08 at the bottom
  // and not at all at the top, which gives the body weight from below.
  canvas.Fill(Ellipse{{0.0f, -0.04f}, {0.95f, 0.8f}}, Shade(kCoat, -0.5f));
  canvas.Fill(Ellipse{{0.0f, 0.0f}, {0.9f, 0.76f}}, Shaded(kCoat));
  // A paler belly and a soft shine on the back.
  canvas.Fill(Ellipse{{0.05f, -0.35f}, {0.55f, 0.3f}}, Hex(0xfff0d8), 0.65f, 0.12f);
  canvas.Fill(Ellipse{{-0.25f, 0.45f}, {0.4f, 0.14f}, 0.25f}, Hex(0xffffff), 0.45f, 0.1f);
  return canvas.ToImage();
}

engine::Image Leg(int size) {
  Canvas canvas(size);
  // The leg ends at y = -0.70 and the hoof begins at -0.46, so they overlap and the hoof, painted
  // later and slightly wider, hides the leg's rounded end.
  canvas.Fill(RoundedRect{{0.0f, 0.13f}, {0.492f, 0.83f}, 0.45f}, Shaded(kCoat, {-0.3f, 0.6f}, 1.9f));
  canvas.Fill(RoundedRect{{0.0f, -0.72f}, {0.56f, 0.26f}, 0.2f},
              Paint::Linear({0.0f, -0.45f}, {0.0f, -1.0f}, {{0.0f, Shade(kHoof, 0.25f)}, {1.0f, Shade(kHoof, -0.4f)}}));
  canvas.Fill(Ellipse{{-0.2f, 0.4f}, {0.12f, 0.35f}}, Hex(0xffffff), 0.35f, 0.08f);
  return canvas.ToImage();
}

engine::Image Tail(int size) {
  Canvas canvas(size);
  const Paint hair = Shaded(kMane, {-0.2f, 0.6f}, 1.8f);
  // Three ellipses tilted in alternating directions overlap into a curved tail; sharing `hair`
  // keeps their shading continuous.
  canvas.Fill(Ellipse{{0.2f, 0.35f}, {0.45f, 0.62f}, -0.5f}, hair);
  canvas.Fill(Ellipse{{-0.15f, -0.25f}, {0.4f, 0.7f}, 0.35f}, hair);
  canvas.Fill(Ellipse{{0.1f, -0.6f}, {0.28f, 0.38f}, -0.3f}, hair);
  canvas.Fill(Ellipse{{0.05f, 0.3f}, {0.08f, 0.4f}, -0.5f}, Hex(0xffffff), 0.35f, 0.08f);
  return canvas.ToImage();
}

engine::Image Mane(int size) {
  Canvas canvas(size);
  const Paint hair = Shaded(kMane, {-0.3f, 0.5f}, 1.8f);
  canvas.Fill(Circle{{-0.45f, 0.25f}, 0.45f}, hair);
  canvas.Fill(Circle{{0.1f, 0.4f}, 0.5f}, hair);
  canvas.Fill(Circle{{0.5f, 0.05f}, 0.42f}, hair);
  canvas.Fill(Circle{{-0.05f, -0.3f}, 0.45f}, hair);
  canvas.Fill(Ellipse{{-0.05f, 0.55f}, {0.3f, 0.1f}, 0.2f}, Hex(0xffffff), 0.45f, 0.08f);
  return canvas.ToImage();
}

engine::Image Ear(int size) {
  Canvas canvas(size);
  const Polygon outer{{{0.0f, 0.98f}, {0.62f, -0.2f}, {0.4f, -0.9f}, {-0.4f, -0.9f}, {-0.62f, -0.2f}}};
  // The grown, darker copy goes underneath and leaves an outline around the ear.
  canvas.Fill(Offset<Polygon>{outer, 0.05f}, Shade(kCoat, -0.5f));
  canvas.Fill(outer, Shaded(kCoat, {-0.2f, 0.5f}, 1.9f));
  canvas.Fill(Polygon{{{0.0f, 0.6f}, {0.3f, -0.25f}, {0.0f, -0.7f}, {-0.3f, -0.25f}}}, Hex(0xf6a7b8));
  return canvas.ToImage();
}

engine::Image Shadow(int size) {
  Canvas canvas(size);
  // Softness of 0.3 blurs the edge widely, and the colour itself is already translucent, so the
  // shadow has no hard border.
  canvas.Fill(Ellipse{{0.0f, 0.0f}, {0.85f, 0.6f}}, Hex(0x1a1030, 0.4f), 1.0f, 0.3f);
  return canvas.ToImage();
}

engine::Image Sparkle(int size) {
  Canvas canvas(size);
  canvas.Fill(Circle{{0, 0}, 0.7f}, Hex(0xfff3a0, 0.5f), 1.0f, 0.5f);
  canvas.Fill(Star({0, 0}, 4, 0.95f, 0.22f), Paint::Radial({0, 0}, 0.9f, {{0.0f, Hex(0xffffff)}, {1.0f, Hex(0xffd34d)}}));
  return canvas.ToImage();
}

enum class Face { Open, Blink, Happy, Sad };

// `lookDown` lowers the pupil within the white, and the glint moves with it because it is placed
// from the pupil. At 0 the pupil's lower edge is 0.18 below the eye's centre, inside the white's
// 0.21; the sad face passes 0.06 for a downcast look.
void OpenEye(Canvas& canvas, Vec2 at, float lookDown) {
  canvas.Fill(Ellipse{at, {0.17f, 0.21f}}, Hex(0xffffff));
  const Vec2 pupil = {at.x + 0.02f, at.y - 0.03f - lookDown};
  canvas.Fill(Ellipse{pupil, {0.12f, 0.15f}}, Paint::Radial(pupil, 0.15f, {{0.0f, Hex(0x2a3a70)}, {1.0f, kInk}}));
  canvas.Fill(Circle{{pupil.x - 0.04f, pupil.y + 0.06f}, 0.045f}, Hex(0xffffff));
}

engine::Image Head(int size, Face face) {
  Canvas canvas(size);
  // The skull and the snout, one shaded shape with a darker rim.
  const Ellipse skull{{-0.12f, 0.18f}, {0.72f, 0.7f}};
  const Ellipse snout{{0.32f, -0.38f}, {0.62f, 0.5f}, 0.2f};
  // One rim is drawn around the union of skull and snout before either is filled. Outlining them
  // one by one would leave a dark line across the face where they meet.
  canvas.Fill(Offset<Union<Ellipse, Ellipse>>{{skull, snout}, 0.04f}, Shade(kCoat, -0.5f));
  canvas.Fill(skull, Shaded(kCoat, {-0.4f, 0.55f}, 1.6f));
  canvas.Fill(snout, Shaded(Hex(0xf7c68f), {0.1f, -0.1f}, 1.3f));
  canvas.Fill(Ellipse{{0.42f, -0.32f}, {0.08f, 0.06f}}, Shade(kCoat, -0.6f));
  canvas.Fill(Ellipse{{0.7f, -0.38f}, {0.07f, 0.055f}}, Shade(kCoat, -0.6f));
  canvas.Fill(Ellipse{{-0.55f, -0.15f}, {0.14f, 0.09f}}, Hex(0xff7f9a), 0.55f, 0.06f);
  const Vec2 leftEye = {-0.32f, 0.2f};
  const Vec2 rightEye = {0.12f, 0.22f};
  switch (face) {
    case Face::Open:
      OpenEye(canvas, leftEye, 0.0f);
      OpenEye(canvas, rightEye, 0.0f);
      canvas.Fill(HalfRing({0.45f, -0.55f}, 0.16f, 0.045f, false), kInk);
      break;
    case Face::Blink:
      // Lower half rings curve downwards like lowered lids, while the happy face uses upper halves
      // that arch.
      canvas.Fill(HalfRing(leftEye, 0.13f, 0.05f, false), kInk);
      canvas.Fill(HalfRing(rightEye, 0.13f, 0.05f, false), kInk);
      canvas.Fill(HalfRing({0.45f, -0.55f}, 0.16f, 0.045f, false), kInk);
      break;
    case Face::Happy:
      // An upper half lies wholly above its centre, so the centre is lowered by 0.06 to keep the
      // arch at eye height: the left one peaks near 0.2 - 0.06 + 0.13 = 0.27.
      canvas.Fill(HalfRing({leftEye.x, leftEye.y - 0.06f}, 0.13f, 0.055f, true), kInk);
      canvas.Fill(HalfRing({rightEye.x, rightEye.y - 0.06f}, 0.13f, 0.055f, true), kInk);
      // The box covers only what lies below y = -0.55, so the ellipse becomes an open mouth with a
      // flat top.
      canvas.Fill(Intersection<Ellipse, RoundedRect>{Ellipse{{0.45f, -0.55f}, {0.22f, 0.2f}},
                                                     RoundedRect{{0.45f, -0.7f}, {0.3f, 0.15f}, 0.0f}},
                  Hex(0x8c2a3a));
      canvas.Fill(Ellipse{{0.45f, -0.78f}, {0.1f, 0.05f}}, Hex(0xff8aa0));
      break;
    case Face::Sad:
      OpenEye(canvas, leftEye, 0.06f);
      OpenEye(canvas, rightEye, 0.06f);
      // The brows' inner ends are higher than the outer ones (0.52 against 0.46 on the left),
      // which is what makes the face look worried.
      canvas.Fill(Segment{{-0.48f, 0.46f}, {-0.2f, 0.52f}, 0.05f}, kInk);
      canvas.Fill(Segment{{0.0f, 0.54f}, {0.26f, 0.46f}, 0.05f}, kInk);
      // Centred 0.13 lower than the smile because the upper half is used: the frown then spans
      // about -0.68 to -0.54, the same part of the snout.
      canvas.Fill(HalfRing({0.45f, -0.68f}, 0.14f, 0.045f, true), kInk);
      canvas.Fill(Ellipse{{-0.45f, -0.1f}, {0.05f, 0.08f}}, Hex(0x7fd0ff), 0.9f);
      break;
  }
  canvas.Fill(Ellipse{{-0.4f, 0.62f}, {0.3f, 0.1f}, 0.3f}, Hex(0xffffff), 0.4f, 0.08f);
  return canvas.ToImage();
}

}  // namespace

// Any other name gives nullopt, so the caller can try another family. The four head names lead to
// the same Head function with a different Face.
std::optional<engine::Image> DrawCharacterArt(std::string_view name, int size) {
  if (name == "Horse_Body") return Body(size);
  if (name == "Horse_Leg") return Leg(size);
  if (name == "Horse_Tail") return Tail(size);
  if (name == "Horse_Mane") return Mane(size);
  if (name == "Horse_Ear") return Ear(size);
  if (name == "Horse_Shadow") return Shadow(size);
  if (name == "Horse_Sparkle") return Sparkle(size);
  if (name == "Horse_Head") return Head(size, Face::Open);
  if (name == "Horse_HeadBlink") return Head(size, Face::Blink);
  if (name == "Horse_HeadHappy") return Head(size, Face::Happy);
  if (name == "Horse_HeadSad") return Head(size, Face::Sad);
  return std::nullopt;
}

}  // namespace app::art

namespace app {

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid. A name added here needs a matching branch in DrawCharacterArt, or that function
// returns nothing for it.
const std::vector<std::string>& CharacterSpriteNames() {
  static const std::vector<std::string> names = {"Horse_Shadow", "Horse_Tail",      "Horse_Leg",       "Horse_Body",
                                                 "Horse_Mane",   "Horse_Ear",       "Horse_Head",      "Horse_HeadBlink",
                                                 "Horse_HeadHappy", "Horse_HeadSad", "Horse_Sparkle"};
  return names;
}

}  // namespace app
