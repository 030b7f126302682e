// The scene renderer drawing into a software renderer on a memory surface: where sprites land, their order,
// tint, transforms, clipping and batching, checked on the pixels.

#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"
#include "platform/sdl/sdl_scene_renderer.h"

namespace engine::sdl {
namespace {

using Rgba = std::array<uint8_t, 4>;

constexpr Rgba kRed = {255, 0, 0, 255};
constexpr Rgba kBlue = {0, 0, 255, 255};
constexpr Rgba kGreen = {0, 255, 0, 255};
constexpr Rgba kWhite = {255, 255, 255, 255};
constexpr Rgba kBlack = {0, 0, 0, 255};
constexpr Rgba kMargin = {255, 0, 255, 255};

// The test's own art: solid squares, and "Quarters", a picture in four quarters (top row red, green; bottom row blue,
// white) that shows where each corner of a sprite went.
std::optional<Image> TestArt(const Sprite& sprite) {
  auto solid = [](Rgba colour) {
    Image image(32, 32);
    for (int i = 0; i < 32 * 32; ++i) std::copy(colour.begin(), colour.end(), image.rgba.begin() + i * 4);
    return image;
  };
  if (sprite.name == "Red") return solid(kRed);
  if (sprite.name == "Blue") return solid(kBlue);
  if (sprite.name == "White") return solid(kWhite);
  if (sprite.name == "Big") {
    Image image(256, 256);
    for (int i = 0; i < 256 * 256; ++i) std::copy(kRed.begin(), kRed.end(), image.rgba.begin() + i * 4);
    return image;
  }
  if (sprite.name == "Quarters") {
    Image image(8, 8);
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        const Rgba& colour = y < 4 ? (x < 4 ? kRed : kGreen) : (x < 4 ? kBlue : kWhite);
        std::copy(colour.begin(), colour.end(), image.Pixel(x, y));
      }
    }
    return image;
  }
  return std::nullopt;
}

// A 316 x 384 target with the design's area (216 x 384, the 9:16 shape) in the middle and 50 px of margin on
// each side. The camera shows 19.2 world units of height, so one unit is 20 px and world (0, 0) is at (158, 192).
class SceneRendererTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 316;
  static constexpr int kHeight = 384;
  static constexpr Rect kArea = {50, 0, 216, 384};

  void SetUp() override {
    surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr) << SDL_GetError();
    target = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(target, nullptr) << SDL_GetError();
    scene.emplace(target, TestArt);
    GameObject* cameraObject = world.CreateObject("Main Camera");
    cameraObject->SetTag(kMainCameraTag);
    cameraObject->GetTransform().SetPosition({0, 0, -10});
    camera = cameraObject->AddComponent<Camera>();
    camera->SetOrthographicSize(9.6f);
  }

  void TearDown() override {
    scene.reset();
    if (target) SDL_DestroyRenderer(target);
    if (surface) SDL_FreeSurface(surface);
  }

  SpriteRenderer* AddSprite(const std::string& name, Vec3 position, int order = 0, Vec2 pivot = {0.5f, 0.5f}) {
    GameObject* object = world.CreateObject(name);
    object->GetTransform().SetPosition(position);
    SpriteRenderer* renderer = object->AddComponent<SpriteRenderer>();
    renderer->SetSprite(std::make_shared<const Sprite>(name, 100, 100, 100.0f, pivot));
    renderer->SetSortingOrder(order);
    return renderer;
  }

  // Fills the whole target (margins included) with `margin`, the design area with black, then draws.
  void DrawFrame(Rgba margin = kMargin) {
    SDL_SetRenderDrawColor(target, margin[0], margin[1], margin[2], margin[3]);
    SDL_RenderClear(target);
    SDL_SetRenderDrawColor(target, 0, 0, 0, 255);
    const SDL_Rect area = {int(kArea.x), int(kArea.y), int(kArea.width), int(kArea.height)};
    SDL_RenderFillRect(target, &area);
    scene->Draw(world, kArea);
    SDL_RenderFlush(target);
  }

  Rgba PixelAt(int x, int y) const {
    const uint8_t* p = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
  }
  // The pixel under a world point (of the unmoved camera).
  Rgba WorldPixel(Vec2 world) const {
    return PixelAt(int(std::floor(158.0f + world.x * 20.0f)), int(std::floor(192.0f - world.y * 20.0f)));
  }

  Engine engine;
  World& world = engine.GetWorld();
  Camera* camera = nullptr;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* target = nullptr;
  std::optional<SceneRenderer> scene;
};

