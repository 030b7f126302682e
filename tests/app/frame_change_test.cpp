// Level 1 as the desktop game describes and draws it: left alone it stops changing the picture once its last
// animation ends, input brings changes back on the very frame it arrives, and a region drawn again over the last
// frame comes out pixel for pixel as a full redraw.

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "app/art/game_art.h"
#include "app/frame_description.h"
#include "app/hud_overlay.h"
#include "level/horse.h"
#include "level/level_harness.h"
#include "platform/engine/engine.h"
#include "platform/engine/headless_runner.h"
#include "platform/render/frame_diff.h"
#include "platform/scene/transform.h"
#include "platform/sdl/sdl_frame_loop.h"
#include "platform/sdl/sdl_region_redraw.h"
#include "platform/sdl/sdl_scene_renderer.h"
#include "platform/sdl/sdl_text.h"
#include "platform/sdl/sdl_ui_renderer.h"
#include "shooting/player_bubbles.h"
#include "surface_target.h"

namespace app {
namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr engine::Rect kArea = {0, 0, float(kWidth), float(kHeight)};
constexpr engine::PixelBox kWhole = {0, 0, kWidth, kHeight};

Popvale::LevelHarnessOptions LevelOne() {
  Popvale::LevelHarnessOptions options;
  options.scene.levelNumber = 1;
  options.assetsRoot = POPVALE_DEFAULT_ASSETS;
  return options;
}

// Level 1 on a software target of the design's half size, described after every frame as the window's loop
// describes it and planned as it plans, with the frames that draw anything counted.
class LevelFrameTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")) {
      GTEST_SKIP() << "the Debian font package fonts-dejavu-core is not installed";
    }
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    target_ = std::make_unique<engine::sdl::SurfaceTarget>(kWidth, kHeight);
    ASSERT_NE(target_->Renderer(), nullptr) << SDL_GetError();
    text_ = engine::sdl::TextRenderer::Open(target_->Renderer());
    ASSERT_NE(text_, nullptr);
    hud_ = std::make_unique<HudOverlay>(*text_);
    ASSERT_TRUE(harness_.StartPlay());
    ASSERT_TRUE(harness_.StepUntilAim());
    engine::FrameSignature first;
    Describe(first);
    planner_.Plan(first, kWhole);
    harness_.SetFrameObserver([this] {
      Describe(next_);
      lastRegion_ = planner_.Plan(next_, kWhole);
      if (!lastRegion_.Empty()) drawnFrames_.push_back(Frame());
      return true;
    });
  }
  void TearDown() override {
    hud_.reset();
    text_.reset();
    target_.reset();
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  void Describe(engine::FrameSignature& out) {
    out.Clear();
    const HudFrame frame = {&harness_.Scene(), 1, 60.0};
    description_.Describe(harness_.GetEngine(), *hud_, frame, kArea, {kWidth, kHeight}, out);
  }
  long long Frame() { return harness_.GetEngine().GetTime().frameCount; }
  // Steps one frame; whether it draws anything.
  bool StepChanged() {
    harness_.StepFrames(1);
    return !lastRegion_.Empty();
  }
  // Left alone long enough for the character's idle to play out.
  void LeaveAlone() {
    harness_.StepFrames(60 * 8);
    drawnFrames_.clear();
  }

  Popvale::LevelHarness harness_{LevelOne()};
  std::unique_ptr<engine::sdl::SurfaceTarget> target_;
  std::unique_ptr<engine::sdl::TextRenderer> text_;
  std::unique_ptr<HudOverlay> hud_;
  FrameDescription description_;
  engine::RedrawPlanner planner_;
  engine::FrameSignature next_;
  engine::PixelBox lastRegion_;
  std::vector<long long> drawnFrames_;
};

TEST_F(LevelFrameTest, LeftAloneTheLevelStopsChangingAndAnAimOrAShotChangesItAtOnce) {
  auto* horse = dynamic_cast<Popvale::Horse*>(harness_.Scene().horse);
  ASSERT_NE(horse, nullptr);
  LeaveAlone();
  EXPECT_TRUE(horse->Resting());
  harness_.StepFrames(60 * 3);
  EXPECT_TRUE(drawnFrames_.empty()) << "first changed frame " << drawnFrames_.front();

  // A press and a drag: the aim shows from the first move on, and every move changes the picture.
  const engine::Vec3 launcher = harness_.LauncherPosition();
  const engine::Vec3 press = {launcher.x, harness_.Scene().primaryPivot->Position().y + 0.5f, launcher.z};
  harness_.Runner().TouchDownAtWorld(press);
  harness_.StepFrames(1);
  const engine::Vec3 target = harness_.AimPointAt(70.0f);
  for (int step = 1; step <= 3; ++step) {
    harness_.Runner().TouchMoveAtWorld(press + (target - press) * (float(step) / 3.0f));
    EXPECT_TRUE(StepChanged()) << "move " << step;
  }

  // The release shoots: the bubble flies from the very next frame.
  harness_.Runner().TouchUpAtWorld(target);
  EXPECT_TRUE(StepChanged());
  ASSERT_TRUE(harness_.Scene().playerBubbles->IsShotInFlight());
  EXPECT_TRUE(StepChanged());
  EXPECT_FALSE(horse->Resting()) << "the input woke the character";
}

