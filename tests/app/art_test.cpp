// The game's own pictures: the rasteriser they are drawn with, a picture for every sprite the game shows, colour
// bubbles that can be told apart by colour and by symbol, and the gallery that shows them all.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "app/art/game_art.h"
#include "level/playfield.h"
#include "app/art/raster.h"
#include "app/scenes/gallery_scene.h"
#include "board/pools/bubble_pool.h"
#include "board/pools/fx_pool.h"
#include "board/pools/object_pool.h"
#include "level/level_harness.h"
#include "platform/engine/headless_runner.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"
#include "shooting/predict_future.h"

namespace app {
namespace {

using Popvale::ColorBubbleType;

constexpr float kPi = std::numbers::pi_v<float>;

// ---- The rasteriser

double TotalCoverage(const engine::Image& image) {
  // Each pixel adds its alpha as a fraction, so the sum is an area in pixels: a fully covered
  // pixel counts 1, an edge pixel covered by half about 0.5.
  double sum = 0.0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) sum += image.Pixel(x, y)[3] / 255.0;
  }
  return sum;
}

// Each shape is filled in opaque white on its own canvas, and the summed alpha is compared with
// the area known from geometry. This catches lost or doubled coverage without depending on how
// single edge pixels are rounded.
TEST(RasterTest, ShapesCoverTheirAreaInEitherWinding) {
  constexpr int kSize = 128;
  constexpr double kPixelsPerUnit = kSize / 2.0;
  // A picture spans -1 to 1 on both axes, so 128 pixels over 2 units give 64 pixels per unit and
  // 4096 per square unit. The unit square below should therefore sum to about 4096.
  constexpr double kUnitArea = kPixelsPerUnit * kPixelsPerUnit;
  using art::Canvas;
  using art::Hex;
  struct Case {
    const char* name;
    double area;  // picture units squared
    void (*draw)(Canvas&);
  };
  const Case cases[] = {
      {"circle", kPi * 0.5 * 0.5,
       [](Canvas& c) {
         c.Fill(art::Circle{{0.1f, -0.2f}, 0.5f}, Hex(0xffffff));
       }},
      {"ring", 2.0 * kPi * 0.6 * 0.2,
       [](Canvas& c) {
         // The expected area takes 0.6 as the radius of the band's middle and 0.2 as its full
         // width: it runs from 0.5 to 0.7, and pi x (0.49 - 0.25) equals 2 pi x 0.6 x 0.2.
         c.Fill(art::Ring{{0, 0}, 0.6f, 0.2f}, Hex(0xffffff));
       }},
      {"square", 1.0,
       [](Canvas& c) {
         c.Fill(art::RoundedRect{{0, 0}, {0.5f, 0.5f}, 0.0f}, Hex(0xffffff));
       }},
      {"triangle ccw", 0.5 * 1.2 * 0.9,
       [](Canvas& c) {
         c.Fill(art::Polygon{{{-0.6f, -0.3f}, {0.6f, -0.3f}, {0.0f, 0.6f}}}, Hex(0xffffff));
       }},
      {"triangle cw", 0.5 * 1.2 * 0.9,
       [](Canvas& c) {
         // The same three corners as the case before, in reverse order. A fill that kept only one
         // sign of winding would leave one of the two triangles empty.
         c.Fill(art::Polygon{{{0.0f, 0.6f}, {0.6f, -0.3f}, {-0.6f, -0.3f}}}, Hex(0xffffff));
       }},
      {"hexagon", 1.5 * std::sqrt(3.0) * 0.5 * 0.5,
       [](Canvas& c) {
         c.Fill(art::RegularPolygon({0, 0}, 6, 0.5f), Hex(0xffffff));
       }},
      {"circle minus circle", kPi * (0.6 * 0.6 - 0.3 * 0.3),
       [](Canvas& c) {
         c.Fill(art::Difference<art::Circle, art::Circle>{art::Circle{{0, 0}, 0.6f}, art::Circle{{0, 0}, 0.3f}},
                Hex(0xffffff));
       }},
      {"ellipse", kPi * 0.6 * 0.3,
       [](Canvas& c) {
         c.Fill(art::Ellipse{{0, 0}, {0.6f, 0.3f}, 0.7f}, Hex(0xffffff));
       }},
      // Clipped by the picture's edge: only the half inside counts.
      {"square over the edge", 0.5,
       [](Canvas& c) {
         c.Fill(art::RoundedRect{{1.0f, 0.0f}, {0.5f, 0.5f}, 0.0f}, Hex(0xffffff));
       }},
  };
  for (const Case& c : cases) {
    // All cases share the assertion below, so the trace is what tells which shape failed.
    SCOPED_TRACE(c.name);
    // A new canvas per case, since fills add up on one canvas and would spoil the next sum.
    Canvas canvas(kSize);
    c.draw(canvas);
    const double expected = c.area * kUnitArea;
    // The tolerance is relative, so small shapes are held as strictly as large ones: the circle of
    // radius 0.5 covers about 3217 pixels and may be off by about 48.
    EXPECT_NEAR(TotalCoverage(canvas.ToImage()), expected, expected * 0.015);
  }
}

