// Text and the in-level overlay, drawn by SDL's software renderer into a surface and checked pixel by pixel.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/hud_overlay.h"
#include "app/surface_target.h"
#include "board/level_info.h"
#include "level/game_screen.h"
#include "level/level_harness.h"
#include "platform/core/log.h"
#include "platform/sdl/sdl_text.h"
#include "rules/game_logic.h"

namespace engine::sdl {
namespace {

// These tests draw through a software renderer into a memory surface, read the pixels back and
// count the changes against a blank background or an earlier drawing. A drawing passes when enough
// pixels change inside an expected box and none change outside it. One fixture exercises the text
// renderer alone, and the other loads a level, starts play and draws the overlay into a fixed area
// of a larger target. Both fixtures skip when the Latin font is not installed. Reading pixels
// flushes the queued draws first, and so does clearing, so a drawing cannot leak into the next
// comparison.
constexpr const char* kLatinFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kCjkFontFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
// Each test gets a fresh target and text renderer, so its cached run count starts at zero.
class TextRendererTest : public testing::Test {
 protected:
  void SetUp() override {
    // Skipping here leaves the members null and the video subsystem unstarted. GoogleTest still
    // calls TearDown after a skipped SetUp, so TearDown has to cope with both.
    if (!std::filesystem::exists(kLatinFontFile)) {
      GTEST_SKIP() << "the Debian font package fonts-dejavu-core is not installed (" << kLatinFontFile << ")";
    }
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    target_ = std::make_unique<SurfaceTarget>(480, 160);
    ASSERT_NE(target_->Renderer(), nullptr) << SDL_GetError();
    text_ = TextRenderer::Open(target_->Renderer());
    ASSERT_NE(text_, nullptr);
  }
  void TearDown() override {
    // The text renderer was opened on the target's renderer, so it goes first, then the renderer
    // with its surface, and the video subsystem last.
    text_.reset();
    target_.reset();
    // After a skipped SetUp there may be nothing to shut down, hence the check.
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  std::unique_ptr<SurfaceTarget> target_;
  std::unique_ptr<TextRenderer> text_;
};

TEST_F(TextRendererTest, FindsBothSystemFonts) {
  if (!std::filesystem::exists(kCjkFontFile)) GTEST_SKIP() << "fonts-wqy-microhei is not installed";
  EXPECT_TRUE(text_->HasCjkFont());
}

// The sample has descenders and a wide capital, so ink that strays above or below the requested
// height would be counted as outside.
TEST_F(TextRendererTest, DrawsInsideItsBoxAndNowhereElse) {
  const std::string text = "Shots 17 Wgjy";
  const int size = 40;
  const TextSize measured = text_->Measure(text, size);
  ASSERT_GT(measured.width, 100);
  EXPECT_EQ(measured.height, size);
  // boxLeft is where the text should start for an anchor x: at x itself, half the width before it,
  // or the full width before it. With a measured width of 261, centring on 240 gives 240 - 130 =
  // 110, as the halving is integer division.
  const struct {
    TextAlign align;
    float x;
    int boxLeft;
  } cases[] = {
      {TextAlign::Left, 30.0f, 30},
      {TextAlign::Centre, 240.0f, 240 - measured.width / 2},
      {TextAlign::Right, 450.0f, 450 - measured.width},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.align));
    target_->Clear();
    text_->Draw(text, c.x, 60.0f, size, Color::White(), c.align);
    // The box allows one pixel of slack at the left and right for soft glyph edges, but none above
    // or below: rows 60 to 99 for size 40.
    const PixelBox box = {c.boxLeft - 1, 60, c.boxLeft + measured.width + 1, 60 + size};
    const DiffCount diff = CountChanges(Background(*target_), target_->Pixels(), target_->Width(), box);
    EXPECT_GT(diff.inside, 300);
    EXPECT_EQ(diff.outside, 0);
    // The ink spans the measured box: a box far wider than the text would misplace centred and right text.
    EXPECT_LE(diff.bounds.x0 - box.x0, 6);
    // Counting the pixel of slack, the ink must reach within 5 pixels of the measured edge on each
    // side.
    EXPECT_LE(box.x1 - diff.bounds.x1, 6);
  }
}

TEST_F(TextRendererTest, KeepsOneRunPerTextSizeAndColourAndRedrawsItIdentically) {
  // This picture is the reference. The same text is drawn again after a clear, must add no second
  // run, and must give the same pixels.
  text_->Draw("Level 3", 10, 10, 32, Color::White());
  const std::vector<Uint32> first = target_->Pixels();
  target_->Clear();
  text_->Draw("Level 3", 10, 10, 32, Color::White());
  EXPECT_EQ(text_->CachedRuns(), 1);
  EXPECT_EQ(target_->Pixels(), first);

  // Changing only the colour and then only the size adds one run each, so 1 + 2 = 3.
  text_->Draw("Level 3", 10, 10, 32, Color(1, 0, 0));
  text_->Draw("Level 3", 10, 10, 33, Color::White());
  EXPECT_EQ(text_->CachedRuns(), 3);
}

TEST_F(TextRendererTest, TheCacheKeepsTheLatestRunsOnly) {
  // Every number is a different text and so a run of its own. The last 20 overflow the cache, and
  // "0", the oldest, is among those pushed out.
  for (int i = 0; i < TextRenderer::kMaxCachedRuns + 20; ++i) text_->Draw(std::to_string(i), 0, 0, 12, Color::White());
  EXPECT_EQ(text_->CachedRuns(), TextRenderer::kMaxCachedRuns);
  // An evicted run comes back when drawn again.
  target_->Clear();
  text_->Draw("0", 100, 100, 12, Color::White());
  // Bringing "0" back into a full cache must push out another run, so the count stays at the
  // limit.
  EXPECT_EQ(text_->CachedRuns(), TextRenderer::kMaxCachedRuns);
  const DiffCount diff = CountChanges(Background(*target_), target_->Pixels(), target_->Width(), {100, 100, 120, 112});
  EXPECT_GT(diff.inside, 10);
  EXPECT_EQ(diff.outside, 0);
}

TEST_F(TextRendererTest, CharactersTheLatinFontLacksComeFromTheCjkFont) {
  if (!text_->HasCjkFont()) GTEST_SKIP() << "fonts-wqy-microhei is not installed";
  LogCapture log;
  // A missing CJK family is not fatal: Open still returns a renderer, which only lacks the
  // fallback. It shares the target with text_, so the two drawings can be compared pixel by pixel.
  auto latinOnly = TextRenderer::Open(target_->Renderer(), {.latin = "DejaVu Sans", .cjk = "No Such Family Zq"});
  ASSERT_NE(latinOnly, nullptr);
  EXPECT_FALSE(latinOnly->HasCjkFont());

  text_->Draw("第3关", 10, 20, 48, Color::White());
  const std::vector<Uint32> withFallback = target_->Pixels();
  const DiffCount drawn = CountChanges(Background(*target_), withFallback, target_->Width(), {0, 20, 480, 68});
  EXPECT_GT(drawn.inside, 500);
  EXPECT_EQ(drawn.outside, 0);
  target_->Clear();
  latinOnly->Draw("第3关", 10, 20, 48, Color::White());
  // Without the fallback the two characters are the Latin font's missing-glyph boxes.
  EXPECT_NE(target_->Pixels(), withFallback);

  // Mixed text is split by font and laid out in one line: as wide as its parts.
  const int mixed = text_->Measure("第3关 Level 3", 48).width;
  // The parts follow the font changes: ideograph, digit, ideograph, then the Latin rest with its
  // leading space. The sum matches only if nothing is added or lost where one font hands over to
  // the other.
  const int parts = text_->Measure("第", 48).width + text_->Measure("3", 48).width + text_->Measure("关", 48).width +
                    text_->Measure(" Level 3", 48).width;
  EXPECT_EQ(mixed, parts);
  EXPECT_GT(text_->Measure("第", 48).width, text_->Measure("3", 48).width);
}

TEST_F(TextRendererTest, MissingFontsAreReportedOnce) {
  {
    LogCapture log;
    // The CJK family named here is an installed font, yet it does not stand in for the missing
    // Latin one: Open returns null.
    EXPECT_EQ(TextRenderer::Open(target_->Renderer(), {.latin = "No Such Family Zq", .cjk = "DejaVu Sans"}), nullptr);
    EXPECT_EQ(log.LineCount(), 1);
    EXPECT_TRUE(log.Contains("No Such Family Zq")) << log.Text();
  }
  {
    // Every case has its own capture, so the expected count is one line each time.
    LogCapture log;
    auto latinOnly = TextRenderer::Open(target_->Renderer(), {.latin = "DejaVu Sans", .cjk = "No Such Family Zq"});
    ASSERT_NE(latinOnly, nullptr);
    EXPECT_EQ(log.LineCount(), 1);
    EXPECT_TRUE(log.Contains("No Such Family Zq")) << log.Text();
    latinOnly->Draw("abc", 0, 0, 20, Color::White());
    EXPECT_EQ(latinOnly->CachedRuns(), 1);
  }
  LogCapture log;
  // A null renderer is refused in the same way as a missing Latin font: a null result and one log
  // line.
  EXPECT_EQ(TextRenderer::Open(nullptr), nullptr);
  EXPECT_EQ(log.LineCount(), 1);
}

TEST_F(TextRendererTest, OddInputDrawsNothingOrReplacementGlyphs) {
  // An empty text and sizes of zero or below must leave the target untouched and must not take up
  // a cache entry.
  text_->Draw("", 10, 10, 20, Color::White());
  text_->Draw("abc", 10, 10, 0, Color::White());
  text_->Draw("abc", 10, 10, -5, Color::White());
  EXPECT_EQ(target_->Pixels(), Background(*target_));
  EXPECT_EQ(text_->CachedRuns(), 0);
  EXPECT_EQ(text_->Measure("", 20).width, 0);

  // Malformed UTF-8 (a stray continuation byte, a truncated sequence, an overlong slash) and a control character
  // still draw, one replacement glyph per bad byte, on one line of the requested height.
  const std::string bad = std::string("a\x80") + "b\xE6\x88" + "c\xC0\xAF" + "\n" + "d";
  text_->Draw(bad, 10, 10, 20, Color::White());
  const DiffCount diff = CountChanges(Background(*target_), target_->Pixels(), target_->Width(), {0, 10, 480, 30});
  EXPECT_GT(diff.inside, 50);
  EXPECT_EQ(diff.outside, 0);
  // The expected text spells out the replacements: one U+FFFD for the stray byte, two for the
  // truncated pair, two for the overlong pair, and a space for the newline. The literal is split
  // because b and c are hex digits and would otherwise be read as part of the escape before them.
  EXPECT_EQ(text_->Measure(bad, 20).width, text_
                                               ->Measure("a\xEF\xBF\xBD"
                                                         "b\xEF\xBF\xBD\xEF\xBF\xBD"
                                                         "c\xEF\xBF\xBD\xEF\xBF\xBD d",
                                                         20)
                                               .width);

  // Huge sizes are capped rather than allocating a giant texture.
  EXPECT_EQ(text_->Measure("x", 100000).height, TextRenderer::kMaxPixelSize);
}

}  // namespace
}  // namespace engine::sdl

