// `popvale shot`: the built program renders a frame headless, and the picture shows the board where it is.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "board/bubbles/bubble.h"
#include "board/level.h"
#include "level/game_screen.h"
#include "level/level_harness.h"
#include "platform/render/camera.h"
#include "platform/scene/transform.h"
#include "platform/sdl/sdl_frame_loop.h"
#include "rules/game_logic.h"
#include "run_popvale.h"
#include "support/scratch_dir.h"

namespace {

using engine::Vec2;
using engine::Vec3;

// Level 1 of the shipped assets, seed 1 (the seed `popvale shot` uses by default).
Popvale::LevelHarnessOptions LevelOne() {
  Popvale::LevelHarnessOptions options;
  options.scene.levelNumber = 1;
  options.assetsRoot = POPVALE_DEFAULT_ASSETS;
  return options;
}

using app_test::Outcome;

class ShotTest : public testing::Test {
 protected:
  std::string Path(const std::string& name) const { return (folder_ / name).string(); }

  // The program with no video driver chosen at all: it must pick a headless one itself.
  Outcome Shot(std::vector<std::string> args) const {
    args.insert(args.begin(), "shot");
    return app_test::RunPopvale(args, {}, {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"});
  }

  Popvale::support::ScratchDir scratch_;
  std::filesystem::path folder_ = scratch_.Path();
};

struct SurfaceDeleter {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Picture = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

Picture LoadPicture(const std::string& path) {
  Picture loaded(IMG_Load(path.c_str()));
  if (!loaded) return nullptr;
  return Picture(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

struct Rgb {
  int r = 0;
  int g = 0;
  int b = 0;
};

Rgb PixelAt(const SDL_Surface& picture, int x, int y) {
  const auto* row = static_cast<const Uint8*>(picture.pixels) + y * picture.pitch;
  const Uint8* pixel = row + x * 4;
  return {pixel[0], pixel[1], pixel[2]};
}

const Rgb kBackground = {int(engine::sdl::kBackgroundColor.r * 255.0f + 0.5f),
                         int(engine::sdl::kBackgroundColor.g * 255.0f + 0.5f),
                         int(engine::sdl::kBackgroundColor.b * 255.0f + 0.5f)};

int DistanceFromBackground(Rgb pixel) {
  return std::abs(pixel.r - kBackground.r) + std::abs(pixel.g - kBackground.g) + std::abs(pixel.b - kBackground.b);
}

TEST_F(ShotTest, LevelPictureShowsBubblesInOccupiedCellsAndBackgroundInEmptyOnes) {
  const std::string out = Path("level1.png");
  const Outcome run = Shot({"--scene", "level", "--level", "1", "--frames", "30", "--out", out});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const Picture picture = LoadPicture(out);
  ASSERT_NE(picture, nullptr) << IMG_GetError();
  ASSERT_EQ(picture->w, 1080);
  ASSERT_EQ(picture->h, 1920);

  // The same level, seed and frames, headless in this process: where its cells are.
  Popvale::LevelHarness harness(LevelOne());
  ASSERT_TRUE(harness.StartPlay());
  harness.StepFrames(30);
  const Popvale::LevelScene& scene = harness.Scene();
  Popvale::Level& level = *scene.gameLogic->level();
  const std::vector<std::vector<Vec2>>& cells = scene.gameScreen->tilePositions;
  const auto pixelOf = [&](Vec3 world) {
    const Vec3 screen = scene.camera->WorldToScreenPoint(world);
    return std::pair<int, int>{int(screen.x), int(1920.0f - screen.y)};
  };

  // The cells' stored positions are the board's; a bubble on the board shows where the board hangs now.
  std::optional<Vec3> offset;
  int occupied = 0;
  int empty = 0;
  for (int row = 0; row <= level.Rows && row < int(cells.size()); ++row) {
    for (int column = 0; column < level.WidthOfRow(row) && column < int(cells[row].size()); ++column) {
      const Popvale::Bubble* bubble = row < level.Rows ? level.GetTile(row, column) : nullptr;
      if (!bubble) continue;
      const Vec3 world = bubble->GetTransform().Position();
      if (!offset) offset = Vec3{world.x - cells[row][column].x, world.y - cells[row][column].y, world.z};
      const auto [x, y] = pixelOf(world);
      SCOPED_TRACE(testing::Message() << "bubble at " << row << "," << column << " pixel " << x << "," << y);
      ASSERT_TRUE(x >= 0 && x < 1080 && y >= 0 && y < 1920);
      EXPECT_GT(DistanceFromBackground(PixelAt(*picture, x, y)), 90);
      ++occupied;
    }
  }
  ASSERT_TRUE(offset.has_value());
  for (int row = 0; row <= level.Rows && row < int(cells.size()); ++row) {
    for (int column = 0; column < level.WidthOfRow(row) && column < int(cells[row].size()); ++column) {
      if (row < level.Rows && level.GetTile(row, column)) continue;
      const Vec3 world = {cells[row][column].x + offset->x, cells[row][column].y + offset->y, offset->z};
      const auto [x, y] = pixelOf(world);
      SCOPED_TRACE(testing::Message() << "empty cell " << row << "," << column << " pixel " << x << "," << y);
      EXPECT_LT(DistanceFromBackground(PixelAt(*picture, x, y)), 12);
      ++empty;
    }
  }
  EXPECT_GT(occupied, 20);
  EXPECT_GT(empty, 5);
}

TEST_F(ShotTest, GalleryIsLetterboxedIntoAWidePicture) {
  const std::string out = Path("gallery.png");
  const Outcome run = Shot({"--scene", "gallery", "--size", "1200x600", "--out", out});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const Picture picture = LoadPicture(out);
  ASSERT_NE(picture, nullptr) << IMG_GetError();
  ASSERT_EQ(picture->w, 1200);
  ASSERT_EQ(picture->h, 600);
  // The design is 337.5 wide in the middle: the margins stay background, the design shows sprites.
  int marginDrawn = 0;
  int designDrawn = 0;
  for (int y = 0; y < 600; y += 4) {
    for (int x = 0; x < 1200; x += 4) {
      const bool margin = x < 430 || x > 770;
      const bool drawn = DistanceFromBackground(PixelAt(*picture, x, y)) > 30;
      if (margin && drawn) ++marginDrawn;
      if (x > 440 && x < 760 && drawn) ++designDrawn;
    }
  }
  EXPECT_EQ(marginDrawn, 0);
  EXPECT_GT(designDrawn, 500);
}

TEST_F(ShotTest, ScenesThatCannotBeShownSaySoAndWriteNothing) {
  const struct {
    std::vector<std::string> args;
    int exitCode;
    std::string says;
  } cases[] = {
      {{"--scene", "level", "--level", "77"}, 1, "level 77"},
      {{"--scene", "map"}, 2, "not built yet"},
      {{"--scene", "gallery", "--out-dir-is-not-an-option"}, 2, "--out"},
  };
  for (const auto& c : cases) {
    const std::string out = Path("never.png");
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--out", out});
    const Outcome run = Shot(args);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.says << ": " << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << c.says << ": " << run.err;
    EXPECT_FALSE(std::filesystem::exists(out)) << c.says;
  }
  const Outcome unwritable = Shot({"--scene", "gallery", "--out", Path("no/such/folder/x.png")});
  EXPECT_EQ(unwritable.exitCode, 1);
  EXPECT_NE(unwritable.err.find("cannot write"), std::string::npos) << unwritable.err;
}

}  // namespace