TEST(RasterTest, FillsCompositeOverAndComeOutWithStraightAlpha) {
  art::Canvas canvas(8);
  canvas.Fill(art::RoundedRect{{0, 0}, {1.0f, 1.0f}, 0.0f}, art::Hex(0xff0000), 0.5f);
  canvas.Fill(art::RoundedRect{{0, 0}, {1.0f, 1.0f}, 0.0f}, art::Hex(0x0000ff), 0.5f);
  const engine::Image image = canvas.ToImage();
  const uint8_t* p = image.Pixel(4, 4);
  // Blue half over red half: alpha 0.75, colour (0.25 red + 0.5 blue) / 0.75, not darkened by the alpha.
  EXPECT_NEAR(p[3], 191, 1);
  // The red left under the blue weighs 0.5 x (1 - 0.5) = 0.25 and the blue 0.5. Divided by the
  // alpha of 0.75 they give 255 / 3 = 85 and 170; colours still multiplied by alpha would read
  // about 64 and 128.
  EXPECT_NEAR(p[0], 85, 1);
  EXPECT_EQ(p[1], 0);
  EXPECT_NEAR(p[2], 170, 1);
}

TEST(RasterTest, GradientsRunFromTheirFirstStopToTheirLast) {
  art::Canvas canvas(64);
  canvas.Fill(art::RoundedRect{{0, 0}, {1.0f, 1.0f}, 0.0f},
              art::Paint::Linear({-1, 0}, {1, 0}, {{0.0f, art::Hex(0x000000)}, {1.0f, art::Hex(0xffffff)}}));
  engine::Image linear = canvas.ToImage();
  // The bounds leave room because a pixel's centre lies half a pixel inside the edge: the first
  // column sits at 0.5 / 64 of the way, which is about 2 and not 0, and the last at about 253.
  EXPECT_LT(linear.Pixel(0, 32)[0], 8);
  EXPECT_GT(linear.Pixel(63, 32)[0], 247);
  EXPECT_NEAR(linear.Pixel(32, 10)[0], 128, 4);
  EXPECT_EQ(linear.Pixel(32, 10)[0], linear.Pixel(32, 50)[0]);  // constant across the axis

  art::Canvas radial(64);
  radial.Fill(art::Circle{{0, 0}, 1.0f},
              art::Paint::Radial({0, 0}, 1.0f, {{0.0f, art::Hex(0xffffff)}, {1.0f, art::Hex(0x000000)}}));
  engine::Image round = radial.ToImage();
  // With 64 pixels there is no pixel centred on the origin; this one is about 0.02 units away, so
  // its value is near 249 rather than 255.
  EXPECT_GT(round.Pixel(32, 32)[0], 245);
  EXPECT_NEAR(round.Pixel(48, 32)[0], 128, 8);  // half way out
  // The outermost pixel may be only partly covered by the circle. Straight alpha keeps its colour
  // near the last stop all the same.
  EXPECT_LT(round.Pixel(63, 32)[0], 8);
}

// ---- Pictures

