#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/log.h"
#include "platform/core/math.h"
#include "platform/core/random.h"

namespace engine {
namespace {

// A unit vector at `degrees` counter-clockwise from +x, built in double so the input is as exact as a float allows.
Vec2 Direction(double degrees) {
  const double radians = degrees * 3.14159265358979323846 / 180.0;
  return {float(std::cos(radians)), float(std::sin(radians))};
}

// ---------------------------------------------------------------------------------------------
// Angles

TEST(UnsignedAngleTest, AxisAnglesAreExact) {
  struct Case {
    Vec2 from;
    Vec2 to;
    float expected;
  };
  const Case cases[] = {
      {{1, 0}, {1, 0}, 0.0f},   {{3, 0}, {0.5f, 0}, 0.0f}, {{1, 0}, {0, 1}, 90.0f},      {{0, -2}, {7, 0}, 90.0f},
      {{2, 2}, {-3, 3}, 90.0f}, {{1, 0}, {-1, 0}, 180.0f}, {{0, 3}, {0, -0.5f}, 180.0f},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UnsignedAngle(c.from, c.to), c.expected)
        << c.from.x << "," << c.from.y << " -> " << c.to.x << "," << c.to.y;
    EXPECT_EQ(UnsignedAngle(c.to, c.from), c.expected);
    EXPECT_EQ(UnsignedAngle(Vec3(c.from), Vec3(c.to)), c.expected);
  }
  EXPECT_EQ(UnsignedAngle(Vec3{0, 0, 1}, Vec3{1, 0, 0}), 90.0f);
  EXPECT_EQ(UnsignedAngle(Vec3{0, 0, 1}, Vec3{0, 0, -4}), 180.0f);
}

// An aim band that accepts directions between 30 and 150 degrees from the horizontal must see
// a hundredth of a degree either side of each edge on the right side of it.
TEST(UnsignedAngleTest, AimBandEdgesAreResolved) {
  const Vec2 right{1, 0};
  for (const double edge : {30.0, 150.0}) {
    SCOPED_TRACE(edge);
    EXPECT_NEAR(UnsignedAngle(right, Direction(edge)), edge, 1e-4);
    EXPECT_NEAR(UnsignedAngle(right, Direction(edge) * 250.0f), edge, 1e-4);
    EXPECT_LT(UnsignedAngle(right, Direction(edge - 0.01)), float(edge));
    EXPECT_GT(UnsignedAngle(right, Direction(edge + 0.01)), float(edge));
    // Measured downwards the angle is the same: the unsigned angle has no side.
    EXPECT_NEAR(UnsignedAngle(right, Direction(-edge)), edge, 1e-4);
  }
  // Both edges through the engine's own factor: 57.29578 * acos(cos 30°) and its mirror.
  EXPECT_NEAR(UnsignedAngle(Vec2{0, 1}, Vec2{0.5f, std::sqrt(3.0f) / 2}), 30.0f, 1e-4);
  EXPECT_NEAR(UnsignedAngle(Vec2{0, 1}, Vec2{0.5f, -std::sqrt(3.0f) / 2}), 150.0f, 1e-4);
}

// The cut-off is on the product of the two lengths, not on each length.
TEST(UnsignedAngleTest, TinyVectorsGiveZeroBelowTheLengthProductCutoff) {
  struct Case {
    Vec2 from;
    Vec2 to;
    float expected;
  };
  const Case cases[] = {
      {{0, 0}, {1, 0}, 0.0f},  // no direction at all
      {{0, 0}, {0, 0}, 0.0f},
      {{1e-8f, 0}, {0, 1e-8f}, 0.0f},   // product 1e-16
      {{1e-20f, 0}, {0, 1}, 0.0f},      // product 1e-20
      {{1e-7f, 0}, {0, 1e-7f}, 90.0f},  // product 1e-14: both short, still an angle
      {{1e-10f, 0}, {0, 1e6f}, 90.0f},  // one very short vector is enough when the other is long
      {{-1e-7f, 0}, {1e-7f, 0}, 180.0f},
  };
  for (const Case& c : cases) {
    const float angle = UnsignedAngle(c.from, c.to);
    EXPECT_NEAR(angle, c.expected, 1e-3) << c.from.x << "," << c.from.y << " -> " << c.to.x << "," << c.to.y;
    EXPECT_NEAR(UnsignedAngle(Vec3(c.from), Vec3(c.to)), c.expected, 1e-3);
  }
}

TEST(UnsignedAngleTest, HugeVectorsKeepTheirAngle) {
  EXPECT_EQ(UnsignedAngle(Vec2{1e20f, 0}, Vec2{3e20f, 0}), 0.0f);
  EXPECT_EQ(UnsignedAngle(Vec2{1e20f, 0}, Vec2{0, 1e20f}), 90.0f);
  EXPECT_EQ(UnsignedAngle(Vec2{-1e20f, 0}, Vec2{1e20f, 0}), 180.0f);
  EXPECT_EQ(UnsignedAngle(Vec3{0, 0, 1e25f}, Vec3{0, 0, 2e25f}), 0.0f);
  EXPECT_NEAR(UnsignedAngle(Direction(30) * 1e30f, Vec2{1e30f, 0}), 30.0f, 1e-4);
}

// Rounding can push the normalised dot product of (anti)parallel vectors just past ±1;
// the clamp must turn that into 0 or 180, never NaN.
TEST(UnsignedAngleTest, NearlyParallelVectorsNeverGiveNaN) {
  Random random(7);
  for (int i = 0; i < 20000; ++i) {
    const Vec2 v{random.Range(-1000.0f, 1000.0f), random.Range(-1000.0f, 1000.0f)};
    if (v.Magnitude() < 1e-3f) continue;
    const float scale = random.Range(0.001f, 1000.0f);
    const float same = UnsignedAngle(v, v * scale);
    const float opposite = UnsignedAngle(v, v * -scale);
    ASSERT_FALSE(std::isnan(same)) << v.x << "," << v.y << " x" << scale;
    ASSERT_FALSE(std::isnan(opposite)) << v.x << "," << v.y << " x" << scale;
    ASSERT_LT(same, 0.05f) << v.x << "," << v.y << " x" << scale;
    ASSERT_GT(opposite, 179.95f) << v.x << "," << v.y << " x" << scale;
    const float same3 = UnsignedAngle(Vec3{v.x, v.y, v.x}, Vec3{v.x, v.y, v.x} * scale);
    ASSERT_FALSE(std::isnan(same3));
    ASSERT_LT(same3, 0.05f);
  }
}

TEST(SignedAngleTest, CounterClockwiseIsPositive) {
  struct Case {
    Vec2 from;
    Vec2 to;
    float expected;
  };
  const Case cases[] = {
      {{1, 0}, {0, 1}, 90.0f},  {{0, 1}, {1, 0}, -90.0f},  {{1, 0}, {1, 1}, 45.0f}, {{1, 0}, {1, -1}, -45.0f},
      {{0, -1}, {1, 0}, 90.0f}, {{-1, 0}, {0, 5}, -90.0f}, {{1, 0}, {1, 0}, 0.0f},  {{0, 0}, {1, 0}, 0.0f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(SignedAngle(c.from, c.to), c.expected, 1e-4)
        << c.from.x << "," << c.from.y << " -> " << c.to.x << "," << c.to.y;
  }
  // Exactly opposite has no side; its size is still 180.
  EXPECT_EQ(std::fabs(SignedAngle({1, 0}, {-1, 0})), 180.0f);
}

TEST(SignedAngleTest, UndoesRotate) {
  for (const Vec2 start : {Vec2{1, 0}, Vec2{-3, 2}, Vec2{0.2f, -0.7f}}) {
    for (float degrees = -179.0f; degrees <= 179.0f; degrees += 7.0f) {
      const Vec2 turned = Rotate(start, degrees);
      EXPECT_NEAR(SignedAngle(start, turned), degrees, 2e-3) << start.x << "," << start.y << " by " << degrees;
      EXPECT_NEAR(SignedAngle(turned, start), -degrees, 2e-3) << start.x << "," << start.y << " by " << degrees;
    }
  }
}

TEST(ReflectTest, MirrorsOnTheNormal) {
  const float h = std::sqrt(0.5f);
  struct Case {
    Vec2 direction;
    Vec2 normal;
    Vec2 expected;
  };
  const Case cases[] = {
      {{1, -1}, {0, 1}, {1, 1}},   // floor
      {{3, 4}, {-1, 0}, {-3, 4}},  // right wall
      {{-2, 5}, {1, 0}, {2, 5}},   // left wall
      {{0, -2}, {0, 1}, {0, 2}},   // straight back
      {{1, 0}, {0, 1}, {1, 0}},    // along the surface: unchanged
      {{-1, 0}, {h, h}, {0, 1}},   // a 45° surface turns a horizontal shot upwards
  };
  for (const Case& c : cases) {
    const Vec2 out = Reflect(c.direction, c.normal);
    EXPECT_NEAR(out.x, c.expected.x, 1e-6) << c.direction.x << "," << c.direction.y;
    EXPECT_NEAR(out.y, c.expected.y, 1e-6) << c.direction.x << "," << c.direction.y;
    EXPECT_NEAR(out.Magnitude(), c.direction.Magnitude(), 1e-5);
    // Mirroring twice gives the direction back.
    const Vec2 back = Reflect(out, c.normal);
    EXPECT_NEAR(back.x, c.direction.x, 1e-5);
    EXPECT_NEAR(back.y, c.direction.y, 1e-5);
  }
}

// ---------------------------------------------------------------------------------------------
// Colours

TEST(ColorTest, FromHexReadsBothForms) {
  struct Case {
    const char* text;
    Color expected;
  };
  const Case cases[] = {
      {"#FF0000", {1, 0, 0, 1}},
      {"#00ff00", {0, 1, 0, 1}},
      {"#0000Ff", {0, 0, 1, 1}},
      {"#000000", {0, 0, 0, 1}},
      {"#FFFFFF00", {1, 1, 1, 0}},
      {"#11223344", {0x11 / 255.0f, 0x22 / 255.0f, 0x33 / 255.0f, 0x44 / 255.0f}},
      {"#a0B1c2D3", {0xA0 / 255.0f, 0xB1 / 255.0f, 0xC2 / 255.0f, 0xD3 / 255.0f}},
  };
  for (const Case& c : cases) {
    const std::optional<Color> color = Color::FromHex(c.text);
    ASSERT_TRUE(color.has_value()) << c.text;
    EXPECT_FLOAT_EQ(color->r, c.expected.r) << c.text;
    EXPECT_FLOAT_EQ(color->g, c.expected.g) << c.text;
    EXPECT_FLOAT_EQ(color->b, c.expected.b) << c.text;
    EXPECT_FLOAT_EQ(color->a, c.expected.a) << c.text;
  }
}

TEST(ColorTest, FromHexRejectsEverythingElse) {
  const std::vector<std::string> invalid = {
      "",
      "#",
      "FF0000",
      "0xFF0000",
      "#FFF",
      "#FFFF",
      "#FF00000",
      "#FF0000000",
      "#GG0000",
      "#FF00G0",
      "#FF00 0",
      " #FF0000",
      "#FF0000 ",
      "##FF0000",
      "##FF00000",
      "#+F0000",
      "#-F0000",
      "#FF00000G",
      "#\xC3\xBF"
      "0000",
      std::string("#FF00\0\0", 7),
      std::string("#FF0000\0", 8),
  };
  for (const std::string& text : invalid) {
    EXPECT_FALSE(Color::FromHex(text).has_value()) << '"' << text << '"';
  }
}

TEST(ColorTest, ToHexRoundTripsEveryByte) {
  static const char kDigits[] = "0123456789ABCDEF";
  for (int byte = 0; byte < 256; ++byte) {
    const std::string pair{kDigits[byte / 16], kDigits[byte % 16]};
    const std::string rgb = "#" + pair + std::string("7F") + std::string("00");
    const std::string rgba = "#10" + pair + "C0" + pair;
    for (const std::string& text : {rgb, rgba}) {
      const std::optional<Color> color = Color::FromHex(text);
      ASSERT_TRUE(color.has_value()) << text;
      // Opaque colours drop the alpha pair.
      const std::string expected = text.size() == 9 && pair == "FF" ? text.substr(0, 7) : text;
      EXPECT_EQ(color->ToHex(), expected);
    }
  }
  EXPECT_EQ(Color::FromHex("#abcdef")->ToHex(), "#ABCDEF");
  EXPECT_EQ(Color::FromHex("#ABCDEFFF")->ToHex(), "#ABCDEF");
  // Channels outside 0..1 are clamped on the way out; half rounds up.
  EXPECT_EQ((Color{2.0f, -1.0f, 0.5f, 1.0f}).ToHex(), "#FF0080");
  EXPECT_EQ(Color::Clear().ToHex(), "#00000000");
}

// ---------------------------------------------------------------------------------------------
// Random

TEST(RandomTest, SameSeedSameSequence) {
  Random a(12345);
  Random b(12345);
  Random other(12346);
  int differences = 0;
  std::vector<uint32_t> first;
  for (int i = 0; i < 1000; ++i) {
    const uint32_t bits = a.NextBits();
    first.push_back(bits);
    ASSERT_EQ(bits, b.NextBits()) << "draw " << i;
    if (other.NextBits() != bits) ++differences;
  }
  EXPECT_GT(differences, 990);
  for (int i = 0; i < 1000; ++i) {
    ASSERT_EQ(a.Range(-5.0f, 5.0f), b.Range(-5.0f, 5.0f)) << "draw " << i;
    ASSERT_EQ(a.Range(0, 1000), b.Range(0, 1000)) << "draw " << i;
  }
  // Reseeding starts the same sequence again.
  a.SetSeed(12345);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(a.NextBits(), first[i]) << "draw " << i;
  // Seed 0 is a valid seed, not a stuck generator.
  Random zero(0);
  const uint32_t firstZero = zero.NextBits();
  bool moved = false;
  for (int i = 0; i < 10 && !moved; ++i) moved = zero.NextBits() != firstZero;
  EXPECT_TRUE(moved);
}

// Each end of a float range comes up about once in 2^24 draws, so this draws until both have been
// seen: it proves the ends are reachable exactly and that no draw on the way falls outside.
TEST(RandomTest, FloatRangeReachesBothEndsAndNeverLeaves) {
  // Bounds whose difference does not add back exactly in float arithmetic.
  const float lo = -82.9911575f;
  const float hi = 65.9206696f;
  Random random(99);
  bool sawLo = false;
  bool sawHi = false;
  double sum = 0.0;
  long draws = 0;
  for (; draws < (1L << 28) && !(sawLo && sawHi); ++draws) {
    const float value = random.Range(lo, hi);
    if (value < lo || value > hi) FAIL() << "draw " << draws << " gave " << value;
    sawLo = sawLo || value == lo;
    sawHi = sawHi || value == hi;
    sum += value;
  }
  EXPECT_TRUE(sawLo) << "after " << draws << " draws";
  EXPECT_TRUE(sawHi) << "after " << draws << " draws";
  EXPECT_NEAR(sum / double(draws), (lo + hi) / 2.0, 0.05);
}

TEST(RandomTest, FloatRangeStaysInsideAnyBounds) {
  struct Case {
    float a;
    float b;
  };
  const Case cases[] = {
      {0.0f, 1.0f},
      {-82.9911575f, 65.9206696f},
      {88.9189453f, -94.0397263f},  // swapped
      {0.1f, 0.7f},
      {-1e-30f, 1e30f},
      {1e30f, 1e-30f},
      {-3.4e38f, 3.4e38f},
      {1000.0f, 1000.0001f},
      {-0.0f, 0.0f},
  };
  Random random(5);
  for (const Case& c : cases) {
    const float lo = std::min(c.a, c.b);
    const float hi = std::max(c.a, c.b);
    for (int i = 0; i < 200000; ++i) {
      const float value = random.Range(c.a, c.b);
      ASSERT_TRUE(value >= lo && value <= hi) << "Range(" << c.a << ", " << c.b << ") gave " << value;
    }
  }
  // An empty range has one value.
  for (const float v : {0.0f, -7.5f, 3e38f}) {
    for (int i = 0; i < 100; ++i) ASSERT_EQ(random.Range(v, v), v);
  }
  // Value() is Range(0, 1).
  for (int i = 0; i < 100000; ++i) {
    const float value = random.Value();
    ASSERT_TRUE(value >= 0.0f && value <= 1.0f) << value;
  }
}

TEST(RandomTest, IntRangeExcludesTheUpperEndAndCoversTheRest) {
  Random random(3);
  struct Case {
    int min;
    int max;
  };
  for (const Case c : {Case{0, 5}, Case{-2, 2}, Case{7, 8}, Case{INT_MAX - 3, INT_MAX}, Case{INT_MIN, INT_MIN + 3}}) {
    SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max));
    std::vector<int> counts(size_t(int64_t(c.max) - c.min), 0);
    const int draws = 20000 * int(counts.size());
    for (int i = 0; i < draws; ++i) {
      const int value = random.Range(c.min, c.max);
      ASSERT_GE(value, c.min);
      ASSERT_LT(value, c.max);
      ++counts[size_t(int64_t(value) - c.min)];
    }
    // Every value comes up, and about equally often.
    for (size_t v = 0; v < counts.size(); ++v) EXPECT_NEAR(counts[v], 20000, 1000) << "value " << c.min + int(v);
  }
}