// Draws the frame as the desktop game does: the scene, the HUD over it, the UI above everything.
class LevelPainter {
 public:
  LevelPainter(engine::sdl::SurfaceTarget& target, engine::sdl::TextRenderer& text, HudOverlay& hud,
               Popvale::LevelHarness& harness)
      : target_(target),
        hud_(hud),
        harness_(harness),
        scene_(target.Renderer(), MakeGameArt()),
        ui_(target.Renderer(), MakeGameArt(), &text) {}

  void Draw() {
    scene_.Draw(harness_.GetEngine().GetWorld(), kArea);
    hud_.Draw(60.0, kArea);
    ui_.DrawRoot(harness_.GetEngine().GetUi(), {kWidth, kHeight});
  }
  void Full() {
    const SDL_Color background = engine::sdl::ToSdlColor(engine::sdl::kBackgroundColor);
    SDL_SetRenderDrawColor(target_.Renderer(), background.r, background.g, background.b, background.a);
    SDL_RenderClear(target_.Renderer());
    Draw();
  }

 private:
  engine::sdl::SurfaceTarget& target_;
  HudOverlay& hud_;
  Popvale::LevelHarness& harness_;
  engine::sdl::SceneRenderer scene_;
  engine::sdl::UiRenderer ui_;
};

TEST_F(LevelFrameTest, ARegionDrawnAgainOverTheLastFrameIsPixelForPixelAFullRedraw) {
  // Each target has its own text renderer: its glyph textures belong to its renderer.
  engine::sdl::SurfaceTarget fullTarget(kWidth, kHeight);
  const std::unique_ptr<engine::sdl::TextRenderer> fullText = engine::sdl::TextRenderer::Open(fullTarget.Renderer());
  ASSERT_NE(fullText, nullptr);
  HudOverlay fullHud(*fullText);
  LevelPainter partial(*target_, *text_, *hud_, harness_);
  LevelPainter full(fullTarget, *fullText, fullHud, harness_);

  // From the planner's first frame on, one target draws what the planner asks for and the other the whole frame,
  // in the same frames (so their texture caches make the same choices).
  engine::RedrawPlanner planner;
  int partialFrames = 0;
  int compared = 0;
  harness_.SetFrameObserver([&] {
    Describe(next_);
    const engine::PixelBox region = planner.Plan(next_, kWhole);
    if (region.Empty()) return true;
    partialFrames += region != kWhole ? 1 : 0;
    engine::sdl::RedrawRegion(target_->Renderer(), region, engine::sdl::kBackgroundColor, [&] { partial.Draw(); });
    full.Full();
    const std::vector<Uint32> drawn = target_->Pixels();
    const std::vector<Uint32> expected = fullTarget.Pixels();
    int differing = 0;
    for (size_t i = 0; i < drawn.size(); ++i) differing += drawn[i] != expected[i] ? 1 : 0;
    EXPECT_EQ(differing, 0) << "frame " << Frame() << ", region " << region.x0 << "," << region.y0 << " " << region.x1
                            << "," << region.y1;
    ++compared;
    return true;
  });
  harness_.StepFrames(2);
  // The aim and a shot: the aim line, the bubble flying over the board, the launcher refilling.
  harness_.Shoot(harness_.AimPointAt(60.0f));
  harness_.StepFrames(20);
  EXPECT_GT(compared, 20);
  EXPECT_GT(partialFrames, 15) << "the flying bubble's frames redraw only part of the target";
}

// A UI item with a clip of its own keeps within the region being drawn again: a half-transparent panel clipped
// to the whole target, drawn twice over its right half, would come out darker there.
TEST(RegionRedrawTest, AClippedUiItemStaysInsideTheRegion) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  {
    engine::sdl::SurfaceTarget target(100, 60);
    engine::sdl::UiRenderer ui(
        target.Renderer(), [](const engine::Sprite&) { return std::optional<engine::Image>(); }, nullptr);
    engine::ui::UiDrawItem panel;
    panel.kind = engine::ui::UiDrawItem::Kind::Rect;
    panel.size = {100, 60};
    panel.fill = {1, 1, 1, 0.5f};
    panel.clip = {0, 0, 100, 60};
    const engine::sdl::UiView view;  // root pixels are target pixels
    ui.Draw({panel}, view);
    const std::vector<Uint32> once = target.Pixels();
    engine::sdl::RedrawRegion(target.Renderer(), {0, 0, 50, 60}, engine::sdl::kBackgroundColor,
                              [&] { ui.Draw({panel}, view); });
    const std::vector<Uint32> again = target.Pixels();
    EXPECT_EQ(again[30 * 100 + 75], once[30 * 100 + 75]) << "outside the region";
    EXPECT_NE(again[30 * 100 + 25], once[30 * 100 + 25]) << "inside: drawn over the region's background";
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace app