// Every sprite name the level scene shows or can hand out: live renderers and every pool's template.
std::set<std::string> LevelSceneSpriteNames() {
  Popvale::LevelHarnessOptions options;
  options.scene.levelNumber = 1;
  options.assetsRoot = POPVALE_DEFAULT_ASSETS;
  Popvale::LevelHarness harness(options);
  // A fatal ASSERT can only be used in a function returning void, so a failure here is recorded
  // and the walk goes on.
  EXPECT_TRUE(harness.Scene().ok()) << harness.Scene().error;
  EXPECT_TRUE(harness.StartPlay());
  std::set<std::string> names;
  const auto collect = [&names](const std::vector<engine::SpriteRenderer*>& renderers) {
    for (const engine::SpriteRenderer* renderer : renderers) {
      // Renderers without a sprite have no name to give. The set folds the many renderers that
      // share one sprite into a single entry.
      if (renderer->GetSprite()) names.insert(renderer->GetSprite()->name);
    }
  };
  const engine::World& world = harness.GetEngine().GetWorld();
  collect(world.FindObjectsOfType<engine::SpriteRenderer>(true));
  // A local list, so the pools appended below do not alter the effect pool's own.
  std::vector<Popvale::ObjectPool*> pools = harness.Scene().pools.fxPool->AllPools();
  const Popvale::BubblePool& bubbles = *harness.Scene().pools.bubblePool;
  for (const auto* list :
       {&bubbles.ColorBubblePools, &bubbles.BoosterBubblePools, &bubbles.BlockerBubblePools,
        &bubbles.CollectableBubblePools, &bubbles.CoverPools, &bubbles.PurchasableBoosterBubblePools}) {
    pools.insert(pools.end(), list->begin(), list->end());
  }
  pools.push_back(bubbles.EnergyBubblePool);
  pools.push_back(bubbles.LeafPool);
  pools.push_back(harness.Scene().previewBubblePool);
  pools.push_back(harness.Scene().matchesBubblePool);
  for (const Popvale::ObjectPool* pool : pools) {
    // Templates are walked as well as live objects, so a bubble that level 1 never places still
    // has its name checked. A null pool or one without a template adds nothing.
    if (pool && pool->Prefab) collect(pool->Prefab->GetComponentsInChildren<engine::SpriteRenderer>(true));
  }
  return names;
}

// The art is asked with a sprite, not a name, so a temporary one carries the name. An empty
// optional means that there is no picture for it.
std::optional<engine::Image> Picture(const engine::SpriteArt& art, const std::string& name) {
  return art(engine::Sprite(name, 100, 100));
}

// These two fill their picture to the edges, so the tests for clear corners and for a smooth
// outline must leave them out.
bool IsPlayfieldSurface(const std::string& name) {
  return name == Popvale::Playfield::kBackdropSprite || name == Popvale::Playfield::kWallSprite;
}

TEST(GameArtTest, EverySpriteOfTheLevelSceneHasAPicture) {
  const std::set<std::string> names = LevelSceneSpriteNames();
  // The walk found the families it should (a broken walk would pass the loop below with nothing in it).
  for (const char* expected : {"ColorBubble_Red", "BlockerBubble_IronBubble", "Cover_Cloud", "Leaf", "PreviewBubble",
                               "MatchesBubble", "ColorBubble_YellowFx", "EnergyBubbleFx"}) {
    // Non-fatal, so one run lists every family that is absent.
    EXPECT_TRUE(names.contains(expected)) << expected;
  }
  const engine::SpriteArt art = MakeGameArt();
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const std::optional<engine::Image> picture = Picture(art, name);
    // Fatal, because the lines after it dereference the picture. The first name without one ends
    // the test.
    ASSERT_TRUE(picture.has_value());
    ASSERT_TRUE(picture->IsValid());
    EXPECT_EQ(picture->width, kGameArtPixels);
    EXPECT_EQ(picture->height, kGameArtPixels);
    // Something is drawn, and it is a shape, not a filled square; the backdrop and the walls are the playfield's
    // surfaces, drawn to their edges.
    EXPECT_GT(TotalCoverage(*picture), 0.05 * kGameArtPixels * kGameArtPixels);
    if (IsPlayfieldSurface(name)) {
      EXPECT_EQ(picture->Pixel(0, 0)[3], 255);
      continue;
    }
    // Two opposite corners must be fully clear, which a picture filled like a square would fail
    // even if it passed the coverage test.
    EXPECT_EQ(picture->Pixel(0, 0)[3], 0);
    EXPECT_EQ(picture->Pixel(kGameArtPixels - 1, kGameArtPixels - 1)[3], 0);
  }
}

