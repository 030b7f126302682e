// `popvale shot`: the built program renders a frame headless, and the picture shows the board where it is.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <optional>

#include <array>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "board/bubbles/bubble.h"
#include "board/level.h"
#include "level/game_screen.h"
#include "level/level_harness.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "app/art/game_art.h"
#include "level/playfield.h"
#include "platform/render/sprite.h"
#include "platform/sdl/sdl_frame_loop.h"
#include "rules/game_logic.h"
#include "run_popvale.h"
#include "shooting/aim_line.h"
#include "shooting/player_bubbles.h"
#include "support/cell_codes.h"
#include "support/level_text.h"
#include "support/scratch_dir.h"

namespace {

using engine::Vec2;
using engine::Vec3;

// Level 1 of the shipped assets, seed 1 (the seed `popvale shot` uses by default).
Popvale::LevelHarnessOptions LevelOne() {
  // The seed is not set here, so the comparison with the program's picture holds only while the
  // options' default seed is the one `popvale shot` uses.
  Popvale::LevelHarnessOptions options;
  options.scene.levelNumber = 1;
  options.assetsRoot = POPVALE_DEFAULT_ASSETS;
  return options;
}

using app_test::Outcome;

// Each test gets its own scratch folder, and the picture paths it hands to the program lie inside
// it. Path() only joins names and creates nothing, so a test that needs a subfolder makes it
// first.
class ShotTest : public testing::Test {
 protected:
  std::string Path(const std::string& name) const { return (folder_ / name).string(); }