namespace app {
namespace {

using engine::sdl::CountChanges;
using engine::sdl::PixelBox;
using engine::sdl::SurfaceTarget;

// Each test builds its own overlay on this text renderer, so settings such as the notice do not
// carry over between tests.
class HudOverlayTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(engine::sdl::kLatinFontFile)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    Popvale::LevelHarnessOptions options;
    options.scene.levelNumber = 1;
    options.assetsRoot = POPVALE_DEFAULT_ASSETS;
    harness_ = std::make_unique<Popvale::LevelHarness>(options);
    ASSERT_TRUE(harness_->Scene().ok()) << harness_->Scene().error;
    ASSERT_TRUE(harness_->StartPlay());
    target_ = std::make_unique<SurfaceTarget>(kTargetWidth, kTargetHeight);
    text_ = engine::sdl::TextRenderer::Open(target_->Renderer());
    ASSERT_NE(text_, nullptr);
  }
  void TearDown() override {
    text_.reset();
    target_.reset();
    harness_.reset();
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  // The frame rate passed is the same on every call and the target is cleared first, so two
  // results differ only through the overlay's own settings.
  std::vector<Uint32> DrawHud(HudOverlay& hud) {
    target_->Clear();
    hud.Draw(59.7, kArea);
    return target_->Pixels();
  }

  // A letterboxed design area, away from every edge of the target.
  static constexpr int kTargetWidth = 700;
  static constexpr int kTargetHeight = 1100;
  // The area spans x 60 to 600 and y 50 to 1010, leaving margins of 60, 50, 100 and 90 pixels at
  // the left, top, right and bottom in which stray drawing would show.
  static constexpr engine::Rect kArea = {60, 50, 540, 960};
  // The first target row under the level's HUD band.
  static constexpr int kBelowBand = 50 + int(960 * Popvale::GameScreen::kHudBandShare);
  std::unique_ptr<Popvale::LevelHarness> harness_;
  std::unique_ptr<SurfaceTarget> target_;
  std::unique_ptr<engine::sdl::TextRenderer> text_;
};

// The score and shots are the level's HUD now: the overlay draws nothing of its own until the frame rate or a
// notice is asked for, whatever the score.
TEST_F(HudOverlayTest, DrawsNothingWithoutTheFrameRateOrANotice) {
  HudOverlay hud(*text_);
  const std::vector<Uint32> empty = engine::sdl::Background(*target_);
  EXPECT_EQ(DrawHud(hud), empty);
  // The score is changed in the running level between two drawings, so an overlay that printed it
  // would no longer match the blank target.
  harness_->Scene().gameLogic->GameState().Score = 98765;
  EXPECT_EQ(DrawHud(hud), empty);
  engine::FrameSignature none;
  hud.Describe(59.7, kArea, none);
  EXPECT_TRUE(none.Items().empty());
}

// The save notice sits at the foot of the design area, within it, whether or not a level is drawn, and the frame's
// description covers every pixel it draws.
TEST_F(HudOverlayTest, TheSaveNoticeShowsAtTheFootOfTheAreaOnlyWhileSet) {
  HudOverlay hud(*text_);
  const std::vector<Uint32> empty = engine::sdl::Background(*target_);
  target_->Clear();
  hud.DrawSaveNotice(kArea);
  EXPECT_EQ(target_->Pixels(), empty) << "no notice set";
  engine::FrameSignature unset;
  hud.DescribeSaveNotice(kArea, unset);
  EXPECT_TRUE(unset.Items().empty());

  hud.SetSaveNotice("Another game is using this save: progress made here is not saved " + std::string(100, 'w'));
  target_->Clear();
  hud.DrawSaveNotice(kArea);
  const std::vector<Uint32> drawn = target_->Pixels();
  // The area ends at row 50 + 960 = 1010, and its foot is the last 960 / 20 = 48 rows, 962 to
  // 1009.
  const PixelBox foot = {60, 1010 - 960 / 20, 600, 1010};
  const engine::sdl::DiffCount diff = CountChanges(empty, drawn, kTargetWidth, foot);
  EXPECT_GT(diff.inside, 200);
  EXPECT_EQ(diff.outside, 0) << "a long notice is cut to the area's width, and stays in its foot";

  engine::FrameSignature set;
  hud.DescribeSaveNotice(kArea, set);
  ASSERT_EQ(set.Items().size(), 1u);
  // This is the engine's own box type, not the pixel helper's PixelBox named in the using
  // declaration above. The described box may be larger than the ink but must not cut into it.
  const engine::PixelBox described = set.Items()[0].bounds;
  EXPECT_LE(described.x0, diff.bounds.x0);
  EXPECT_LE(described.y0, diff.bounds.y0);
  EXPECT_GE(described.x1, diff.bounds.x1);
  EXPECT_GE(described.y1, diff.bounds.y1);
}

TEST_F(HudOverlayTest, FramesPerSecondShowOnlyWhenSwitchedOn) {
  HudOverlay hud(*text_);
  EXPECT_FALSE(hud.ShowFps());
  const std::vector<Uint32> without = DrawHud(hud);
  hud.SetShowFps(true);
  const std::vector<Uint32> with = DrawHud(hud);
  // Under the level's HUD band, at the left.
  const engine::sdl::DiffCount diff =
      CountChanges(without, with, kTargetWidth, {60, kBelowBand, 60 + 540 / 3, kBelowBand + 960 / 16});
  EXPECT_GT(diff.inside, 50);
  EXPECT_EQ(diff.outside, 0);
}

TEST_F(HudOverlayTest, TheDrawingPathShowsUnderTheFrameRateOnlyWithIt) {
  HudOverlay hud(*text_);
  const std::vector<Uint32> plain = DrawHud(hud);
  hud.SetPathLine("software renderer: OpenGL is llvmpipe (LLVM 15.0.6, 256 bits), a software rasteriser, " +
                  std::string(200, 'w'));
  EXPECT_EQ(DrawHud(hud), plain) << "hidden while the frame rate is";
  hud.SetShowFps(true);
  // A second overlay with the frame rate on and no path line gives the baseline, so the difference
  // below holds the path line alone.
  const std::vector<Uint32> fpsOnly = [&] {
    HudOverlay other(*text_);
    other.SetShowFps(true);
    return DrawHud(other);
  }();
  // Under the frame rate's line, cut to the area's width however long.
  const std::vector<Uint32> with = DrawHud(hud);
  // The box starts 960 / 60 = 16 rows under the band and ends at 80. A path line that shifted or
  // redrew the frame rate above it would count as outside.
  const engine::sdl::DiffCount diff =
      CountChanges(fpsOnly, with, kTargetWidth, {60, kBelowBand + 960 / 60, 600, kBelowBand + 960 / 12});
  EXPECT_GT(diff.inside, 50);
  EXPECT_EQ(diff.outside, 0);
}

TEST_F(HudOverlayTest, ANoticeShowsBelowTheTopLineInsideTheAreaUntilCleared) {
  HudOverlay hud(*text_);
  const std::vector<Uint32> without = DrawHud(hud);
  const PixelBox belowTopLine = {60, kBelowBand + 960 / 40, 600, kBelowBand + 960 / 8};
  // The first element is an explicit std::string because the list's type is deduced and both
  // elements must agree. The second notice has two three-byte characters and more words after its
  // long run, so shortening has to deal with multi-byte text too.
  for (const std::string& notice :
       {std::string("level 3 could not be loaded: Levels/L3: not valid JSON"),
        "level 3 could not be loaded: " + std::string(400, 'w') + " \xE6\xB3\xA1\xE6\xB3\xA1 the end"}) {
    SCOPED_TRACE(notice.size());
    hud.SetNotice(notice);
    // The comparison is with the drawing made before any notice was set, so remains of the
    // previous notice would also show.
    const engine::sdl::DiffCount diff = CountChanges(without, DrawHud(hud), kTargetWidth, belowTopLine);
    EXPECT_GT(diff.inside, 200);
    EXPECT_EQ(diff.outside, 0) << "a long notice is made to fit the area";
  }
  hud.SetNotice("");
  EXPECT_EQ(DrawHud(hud), without);
}

}  // namespace
}  // namespace app