TEST(GameArtTest, EdgesAreAntiAliased) {
  // The outline of a picture (drawn pixels touching clear ones) is mostly partial coverage: an aliased drawing
  // would put the picture's full alpha right next to nothing. (A pixel whose edge happens to lie on the pixel
  // grid is legitimately full, so not all of them are partial.)
  const engine::SpriteArt art = MakeGameArt();
  for (const std::string& name : Popvale::GallerySpriteNames()) {
    SCOPED_TRACE(name);
    if (IsPlayfieldSurface(name)) continue;  // drawn to the picture's edges: no outline to smooth
    const std::optional<engine::Image> picture = Picture(art, name);
    ASSERT_TRUE(picture.has_value());
    // Outside the picture everything reads as clear. Neighbour lookups thus need no bounds checks,
    // and a shape cut off by the picture's edge has an outline there too.
    const auto alphaAt = [&picture](int x, int y) {
      if (x < 0 || y < 0 || x >= picture->width || y >= picture->height) return 0;
      return int(picture->Pixel(x, y)[3]);
    };
    // Partial is judged against the picture's own strongest alpha, not 255, so a picture that is
    // translucent throughout does not count as smooth merely for being faint.
    int maxAlpha = 0;
    for (int y = 0; y < picture->height; ++y) {
      for (int x = 0; x < picture->width; ++x) maxAlpha = std::max(maxAlpha, alphaAt(x, y));
    }
    int outline = 0;
    int partial = 0;
    for (int y = 0; y < picture->height; ++y) {
      for (int x = 0; x < picture->width; ++x) {
        const int alpha = alphaAt(x, y);
        if (alpha == 0) continue;
        // A pixel with all four side neighbours drawn is interior. Diagonal neighbours are not
        // looked at, so a pixel that touches clear space only at a corner is not outline.
        if (alphaAt(x - 1, y) && alphaAt(x + 1, y) && alphaAt(x, y - 1) && alphaAt(x, y + 1)) continue;
        ++outline;
        // The limit is nine tenths in whole numbers: with a maximum of 255 it is 229, with 128 it
        // is 115. Alpha has to be below it to count.
        if (alpha < maxAlpha * 9 / 10) ++partial;
      }
    }
    // An empty picture has no outline pixels; stopping here keeps the ratio below from dividing by
    // zero.
    ASSERT_GT(outline, 0);
    EXPECT_GT(double(partial) / double(outline), 0.75) << partial << " of " << outline << " outline pixels";
  }
}

// The mean is weighted by alpha, so the clear surround does not count and soft edges count in
// part. Channels come out in 0 to 1. The image needs at least one drawn pixel, as the sum is
// divided by the total weight.
std::array<double, 3> MeanColour(const engine::Image& image) {
  std::array<double, 3> sum = {0, 0, 0};
  double weight = 0.0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const uint8_t* p = image.Pixel(x, y);
      const double a = p[3] / 255.0;
      for (int c = 0; c < 3; ++c) sum[c] += a * p[c] / 255.0;
      weight += a;
    }
  }
  for (double& channel : sum) channel /= weight;
  return sum;
}

// Rec. 709 weights applied to the stored channel values, giving 0 to 1. Alpha is ignored, so it
// suits pixels inside the drawn bubble.
double Luminance(const uint8_t* p) { return (0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2]) / 255.0; }

