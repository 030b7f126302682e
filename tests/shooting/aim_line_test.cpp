// The aim line's segments: how a path is laid out over the start effect, the bodies and the head, their colours
// per bubble and for boosters, and hiding.

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "board/bubble_factory.h"
#include "platform/core/color.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "shooting/aim_line.h"
#include "shooting/player_bubbles_fixture.h"

namespace Popvale::launcher_test {
namespace {

using engine::Color;
using engine::Vec3;

// Feeds an AimLine hand-made paths and bubbles, and finally real touches, then compares the
// positions, angles, lengths and colours of its parts with values worked out here. A path has to
// be set before bodies are looked at or coloured, because they are made only when a path needs
// them. Tests on the fixture use the level it starts; the seed and input tests build a new
// Launcher per run, so that no random state or kept body carries over. This limit, in world units,
// caps the direct drawings and is also the one expected of the input path.
constexpr float kLimit = 5.0f;

// Degrees run counter-clockwise from the positive x axis, so 90 is straight up. From (0, -3), 60
// degrees and a length of 3 give about (1.5, -0.4). The result lies at z 0 whatever the start's z.
Vec3 Along(Vec3 from, float degrees, float length) {
  const float radians = degrees * float(M_PI) / 180.0f;
  return {from.x + std::cos(radians) * length, from.y + std::sin(radians) * length, 0.0f};
}

// Depth is left out, so a part may sit at another z without failing.
void ExpectNear(Vec3 actual, Vec3 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

Vec3 WorldOf(const AimLinePart& part) { return part.Object()->GetTransform().Position(); }
Vec3 EulerOf(const AimLinePart& part) { return part.Object()->GetTransform().EulerAngles(); }

// Both kinds of part grow along their own y axis, but a line is stretched by its transform's scale
// and a flash by its renderer's size. That is why the two lengths are read from different places
// and have separate factors.
float LineScale(const AimLinePart& line) { return line.Object()->GetTransform().LocalScale().y; }
float FlashLength(const AimLinePart& flash) { return flash.Renderer()->Size().y; }

// What one stretch must look like: from, to (the true end), its drawn length and its angle.
struct Stretch {
  Vec3 from;
  Vec3 to;
  // The length after the limit is applied, which can be shorter than the way from start to end:
  // the straight case runs 8 and draws 5.
  float drawn;
  // Degrees from the positive x axis, before the offsets that the parts' own rotations add.
  float angle;
};

struct Layout {
  const char* name;
  std::vector<Vec3> points;
  float shootAngle;
  std::vector<Stretch> bodies;
  Stretch head;
};

class AimLineTest : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so the tests can use the scene without
  // checking it again.
  void SetUp() override { ASSERT_TRUE(l.Start()); }
  AimLine& Line() { return *l.harness->Scene().aimLine; }
  // Gives null if the factory makes no object or the object has no Bubble, so callers must check
  // before use.
  Bubble* ColourBubble(ColorBubbleType type) {
    engine::GameObject* object = l.harness->Scene().factory->CreateColorBubble(type);
    return object ? object->GetComponent<Bubble>() : nullptr;
  }

  Launcher l{10};
};

TEST_F(AimLineTest, LaysThePathOutOverStartBodiesAndHead) {
  const Vec3 o = {0.0f, -3.0f, 0.0f};
  const Vec3 wall = Along(o, 60.0f, 3.0f);
  const Vec3 far = Along(o, 60.0f, 7.2f);
  // The lengths 2.0 and 2.5 differ on purpose. The head's expected 2.5 can then come only from 5
  // less the second stretch: less the first it would be 3.0, and less both 0.5.
  const Vec3 w1 = Along(o, 70.0f, 2.0f);
  const Vec3 w2 = Along(w1, 110.0f, 2.5f);
  const Layout cases[] = {
      // Straight: only the start effect and the head, capped at the limit.
      {"straight", {o, Along(o, 90.0f, 8.0f)}, 90.0f, {}, {o, Along(o, 90.0f, 8.0f), 5.0f, 90.0f}},
      // One bounce after 3.0: a body of 3.0 to the wall, and a head of what is left, 2.0, along the second stretch.
      {"one bounce",
       {o, wall, Along(wall, 120.0f, 8.0f)},
       60.0f,
       {{o, wall, 3.0f, 60.0f}},
       {wall, Along(wall, 120.0f, 8.0f), 2.0f, 120.0f}},
      // A first stretch past the limit: no body; the head along the first stretch only, capped.
      {"long first stretch", {o, far, Along(far, 120.0f, 4.0f)}, 60.0f, {}, {o, far, 5.0f, 60.0f}},
      // The whole path (two bounces): a body per stretch but the last; the head's limit is 5 less the last body.
      {"two bounces",
       {o, w1, w2, Along(w2, 70.0f, 4.0f)},
       70.0f,
       {{o, w1, 2.0f, 70.0f}, {w1, w2, 2.5f, 110.0f}},
       {w2, Along(w2, 70.0f, 4.0f), 2.5f, 70.0f}},
      // A short landing: the head is the stretch itself.
      {"short straight", {o, Along(o, 45.0f, 1.5f)}, 45.0f, {}, {o, Along(o, 45.0f, 1.5f), 1.5f, 45.0f}},
  };
  // The cases share one AimLine and their order matters. They need 0, 1, 0, 2 and 0 bodies, so the
  // list must hold 0, 1, 1, 2 and 2, the largest need so far.
  size_t madeBodies = 0;
  for (const Layout& c : cases) {
    SCOPED_TRACE(c.name);
    const float radians = c.shootAngle * float(M_PI) / 180.0f;
    // The aim is passed with a length of 3 rather than 1, so the expected angles must not depend
    // on a unit vector.
    Line().SetAimLine(c.points, {std::cos(radians) * 3.0f, std::sin(radians) * 3.0f}, kLimit);
    EXPECT_TRUE(Line().Shown());

    const std::vector<AimLineBody>& bodies = Line().AimLineBodyList();
    madeBodies = std::max(madeBodies, c.bodies.size());
    ASSERT_EQ(bodies.size(), madeBodies) << "bodies are made on demand and kept";
    for (size_t j = 0; j < bodies.size(); ++j) {
      SCOPED_TRACE(j);
      const AimLineBody& body = bodies[j];
      EXPECT_EQ(body.Shown(), j < c.bodies.size());
      // A body kept from an earlier case has no expected stretch, so being hidden is all that is
      // asked of it; reading on would go past the end of the case's list.
      if (j >= c.bodies.size()) continue;
      const Stretch& want = c.bodies[j];
      ExpectNear(body.Pivot()->Position(), want.from, "pivot at the stretch start");
      EXPECT_NEAR(LineScale(body.line()), want.drawn * AimLine::kBodyLineScale, 1e-3f);
      EXPECT_NEAR(FlashLength(body.lineFx()), want.drawn * AimLine::kBodyLengthScale, 1e-3f);
      ExpectNear(body.GlowTransform()->Position(), want.to, "glow at the wall");
      ExpectNear(WorldOf(body.pointFx()), want.to, "end point at the wall");
      // The sprite points along y, which is already 90 degrees, so the pivot turns by the
      // difference: a stretch at 60 degrees gives -30 and one at 120 gives 30.
      EXPECT_NEAR(body.Pivot()->EulerAngles().z, want.angle - 90.0f, 1e-2f);
      const Vec3 end = EulerOf(body.pointFx());
      // The end effect is turned about x and y instead of z. For a stretch at 60 degrees x is
      // -120, which is the direction back along the stretch.
      EXPECT_NEAR(end.x, want.angle - 180.0f, 1e-2f);
      EXPECT_NEAR(end.y, 90.0f, 1e-2f);
    }

    const AimLineHead* head = Line().LineHead();
    ASSERT_NE(head, nullptr);
    EXPECT_TRUE(head->Shown());
    ExpectNear(head->Pivot()->Position(), c.head.from, "head pivot");
    EXPECT_NEAR(LineScale(head->line()), c.head.drawn * AimLine::kHeadLineScale, 1e-3f);
    EXPECT_NEAR(FlashLength(head->lineFx()), c.head.drawn * AimLine::kHeadLengthScale, 1e-3f);
    // The end is worked out from the drawn length, not the path's last point. In the straight case
    // the path ends at (0, 5), but the effect belongs at (0, 2), where the limit of 5 is used up.
    ExpectNear(WorldOf(head->pointFx()), Along(c.head.from, c.head.angle, c.head.drawn), "head end point");
    EXPECT_NEAR(head->Pivot()->EulerAngles().z, c.head.angle - 90.0f, 1e-2f);
    const Vec3 headEnd = EulerOf(head->pointFx());
    // Unlike a body's end point, the head's takes the stretch's angle unchanged and has y at -90
    // instead of 90.
    EXPECT_NEAR(headEnd.x, c.head.angle, 1e-2f);
    EXPECT_NEAR(headEnd.y, -90.0f, 1e-2f);

    // The drawn line is as long as its stretch: the template's line sprite matches the factors.
    const engine::Rect drawn = head->line().Renderer()->Bounds();
    // The width and height of the box around a slanted line are its two legs, so their hypotenuse
    // is its length: 2.0 at 120 degrees is about 1.0 wide and 1.73 high. The wide tolerance leaves
    // room for the sprite's thickness.
    EXPECT_NEAR(std::hypot(drawn.width, drawn.height), c.head.drawn, 0.25f);

    engine::GameObject* start = Line().Line_ParticleStart();
    ASSERT_NE(start, nullptr);
    EXPECT_TRUE(start->ActiveSelf());
    ExpectNear(start->GetTransform().Position(), o, "start effect at the launch point");
    const Vec3 startEuler = start->GetTransform().EulerAngles();
    // Two points: turned along the head's stretch; more: along the aim (here the same direction as stretch 0).
    EXPECT_NEAR(startEuler.x, -c.shootAngle, 1e-2f);
    EXPECT_NEAR(startEuler.y, 90.0f, 1e-2f);
  }
}

TEST_F(AimLineTest, HideLineHidesEverySegmentAndTheNextDrawingReusesThem) {
  const Vec3 o = {0.0f, -3.0f, 0.0f};
  const Vec3 wall = Along(o, 60.0f, 3.0f);
  const std::vector<Vec3> bounce = {o, wall, Along(wall, 120.0f, 4.0f)};
  // The direction (1, 1.732) is about 60 degrees, matching the first stretch.
  Line().SetAimLine(bounce, {1.0f, 1.732f}, kLimit);
  ASSERT_EQ(Line().AimLineBodyList().size(), 1u);
  // The addresses are kept so that the second drawing can be shown to use the same objects, not
  // equal new ones.
  engine::GameObject* body = Line().AimLineBodyList()[0].go();
  engine::GameObject* head = Line().LineHead()->go();

  Line().HideLine();
  EXPECT_FALSE(Line().Shown());
  EXPECT_FALSE(Line().AimLineBodyList()[0].Shown());
  EXPECT_FALSE(Line().LineHead()->Shown());
  EXPECT_FALSE(Line().Line_ParticleStart()->ActiveSelf());

  // Counted after hiding and before the redraw. An extra object would raise the count even if the
  // list still pointed at the old ones.
  const int children = Line().GetTransform().ChildCount();
  Line().SetAimLine(bounce, {1.0f, 1.732f}, kLimit);
  EXPECT_TRUE(Line().AimLineBodyList()[0].Shown());
  EXPECT_EQ(Line().AimLineBodyList()[0].go(), body);
  EXPECT_EQ(Line().LineHead()->go(), head);
  EXPECT_EQ(Line().GetTransform().ChildCount(), children) << "a redraw makes nothing new";

  // A path of one point hides the line.
  Line().SetAimLine({o}, {0.0f, 1.0f}, kLimit);
  // The line was showing just before this call, so the hiding is the work of SetAimLine itself.
  EXPECT_FALSE(Line().Shown());
  EXPECT_FALSE(Line().LineHead()->Shown());
}

TEST_F(AimLineTest, AColourBubbleColoursEveryPartFromItsColoursSet) {
  // Blue is the row with four different colours, so it shows up any mix-up between parts. In rows
  // such as Green three of the four are equal, and a swap among those would go unseen.
  const struct {
    ColorBubbleType type;
    const char* line;
    const char* subFlash;
    const char* glow;
    const char* end;
  } cases[] = {
      {ColorBubbleType::Black, "#00842E", "#009A89", "#009A89", "#019081"},
      {ColorBubbleType::Blue, "#0043B0", "#035063", "#0789D9", "#017FD6"},
      {ColorBubbleType::Brown, "#873300", "#6F3000", "#6F3000", "#AB4429"},
      {ColorBubbleType::Green, "#017B00", "#037311", "#037311", "#037311"},
      {ColorBubbleType::Orange, "#823204", "#8C0D00", "#8C0D00", "#8C0D00"},
      {ColorBubbleType::Pink, "#E924B9", "#A80094", "#A80094", "#A80094"},
      {ColorBubbleType::Purple, "#5724E9", "#3C0482", "#3C0482", "#3C0482"},
      {ColorBubbleType::Red, "#F10400", "#E21A00", "#E21A00", "#E21A00"},
      {ColorBubbleType::Yellow, "#784F0A", "#B46B00", "#B46B00", "#B46B00"},
      {ColorBubbleType::White, "#FFFFFF", "#FFFFFF", "#FFFFFF", "#FFFFFF"},
  };
  const Vec3 o = {0.0f, -3.0f, 0.0f};
  const Vec3 wall = Along(o, 60.0f, 3.0f);
  // One bounce makes one body, so both body and head are there to be coloured. The path is drawn
  // once, and each bubble's colours must fully replace those of the one before.
  Line().SetAimLine({o, wall, Along(wall, 120.0f, 4.0f)}, {1.0f, 1.732f}, kLimit);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Bubble* bubble = ColourBubble(c.type);
    ASSERT_NE(bubble, nullptr);
    Line().SetAimLineColor(bubble);
    const Color line = *Color::FromHex(c.line);
    const Color subFlash = *Color::FromHex(c.subFlash);
    const Color glow = *Color::FromHex(c.glow);
    const Color end = *Color::FromHex(c.end);
    // Equal minimum and maximum mean one fixed colour rather than a range, and the sprite has to
    // agree with its particles.
    const auto expectPart = [](const AimLinePart& part, Color color, const char* what) {
      EXPECT_EQ(part.Particles()->Settings().startColor.min, color) << what;
      EXPECT_EQ(part.Particles()->Settings().startColor.max, color) << what;
      EXPECT_EQ(part.Renderer()->GetColor(), color) << what << " is drawn in its particles' colour";
    };
    const AimLineBody& body = Line().AimLineBodyList()[0];
    // The names cross over here: the set's line colour goes to the flash, and its subFlash colour
    // goes to the line. The head follows the same pairing.
    expectPart(body.lineFx(), line, "body flash");
    expectPart(body.line(), subFlash, "body line");
    expectPart(body.glowpoint(), glow, "glow");
    expectPart(body.pointFx(), end, "body end point");
    expectPart(Line().LineHead()->lineFx(), line, "head flash");
    expectPart(Line().LineHead()->line(), subFlash, "head line");
    expectPart(Line().LineHead()->pointFx(), end, "head end point");
    expectPart(Line().StartPart(), end, "start effect");
  }
}

// The booster colouring picks from the engine's seeded random source: within its ranges, the same for the same
// seed, and not one fixed colour.
TEST(AimLineBoosterColours, AreRandomWithinTheirRangesAndFollowTheSeed) {
  // Runs a whole new level for one seed and returns 16 colours: four colourings of four parts, in
  // a fixed order. The checks inside are non-fatal ones because gtest's fatal assertions need a
  // function that returns nothing.
  const auto colourings = [](uint64_t seed) {
    Launcher l(10);
    // Seeded before the start, so random picks made while the level starts also follow the seed.
    l.harness->GetEngine().GetRandom().SetSeed(seed);
    EXPECT_TRUE(l.Start());
    AimLine& line = *l.harness->Scene().aimLine;
    const Vec3 o = {0.0f, -3.0f, 0.0f};
    const Vec3 wall = Along(o, 60.0f, 3.0f);
    line.SetAimLine({o, wall, Along(wall, 120.0f, 4.0f)}, {1.0f, 1.732f}, kLimit);
    l.pb().CreatePurchasableBoosterBubble(PurchasableBoosterBubbleType::HorizontalBomb);
    const Bubble* booster = l.pb().CurrentBubble ? l.pb().CurrentBubble->GetComponent<Bubble>() : nullptr;
    EXPECT_NE(booster, nullptr);
    // With no booster the kind falls back to Color, which makes this check fail instead of reading
    // through null.
    EXPECT_NE(booster ? booster->Kind() : BubbleKind::Color, BubbleKind::Color);
    std::vector<Color> drawn;
    for (int i = 0; i < 4; ++i) {
      line.SetAimLineColor(booster);
      // A booster has no fixed colour set, so none may be left over from a colour bubble.
      EXPECT_FALSE(line.Colors().has_value());
      const AimLineBody& body = line.AimLineBodyList()[0];
      const AimLineHead& head = *line.LineHead();
      const struct {
        const AimLinePart& part;
        const char* min;
        const char* max;
      } ranged[] = {
          {body.lineFx(), "#0F83CF", "#A7BBFF"},
          {body.line(), "#000BFF", "#A900F3"},
          {head.lineFx(), "#0F83CF", "#A7BBFF"},
          {head.line(), "#000BFF", "#A900F3"},
      };
      for (const auto& r : ranged) {
        const Color min = *Color::FromHex(r.min);
        const Color max = *Color::FromHex(r.max);
        EXPECT_EQ(r.part.Particles()->Settings().startColor.min, min);
        EXPECT_EQ(r.part.Particles()->Settings().startColor.max, max);
        const Color c = r.part.Renderer()->GetColor();
        // The ends of a range are not ordered in every channel. From #000BFF to #A900F3 red rises
        // from 00 to A9 but blue falls from FF to F3, so the lower and upper bounds are sorted per
        // channel.
        for (const auto& [value, low, high] :
             {std::tuple{c.r, min.r, max.r}, std::tuple{c.g, min.g, max.g}, std::tuple{c.b, min.b, max.b}}) {
          EXPECT_GE(value, std::min(low, high) - 1e-5f) << r.min;
          EXPECT_LE(value, std::max(low, high) + 1e-5f) << r.min;
        }
        drawn.push_back(c);
      }
      for (const AimLinePart* white : {&body.glowpoint(), &body.pointFx(), &head.pointFx(), &line.StartPart()}) {
        EXPECT_EQ(white->Renderer()->GetColor(), Color::White());
        EXPECT_EQ(white->Particles()->Settings().startColor.min, Color::White());
      }
    }
    return drawn;
  };
  const std::vector<Color> first = colourings(7);
  EXPECT_EQ(colourings(7), first) << "the same seed colours the same";
  EXPECT_NE(colourings(8), first);
  bool varies = false;
  // Colours come in groups of four, so i % 4 is the same part in the first colouring: entry 6 is
  // compared with entry 2. A single difference is enough, since a pick may repeat by chance.
  for (size_t i = 4; i < first.size(); ++i) varies = varies || !(first[i] == first[i % 4]);
  EXPECT_TRUE(varies) << "each colouring picks anew";
}

// Through the real input path: a flat aim reaches the wall within the limit and draws a body to it and the head
// after it; a steeper one reaches the wall past the limit and the head alone runs along the first stretch.
TEST(AimLineThroughInput, AnAimDrawsTheSegmentsOfItsPath) {
  const struct {
    float degrees;
    bool body;
  } cases[] = {{33.0f, true}, {40.0f, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.degrees);
    Launcher l(10);
    ASSERT_TRUE(l.Start());
    AimLine& line = *l.harness->Scene().aimLine;
    l.harness->Aim(l.harness->AimPointAt(c.degrees));
    const std::vector<Vec3>& points = line.Points();
    ASSERT_EQ(points.size(), 3u) << "the aim bounces once";
    const float first = (points[1] - points[0]).Magnitude();
    // Checks the case's premise: if the board or the launcher moved, the wall could fall on the
    // other side of the limit and the case would test the wrong branch.
    ASSERT_EQ(first <= kLimit, c.body) << first;
    // The exact count of 0 or 1 holds because each case has a new launcher; a shared line would
    // have kept the first case's body.
    ASSERT_EQ(line.AimLineBodyList().size(), c.body ? 1u : 0u);
    ASSERT_NE(line.LineHead(), nullptr);
    EXPECT_TRUE(line.LineHead()->Shown());
    if (c.body) {
      EXPECT_TRUE(line.AimLineBodyList()[0].Shown());
      ExpectNear(line.AimLineBodyList()[0].GlowTransform()->Position(), points[1], "glow at the wall");
      ExpectNear(line.LineHead()->Pivot()->Position(), points[1], "the head after the wall");
      // The head gets what the first stretch leaves of the limit, or the whole second stretch if
      // that is shorter. With 4.5 used up to the wall, at most 0.5 remains.
      const float rest = std::min((points[2] - points[1]).Magnitude(), kLimit - first);
      ExpectNear(WorldOf(line.LineHead()->pointFx()), points[1] + (points[2] - points[1]).Normalized() * rest,
                 "the head ends where the limit is used up");
    } else {
      ExpectNear(line.LineHead()->Pivot()->Position(), points[0], "the head from the launcher");
      ExpectNear(WorldOf(line.LineHead()->pointFx()), points[0] + (points[1] - points[0]).Normalized() * kLimit,
                 "capped along the first stretch");
    }
    ASSERT_TRUE(line.Colors().has_value()) << "the launcher holds a colour bubble";
    ExpectNear(line.Line_ParticleStart()->GetTransform().Position(), l.harness->LauncherPosition(), "start");
    // The release shoots, and the line, head and start effect must be gone one frame later.
    l.harness->Runner().TouchUpAtWorld(l.harness->AimPointAt(c.degrees));
    l.harness->StepFrames(1);
    EXPECT_FALSE(line.Shown());
    EXPECT_FALSE(line.LineHead()->Shown());
    EXPECT_FALSE(line.Line_ParticleStart()->ActiveSelf());
  }
}

}  // namespace
}  // namespace Popvale::launcher_test