TEST_F(SceneRendererTest, SpriteLandsWhereTheCameraShowsIt) {
  AddSprite("Red", {2, 3, 0});
  DrawFrame();
  // The unit square around (2, 3) is pixels 188..207 x 122..141.
  EXPECT_EQ(PixelAt(197, 131), kRed);
  EXPECT_EQ(PixelAt(188, 122), kRed);
  EXPECT_EQ(PixelAt(207, 141), kRed);
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{187, 131}, {208, 131}, {197, 121}, {197, 142}}) {
    EXPECT_EQ(PixelAt(x, y), kBlack) << x << "," << y;
  }
  EXPECT_EQ(scene->LastStats().sprites, 1);

  // Moving the camera right and up moves the picture left and down; zooming out halves it.
  camera->GetTransform().SetPosition({1, 1, -10});
  camera->SetOrthographicSize(19.2f);
  DrawFrame();
  // World (2, 3) is now 1 x 2 units from the view's centre at 10 px a unit: the square spans 163..172 x 167..176.
  EXPECT_EQ(PixelAt(163, 167), kRed);
  EXPECT_EQ(PixelAt(172, 176), kRed);
  EXPECT_EQ(PixelAt(173, 171), kBlack);
  EXPECT_EQ(PixelAt(168, 177), kBlack);
}

TEST_F(SceneRendererTest, SortingOrderDecidesWhichSpriteIsOnTopAndOffAreaSpritesAreSkipped) {
  SpriteRenderer* red = AddSprite("Red", {0, 0, 0}, 1);
  SpriteRenderer* blue = AddSprite("Blue", {0.25f, 0, 0}, 0);
  AddSprite("Red", {20, 0, 0});  // far right of the view: culled, never sent
  DrawFrame();
  EXPECT_EQ(WorldPixel({0.1f, 0}), kRed);
  EXPECT_EQ(WorldPixel({0.6f, 0}), kBlue);
  EXPECT_EQ(scene->LastStats().sprites, 2);

  red->SetSortingOrder(-1);
  DrawFrame();
  EXPECT_EQ(WorldPixel({0.1f, 0}), kBlue);
  EXPECT_EQ(WorldPixel({-0.4f, 0}), kRed);

  // A higher sorting layer wins over any order.
  red->SetSortingLayer(1);
  blue->SetSortingOrder(100);
  DrawFrame();
  EXPECT_EQ(WorldPixel({0.1f, 0}), kRed);
}

TEST_F(SceneRendererTest, ColourTintsAndFadesTheSprite) {
  SpriteRenderer* white = AddSprite("White", {-2, 0, 0});
  white->SetColor({1.0f, 0.5f, 0.0f, 1.0f});
  SpriteRenderer* faded = AddSprite("Red", {2, 0, 0}, 1);
  faded->SetColor({1, 1, 1, 0.5f});
  AddSprite("Blue", {2, 0, 0}, 0);  // under the faded red
  DrawFrame();
  const Rgba tinted = WorldPixel({-2, 0});
  EXPECT_EQ(tinted[0], 255);
  EXPECT_NEAR(tinted[1], 128, 2);
  EXPECT_EQ(tinted[2], 0);
  const Rgba blended = WorldPixel({2, 0});
  EXPECT_NEAR(blended[0], 128, 2);
  EXPECT_EQ(blended[1], 0);
  EXPECT_NEAR(blended[2], 128, 2);
}

