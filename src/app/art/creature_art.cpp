// Covers that lie over a bubble, the leaf and the collectables: soft shapes and friendly faces.

#include <string>

#include "app/art/art_recipes.h"

namespace app::art {

namespace {

// Paints covers, the leaf and the collectables, each picked by exact name in DrawCreatureArt and
// layered from back to front on its own Canvas. The collectables share a frame: ClearBubble first,
// the animal next, DrawGloss from the bubble recipes last, so the animal appears to be inside the
// bubble. Eye and MakeSmile provide faces at whatever position and size a creature needs. Nothing
// is stored between calls.
constexpr Rgba kInk = {0.1f, 0.08f, 0.12f, 1.0f};

// The lower half of a ring: a smile.
using Smile = Intersection<Ring, Polygon>;
// The ring is cut by a box whose top lies 0.02 below the centre, which trims the tips of the smile
// slightly. The box reaches radius + width to the sides and downwards so it cannot clip the curve.
// For the leaf (centre y 0.04, 0.12 + 0.04) it spans y from 0.02 to -0.12.
Smile MakeSmile(Vec2 centre, float radius, float width) {
  const float r = radius + width;
  return Smile{Ring{centre, radius, width}, Polygon{{{centre.x - r, centre.y - 0.02f},
                                                     {centre.x + r, centre.y - 0.02f},
                                                     {centre.x + r, centre.y - r},
                                                     {centre.x - r, centre.y - r}}}};
}

// The glint scales with the eye and stays inside it: its centre is about 0.46 radii away and its
// own radius is 0.38, together 0.84. It shows only against a lighter surrounding face, since the
// eye is plain ink.
void Eye(Canvas& canvas, Vec2 at, float radius) {
  canvas.Fill(Circle{at, radius}, kInk);
  canvas.Fill(Circle{{at.x - radius * 0.3f, at.y + radius * 0.35f}, radius * 0.38f}, Hex(0xffffff));
}

engine::Image IceImage(int size) {
  Canvas canvas(size);
  // The ice is see-through, with alpha 0.35 in the middle and 0.6 at the edge, so the bubble it
  // covers can still be recognised.
  canvas.Fill(Circle{{0, 0}, 0.96f},
              Paint::Radial({-0.2f, 0.3f}, 1.3f, {{0.0f, Hex(0xe6fbff, 0.35f)}, {1.0f, Hex(0x7fc8f0, 0.6f)}}));
  // Facets catch the light.
  canvas.Fill(Polygon{{{-0.7f, 0.3f}, {-0.2f, 0.75f}, {0.05f, 0.3f}, {-0.35f, -0.05f}}}, Hex(0xffffff, 0.3f));
  canvas.Fill(Polygon{{{0.2f, -0.2f}, {0.7f, 0.05f}, {0.55f, -0.55f}, {0.15f, -0.7f}}}, Hex(0xffffff, 0.2f));
  canvas.Fill(Polygon{{{-0.5f, -0.35f}, {-0.15f, -0.25f}, {-0.25f, -0.75f}}}, Hex(0xffffff, 0.18f));
  const Rgba crack = Hex(0xffffff, 0.6f);
  // The cracks run between corners of the facets above, for example from (0.05, 0.3) on the first
  // to (0.2, -0.2) on the second. Move a facet's corner and its crack must follow.
  canvas.Fill(Segment{{0.05f, 0.3f}, {0.2f, -0.2f}, 0.03f}, crack);
  canvas.Fill(Segment{{0.2f, -0.2f}, {0.7f, 0.05f}, 0.025f}, crack);
  canvas.Fill(Segment{{0.2f, -0.2f}, {-0.15f, -0.25f}, 0.025f}, crack);
  canvas.Fill(Ring{{0, 0}, 0.92f, 0.07f}, Hex(0xf2fdff, 0.9f));
  canvas.Fill(Star({-0.45f, 0.5f}, 4, 0.18f, 0.04f), Hex(0xffffff));
  canvas.Fill(Star({0.5f, 0.45f}, 4, 0.09f, 0.025f), Hex(0xffffff, 0.9f));
  return canvas.ToImage();
}

engine::Image CloudImage(int size) {
  Canvas canvas(size);
  const Circle puffs[] = {{{-0.48f, -0.12f}, 0.4f}, {{0.48f, -0.1f}, 0.42f}, {{0.0f, 0.28f}, 0.52f},
                          {{-0.18f, -0.4f}, 0.42f}, {{0.26f, -0.4f}, 0.4f},  {{-0.45f, 0.3f}, 0.3f},
                          {{0.45f, 0.3f}, 0.32f}};
  // All shadows are painted before any puff. In a single loop, the shadow of a later puff would
  // fall on the white of an earlier one and break the cloud into separate balls.
  for (const Circle& puff : puffs) {
    canvas.Fill(Circle{{puff.centre.x, puff.centre.y - 0.06f}, puff.radius}, Hex(0x7f8ea8), 0.35f, 0.04f);
  }
  // One gradient covers the whole cloud from y = 0.8 to -0.8, so the puffs are shaded together and
  // not each on its own.
  const Paint white = Paint::Linear({0.0f, 0.8f}, {0.0f, -0.8f}, {{0.0f, Hex(0xffffff)}, {1.0f, Hex(0xd9e2f0)}});
  for (const Circle& puff : puffs) canvas.Fill(puff, white, 0.85f);
  canvas.Fill(Circle{{-0.12f, 0.42f}, 0.18f}, Hex(0xffffff), 0.8f, 0.08f);
  return canvas.ToImage();
}

engine::Image LeafImage(int size) {
  Canvas canvas(size);
  using Blade = Intersection<Circle, Circle>;
  // The blade is the overlap of two circles of radius 1.05 set 0.55 to either side. That makes it
  // 0.5 wide to each side at the middle (1.05 - 0.55), with tips at about y = ±0.89.
  const Blade blade{Circle{{0.55f, 0.0f}, 1.05f}, Circle{{-0.55f, 0.0f}, 1.05f}};
  // The stem starts at y = -0.8, inside the blade, and is painted first so the blade hides the
  // joint.
  canvas.Fill(Segment{{0.0f, -0.8f}, {0.1f, -0.97f}, 0.07f}, Hex(0x4b7a23));
  canvas.Fill(Offset<Blade>{blade, 0.03f}, Hex(0x2f5d17));
  canvas.Fill(blade, Paint::Linear({-0.5f, 0.5f}, {0.5f, -0.5f}, {{0.0f, Hex(0x9be25a)}, {1.0f, Hex(0x3f9a2a)}}));
  const Rgba vein = Hex(0x2f7a1e, 0.7f);
  canvas.Fill(Segment{{0.0f, -0.85f}, {0.0f, 0.8f}, 0.035f}, vein);
  for (int i = 0; i < 3; ++i) {
    // Side veins leave the middle one at y = -0.55, -0.2 and 0.15 and rise by 0.22. Their ends at
    // x = ±0.32 stay within the blade, which is over 0.4 wide to each side at those heights.
    const float y = -0.55f + 0.35f * float(i);
    canvas.Fill(Segment{{0.0f, y}, {-0.32f, y + 0.22f}, 0.025f}, vein);
    canvas.Fill(Segment{{0.0f, y}, {0.32f, y + 0.22f}, 0.025f}, vein);
  }
  // The pale disc covers the veins behind the face, which would otherwise run between the eyes and
  // through the smile.
  canvas.Fill(Circle{{0.0f, 0.08f}, 0.3f}, Hex(0xb8f07a), 0.9f);
  Eye(canvas, {-0.12f, 0.14f}, 0.06f);
  Eye(canvas, {0.12f, 0.14f}, 0.06f);
  canvas.Fill(MakeSmile({0.0f, 0.04f}, 0.12f, 0.04f), kInk);
  return canvas.ToImage();
}

// Collectables float inside a clear bubble.
void ClearBubble(Canvas& canvas) {
  // Denser at the edge than in the middle (alpha 0.75 against 0.45), so the bubble reads as a
  // hollow shell and its contents stay clear.
  canvas.Fill(Circle{{0, 0}, 0.94f},
              Paint::Radial({0, 0}, 0.94f, {{0.0f, Hex(0xd8f3ff, 0.45f)}, {1.0f, Hex(0x8fd0f5, 0.75f)}}));
  canvas.Fill(Ring{{0, 0}, 0.91f, 0.06f}, Hex(0xffffff, 0.8f));
}

engine::Image FishImage(int size) {
  Canvas canvas(size);
  ClearBubble(canvas);
  const Rgba body = Hex(0xff8c2a);
  // Tail and fin come before the body, which hides their roots: the tail starts at x = 0.28 and
  // the body extends to 0.38.
  canvas.Fill(Polygon{{{0.28f, 0.0f}, {0.72f, 0.32f}, {0.62f, 0.0f}, {0.72f, -0.32f}}}, Shade(body, -0.15f));
  canvas.Fill(Polygon{{{-0.25f, 0.25f}, {0.05f, 0.48f}, {0.15f, 0.22f}}}, Shade(body, -0.15f));
  canvas.Fill(Ellipse{{-0.1f, 0.0f}, {0.48f, 0.33f}},
              Paint::Linear({0.0f, 0.33f}, {0.0f, -0.33f}, {{0.0f, Shade(body, 0.2f)}, {1.0f, Shade(body, -0.1f)}}));
  canvas.Fill(Ellipse{{-0.12f, -0.14f}, {0.3f, 0.13f}}, Hex(0xffe2b8), 0.9f);
  canvas.Fill(Segment{{0.12f, 0.22f}, {0.12f, -0.22f}, 0.05f}, Hex(0xffffff, 0.7f));
  canvas.Fill(Circle{{-0.33f, 0.08f}, 0.11f}, Hex(0xffffff));
  // The pupil sits 0.02 left of the white's centre, so the fish looks the way it is facing.
  Eye(canvas, {-0.35f, 0.08f}, 0.06f);
  canvas.Fill(MakeSmile({-0.47f, -0.06f}, 0.06f, 0.03f), kInk);
  DrawGloss(canvas, 0.94f, 0.7f);
  return canvas.ToImage();
}

engine::Image MonkeyImage(int size) {
  Canvas canvas(size);
  ClearBubble(canvas);
  const Rgba fur = Hex(0x8b5a2b);
  const Rgba face = Hex(0xf3d2a2);
  // Mirrors the ears by flipping the sign of x. They are painted before the head, whose radius of
  // 0.52 covers their inner part.
  for (float side : {-1.0f, 1.0f}) {
    canvas.Fill(Circle{{side * 0.55f, 0.08f}, 0.2f}, fur);
    canvas.Fill(Circle{{side * 0.55f, 0.08f}, 0.11f}, face);
  }
  canvas.Fill(Circle{{0.0f, 0.05f}, 0.52f},
              Paint::Radial({-0.15f, 0.25f}, 0.7f, {{0.0f, Shade(fur, 0.2f)}, {1.0f, Shade(fur, -0.25f)}}));
  // Two circles and a wide ellipse in one flat colour merge into a single face patch with a dip
  // between the brows.
  canvas.Fill(Circle{{-0.16f, 0.1f}, 0.2f}, face);
  canvas.Fill(Circle{{0.16f, 0.1f}, 0.2f}, face);
  canvas.Fill(Ellipse{{0.0f, -0.16f}, {0.33f, 0.22f}}, face);
  Eye(canvas, {-0.15f, 0.12f}, 0.07f);
  Eye(canvas, {0.15f, 0.12f}, 0.07f);
  canvas.Fill(Circle{{-0.05f, -0.07f}, 0.025f}, kInk);
  canvas.Fill(Circle{{0.05f, -0.07f}, 0.025f}, kInk);
  canvas.Fill(MakeSmile({0.0f, -0.14f}, 0.14f, 0.035f), kInk);
  DrawGloss(canvas, 0.94f, 0.7f);
  return canvas.ToImage();
}

engine::Image PandaImage(int size) {
  Canvas canvas(size);
  ClearBubble(canvas);
  for (float side : {-1.0f, 1.0f}) canvas.Fill(Circle{{side * 0.38f, 0.44f}, 0.17f}, kInk);
  canvas.Fill(Circle{{0.0f, 0.0f}, 0.56f},
              Paint::Radial({-0.15f, 0.2f}, 0.75f, {{0.0f, Hex(0xffffff)}, {1.0f, Hex(0xd5dae3)}}));
  for (float side : {-1.0f, 1.0f}) {
    // The tilt is multiplied by `side` as well as the position; without that both patches would
    // lean the same way.
    canvas.Fill(Ellipse{{side * 0.21f, 0.06f}, {0.12f, 0.17f}, side * 0.55f}, kInk);
    // The panda's eyes are white dots because Eye paints in the same ink as the patches and would
    // vanish on them, apart from its glint.
    canvas.Fill(Circle{{side * 0.2f, 0.09f}, 0.05f}, Hex(0xffffff));
  }
  canvas.Fill(Ellipse{{0.0f, -0.14f}, {0.08f, 0.05f}}, kInk);
  canvas.Fill(MakeSmile({0.0f, -0.2f}, 0.1f, 0.03f), kInk);
  canvas.Fill(Circle{{-0.34f, -0.2f}, 0.07f}, Hex(0xffa3b5), 0.6f, 0.04f);
  canvas.Fill(Circle{{0.34f, -0.2f}, 0.07f}, Hex(0xffa3b5), 0.6f, 0.04f);
  DrawGloss(canvas, 0.94f, 0.7f);
  return canvas.ToImage();
}

}  // namespace

// Comparison is exact, and an unknown name yields nullopt without creating a canvas, so asking for
// a name of another family costs little.
std::optional<engine::Image> DrawCreatureArt(std::string_view name, int size) {
  if (name == "Cover_Ice") return IceImage(size);
  if (name == "Cover_Cloud") return CloudImage(size);
  if (name == "Leaf") return LeafImage(size);
  if (name == "CollectableBubble_Fish") return FishImage(size);
  if (name == "CollectableBubble_Monkey") return MonkeyImage(size);
  if (name == "CollectableBubble_Panda") return PandaImage(size);
  return std::nullopt;
}

}  // namespace app::art