// Pictures and symbol masks are gathered first, both indexed by the colour's number. Then each
// bubble is tested alone for a symbol that stands out, and against every later one for a different
// mean colour and a different symbol shape.
TEST(GameArtTest, ColourBubblesDifferInColourAndInSymbol) {
  const engine::SpriteArt art = MakeGameArt();
  std::vector<engine::Image> bubbles;
  std::vector<std::vector<bool>> masks;
  for (int i = 0; i < Popvale::kColorBubbleTypeCount; ++i) {
    const auto type = ColorBubbleType(i);
    const std::optional<engine::Image> bubble = Picture(art, "ColorBubble_" + std::string(Popvale::ToString(type)));
    ASSERT_TRUE(bubble.has_value());
    bubbles.push_back(*bubble);
    const engine::Image symbol = ColorSymbolMask(type);
    // The mask is later read with coordinates of the bubble's picture, so a pixel of one must be
    // the same pixel of the other.
    ASSERT_EQ(symbol.width, bubble->width);
    std::vector<bool> mask(size_t(symbol.width) * size_t(symbol.height));
    for (int y = 0; y < symbol.height; ++y) {
      for (int x = 0; x < symbol.width; ++x)
        mask[size_t(y) * size_t(symbol.width) + size_t(x)] = symbol.Pixel(x, y)[3] > 128;
    }
    masks.push_back(mask);
  }
  const int size = bubbles[0].width;
  for (size_t i = 0; i < bubbles.size(); ++i) {
    SCOPED_TRACE(Popvale::ToString(ColorBubbleType(i)));
    // The symbol is there and stands out from the bubble right around it.
    double inside = 0.0;
    double around = 0.0;
    int insideCount = 0;
    int aroundCount = 0;
    // The margin of 3 keeps the neighbourhood search below, which reaches 3 pixels each way,
    // inside the mask.
    for (int y = 3; y < size - 3; ++y) {
      for (int x = 3; x < size - 3; ++x) {
        const double lum = Luminance(bubbles[i].Pixel(x, y));
        if (masks[i][size_t(y * size + x)]) {
          inside += lum;
          ++insideCount;
          continue;
        }
        // A pixel outside the symbol counts as around it when any mask pixel lies in the 7 x 7
        // square centred on it. Pixels further out are left out, so shading elsewhere on the
        // bubble does not sway the comparison.
        bool near = false;
        for (int dy = -3; dy <= 3 && !near; ++dy) {
          for (int dx = -3; dx <= 3 && !near; ++dx) near = masks[i][size_t((y + dy) * size + x + dx)];
        }
        if (near) {
          around += lum;
          ++aroundCount;
        }
      }
    }
    // The symbol must take more than 2% of the picture. This and the next check also keep the two
    // means below from dividing by zero.
    ASSERT_GT(insideCount, size * size / 50);
    ASSERT_GT(aroundCount, 0);
    // The difference is signed: the symbol has to be brighter than its surroundings by over a
    // quarter of the full range, and a darker one fails however strong the contrast.
    EXPECT_GT(inside / insideCount - around / aroundCount, 0.25);

    const std::array<double, 3> mean = MeanColour(bubbles[i]);
    // Starting at i + 1 visits each pair once and never compares a bubble with itself.
    for (size_t j = i + 1; j < bubbles.size(); ++j) {
      SCOPED_TRACE(Popvale::ToString(ColorBubbleType(j)));
      const std::array<double, 3> other = MeanColour(bubbles[j]);
      const double distance = std::sqrt(std::pow(mean[0] - other[0], 2) + std::pow(mean[1] - other[1], 2) +
                                        std::pow(mean[2] - other[2], 2));
      // The distance is measured in RGB with channels from 0 to 1. Means that differ by 0.1, 0.05
      // and 0.05 are about 0.122 apart and just pass.
      EXPECT_GT(distance, 0.12);
      // Symbols overlap by well under their union (intersection over union).
      int both = 0;
      int either = 0;
      for (size_t k = 0; k < masks[i].size(); ++k) {
        // Each condition adds 0 or 1, so these count the pixels in both masks and in at least one.
        both += masks[i][k] && masks[j][k];
        either += masks[i][k] || masks[j][k];
      }
      // The union is not empty, since symbol i was found to have pixels above. As an example, 900
      // shared pixels out of 1100 give 0.82 and fail.
      EXPECT_LT(double(both) / double(either), 0.8);
    }
  }
}