  // The program with no video driver chosen at all: it must pick a headless one itself.
  Outcome Shot(std::vector<std::string> args, const app_test::SpawnOptions& spawn = {}) const {
    // The subcommand has to come first, so callers pass options only. args is taken by value,
    // which leaves the caller's list unchanged.
    args.insert(args.begin(), "shot");
    // Several tests require err to be empty or exactly one line long, so POPVALE_VERBOSE is listed
    // along with the video variables.
    return app_test::RunPopvale(args, {}, {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY", "POPVALE_VERBOSE"}, spawn);
  }

  // scratch_ must stay declared before folder_: members are initialised in declaration order, and
  // folder_ reads its path from scratch_.
  Popvale::support::ScratchDir scratch_;
  std::filesystem::path folder_ = scratch_.Path();
};

struct SurfaceDeleter {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Picture = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Returns null when either the load or the conversion fails; IMG_GetError() covers both, as it is
// SDL's own error text. Converting to RGBA32 gives every picture four bytes per pixel in the order
// PixelAt reads, whatever format the PNG was stored in.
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

// Rows are stepped by pitch, the byte length of a row, which may be more than width * 4. Within a
// row, x = 10 starts at byte 40. The coordinates are not checked here, so they must lie inside the
// picture, and the picture must come from LoadPicture.
Rgb PixelAt(const SDL_Surface& picture, int x, int y) {
  const auto* row = static_cast<const Uint8*>(picture.pixels) + y * picture.pitch;
  const Uint8* pixel = row + x * 4;
  return {pixel[0], pixel[1], pixel[2]};
}

// The float components are rounded to the nearest byte: 0.5 becomes int(127.5 + 0.5) = 128. Plain
// truncation could be one off from the drawn colour.
const Rgb kBackground = {int(engine::sdl::kBackgroundColor.r * 255.0f + 0.5f),
                         int(engine::sdl::kBackgroundColor.g * 255.0f + 0.5f),
                         int(engine::sdl::kBackgroundColor.b * 255.0f + 0.5f)};

// The sum of the three channel differences, from 0 for an exact match up to at most 765. Against a
// background of 18, 28, 56, a white pixel is 237 + 227 + 199 = 663 away. The tests pick their own
// thresholds on this scale.
int DistanceFromBackground(Rgb pixel) {
  return std::abs(pixel.r - kBackground.r) + std::abs(pixel.g - kBackground.g) + std::abs(pixel.b - kBackground.b);
}

// How far a pixel lies outside the colours of the level's backdrop picture (0 inside them): a level's empty cells
// show the backdrop, which runs from one colour to another down the view.
int DistanceFromBackdrop(Rgb pixel) {
  static const std::array<std::pair<int, int>, 3> range = [] {
    std::array<std::pair<int, int>, 3> bounds = {{{255, 0}, {255, 0}, {255, 0}}};
    const std::optional<engine::Image> backdrop =
        app::MakeGameArt()(engine::Sprite(Popvale::Playfield::kBackdropSprite, 100, 100));
    if (!backdrop) return bounds;
    for (int y = 0; y < backdrop->height; ++y) {
      for (int x = 0; x < backdrop->width; ++x) {
        for (int channel = 0; channel < 3; ++channel) {
          const int value = backdrop->Pixel(x, y)[channel];
          bounds[channel] = {std::min(bounds[channel].first, value), std::max(bounds[channel].second, value)};
        }
      }
    }
    return bounds;
  }();
  const int values[3] = {pixel.r, pixel.g, pixel.b};
  int distance = 0;
  for (int channel = 0; channel < 3; ++channel) {
    distance += std::max({0, range[channel].first - values[channel], values[channel] - range[channel].second});
  }
  return distance;
}

TEST_F(ShotTest, LevelPictureShowsBubblesInOccupiedCellsAndBackgroundInEmptyOnes) {
  const std::string out = Path("level1.png");
  const Outcome run = Shot({"--scene", "level", "--level", "1", "--frames", "30", "--out", out});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "") << "a picture taken as asked prints nothing";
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
      EXPECT_GT(DistanceFromBackdrop(PixelAt(*picture, x, y)), 90);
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
      EXPECT_LT(DistanceFromBackdrop(PixelAt(*picture, x, y)), 12);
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
  // Every fourth pixel both ways is enough: 300 x 150 samples, of which 79 x 150 = 11850 fall in
  // the design's part.
  for (int y = 0; y < 600; y += 4) {
    for (int x = 0; x < 1200; x += 4) {
      // The design spans 600 * 1080 / 1920 = 337.5 pixels, from 431.25 to 768.75. The margins are
      // judged up to 430 and from 770, the design only between 440 and 760, so blended pixels
      // along the edges count for neither.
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
  // A level that cannot be loaded exits with 1; a scene the program does not offer and an unknown
  // option exit with 2. The last case has an option that merely begins with --out, which must not
  // be accepted as --out.
  const struct {
    std::vector<std::string> args;
    int exitCode;
    std::string says;
  } cases[] = {
      {{"--scene", "level", "--level", "77"}, 1, "level 77"},
      {{"--scene", "map"}, 2, "not available in this version"},
      {{"--scene", "gallery", "--out-dir-is-not-an-option"}, 2, "--out"},
  };
  for (const auto& c : cases) {
    // All the cases share this path, and each one checks that it is still absent.
    const std::string out = Path("never.png");
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--out", out});
    const Outcome run = Shot(args);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.says << ": " << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << c.says << ": " << run.err;
    EXPECT_FALSE(std::filesystem::exists(out)) << c.says;
  }
  // Missing parent folders are not created for the picture; the write fails instead.
  const Outcome unwritable = Shot({"--scene", "gallery", "--out", Path("no/such/folder/x.png")});
  EXPECT_EQ(unwritable.exitCode, 1);
  EXPECT_NE(unwritable.err.find("cannot write"), std::string::npos) << unwritable.err;
}

// A file that cannot be opened reads as an empty string, so two missing files would compare equal.
// Callers check the size or the exit code first.
std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Sorted because directory_iterator promises no order. Hidden files and links are listed too, so
// comparing with an exact list also catches a temporary file left behind.
std::vector<std::string> NamesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// Counts newline characters, so a result of 1 also means that the message ends its line.
int CountLines(const std::string& text) { return int(std::count(text.begin(), text.end(), '\n')); }

// A small gallery picture: quick to draw, and still far larger than the write limits below.
const std::vector<std::string> kSmallGallery = {"--scene", "gallery", "--size", "270x480"};

std::vector<std::string> SmallGalleryTo(const std::string& out) {
  std::vector<std::string> args = kSmallGallery;
  args.insert(args.end(), {"--out", out});
  return args;
}

TEST_F(ShotTest, ALevelWithoutASceneIsAPictureOfThatLevel) {
  const Outcome level = Shot({"--level", "2", "--size", "270x480", "--out", Path("level.png")});
  ASSERT_EQ(level.exitCode, 0) << level.err;
  const Outcome scene = Shot({"--scene", "level", "--level", "2", "--size", "270x480", "--out", Path("scene.png")});
  ASSERT_EQ(scene.exitCode, 0) << scene.err;
  // Rules out two empty files, which would pass the comparison below.
  ASSERT_GT(std::filesystem::file_size(Path("level.png")), 0u);
  // Whole files are compared, so both runs must draw and encode identically. Using == inside
  // EXPECT_TRUE keeps the picture's bytes out of a failure message.
  EXPECT_TRUE(ReadBytes(Path("level.png")) == ReadBytes(Path("scene.png")));
}

TEST_F(ShotTest, ALinkAtOutStaysALinkAndTheFileItLeadsToGetsThePicture) {
  std::filesystem::create_directories(folder_ / "real");
  // The old content is not an image, so LoadPicture below succeeds only if it was replaced. The
  // temporary stream closes at the end of the statement, before the program runs.
  std::ofstream(folder_ / "real" / "pic.png") << "an older picture";
  std::filesystem::create_symlink("real/pic.png", folder_ / "link.png");
  const Outcome run = Shot(SmallGalleryTo(Path("link.png")));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // Renaming a finished file onto link.png itself would replace the link with a regular file; this
  // check catches that.
  ASSERT_TRUE(std::filesystem::is_symlink(folder_ / "link.png"));
  EXPECT_EQ(std::filesystem::read_symlink(folder_ / "link.png"), "real/pic.png");
  const Picture picture = LoadPicture(Path("real/pic.png"));
  ASSERT_NE(picture, nullptr) << IMG_GetError();
  EXPECT_EQ(picture->w, 270);
  EXPECT_EQ(NamesIn(folder_), (std::vector<std::string>{"link.png", "real"}));
  EXPECT_EQ(NamesIn(folder_ / "real"), (std::vector<std::string>{"pic.png"}));
}

// Whatever stops the picture from being written: one line, exit 1, any old file as it was, no temporary left.
TEST_F(ShotTest, AFailedWriteSaysSoOnOneLineAndLeavesTheOldFileAlone) {
  // A good picture to lose, reached directly and through a link.
  std::filesystem::create_directories(folder_ / "good");
  ASSERT_EQ(Shot(SmallGalleryTo(Path("good/pic.png"))).exitCode, 0);
  const std::string goodPicture = ReadBytes(folder_ / "good" / "pic.png");
  ASSERT_GT(goodPicture.size(), 4096u);
  std::filesystem::create_directories(folder_ / "links");
  std::filesystem::create_symlink("../good/pic.png", folder_ / "links" / "to-good.png");
  // Not a real device: as root a faulty writer would replace it.
  ASSERT_EQ(mkfifo((folder_ / "fifo.png").c_str(), 0644), 0);
  std::filesystem::create_symlink("../fifo.png", folder_ / "links" / "fifo.png");
  std::filesystem::create_directories(folder_ / "folder.png");
  // Root writes into any folder whatever its mode; sysfs refuses new files to everyone.
  std::filesystem::create_directories(folder_ / "locked");
  std::filesystem::permissions(folder_ / "locked",
                               std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  const std::filesystem::path unwritable = geteuid() == 0 ? std::filesystem::path("/sys") : folder_ / "locked";

  constexpr long long kFullDisk = 4096;  // bytes the picture's file may grow to
  const struct {
    const char* what;
    std::filesystem::path out;
    long long fileSizeLimit;
    std::string says;
  } cases[] = {
      {"disk full over a good picture", folder_ / "good" / "pic.png", kFullDisk, "File too large"},
      {"disk full through a link", folder_ / "links" / "to-good.png", kFullDisk, "File too large"},
      {"a link to a FIFO", folder_ / "links" / "fifo.png", -1, "is a FIFO, not a regular file"},
      {"a folder", folder_ / "folder.png", -1, "is a folder, not a file"},
      {"an unwritable folder", unwritable / "popvale-shot-test.png", -1, "Permission denied"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    app_test::SpawnOptions spawn;
    spawn.fileSizeLimit = c.fileSizeLimit;
    const Outcome run = Shot(SmallGalleryTo(c.out.string()), spawn);
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_EQ(CountLines(run.err), 1) << run.err;
    EXPECT_NE(run.err.find("cannot write " + c.out.string() + ": "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_TRUE(ReadBytes(folder_ / "good" / "pic.png") == goodPicture) << "the good picture was changed";
    EXPECT_EQ(NamesIn(folder_ / "good"), (std::vector<std::string>{"pic.png"}));
    EXPECT_EQ(NamesIn(folder_ / "links"), (std::vector<std::string>{"fifo.png", "to-good.png"}));
    EXPECT_TRUE(std::filesystem::is_symlink(folder_ / "links" / "fifo.png"));
    EXPECT_EQ(std::filesystem::status(folder_ / "fifo.png").type(), std::filesystem::file_type::fifo);
    EXPECT_TRUE(std::filesystem::is_empty(folder_ / "folder.png"));
    EXPECT_TRUE(std::filesystem::is_symlink(folder_ / "links" / "to-good.png"));
    EXPECT_FALSE(std::filesystem::exists(unwritable / "popvale-shot-test.png"));
  }
  EXPECT_TRUE(NamesIn(folder_ / "locked").empty());
  std::filesystem::permissions(folder_ / "locked", std::filesystem::perms::owner_all);
}

// A small board for played pictures: a full top row of eight (no two neighbours alike, so no shot under it makes
// a group) and a column hanging down the left edge, which keeps the board's lowest row, so no landing scrolls it.
std::string TopRowLevel() {
  using namespace Popvale::cells;
  // From the top, the left column reads blue, green, blue, yellow, so the hanging bubbles hold no
  // equal neighbours either.
  return Popvale::support::LevelText(
      8, {{kBlue, kYellow, kGreen, kRed, kBlue, kYellow, kGreen, kRed}, {kGreen}, {kBlue}, {kYellow}, {}}, 20);
}

// Each --aim is a shot played through the launcher; the picture shows every shot bubble in the cell it landed in,
// where the same board unplayed shows background.
TEST_F(ShotTest, AimedShotsArePlayedAndThePictureShowsThemInTheirCells) {
  const std::string levelFile = Path("top-row.json");
  std::ofstream(levelFile) << TopRowLevel();
  constexpr int kFrames = 90;
  const Outcome played = Shot({"--level-file", levelFile, "--aim", "90", "--aim", "62.5", "--frames",
                               std::to_string(kFrames), "--out", Path("played.png")});
  ASSERT_EQ(played.exitCode, 0) << played.err;
  EXPECT_EQ(played.err, "");
  const Outcome unplayed =
      Shot({"--level-file", levelFile, "--frames", std::to_string(kFrames), "--out", Path("unplayed.png")});
  ASSERT_EQ(unplayed.exitCode, 0) << unplayed.err;
  const Picture playedPicture = LoadPicture(Path("played.png"));
  const Picture unplayedPicture = LoadPicture(Path("unplayed.png"));
  ASSERT_NE(playedPicture, nullptr) << IMG_GetError();
  ASSERT_NE(unplayedPicture, nullptr) << IMG_GetError();

  // The same shots in this process, as the harness plays them: where each shot bubble came to rest.
  Popvale::LevelHarnessOptions options;
  options.scene.levelText = TopRowLevel();
  options.assetsRoot = POPVALE_DEFAULT_ASSETS;
  Popvale::LevelHarness harness(options);
  ASSERT_TRUE(harness.StartPlay());
  const Popvale::LevelScene& scene = harness.Scene();
  std::vector<const Popvale::Bubble*> shots;
  harness.Shoot(harness.AimPointAt(90.0f));
  shots.push_back(scene.playerBubbles->LastShotBubble.Get());
  ASSERT_TRUE(harness.StepUntilAim());
  harness.Shoot(harness.AimPointAt(62.5f));
  shots.push_back(scene.playerBubbles->LastShotBubble.Get());
  harness.StepFrames(kFrames);

  Popvale::Level& level = *scene.gameLogic->level();
  for (const Popvale::Bubble* shot : shots) {
    ASSERT_NE(shot, nullptr);
    bool inCell = false;
    for (int row = 1; row < level.Rows; ++row) {
      for (int column = 0; column < level.WidthOfRow(row); ++column) inCell |= level.GetTile(row, column) == shot;
    }
    EXPECT_TRUE(inCell) << "the shot has landed below the top row";
    const Vec3 screen = scene.camera->WorldToScreenPoint(shot->GetTransform().Position());
    const int x = int(screen.x);
    const int y = int(1920.0f - screen.y);
    SCOPED_TRACE(testing::Message() << "shot bubble at pixel " << x << "," << y);
    ASSERT_TRUE(x >= 0 && x < 1080 && y >= 0 && y < 1920);
    EXPECT_GT(DistanceFromBackdrop(PixelAt(*playedPicture, x, y)), 90);
    EXPECT_LT(DistanceFromBackdrop(PixelAt(*unplayedPicture, x, y)), 12);
  }
}

// A held aim (with a loaded booster, or the launcher's colour bubble) is in the picture: the middle of its line
// is drawn in the line's colour, where the picture without it shows the playfield.
TEST_F(ShotTest, AHeldAimShowsTheAimLineInTheLinesColour) {
  const Outcome bare = Shot({"--level", "1", "--out", Path("bare.png")});
  ASSERT_EQ(bare.exitCode, 0) << bare.err;
  const Picture barePicture = LoadPicture(Path("bare.png"));
  ASSERT_NE(barePicture, nullptr) << IMG_GetError();
  const struct {
    const char* name;
    std::vector<std::string> args;
    bool booster;
  } cases[] = {
      {"colour", {"--hold-aim", "70"}, false},
      {"booster", {"--booster", "rainbow", "--hold-aim", "70"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = {"--level", "1", "--out", Path(std::string(c.name) + ".png")};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Outcome run = Shot(args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const Picture picture = LoadPicture(Path(std::string(c.name) + ".png"));
    ASSERT_NE(picture, nullptr) << IMG_GetError();

    // The same aim in this process: where the line's middle is and its colour.
    Popvale::LevelHarness harness(LevelOne());
    ASSERT_TRUE(harness.StartPlay());
    ASSERT_TRUE(harness.StepUntil([&] { return harness.Settled(); }, 600));
    if (c.booster)
      harness.Scene().playerBubbles->CreatePurchasableBoosterBubble(
          Popvale::PurchasableBoosterBubbleType::RainbowBubble);
    ASSERT_TRUE(harness.StepUntil([&] { return harness.Settled(); }, 600));
    harness.Aim(harness.AimPointAt(70.0f));
    const Popvale::AimLineHead* head = harness.Scene().aimLine->LineHead();
    ASSERT_NE(head, nullptr);
    ASSERT_TRUE(head->Shown());
    const Vec3 from = head->Pivot()->Position();
    const Vec3 to = head->pointFx().Object()->GetTransform().Position();
    const Vec3 screen = harness.Scene().camera->WorldToScreenPoint(from + (to - from) * 0.5f);
    const int x = int(screen.x);
    const int y = int(1920.0f - screen.y);
    SCOPED_TRACE(testing::Message() << "line middle at pixel " << x << "," << y);
    ASSERT_TRUE(x >= 0 && x < 1080 && y >= 0 && y < 1920);
    EXPECT_LT(DistanceFromBackdrop(PixelAt(*barePicture, x, y)), 12);
    const Rgb drawn = PixelAt(*picture, x, y);
    if (c.booster) {
      // Between "#000BFF" and "#A900F3": blue, no green.
      EXPECT_GT(drawn.b, 200);
      EXPECT_LT(drawn.g, 30);
    } else {
      const engine::Color line = head->line().Renderer()->GetColor();
      EXPECT_NEAR(drawn.r, line.r * 255.0f, 12.0f);
      EXPECT_NEAR(drawn.g, line.g * 255.0f, 12.0f);
      EXPECT_NEAR(drawn.b, line.b * 255.0f, 12.0f);
    }
  }
}

// What cannot be played before a picture: the reason on one line, exit 1, nothing written. (Bad values of --aim
// and --level-file are usage errors, covered with the command line.)
TEST_F(ShotTest, ALevelFileOrShotsThatCannotBePlayedSaySoOnOneLine) {
  // The JSON stops before its closing brace, so the file exists and can be read but does not
  // parse.
  std::ofstream(Path("broken.json")) << "{\"Number\": 1, \"Rows\": 2";
  // The final 1 allows a single shot: --aim 90 uses it up without clearing the board, so the level
  // is already lost when --aim 100 comes.
  std::ofstream(Path("one-shot.json")) << Popvale::support::LevelText(
      8, {{Popvale::cells::kBlue, Popvale::cells::kYellow, Popvale::cells::kGreen, Popvale::cells::kRed}, {}}, 1);
  const struct {
    std::vector<std::string> args;
    std::string says;
  } cases[] = {
      {{"--level-file", Path("broken.json")}, "broken.json could not be loaded"},
      {{"--level-file", Path("one-shot.json"), "--aim", "90", "--aim", "100"},
       "shot 2 (--aim 100) cannot be played: the level was lost before it"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.says);
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--size", "270x480", "--out", Path("never.png")});
    const Outcome run = Shot(args);
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_EQ(CountLines(run.err), 1) << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(Path("never.png")));
  }
  // A bad value on the command line: exit 2 before anything runs.
  const Outcome bad = Shot({"--level-file", Path("one-shot.json"), "--aim", "20", "--out", Path("never.png")});
  EXPECT_EQ(bad.exitCode, 2) << bad.err;
  EXPECT_NE(bad.err.find("--aim: the launcher aims strictly between 30 and 150 degrees, got 20"), std::string::npos)
      << bad.err;
  EXPECT_FALSE(std::filesystem::exists(Path("never.png")));
}

// The host's adverts over the level: the banner only along the bottom, the rewarded video over all of it.
TEST_F(ShotTest, AdvertsAreDrawnOverTheLevelWhereTheyShow) {
  const auto take = [&](const std::string& name, std::vector<std::string> extra) {
    std::vector<std::string> args = {"--level", "1", "--frames", "2", "--size", "540x960", "--out", Path(name)};
    args.insert(args.end(), extra.begin(), extra.end());
    const Outcome run = Shot(args);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return LoadPicture(Path(name));
  };
  const Picture level = take("level.png", {});
  const Picture banner = take("banner.png", {"--advert", "banner"});
  const Picture video = take("video.png", {"--advert", "rewardVideo"});
  ASSERT_TRUE(level && banner && video);
  const auto rowChanges = [&](const Picture& picture, int y) {
    int changed = 0;
    for (int x = 0; x < 540; ++x) {
      const Rgb a = PixelAt(*level, x, y);
      const Rgb b = PixelAt(*picture, x, y);
      if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 24) ++changed;
    }
    return changed;
  };
  for (const int y : {100, 400, 800}) EXPECT_EQ(rowChanges(banner, y), 0) << "row " << y;
  for (const int y : {920, 950}) EXPECT_GT(rowChanges(banner, y), 400) << "row " << y;
  for (const int y : {100, 400, 800, 950}) EXPECT_GT(rowChanges(video, y), 400) << "row " << y;
}

}  // namespace