TEST(RandomTest, IntRangeEdgeBounds) {
  Random random(11);
  for (int i = 0; i < 100; ++i) {
    ASSERT_EQ(random.Range(4, 4), 4);
    ASSERT_EQ(random.Range(9, 2), 9);
    ASSERT_EQ(random.Range(INT_MAX, INT_MIN), INT_MAX);
  }
  // The widest range does not overflow and spreads over both signs.
  int negatives = 0;
  int positives = 0;
  for (int i = 0; i < 10000; ++i) {
    const int value = random.Range(INT_MIN, INT_MAX);
    ASSERT_LT(value, INT_MAX);
    (value < 0 ? negatives : positives)++;
  }
  EXPECT_NEAR(negatives, 5000, 300);
  EXPECT_NEAR(positives, 5000, 300);
}

// ---------------------------------------------------------------------------------------------
// Log

TEST(LogCaptureTest, CapturesEveryLevelWithItsPrefix) {
  LogCapture capture;
  Log::Info("loaded 12 levels");
  Log::Warning("level 7 has no goal");
  Log::Error("cannot open settings");
  Log::Write(LogLevel::Info, std::string_view("tail", 2));
  EXPECT_EQ(capture.Text(), "loaded 12 levels\nwarning: level 7 has no goal\nerror: cannot open settings\nta\n");
  EXPECT_EQ(capture.LineCount(), 4);
  EXPECT_TRUE(capture.Contains("level 7"));
  EXPECT_FALSE(capture.Contains("level 8"));
}

TEST(LogCaptureTest, DebugLinesGoOutOnlyWhenVerbose) {
  const bool wasVerbose = Log::IsVerbose();
  LogCapture capture;
  Log::SetVerbose(false);
  Log::Debug("DestroyTiles...");
  Log::Warning("still shown");
  Log::SetVerbose(true);
  Log::Debug("DestroyTiles...");
  Log::SetVerbose(wasVerbose);
  EXPECT_EQ(capture.Text(), "warning: still shown\ndebug: DestroyTiles...\n");
}

TEST(LogCaptureTest, NestedCapturesRestoreTheSinkBefore) {
  std::vector<std::string> outer;
  const LogSink saved = Log::SetSink([&](LogLevel, std::string_view message) { outer.emplace_back(message); });
  {
    LogCapture first;
    Log::Info("one");
    {
      LogCapture second;
      Log::Info("two");
      EXPECT_EQ(second.Text(), "two\n");
    }
    Log::Info("three");
    EXPECT_EQ(first.Text(), "one\nthree\n");
    EXPECT_EQ(first.LineCount(), 2);
  }
  Log::Info("four");
  Log::SetSink(saved);
  EXPECT_EQ(outer, std::vector<std::string>{"four"});
}

}  // namespace
}  // namespace engine
