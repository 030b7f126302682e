// The HUD's pictures: the three digit sheets ("Number/White/0" .. "Number/White/9", the same for "Number/Red" and
// "Number/Combo"), the band across the top of a level, the badge under the shots left, the progress bar's track
// and fill, and the super aim's icon the booster reward shows.
//
// Digits are strokes (lines and arcs with round ends) drawn three times: a dark outline, the sheet's rim colour
// and the face, so each reads over any bubble or backdrop. Pictures a HUD stretches are drawn for 9-slicing:
// their corners lie inside the insets the HUD gives them (the band 48 px, the bar 22 px), and what is stretched
// is flat along the stretch.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "app/art/art_recipes.h"

namespace app::art {

namespace {

constexpr float kHudPi = std::numbers::pi_v<float>;

// A circular arc from angle a0 to a1 (radians, counter-clockwise, a0 < a1), `width` thick with round ends.
struct Arc {
  Vec2 centre;
  float radius = 0.5f;
  float a0 = 0.0f;
  float a1 = kHudPi;
  float width = 0.2f;
  float operator()(Vec2 p) const {
    const Vec2 d = p - centre;
    float angle = std::atan2(d.y, d.x);
    while (angle < a0) angle += 2.0f * kHudPi;
    if (angle <= a1) return std::abs(Length(d.x, d.y) - radius) - width * 0.5f;
    const Vec2 e0 = centre + Vec2{std::cos(a0), std::sin(a0)} * radius;
    const Vec2 e1 = centre + Vec2{std::cos(a1), std::sin(a1)} * radius;
    return std::min(Length(p.x - e0.x, p.y - e0.y), Length(p.x - e1.x, p.y - e1.y)) - width * 0.5f;
  }
  Box Bounds() const {
    return Grow({centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius}, width * 0.5f);
  }
};

float Deg(float degrees) { return degrees * kHudPi / 180.0f; }

// One digit's strokes, grown by `grow` (outlines).
struct Glyph {
  std::vector<Segment> lines;
  std::vector<Arc> arcs;
  float grow = 0.0f;
  float operator()(Vec2 p) const {
    float d = 1e9f;
    for (const Segment& line : lines) d = std::min(d, line(p));
    for (const Arc& arc : arcs) d = std::min(d, arc(p));
    return d - grow;
  }
  Box Bounds() const { return Grow({-0.7f, -0.9f, 0.7f, 0.9f}, grow); }
};

Glyph DigitGlyph(int digit) {
  constexpr float w = 0.24f;
  Glyph g;
  const auto line = [&](Vec2 a, Vec2 b) { g.lines.push_back({a, b, w}); };
  const auto arc = [&](Vec2 c, float r, float a0, float a1) { g.arcs.push_back({c, r, Deg(a0), Deg(a1), w}); };
  switch (digit) {
    case 0:
      arc({0.0f, 0.24f}, 0.34f, 0.0f, 180.0f);
      arc({0.0f, -0.24f}, 0.34f, 180.0f, 360.0f);
      line({-0.34f, 0.24f}, {-0.34f, -0.24f});
      line({0.34f, 0.24f}, {0.34f, -0.24f});
      break;
    case 1:
      line({0.06f, 0.6f}, {0.06f, -0.6f});
      line({0.06f, 0.6f}, {-0.24f, 0.36f});
      break;
    case 2:
      arc({0.0f, 0.28f}, 0.32f, -40.0f, 165.0f);
      line({0.245f, 0.074f}, {-0.34f, -0.6f});
      line({-0.34f, -0.6f}, {0.36f, -0.6f});
      break;
    case 3:
      arc({-0.02f, 0.32f}, 0.28f, -90.0f, 160.0f);
      arc({-0.02f, -0.28f}, 0.32f, -160.0f, 90.0f);
      break;
    case 4:
      line({0.18f, 0.6f}, {-0.38f, -0.22f});
      line({-0.38f, -0.22f}, {0.4f, -0.22f});
      line({0.18f, 0.3f}, {0.18f, -0.6f});
      break;
    case 5:
      line({0.32f, 0.6f}, {-0.24f, 0.6f});
      line({-0.24f, 0.6f}, {-0.3f, 0.08f});
      line({-0.3f, 0.08f}, {-0.04f, 0.1f});
      arc({-0.02f, -0.26f}, 0.36f, -150.0f, 95.0f);
      break;
    case 6:
      arc({0.0f, -0.26f}, 0.34f, 0.0f, 360.0f);
      arc({0.36f, -0.26f}, 0.7f, 102.0f, 180.0f);
      break;
    case 7:
      line({-0.36f, 0.6f}, {0.36f, 0.6f});
      line({0.36f, 0.6f}, {-0.1f, -0.6f});
      break;
    case 8:
      arc({0.0f, 0.33f}, 0.26f, 0.0f, 360.0f);
      arc({0.0f, -0.28f}, 0.33f, 0.0f, 360.0f);
      break;
    default:  // 9
      arc({0.0f, 0.26f}, 0.34f, 0.0f, 360.0f);
      arc({-0.36f, 0.26f}, 0.7f, -78.0f, 0.0f);
      break;
  }
  return g;
}

struct DigitStyle {
  Rgba faceTop;
  Rgba faceBottom;
  Rgba rim;
  Rgba outline;
  float rimWidth = 0.06f;
  float outlineWidth = 0.08f;
};

engine::Image DigitImage(int digit, const DigitStyle& style) {
  constexpr int kSize = 128;
  Canvas canvas(kSize);
  Glyph glyph = DigitGlyph(digit);
  Glyph shadow = glyph;
  shadow.grow = style.rimWidth + style.outlineWidth;
  canvas.Fill(Moved<Glyph>{shadow, {0.0f, -0.06f}}, Hex(0x000000), 0.35f, 0.05f);
  canvas.Fill(shadow, style.outline);
  Glyph rim = glyph;
  rim.grow = style.rimWidth;
  canvas.Fill(rim, style.rim);
  canvas.Fill(glyph, Paint::Linear({0.0f, 0.7f}, {0.0f, -0.7f}, {{0.0f, style.faceTop}, {1.0f, style.faceBottom}}));
  // A gloss over the upper half of the face.
  canvas.Fill(Intersection<Glyph, RoundedRect>{glyph, RoundedRect{{0.0f, 0.5f}, {1.0f, 0.16f}, 0.0f}},
              Hex(0xffffff), 0.35f, 0.02f);
  return canvas.ToImage();
}

const DigitStyle kWhiteDigits = {Hex(0xffffff), Hex(0xd8e4ff), Hex(0x2f4fb8), Hex(0x0d1440)};
const DigitStyle kRedDigits = {Hex(0xff7a6e), Hex(0xe0202e), Hex(0xffffff), Hex(0x5a0610)};
const DigitStyle kComboDigits = {Hex(0xfff36a), Hex(0xff9a12), Hex(0xb23c00), Hex(0x3a0f4a), 0.07f, 0.09f};

// The band across the top: a flat deep violet body over a lit gold rim and a soft shadow, all the rim's detail in
// the bottom slice. The stretched middle is one flat colour, so a band drawn in pieces (a redraw of part of the
// window) samples exactly the colours a whole one does.
engine::Image BandImage() {
  constexpr int kSize = 192;
  Canvas canvas(kSize);
  // Picture units from a picture row (0 at the top).
  const auto row = [](float pixels) { return 1.0f - pixels * 2.0f / float(kSize); };
  const auto band = [&](float top, float bottom) {
    return RoundedRect{{0.0f, (row(top) + row(bottom)) * 0.5f}, {1.0f, (row(top) - row(bottom)) * 0.5f}, 0.0f};
  };
  canvas.Fill(band(0.0f, 168.0f), Hex(0x30238a));
  canvas.Fill(band(166.0f, 176.0f), Hex(0x000000), 0.45f, 0.06f);
  canvas.Fill(band(154.0f, 160.0f), Hex(0x261b6e));
  canvas.Fill(band(160.0f, 167.0f), Hex(0xffc94a));
  canvas.Fill(band(160.0f, 162.0f), Hex(0xfff0b0));
  return canvas.ToImage();
}

// The round badge under the shots left.
engine::Image BadgeImage() {
  constexpr int kSize = 192;
  Canvas canvas(kSize);
  canvas.Fill(Circle{{0.0f, -0.05f}, 0.92f}, Hex(0x000000), 0.35f, 0.06f);
  canvas.Fill(Circle{{0.0f, 0.0f}, 0.9f}, Paint::Linear({0.0f, 0.9f}, {0.0f, -0.9f},
                                                        {{0.0f, Hex(0xffe07a)}, {1.0f, Hex(0xe08a10)}}));
  canvas.Fill(Circle{{0.0f, 0.0f}, 0.76f}, Paint::Radial({-0.2f, 0.3f}, 1.0f,
                                                         {{0.0f, Hex(0x3a6ee8)}, {0.7f, Hex(0x1d3a9a)}, {1.0f, Hex(0x142a70)}}));
  canvas.Fill(Ring{{0.0f, 0.0f}, 0.76f, 0.04f}, Hex(0x8a4a00), 0.8f);
  canvas.Fill(Intersection<Ellipse, Circle>{Ellipse{{-0.1f, 0.48f}, {0.5f, 0.22f}, 0.0f}, Circle{{0, 0}, 0.74f}},
              Hex(0xffffff), 0.22f, 0.04f);
  return canvas.ToImage();
}

// The progress bar's track (dark, sunk) and fill (green, glossy): pills for 9-slicing, their shading in the top
// and bottom slices.
engine::Image BarImage(bool fill) {
  constexpr int kSize = 64;
  Canvas canvas(kSize);
  const float px = 2.0f / float(kSize);
  const RoundedRect pill{{0.0f, 0.0f}, {1.0f - px, 1.0f - px}, px * 21.0f};
  if (fill) {
    canvas.Fill(pill, Paint::Linear({0.0f, 1.0f}, {0.0f, -1.0f},
                                    {{0.1f, Hex(0xb8ff6a)}, {0.34f, Hex(0x4cd83a)}, {0.66f, Hex(0x4cd83a)},
                                     {0.9f, Hex(0x1f9a2a)}}));
    canvas.Fill(RoundedRect{{0.0f, 0.36f}, {1.0f - px * 8.0f, px * 5.0f}, px * 5.0f}, Hex(0xffffff), 0.55f,
                px * 2.0f);
    canvas.Fill(Stroke<RoundedRect>{pill, px * 2.5f}, Hex(0x0f5a18), 0.9f);
  } else {
    canvas.Fill(pill, Paint::Linear({0.0f, 1.0f}, {0.0f, -1.0f},
                                    {{0.1f, Hex(0x0b0a2a)}, {0.34f, Hex(0x13123c)}, {0.66f, Hex(0x13123c)},
                                     {0.9f, Hex(0x1c1a4e)}}));
    canvas.Fill(Stroke<RoundedRect>{pill, px * 3.0f}, Hex(0xffc94a));
  }
  return canvas.ToImage();
}

// The super aim's icon: a glossy teal sphere with a white sight on it.
engine::Image SuperAimImage() {
  constexpr int kSize = 128;
  Canvas canvas(kSize);
  canvas.Fill(Circle{{0.0f, -0.06f}, 0.9f}, Hex(0x000000), 0.3f, 0.06f);
  DrawSphereBody(canvas, Hex(0x1fb8c8), 0.88f);
  const Rgba ink = Hex(0x0b3a4a);
  const Rgba sight = Hex(0xffffff);
  for (const float width : {0.2f, 0.11f}) {
    const Rgba color = width > 0.15f ? ink : sight;
    canvas.Fill(Ring{{0.0f, 0.0f}, 0.46f, width}, color);
    for (const Vec2 dir : {Vec2{1, 0}, Vec2{-1, 0}, Vec2{0, 1}, Vec2{0, -1}}) {
      canvas.Fill(Segment{dir * 0.2f, dir * 0.7f, width}, color);
    }
    canvas.Fill(Circle{{0.0f, 0.0f}, width * 0.55f}, color);
  }
  DrawGloss(canvas, 0.88f, 0.8f);
  return canvas.ToImage();
}

std::optional<engine::Image> SheetDigit(std::string_view name, std::string_view sheet, const DigitStyle& style) {
  if (name.size() != sheet.size() + 2 || !name.starts_with(sheet) || name[sheet.size()] != '/') return std::nullopt;
  const char digit = name.back();
  if (digit < '0' || digit > '9') return std::nullopt;
  return DigitImage(digit - '0', style);
}

}  // namespace

std::optional<engine::Image> DrawHudArt(std::string_view name) {
  if (name.starts_with("Number/")) {
    if (auto digit = SheetDigit(name, "Number/White", kWhiteDigits)) return digit;
    if (auto digit = SheetDigit(name, "Number/Red", kRedDigits)) return digit;
    return SheetDigit(name, "Number/Combo", kComboDigits);
  }
  if (name == "UI_HudBand") return BandImage();
  if (name == "UI_HudBadge") return BadgeImage();
  if (name == "UI_HudBarTrack") return BarImage(false);
  if (name == "UI_HudBarFill") return BarImage(true);
  if (name == "UI_PropSuperAim") return SuperAimImage();
  return std::nullopt;
}

}  // namespace app::art