TEST_F(SceneRendererTest, TransformAndPivotPlaceTheCorners) {
  // Each case: how the sprite is set up, then which colour lies under four world points (the sprite's own
  // picture: red top-left, green top-right, blue bottom-left, white bottom-right).
  struct Case {
    const char* name;
    std::function<void(SpriteRenderer&)> setup;
    std::array<std::pair<Vec2, Rgba>, 4> samples;
  };
  const std::vector<Case> cases = {
      {"plain",
       [](SpriteRenderer&) {},
       {{{{-0.25f, 0.25f}, kRed}, {{0.25f, 0.25f}, kGreen}, {{-0.25f, -0.25f}, kBlue}, {{0.25f, -0.25f}, kWhite}}}},
      {"turned 90 degrees counter-clockwise",
       [](SpriteRenderer& r) {
         r.GetTransform().SetEulerAngles({0, 0, 90});
       },
       {{{{-0.25f, 0.25f}, kGreen}, {{0.25f, 0.25f}, kWhite}, {{-0.25f, -0.25f}, kRed}, {{0.25f, -0.25f}, kBlue}}}},
      {"scaled 3 x 2",
       [](SpriteRenderer& r) {
         r.GetTransform().SetLocalScale({3, 2, 1});
       },
       {{{{-1.3f, 0.9f}, kRed}, {{1.3f, 0.9f}, kGreen}, {{-1.3f, -0.9f}, kBlue}, {{1.6f, 0.0f}, kBlack}}}},
      {"pivot at the lower-left corner",
       [](SpriteRenderer& r) {
         r.SetSprite(std::make_shared<const Sprite>("Quarters", 100, 100, 100.0f, Vec2{0, 0}));
       },
       {{{{0.25f, 0.75f}, kRed}, {{0.75f, 0.25f}, kWhite}, {{-0.25f, 0.25f}, kBlack}, {{0.25f, -0.25f}, kBlack}}}},
      {"flipped on x",
       [](SpriteRenderer& r) { r.SetFlipX(true); },
       {{{{-0.25f, 0.25f}, kGreen}, {{0.25f, 0.25f}, kRed}, {{-0.25f, -0.25f}, kWhite}, {{0.25f, -0.25f}, kBlue}}}},
      {"flipped on y with the pivot at the bottom: mirrored below the origin",
       [](SpriteRenderer& r) {
         r.SetSprite(std::make_shared<const Sprite>("Quarters", 100, 100, 100.0f, Vec2{0.5f, 0}));
         r.SetFlipY(true);
       },
       {{{{-0.25f, -0.25f}, kBlue}, {{0.25f, -0.75f}, kGreen}, {{0.0f, 0.25f}, kBlack}, {{-0.25f, -0.75f}, kRed}}}},
      {"under a parent turned 180 degrees and scaled 2",
       [this](SpriteRenderer& r) {
         GameObject* parent = world.CreateObject("Parent");
         parent->GetTransform().SetLocalEulerAngles({0, 0, 180});
         parent->GetTransform().SetLocalScale({2, 2, 1});
         r.GetTransform().SetParent(&parent->GetTransform(), false);
       },
       {{{{-0.5f, 0.5f}, kWhite}, {{0.5f, 0.5f}, kBlue}, {{-0.5f, -0.5f}, kGreen}, {{0.9f, -0.9f}, kRed}}}},
      {"sliced to 2 x 1 units: stretched",
       [](SpriteRenderer& r) {
         r.SetDrawMode(SpriteDrawMode::Sliced);
         r.SetSize({2, 1});
       },
       {{{{-0.9f, 0.25f}, kRed}, {{0.9f, -0.25f}, kWhite}, {{0.0f, 0.6f}, kBlack}, {{-1.1f, 0.0f}, kBlack}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* object = world.CreateObject("Quarters");
    SpriteRenderer* renderer = object->AddComponent<SpriteRenderer>();
    renderer->SetSprite(std::make_shared<const Sprite>("Quarters", 100, 100));
    c.setup(*renderer);
    DrawFrame();
    for (const auto& [point, colour] : c.samples) {
      EXPECT_EQ(WorldPixel(point), colour) << "at " << point.x << "," << point.y;
    }
    object->SetActive(false);
  }
}

TEST_F(SceneRendererTest, DrawingStaysInsideTheAreaAndRestoresTheClip) {
  SpriteRenderer* big = AddSprite("Red", {0, 0, 0});
  big->GetTransform().SetLocalScale({40, 40, 1});  // far wider than the view
  DrawFrame();
  EXPECT_EQ(PixelAt(50, 0), kRed);
  EXPECT_EQ(PixelAt(265, 383), kRed);
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {49, 200}, {266, 200}, {315, 383}}) {
    EXPECT_EQ(PixelAt(x, y), kMargin) << x << "," << y;
  }
  EXPECT_EQ(SDL_RenderIsClipEnabled(target), SDL_FALSE);

  // A clip the caller had set is put back.
  const SDL_Rect callerClip = {10, 20, 30, 40};
  SDL_RenderSetClipRect(target, &callerClip);
  scene->Draw(world, kArea);
  SDL_Rect after = {0, 0, 0, 0};
  SDL_RenderGetClipRect(target, &after);
  EXPECT_EQ(SDL_RenderIsClipEnabled(target), SDL_TRUE);
  EXPECT_EQ(after.x, 10);
  EXPECT_EQ(after.w, 30);
  EXPECT_EQ(after.h, 40);
}

// A sprite millions of pixels across (SDL alone would scale it through a temporary surface of its whole size) still
// shows the part of its picture that covers the view, upright or turned.
TEST_F(SceneRendererTest, ASpriteMillionsOfPixelsAcrossShowsThePartInView) {
  struct Case {
    float degrees;
    std::array<std::pair<Vec2, Rgba>, 4> samples;  // as in TransformAndPivotPlaceTheCorners
  };
  const Case cases[] = {
      {0, {{{{-0.5f, 0.5f}, kRed}, {{0.5f, 0.5f}, kGreen}, {{-0.5f, -0.5f}, kBlue}, {{0.5f, -0.5f}, kWhite}}}},
      {30, {{{{-0.5f, 0.5f}, kRed}, {{0.5f, 0.5f}, kGreen}, {{-0.5f, -0.5f}, kBlue}, {{0.5f, -0.5f}, kWhite}}}},
      {90, {{{{-0.5f, 0.5f}, kGreen}, {{0.5f, 0.5f}, kWhite}, {{-0.5f, -0.5f}, kRed}, {{0.5f, -0.5f}, kBlue}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    SpriteRenderer* huge = AddSprite("Quarters", {0, 0, 0});
    huge->GetTransform().SetLocalScale({100000, 100000, 1});
    huge->GetTransform().SetEulerAngles({0, 0, c.degrees});
    DrawFrame();
    for (const auto& [point, colour] : c.samples) {
      EXPECT_EQ(WorldPixel(point), colour) << "at " << point.x << "," << point.y;
    }
    EXPECT_EQ(PixelAt(0, 0), kMargin);
    huge->GetGameObject()->SetActive(false);
  }
}

// A picture held steady at a size larger than the target gets no pixel-sized copy: it could never show whole.
TEST_F(SceneRendererTest, NoPixelSizedTextureLargerThanTheTarget) {
  SpriteRenderer* wide = AddSprite("Big", {0, 0, 0});
  wide->GetTransform().SetLocalScale({20, 15, 1});  // 400 x 300 pixels, within twice the picture's 256
  for (int frame = 0; frame < 3; ++frame) DrawFrame();
  EXPECT_EQ(scene->LastStats().textures, 1);
  EXPECT_EQ(WorldPixel({0, 0}), kRed);
  wide->GetTransform().SetLocalScale({10, 15, 1});  // 200 x 300 pixels: fits
  for (int frame = 0; frame < 3; ++frame) DrawFrame();
  EXPECT_EQ(scene->LastStats().textures, 2);
}

TEST_F(SceneRendererTest, SameTextureSpritesShareOneDrawCall) {
  // Runs of one texture make one call each; a sprite with no picture draws nothing, splits nothing, and is
  // reported once however many frames show it.
  LogCapture log;
  for (int i = 0; i < 6; ++i) {
    if (i == 3) AddSprite("Missing", {0, 3, 0}, 0);
    AddSprite("Red", {float(i) - 3.0f, 4, 0}, 0);
  }
  DrawFrame();
  EXPECT_EQ(scene->LastStats().sprites, 6);
  EXPECT_EQ(scene->LastStats().drawCalls, 1);
  EXPECT_EQ(scene->LastStats().textures, 1);
  EXPECT_EQ(WorldPixel({-3, 4}), kRed);
  EXPECT_EQ(WorldPixel({2, 4}), kRed);

  AddSprite("Blue", {0, -4, 0}, 1);
  AddSprite("Red", {1, -4, 0}, 2);
  AddSprite("Blue", {2, -4, 0}, 3);
  DrawFrame();
  EXPECT_EQ(scene->LastStats().sprites, 9);
  EXPECT_EQ(scene->LastStats().drawCalls, 4);  // reds, blue, red, blue
  // Red and Blue, and Red at its steady 20 x 20 pixels (Blue is new this frame: not yet).
  EXPECT_EQ(scene->LastStats().textures, 3);
  EXPECT_EQ(WorldPixel({1, -4}), kRed);
  EXPECT_EQ(WorldPixel({2, -4}), kBlue);

  int missingLines = 0;
  for (size_t at = log.Text().find("\"Missing\""); at != std::string::npos;
       at = log.Text().find("\"Missing\"", at + 1)) {
    ++missingLines;
  }
  EXPECT_EQ(missingLines, 1);
}

TEST_F(SceneRendererTest, SteadySizeGetsAPixelSizedTextureInTheSamePlace) {
  // World (0.2, 0.2) with a 0.81-unit sprite: 16.2 px wide from x 153.9, so the float quad and the snapped
  // one differ by a fraction of a pixel; the covered pixels must stay the same.
  SpriteRenderer* steady = AddSprite("Red", {0.2f, 0.2f, 0});
  steady->GetTransform().SetLocalScale({0.81f, 0.81f, 1});
  SpriteRenderer* growing = AddSprite("Blue", {-3, -3, 0});
  std::vector<std::vector<Rgba>> frames;
  for (int frame = 0; frame < 3; ++frame) {
    growing->GetTransform().SetLocalScale({1.0f + 0.1f * float(frame), 1.0f + 0.1f * float(frame), 1});
    DrawFrame();
    std::vector<Rgba> row;
    for (int x = 150; x < 175; ++x) row.push_back(PixelAt(x, 180));
    frames.push_back(row);
    // Frame 0 makes the two pictures; frame 1 adds Red at its steady size; Blue keeps changing size.
    EXPECT_EQ(scene->LastStats().textures, frame == 0 ? 2 : 3) << "frame " << frame;
  }
  EXPECT_EQ(frames[1], frames[0]);
  EXPECT_EQ(frames[2], frames[0]);
  EXPECT_EQ(frames[0][size_t(160 - 150)], kRed);
  EXPECT_EQ(frames[0][size_t(152 - 150)], kBlack);
  EXPECT_EQ(WorldPixel({-3, -3}), kBlue);
}

TEST_F(SceneRendererTest, NoMainCameraOrNoAreaDrawsNothing) {
  AddSprite("Red", {0, 0, 0});
  scene->Draw(world, {50, 0, 0, 384});
  EXPECT_EQ(scene->LastStats().drawCalls, 0);

  LogCapture log;
  camera->SetEnabled(false);
  DrawFrame();
  DrawFrame();
  EXPECT_EQ(scene->LastStats().sprites, 0);
  EXPECT_EQ(WorldPixel({0, 0}), kBlack);
  EXPECT_EQ(log.LineCount(), 1);
}

}  // namespace
}  // namespace engine::sdl
