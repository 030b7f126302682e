// Bursts, the landing ghost, the match marker, the super-aim dot, the aim line's parts and the launcher base.

#include <cmath>
#include <numbers>
#include <string>

#include "app/art/art_recipes.h"

namespace app::art {

namespace {

using Popvale::ColorBubbleType;

// Draws the effect pictures and the launcher, choosing a recipe from the sprite name.
// DrawEffectArt tries five exact names first, then takes names ending in "Fx", strips that ending
// and looks at the rest: a colour bubble's name gives sparks in its colour, and a name in the tint
// table gives a soft flash. A name that fits none of these gives nothing, and DrawGameArt goes on
// to the UI pictures. Each recipe paints back to front on its own clear canvas, since a later fill
// is composited over an earlier one.
constexpr float kPi = std::numbers::pi_v<float>;
constexpr std::string_view kFxSuffix = "Fx";

// A colour bubble's burst, bright in its own colour: a white-hot flash fading into a glow of the colour, eight
// star sparks lit near white at their cores, and small dots between them. The effect grows and fades as it plays.
engine::Image SparksImage(Rgba color, int size) {
  Canvas canvas(size);
  const Rgba light = Shade(color, 0.55f);
  canvas.Fill(Circle{{0, 0}, 0.7f},
              Paint::Radial({0, 0}, 0.7f,
                            {{0.0f, Hex(0xffffff, 1.0f)}, {0.35f, color.WithAlpha(0.9f)}, {1.0f, color.WithAlpha(0.0f)}}));
  for (int i = 0; i < 8; ++i) {
    const float angle = kPi * 0.25f * float(i) + kPi / 8.0f;
    const Vec2 at = {0.68f * std::cos(angle), 0.68f * std::sin(angle)};
    // Thin tips get a slightly wider edge ramp so they fade rather than end in a hard pixel.
    canvas.Fill(Star(at, 4, 0.26f, 0.08f, angle), color, 1.0f, 0.035f);
    canvas.Fill(Star(at, 4, 0.15f, 0.045f, angle), light, 1.0f, 0.03f);
    canvas.Fill(Circle{at, 0.04f}, Hex(0xffffff));
    const Vec2 dot = {0.44f * std::cos(angle + kPi / 8.0f), 0.44f * std::sin(angle + kPi / 8.0f)};
    canvas.Fill(Circle{dot, 0.06f}, light);
  }
  return canvas.ToImage();
}

// Every other burst: a bright flash, tinted by what burst.
engine::Image FlashImage(Rgba tint, int size) {
  Canvas canvas(size);
  canvas.Fill(
      Circle{{0, 0}, 0.96f},
      Paint::Radial({0, 0}, 0.96f,
                    {{0.0f, Hex(0xffffff, 1.0f)}, {0.4f, Shade(tint, 0.2f).WithAlpha(0.85f)}, {1.0f, tint.WithAlpha(0.0f)}}));
  canvas.Fill(Star({0, 0}, 4, 0.75f, 0.09f), Hex(0xffffff, 0.85f), 1.0f, 0.05f);
  return canvas.ToImage();
}

// A bomb's blast, drawn over the whole reach of the explosion: a white-hot core, a fireball through yellow into
// the bomb's colour, a bright shock ring at its edge and rays between.
engine::Image BlastImage(Rgba tint, int size) {
  Canvas canvas(size);
  canvas.Fill(Circle{{0, 0}, 0.98f},
              Paint::Radial({0, 0}, 0.98f,
                            {{0.0f, Hex(0xffffff, 1.0f)},
                             {0.25f, Hex(0xfff2a0, 0.95f)},
                             {0.6f, tint.WithAlpha(0.8f)},
                             {1.0f, tint.WithAlpha(0.0f)}}));
  canvas.Fill(Ring{{0, 0}, 0.84f, 0.07f}, Hex(0xfff8d0, 0.9f), 1.0f, 0.05f);
  for (int i = 0; i < 12; ++i) {
    const float angle = kPi / 6.0f * float(i);
    const Vec2 at = {0.55f * std::cos(angle), 0.55f * std::sin(angle)};
    canvas.Fill(Star(at, 4, 0.22f, 0.05f, angle), Hex(0xffffff, 0.9f), 1.0f, 0.04f);
  }
  return canvas.ToImage();
}

// The bombs whose effect is a blast over their reach.
bool IsBlast(std::string_view base) {
  return base == "BoosterBubble_Bomb" || base == "BoosterBubble_HorizontalBomb" ||
         base == "PurchasableBoosterBubble_CircleBomb" || base == "PurchasableBoosterBubble_HorizontalBomb";
}

// Expects the name without its "Fx" ending and matches it exactly, case included.
std::optional<Rgba> FlashTint(std::string_view base) {
  struct Entry {
    std::string_view name;
    unsigned rgb;
  };
  static constexpr Entry kTints[] = {
      {"BlockerBubble_Stone", 0xb0aaa2},
      {"BlockerBubble_IronBubble", 0xc8d2de},
      {"BlockerBubble_VoidBubble", 0xa05cff},
      {"BlockerBubble_StickyBubble", 0xb6e04a},
      {"BoosterBubble_Bomb", 0xffa030},
      {"BoosterBubble_HorizontalBomb", 0xff7a30},
      {"BoosterBubble_ColorBomb", 0xff60c0},
      {"CollectableBubble_Fish", 0x9fe0ff},
      {"CollectableBubble_Monkey", 0xffd38a},
      {"CollectableBubble_Panda", 0xe8f0ff},
      {"PurchasableBoosterBubble_RainbowBubble", 0xffe060},
      {"PurchasableBoosterBubble_HorizontalBomb", 0x40e0d0},
      {"PurchasableBoosterBubble_CircleBomb", 0xff5080},
      {"PurchasableBoosterBubble_Missile", 0xffb040},
      {"Cover_Ice", 0xa8e8ff},
      {"Cover_Cloud", 0xf4f8ff},
      {"Leaf", 0x8fe05a},
      {"EnergyBubble", 0x40d8ff},
  };
  for (const Entry& entry : kTints) {
    if (entry.name == base) return Hex(entry.rgb);
  }
  return std::nullopt;
}

engine::Image GhostImage(int size) {
  Canvas canvas(size);
  canvas.Fill(Circle{{0, 0}, 0.8f}, Hex(0xffffff, 0.18f));
  // The band covers 0.78 to 0.90, overlapping the disc's edge at 0.8 so that no gap shows between
  // them.
  canvas.Fill(Ring{{0, 0}, 0.84f, 0.12f}, Hex(0xffffff, 0.85f), 1.0f, 0.06f);
  return canvas.ToImage();
}

engine::Image MarkerImage(int size) {
  Canvas canvas(size);
  canvas.Fill(Ring{{0, 0}, 0.86f, 0.22f}, Hex(0xfff08a, 0.5f), 1.0f, 0.1f);
  canvas.Fill(Ring{{0, 0}, 0.86f, 0.09f}, Hex(0xfffbe0));
  return canvas.ToImage();
}

engine::Image AimDotImage(int size) {
  Canvas canvas(size);
  // The ramp is centred on the edge: with softness 0.25 the fade runs from 0.725 to 0.975 and ends
  // before the picture's border at 1.
  canvas.Fill(Circle{{0, 0}, 0.85f}, Hex(0xffffff, 0.35f), 1.0f, 0.25f);
  canvas.Fill(Circle{{0, 0}, 0.55f}, Hex(0xffffff));
  return canvas.ToImage();
}

// The aim line's parts are white (the line tints them) over a halo of the same rectangle: a light band with a
// dark edge, untinted, so every colour of the line sits on light and the halo stands out on the playfield.
constexpr Rgba kAimHaloLight = Hex(0xf4f7ff);
constexpr Rgba kAimHaloEdge = Hex(0x0b1230, 0.9f);

// Bands run the full height of the picture, which is stretched along the line.
engine::Image AimLineImage(int size) {
  Canvas canvas(size);
  canvas.Fill(RoundedRect{{0, 0}, {0.42f, 1.2f}}, Hex(0xffffff), 1.0f, 0.05f);
  return canvas.ToImage();
}

engine::Image AimLineHaloImage(int size) {
  Canvas canvas(size);
  canvas.Fill(RoundedRect{{0, 0}, {0.96f, 1.2f}}, kAimHaloEdge, 1.0f, 0.05f);
  canvas.Fill(RoundedRect{{0, 0}, {0.68f, 1.2f}}, kAimHaloLight, 1.0f, 0.04f);
  return canvas.ToImage();
}

// A soft band, strongest along the middle.
engine::Image AimFlashImage(int size) {
  Canvas canvas(size);
  const Rgba strong = Hex(0xffffff, 0.5f);
  const Rgba none = Hex(0xffffff, 0.0f);
  canvas.Fill(RoundedRect{{-0.5f, 0}, {0.5f, 1.2f}},
              Paint::Linear({0.0f, 0.0f}, {-1.0f, 0.0f}, {{0.0f, strong}, {1.0f, none}}));
  canvas.Fill(RoundedRect{{0.5f, 0}, {0.5f, 1.2f}},
              Paint::Linear({0.0f, 0.0f}, {1.0f, 0.0f}, {{0.0f, strong}, {1.0f, none}}));
  return canvas.ToImage();
}

engine::Image AimPointImage(int size) {
  Canvas canvas(size);
  canvas.Fill(Circle{{0, 0}, 0.5f}, Hex(0xffffff), 1.0f, 0.05f);
  return canvas.ToImage();
}

engine::Image AimPointHaloImage(int size) {
  Canvas canvas(size);
  canvas.Fill(Circle{{0, 0}, 0.95f}, kAimHaloEdge, 1.0f, 0.05f);
  canvas.Fill(Circle{{0, 0}, 0.72f}, kAimHaloLight, 1.0f, 0.04f);
  return canvas.ToImage();
}

// The glow where the line meets a wall: a four-pointed sparkle.
Polygon AimGlowStar() { return Star({0, 0}, 4, 0.78f, 0.3f); }

engine::Image AimGlowImage(int size) {
  Canvas canvas(size);
  canvas.Fill(AimGlowStar(), Hex(0xffffff), 1.0f, 0.04f);
  return canvas.ToImage();
}

engine::Image AimGlowHaloImage(int size) {
  Canvas canvas(size);
  canvas.Fill(Offset<Polygon>{AimGlowStar(), 0.2f}, kAimHaloEdge, 1.0f, 0.05f);
  canvas.Fill(Offset<Polygon>{AimGlowStar(), 0.11f}, kAimHaloLight, 1.0f, 0.04f);
  return canvas.ToImage();
}

// A ring just outside the launcher's bubble.
engine::Image AimStartImage(int size) {
  Canvas canvas(size);
  canvas.Fill(Ring{{0, 0}, 0.78f, 0.07f}, Hex(0xffffff), 1.0f, 0.03f);
  return canvas.ToImage();
}

engine::Image AimStartHaloImage(int size) {
  Canvas canvas(size);
  canvas.Fill(Ring{{0, 0}, 0.78f, 0.2f}, kAimHaloEdge, 1.0f, 0.03f);
  canvas.Fill(Ring{{0, 0}, 0.78f, 0.13f}, kAimHaloLight, 1.0f, 0.03f);
  return canvas.ToImage();
}

engine::Image LauncherImage(int size) {
  Canvas canvas(size);
  const Polygon pedestal{{{-0.86f, -0.9f}, {0.86f, -0.9f}, {0.62f, -0.37f}, {-0.62f, -0.37f}}};
  canvas.Fill(Offset<Polygon>{pedestal, 0.04f}, Hex(0x1d1440));
  canvas.Fill(pedestal, Paint::Linear({0.0f, -0.37f}, {0.0f, -0.9f}, {{0.0f, Hex(0x7a5ae0)}, {1.0f, Hex(0x3a2890)}}));
  for (float x : {-0.5f, 0.0f, 0.5f}) canvas.Fill(Circle{{x, -0.65f}, 0.07f}, Hex(0xffd45a));
  const Vec2 socket = {0.0f, 0.12f};
  // The socket comes after the pedestal because its ring reaches down to y = -0.64, over the
  // pedestal's top at -0.37.
  canvas.Fill(Circle{socket, 0.7f}, Hex(0x140c30, 0.55f));
  canvas.Fill(Ring{socket, 0.66f, 0.2f}, Hex(0x1d1440));
  canvas.Fill(Ring{socket, 0.66f, 0.14f},
              Paint::Linear({0.0f, 0.8f}, {0.0f, -0.55f}, {{0.0f, Hex(0xfff0a0)}, {1.0f, Hex(0xd08a1a)}}));
  return canvas.ToImage();
}

// The level-completed banner. The sprite is stretched four times wider than high, so the stars are drawn a
// quarter as wide to come out round.
engine::Image LevelCompletedImage(int size) {
  constexpr float kStretch = 0.25f;
  Canvas canvas(size);
  const Polygon ribbon{{{-1.0f, -0.55f}, {-0.94f, 0.0f}, {-1.0f, 0.55f}, {1.0f, 0.55f}, {0.94f, 0.0f}, {1.0f, -0.55f}}};
  // The outline reaches past -1 and 1 at the ends, where the canvas cuts it off.
  canvas.Fill(Offset<Polygon>{ribbon, 0.05f}, Hex(0x3a1a08, 0.8f));
  canvas.Fill(ribbon, Paint::Linear({0.0f, 0.55f}, {0.0f, -0.55f}, {{0.0f, Hex(0xffc94a)}, {1.0f, Hex(0xd8641a)}}));
  canvas.Fill(RoundedRect{{0.0f, 0.3f}, {0.86f, 0.06f}, 0.06f}, Hex(0xfff3c0, 0.55f));
  for (const float x : {-0.3f, 0.0f, 0.3f}) {
    Polygon star = Star({0.0f, 0.0f}, 5, x == 0.0f ? 0.42f : 0.34f, x == 0.0f ? 0.18f : 0.15f);
    // Only x is squeezed, and before the shift to the star's place, or the spacing would shrink
    // too. A point 0.32 out becomes 0.08, and the fourfold stretch restores it.
    for (Vec2& point : star.points) point = {x + point.x * kStretch, point.y - 0.04f};
    canvas.Fill(Offset<Polygon>{star, 0.03f}, Hex(0x7a2a08));
    canvas.Fill(star, Hex(0xfff6c8));
  }
  return canvas.ToImage();
}

}  // namespace

std::optional<engine::Image> DrawEffectArt(std::string_view name, int size) {
  if (name == "PreviewBubble") return GhostImage(size);
  if (name == "MatchesBubble") return MarkerImage(size);
  if (name == "AimDot") return AimDotImage(size);
  if (name == "AimLine_Line") return AimLineImage(size);
  if (name == "AimLine_LineHalo") return AimLineHaloImage(size);
  if (name == "AimLine_Flash") return AimFlashImage(size);
  if (name == "AimLine_Point") return AimPointImage(size);
  if (name == "AimLine_PointHalo") return AimPointHaloImage(size);
  if (name == "AimLine_Glow") return AimGlowImage(size);
  if (name == "AimLine_GlowHalo") return AimGlowHaloImage(size);
  if (name == "AimLine_Start") return AimStartImage(size);
  if (name == "AimLine_StartHalo") return AimStartHaloImage(size);
  if (name == "Launcher") return LauncherImage(size);
  if (name == "LevelCompleted") return LevelCompletedImage(size);
  if (!name.ends_with(kFxSuffix)) return std::nullopt;
  const std::string_view base = name.substr(0, name.size() - kFxSuffix.size());
  constexpr std::string_view kColorPrefix = "ColorBubble_";
  if (base.starts_with(kColorPrefix)) {
    const std::optional<ColorBubbleType> type = Popvale::ColorFromName(base.substr(kColorPrefix.size()));
    if (!type) return std::nullopt;
    return SparksImage(BubbleColor(*type), size);
  }
  if (const std::optional<Rgba> tint = FlashTint(base)) {
    return IsBlast(base) ? BlastImage(*tint, size) : FlashImage(*tint, size);
  }
  return std::nullopt;
}

}  // namespace app::art