TEST(GameArtTest, UnknownNamesGiveNothing) {
  // Many of these are near misses of real names: another case, a trailing space, a doubled suffix,
  // a prefix alone. The lookup has to match whole names exactly.
  const engine::SpriteArt art = MakeGameArt();
  for (const char* name :
       {"", "Nothing", "ColorBubble_", "ColorBubble_Grey", "ColorBubble_red", "ColorBubble_Red ", "BlockerBubble_Glass",
        "Cover_None", "Fx", "ColorBubble_GreyFx", "LeafFxFx", "PurchasableBoosterBubble_SuperAim"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(Picture(art, name).has_value());
    EXPECT_FALSE(Picture(art, name).has_value());  // the remembered answer is the same
  }
}

TEST(GameArtTest, CachedPicturesMatchFreshOnesAndCopiesShareTheCache) {
  const engine::SpriteArt art = MakeGameArt();
  // The copy is made before anything is drawn, then the first request goes to one object and the
  // second to the other. Both answers must equal a direct drawing byte for byte.
  const engine::SpriteArt copy = art;
  const std::optional<engine::Image> first = Picture(art, "Cover_Ice");
  const std::optional<engine::Image> again = Picture(copy, "Cover_Ice");
  const std::optional<engine::Image> fresh = DrawGameArt("Cover_Ice");
  // All three are dereferenced below, so a missing one has to end the test here.
  ASSERT_TRUE(first && again && fresh);
  EXPECT_EQ(first->rgba, fresh->rgba);
  EXPECT_EQ(again->rgba, fresh->rgba);
  // Different names are different pictures.
  EXPECT_NE(Picture(art, "ColorBubble_Red")->rgba, Picture(art, "ColorBubble_RedFx")->rgba);
}

// ---- The gallery

TEST(GallerySceneTest, ShowsEveryKindInsideItsOwnCamera) {
  engine::HeadlessRunner runner;
  const Popvale::GalleryScene gallery = Popvale::BuildGalleryScene(runner.GetEngine());
  runner.StepFrames(1);
  const engine::World& world = runner.GetEngine().GetWorld();
  ASSERT_NE(gallery.camera, nullptr);
  EXPECT_EQ(engine::Camera::Main(world), gallery.camera);
  EXPECT_EQ(gallery.camera->PixelWidth(), 1080);
  EXPECT_EQ(gallery.camera->PixelHeight(), 1920);

  std::set<std::string> shown;
  std::set<std::pair<int, int>> cells;
  int renderers = 0;
  for (const engine::SpriteRenderer* renderer : world.FindObjectsOfType<engine::SpriteRenderer>()) {
    ASSERT_NE(renderer->GetSprite(), nullptr);
    shown.insert(renderer->GetSprite()->name);
    ++renderers;
    const engine::Rect bounds = renderer->Bounds();
    SCOPED_TRACE(renderer->GetSprite()->name);
    // Two opposite corners are enough for an upright box: if both lie within 0 to 1 in the
    // viewport, so does everything between them.
    for (const engine::Vec2 corner :
         {engine::Vec2{bounds.x, bounds.y}, engine::Vec2{bounds.x + bounds.width, bounds.y + bounds.height}}) {
      const engine::Vec3 viewport = gallery.camera->WorldToViewportPoint({corner.x, corner.y, 0.0f});
      EXPECT_GE(viewport.x, 0.0f);
      EXPECT_LE(viewport.x, 1.0f);
      EXPECT_GE(viewport.y, 0.0f);
      EXPECT_LE(viewport.y, 1.0f);
    }
    // A cover may sit over a bubble; nothing else shares a cell.
    if (renderer->GetSprite()->name.starts_with("Cover_") && !renderer->GetSprite()->name.ends_with("Fx")) continue;
    const engine::Vec2 centre = bounds.Center();
    // Centres are rounded to tenths of a unit, so float noise cannot make one cell look like two:
    // (1.24, -0.5) becomes (12, -5). The insert reports false when the cell is already taken.
    EXPECT_TRUE(cells.insert({int(std::lround(centre.x * 10)), int(std::lround(centre.y * 10))}).second);
  }
  // A lower bound only, as one sprite may be shown by several renderers.
  EXPECT_GE(renderers, int(Popvale::GallerySpriteNames().size()));

  std::set<std::string> expected = LevelSceneSpriteNames();
  // These two are added by name, so the gallery must show them whether or not the level walk meets
  // them. A repeated name changes nothing in a set.
  expected.insert({"AimDot", "Launcher"});
  for (const std::string& name : expected) EXPECT_TRUE(shown.contains(name)) << name;
  // And the art has a picture for everything the gallery shows.
  const engine::SpriteArt art = MakeGameArt();
  // This runs over what is shown, not what is expected, so it also covers gallery sprites that the
  // level walk did not list.
  for (const std::string& name : shown) EXPECT_TRUE(Picture(art, name).has_value()) << name;
}

}  // namespace
}  // namespace app
