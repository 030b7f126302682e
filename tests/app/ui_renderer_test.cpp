// The UI draw list drawn by the SDL back end into a software renderer: 9-slicing, transforms, clipping, texts and
// hosted objects, checked on the pixels.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/surface_target.h"
#include "platform/engine/engine.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"
#include "platform/sdl/sdl_text.h"
#include "platform/sdl/sdl_ui_renderer.h"
#include "platform/ui/ui_component.h"
#include "platform/ui/ui_graph.h"
#include "platform/ui/ui_text_measure.h"

namespace engine::sdl {
namespace {

constexpr Uint32 kRed = 0xFFFF0000;
constexpr Uint32 kGreen = 0xFF00FF00;
constexpr Uint32 kBlue = 0xFF0000FF;
constexpr Uint32 kWhite = 0xFFFFFFFF;
constexpr Uint32 kGrey = 0xFF808080;

void Fill(Image& image, int x0, int y0, int x1, int y1, Uint32 argb) {
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      uint8_t* p = image.Pixel(x, y);
      p[0] = uint8_t(argb >> 16), p[1] = uint8_t(argb >> 8), p[2] = uint8_t(argb), p[3] = uint8_t(argb >> 24);
    }
  }
}

// "Slice": 30 x 30, red 10 px corners, green edges, a blue middle. "Quarters": red, green over blue, white.
// "Red", "Blue": solid. "Flat": 30 x 30 solid grey, for seams between 9-sliced pieces. "Soft": 30 x 30, every
// texel different, alpha from clear at the rim to opaque in the core.
std::optional<Image> TestArt(const Sprite& sprite) {
  const bool big = sprite.name == "Slice" || sprite.name == "Flat" || sprite.name == "Soft";
  Image image(big ? 30 : 8, big ? 30 : 8);
  if (sprite.name == "Slice") {
    Fill(image, 0, 0, 30, 30, kGreen);
    Fill(image, 10, 10, 20, 20, kBlue);
    for (const auto& [x, y] : {std::pair{0, 0}, {20, 0}, {0, 20}, {20, 20}}) Fill(image, x, y, x + 10, y + 10, kRed);
  } else if (sprite.name == "Quarters") {
    Fill(image, 0, 0, 4, 4, kRed);
    Fill(image, 4, 0, 8, 4, kGreen);
    Fill(image, 0, 4, 4, 8, kBlue);
    Fill(image, 4, 4, 8, 8, kWhite);
  } else if (sprite.name == "Soft") {
    // Every colour and alpha varies; the outer ring is clear and the core opaque, so both special cases occur.
    for (int y = 0; y < 30; ++y) {
      for (int x = 0; x < 30; ++x) {
        const int ring = std::min({x, y, 29 - x, 29 - y});
        uint8_t* p = image.Pixel(x, y);
        p[0] = uint8_t(x * 8 + y), p[1] = uint8_t(255 - y * 8), p[2] = uint8_t(x * y), p[3] = uint8_t(std::min(255, ring * 23 + x % 3));
        if (ring == 0) p[3] = 0;
        if (ring >= 11) p[3] = 255;
      }
    }
  } else if (sprite.name == "Flat") {
    Fill(image, 0, 0, 30, 30, kGrey);
  } else if (sprite.name == "Red" || sprite.name == "Blue") {
    Fill(image, 0, 0, 8, 8, sprite.name == "Red" ? kRed : kBlue);
  } else {
    return std::nullopt;
  }
  return image;
}

ui::UiDrawItem Picture(const std::string& sprite, Vec2 position, Vec2 size) {
  ui::UiDrawItem item;
  item.kind = ui::UiDrawItem::Kind::Picture;
  item.transform.tx = position.x;
  item.transform.ty = position.y;
  item.size = size;
  item.picture.sprite = sprite;
  return item;
}

// A picture scaled by its transform, tinted and sliced.
ui::UiDrawItem ScaledPicture(const std::string& sprite, Vec2 position, Vec2 size, Vec2 scale, Color color,
                             SpriteBorder slice) {
  ui::UiDrawItem item = Picture(sprite, position, size);
  item.transform.a = scale.x, item.transform.d = scale.y;
  item.picture.color = color;
  item.picture.slice = slice;
  return item;
}

ui::UiDrawItem Text(const std::string& text, Vec2 position, Vec2 size, float fontSize) {
  ui::UiDrawItem item;
  item.kind = ui::UiDrawItem::Kind::Text;
  item.transform.tx = position.x;
  item.transform.ty = position.y;
  item.size = size;
  item.text.text = text;
  item.text.fontSize = fontSize;
  item.text.color = Color::White();
  return item;
}

// A 400 x 400 target with the root at scale 1 unless a test says otherwise.
class UiRendererTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    target = std::make_unique<SurfaceTarget>(400, 400);
    ASSERT_NE(target->Renderer(), nullptr) << SDL_GetError();
    if (std::filesystem::exists("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")) text = TextRenderer::Open(target->Renderer());
    ui = std::make_unique<UiRenderer>(target->Renderer(), TestArt, text.get());
  }
  void TearDown() override {
    ui.reset();
    text.reset();
    target.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  std::vector<Uint32> Draw(const ui::UiDrawList& list, const UiView& view = {}) {
    target->Clear();
    ui->Draw(list, view);
    return target->Pixels();
  }
  Uint32 At(const std::vector<Uint32>& pixels, int x, int y) const { return pixels[size_t(y) * 400 + size_t(x)]; }

  std::unique_ptr<SurfaceTarget> target;
  std::unique_ptr<TextRenderer> text;
  std::unique_ptr<UiRenderer> ui;
};

TEST_F(UiRendererTest, NineSlicedPictureKeepsItsCornersAtEverySize) {
  for (const Vec2 size : {Vec2{60, 60}, Vec2{200, 120}}) {
    SCOPED_TRACE(size.x);
    ui::UiDrawItem item = Picture("Slice", {20, 30}, size);
    item.picture.slice = {10, 10, 10, 10};
    const auto pixels = Draw({item});
    const int x0 = 20, y0 = 30, x1 = 20 + int(size.x), y1 = 30 + int(size.y);
    for (const auto& [x, y] : {std::pair{x0 + 1, y0 + 1}, {x0 + 9, y0 + 9}, {x1 - 9, y0 + 9}, {x0 + 9, y1 - 9}, {x1 - 2, y1 - 2}}) {
      EXPECT_EQ(At(pixels, x, y), kRed) << x << "," << y;
    }
    EXPECT_EQ(At(pixels, x0 + 11, y0 + 11), kBlue);
    EXPECT_EQ(At(pixels, x1 - 12, y1 - 12), kBlue);
    EXPECT_EQ(At(pixels, (x0 + x1) / 2, y0 + 5), kGreen);
    EXPECT_EQ(At(pixels, x0 + 5, (y0 + y1) / 2), kGreen);
    EXPECT_EQ(At(pixels, x1 + 1, y0 + 5), kBackground);
  }
}

// The largest difference of any channel between two pixels.
int ChannelDistance(Uint32 a, Uint32 b) {
  int most = 0;
  for (int shift = 0; shift < 32; shift += 8) most = std::max(most, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
  return most;
}

TEST_F(UiRendererTest, FadedNineSlicedPictureHasNoSeamsAtItsPieceEdges) {
  // A solid picture, half transparent, at fractional places and scales (a panel mid-transition): every pixel
  // inside the box comes out alike, so no row or column at a piece edge is blended twice or left out.
  const struct {
    Vec2 position;
    float scale;
  } cases[] = {{{20.4f, 30.6f}, 1.37f}, {{51.7f, 12.2f}, 0.83f}, {{10.5f, 10.5f}, 1.0f}, {{33.3f, 47.9f}, 2.11f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scale);
    ui::UiDrawItem item = Picture("Flat", c.position, {150, 120});
    item.transform.a = item.transform.d = c.scale;
    item.picture.slice = {10, 10, 10, 10};
    item.picture.color = {1.0f, 1.0f, 1.0f, 0.5f};
    const auto pixels = Draw({item});
    const int x0 = int(std::ceil(c.position.x)) + 1, y0 = int(std::ceil(c.position.y)) + 1;
    const int x1 = int(std::floor(c.position.x + 150 * c.scale)) - 1, y1 = int(std::floor(c.position.y + 120 * c.scale)) - 1;
    const Uint32 inside = At(pixels, (x0 + x1) / 2, (y0 + y1) / 2);
    ASSERT_GT(ChannelDistance(inside, kBackground), 20);
    int worst = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) worst = std::max(worst, ChannelDistance(At(pixels, x, y), inside));
    }
    EXPECT_LE(worst, 1);
  }
}

// The list drawn over the patterned target twice, through SDL and straight into the surface: the stats of each
// and the pixels whose colour (and alpha, in a format that has it) differ, the first few reported. `text` draws
// the texts (through the target's renderer).
struct BothWays {
  UiDrawStats bySdl;
  UiDrawStats direct;
  int different = 0;
};

BothWays DrawBothWays(SurfaceTarget& target, const ui::UiDrawList& list, bool text = false) {
  const Uint32 compared = SDL_ISPIXELFORMAT_ALPHA(target.Surface()->format->format) ? 0xFFFFFFFFu : 0x00FFFFFFu;
  std::unique_ptr<TextRenderer> texts = text ? TextRenderer::Open(target.Renderer()) : nullptr;
  EXPECT_EQ(texts != nullptr, text) << "the Debian font package fonts-dejavu-core is not installed";
  BothWays result;
  const auto draw = [&](bool intoSurface) {
    target.FillWithPattern();
    UiRenderer ui(target.Renderer(), TestArt, texts.get());
    if (intoSurface) ui.DrawIntoSurface(target.Surface());
    ui.Draw(list, {});
    (intoSurface ? result.direct : result.bySdl) = ui.LastStats();
    return target.Pixels();
  };
  const std::vector<Uint32> bySdl = draw(false);
  const std::vector<Uint32> direct = draw(true);
  for (size_t i = 0; i < bySdl.size(); ++i) {
    if (((bySdl[i] ^ direct[i]) & compared) != 0 && result.different++ < 5) {
      ADD_FAILURE() << "at " << i % size_t(target.Width()) << "," << i / size_t(target.Width()) << ": " << std::hex
                    << bySdl[i] << " by SDL, " << direct[i];
    }
  }
  return result;
}

TEST(UiSurfaceBlendTest, RectsBlendedIntoTheSurfaceMatchSdlsOwnBlending) {
  // Translucent, nearly clear, nearly and fully opaque rectangles, one clipped, over a target of
  // every shade (its alpha too), in both byte orders and in the window's format without alpha: drawn straight
  // into the surface they come out as SDL draws them (without alpha: in every colour channel).
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  const auto rect = [](Vec2 position, Vec2 size, Color fill) {
    ui::UiDrawItem item;
    item.kind = ui::UiDrawItem::Kind::Rect;
    item.transform.tx = position.x, item.transform.ty = position.y;
    item.size = size;
    item.fill = fill;
    return item;
  };
  ui::UiDrawList list = {rect({0, 0}, {200, 150}, {0.0f, 0.0f, 0.0f, 0.45f}),
                         rect({17, 9}, {120, 100}, {0.9f, 0.3f, 0.6f, 0.02f}),
                         rect({40, 30}, {101, 77}, {0.2f, 0.8f, 1.0f, 0.996f}),
                         rect({150, 100}, {40, 30}, {1.0f, 1.0f, 0.0f, 1.0f}),
                         rect({5, 60}, {190, 80}, {0.5f, 0.25f, 0.75f, 0.6f})};
  list[4].clip = {30, 70, 100, 40};
  for (const Uint32 format :
       {Uint32(SDL_PIXELFORMAT_ARGB8888), Uint32(SDL_PIXELFORMAT_ABGR8888), Uint32(SDL_PIXELFORMAT_RGB888)}) {
    SCOPED_TRACE(SDL_GetPixelFormatName(format));
    SurfaceTarget target(200, 150, format);
    ASSERT_NE(target.Renderer(), nullptr) << SDL_GetError();
    const BothWays drawn = DrawBothWays(target, list);
    EXPECT_GT(drawn.bySdl.drawCalls, 0);
    EXPECT_EQ(drawn.direct.drawCalls, 0);  // the direct path sends nothing to SDL
    EXPECT_EQ(drawn.different, 0);
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(UiSurfaceCopyTest, PicturesCopiedIntoTheSurfaceMatchSdlsOwnCopies) {
  // Plain and 9-sliced pictures with soft alpha, at their own size and stretched or shrunk, at fractional places
  // and scales, tinted and faded, one clipped, one partly off the target, opaque slices over a translucent
  // rectangle; over a target of every shade (its alpha too): drawn straight into the surface they come out as SDL
  // draws them.
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  const Color white = Color::White();
  const SpriteBorder none = {0, 0, 0, 0};
  const SpriteBorder ten = {10, 10, 10, 10};
  ui::UiDrawList list = {
      ScaledPicture("Soft", {3, 4}, {30, 30}, {1, 1}, white, none),                           // its own size
      ScaledPicture("Soft", {40.6f, 2.3f}, {30, 30}, {1.7f, 2.3f}, white, none),              // stretched
      ScaledPicture("Soft", {100.2f, 10.7f}, {30, 30}, {0.61f, 0.77f}, {1, 0.5f, 0.25f, 0.7f}, none),  // shrunk, tinted
      ScaledPicture("Soft", {5.5f, 80.5f}, {30, 30}, {1, 1}, {0.3f, 0.9f, 0.6f, 1}, none),     // own size, tinted
      ScaledPicture("Soft", {10.3f, 40.8f}, {150, 120}, {1.13f, 0.91f}, {0.9f, 0.8f, 1, 0.6f}, ten),  // sliced, faded
      ScaledPicture("Soft", {60, 60}, {100, 70}, {1, 1}, white, ten),                         // sliced, corners unscaled
      ScaledPicture("Slice", {100.4f, 20.2f}, {70, 90}, {1.3f, 1.1f}, white, ten),            // opaque slices: copied
      ScaledPicture("Soft", {150.5f, 100.5f}, {90, 90}, {1.2f, 1.2f}, white, ten),            // off the bottom right
      ScaledPicture("Soft", {20.7f, 95.1f}, {160, 50}, {1.05f, 1}, {1, 1, 1, 0.8f}, ten),     // clipped
  };
  list.back().clip = {45.5f, 100.2f, 77.3f, 31.6f};
  // Translucent rectangles under and over the opaque slices: the one under is left out where they cover it.
  ui::UiDrawItem dim;
  dim.kind = ui::UiDrawItem::Kind::Rect;
  dim.size = {200, 150};
  dim.fill = {0.1f, 0.0f, 0.2f, 0.45f};
  list.insert(list.begin(), dim);
  dim.fill = {0.9f, 0.7f, 0.0f, 0.3f};
  dim.transform.tx = 90.5f;
  dim.size = {60, 70};
  list.push_back(dim);
  // ARGB8888 as the game's pictures are made, and the window's format without alpha (colour channels compared).
  for (const Uint32 format : {Uint32(SDL_PIXELFORMAT_ARGB8888), Uint32(SDL_PIXELFORMAT_RGB888)}) {
    SCOPED_TRACE(SDL_GetPixelFormatName(format));
    SurfaceTarget target(200, 150, format);
    ASSERT_NE(target.Renderer(), nullptr) << SDL_GetError();
    const BothWays drawn = DrawBothWays(target, list);
    EXPECT_EQ(drawn.direct.drawCalls, 1);  // only the pieces reaching outside the target go to SDL
    EXPECT_EQ(drawn.direct.items, int(list.size()));
    EXPECT_EQ(drawn.different, 0);
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(UiSurfaceCopyTest, WhatALaterOpaqueCopyCoversIsLeftOutWithThePixelsUnchanged) {
  // Soft pictures, a rectangle, a 9-slice and texts under a large opaque 9-slice: one picture and one text covered
  // whole, the others partly (one stretched so that its sampling depends on the whole copy, one clipped, a faded
  // text, a turned one drawn through SDL); what is left shows through as SDL draws it.
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  const SpriteBorder none = {0, 0, 0, 0};
  const SpriteBorder ten = {10, 10, 10, 10};
  ui::UiDrawItem dim;
  dim.kind = ui::UiDrawItem::Kind::Rect;
  dim.size = {200, 150};
  dim.fill = {0.1f, 0.0f, 0.2f, 0.45f};
  ui::UiDrawList list = {
      dim,
      ScaledPicture("Soft", {60.5f, 40.5f}, {30, 30}, {1, 1}, Color::White(), none),             // covered whole
      ScaledPicture("Soft", {20.3f, 10.6f}, {30, 30}, {2.7f, 1.9f}, {1, 0.6f, 0.8f, 0.9f}, none),  // stretched, partly
      ScaledPicture("Soft", {110.2f, 70.7f}, {80, 70}, {1.1f, 0.9f}, Color::White(), ten),       // sliced, partly
      ScaledPicture("Soft", {30.5f, 90.5f}, {30, 30}, {1.3f, 1.3f}, Color::White(), none),       // clipped, partly
      Text("Hidden", {70, 50}, {60, 30}, 16),                                                    // covered whole
      Text("Half in, half out", {10.4f, 25.6f}, {120, 40}, 18),                                  // partly
      Text("Turned", {150, 20}, {50, 30}, 14),                                                    // through SDL
      ScaledPicture("Slice", {45.4f, 30.2f}, {100, 80}, {1.2f, 1.1f}, Color::White(), ten),      // the opaque cover
  };
  list[4].clip = {35.2f, 95.6f, 40.3f, 20.1f};
  list[6].text.color.a = 0.6f;
  list[6].text.outline = {0.2f, 0.1f, 0.3f, 0.6f};
  list[6].text.outlineWidth = 2;
  list[7].transform = {0.0f, 1.0f, -1.0f, 0.0f, 180.0f, 20.0f};
  for (const Uint32 format : {Uint32(SDL_PIXELFORMAT_ARGB8888), Uint32(SDL_PIXELFORMAT_RGB888)}) {
    SCOPED_TRACE(SDL_GetPixelFormatName(format));
    SurfaceTarget target(200, 150, format);
    ASSERT_NE(target.Renderer(), nullptr) << SDL_GetError();
    const BothWays drawn = DrawBothWays(target, list, true);
    EXPECT_EQ(drawn.direct.drawCalls, 0);  // the turned text goes through the text renderer's own batch
    EXPECT_EQ(drawn.direct.items, int(list.size()));
    EXPECT_EQ(drawn.different, 0);
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST_F(UiRendererTest, RotatedPictureLandsWhereItsTransformSays) {
  // A quarter turn clockwise about the box's top-left at root (300, 100): local (x, y) -> (300 - y, 100 + x),
  // on a 540 x 960 window's root, drawn at half scale.
  const UiView view = FitUiRoot({540, 960});
  ASSERT_FLOAT_EQ(view.scale, 0.5f);
  ui::UiDrawItem item = Picture("Quarters", {300, 100}, {100, 100});
  item.transform.a = 0, item.transform.b = 1, item.transform.c = -1, item.transform.d = 0;
  const auto pixels = Draw({item}, view);
  const auto half = [&](float x, float y) { return At(pixels, int(x * 0.5f), int(y * 0.5f)); };
  EXPECT_EQ(half(275, 125), kRed);    // local top-left quarter
  EXPECT_EQ(half(275, 175), kGreen);  // top-right
  EXPECT_EQ(half(225, 125), kBlue);   // bottom-left
  EXPECT_EQ(half(225, 175), kWhite);  // bottom-right
  EXPECT_EQ(half(325, 125), kBackground);  // where the unturned picture would be
}

TEST_F(UiRendererTest, ClipRectCutsItsItemAndNoOther) {
  ui::UiDrawItem clipped = Picture("Red", {50, 50}, {100, 100});
  clipped.clip = {50, 50, 50, 100};
  const ui::UiDrawItem free = Picture("Blue", {50, 200}, {100, 100});
  const auto pixels = Draw({clipped, free});
  EXPECT_EQ(At(pixels, 60, 60), kRed);
  EXPECT_EQ(At(pixels, 99, 140), kRed);
  EXPECT_EQ(At(pixels, 101, 60), kBackground);
  EXPECT_EQ(At(pixels, 140, 210), kBlue);
}

TEST_F(UiRendererTest, HostedObjectAppearsInItsGraphWithItsOwnTransforms) {
  Engine engine;
  World& world = engine.GetWorld();
  // The host sits under a far-away parent: only its place relative to that parent counts.
  GameObject* parent = world.CreateObject("Parent");
  parent->GetTransform().SetPosition({900, -700, 0});
  GameObject* host = world.CreateObject("Host");
  host->GetTransform().SetParent(&parent->GetTransform(), false);
  host->GetTransform().SetLocalScale({2, 2, 1});
  host->AddComponent<SpriteRenderer>()->SetSprite(std::make_shared<const Sprite>("Red", 20, 20, 1.0f));
  GameObject* child = world.CreateObject("Child");
  child->GetTransform().SetParent(&host->GetTransform(), false);
  child->GetTransform().SetLocalPosition({40, 30, 0});
  child->AddComponent<SpriteRenderer>()->SetSprite(std::make_shared<const Sprite>("Blue", 10, 10, 1.0f));

  ui::UiDrawItem graph;
  graph.kind = ui::UiDrawItem::Kind::Rect;
  graph.transform.tx = 100, graph.transform.ty = 100;
  graph.size = {200, 200};
  graph.fill = {0.5f, 0.5f, 0.5f, 1.0f};
  ui::UiDrawItem hosted = graph;
  hosted.kind = ui::UiDrawItem::Kind::Object;
  hosted.hosted.object = host;
  const auto pixels = Draw({graph, hosted});
  const Uint32 grey = At(pixels, 105, 105);
  EXPECT_NE(grey, kBackground);
  EXPECT_EQ(At(pixels, 200, 200), kRed);  // the host at the box's centre
  EXPECT_EQ(At(pixels, 218, 200), kRed);  // 40 px wide by its scale
  EXPECT_EQ(At(pixels, 280, 140), kBlue);  // the child: (40, 30) up and right, scaled by the host
  EXPECT_EQ(At(pixels, 280, 260), grey);   // not mirrored below
  EXPECT_EQ(At(pixels, 230, 200), grey);
}

TEST_F(UiRendererTest, AHostedObjectFollowsItsGraphsPlaceScaleAlphaAndVisibility) {
  Engine engine;
  GameObject* host = engine.GetWorld().CreateObject("Host");
  host->AddComponent<SpriteRenderer>()->SetSprite(std::make_shared<const Sprite>("Red", 20, 20, 1.0f));
  ui::UiComponent view;
  view.SetSize({400, 400});
  auto* graph = static_cast<ui::UiGraph*>(view.AddChild(std::make_unique<ui::UiGraph>()));
  graph->SetPosition({100, 100});
  graph->SetSize({100, 100});
  graph->SetHostedObject(host);
  const auto draw = [&] {
    ui::UiDrawList list;
    ui::CollectObject(view, list, ui::UiDrawState{});
    return Draw(list);
  };
  const auto redAt = [&](const std::vector<Uint32>& pixels, int x, int y) { return At(pixels, x, y) == kRed; };

  auto pixels = draw();
  EXPECT_TRUE(redAt(pixels, 150, 150));  // at the graph's centre, 20 px wide
  EXPECT_FALSE(redAt(pixels, 162, 150));
  view.SetPosition({120, 60});  // the graph's parent moves: the object goes with it
  pixels = draw();
  EXPECT_TRUE(redAt(pixels, 270, 210));
  EXPECT_FALSE(redAt(pixels, 150, 150));
  graph->SetScale({2, 2});  // about its centre: the object doubles where it is
  pixels = draw();
  EXPECT_TRUE(redAt(pixels, 270 + 18, 210));
  EXPECT_FALSE(redAt(pixels, 270 + 22, 210));
  view.SetAlpha(0.5f);  // the UI's alpha fades it
  pixels = draw();
  const Uint32 faded = At(pixels, 270, 210);
  EXPECT_NE(faded, kRed);
  EXPECT_NEAR(int((faded >> 16) & 0xFF), 128 + int(((kBackground >> 16) & 0xFF) / 2), 2);
  view.SetAlpha(1.0f);
  graph->SetVisible(false);
  pixels = draw();
  EXPECT_EQ(std::count(pixels.begin(), pixels.end(), kRed), 0);
}

class UiTextTest : public UiRendererTest {
 protected:
  void SetUp() override {
    UiRendererTest::SetUp();
    if (!text) GTEST_SKIP() << "the Debian font package fonts-dejavu-core is not installed";
  }
  DiffCount Changes(const std::vector<Uint32>& pixels, const PixelBox& box) {
    return CountChanges(Background(*target), pixels, 400, box);
  }
};

TEST_F(UiTextTest, OutlinedWrappedTextStaysInsideItsBox) {
  ui::UiDrawItem item = Text("The quick brown fox jumps over the lazy dog again", {40, 20}, {300, 360}, 40);
  item.text.wrap = true;
  item.text.outline = {1.0f, 0.9f, 0.0f, 1.0f};
  item.text.outlineWidth = 4;
  item.text.align = ui::TextHAlign::Center;
  item.text.valign = ui::TextVAlign::Middle;
  const auto pixels = Draw({item});
  const DiffCount changes = Changes(pixels, {40, 20, 340, 380});
  EXPECT_EQ(changes.outside, 0);
  EXPECT_GT(changes.bounds.y1 - changes.bounds.y0, 3 * 40);  // four lines at least
  EXPECT_GT(changes.bounds.x1 - changes.bounds.x0, 200);
  // Centred both ways: the margins left and right, above and below, match within a few pixels.
  EXPECT_NEAR(changes.bounds.x0 - 40, 340 - changes.bounds.x1, 8);
  EXPECT_NEAR(changes.bounds.y0 - 20, 380 - changes.bounds.y1, 12);
  int outline = 0, fill = 0;
  for (const Uint32 p : pixels) {
    const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    outline += r > 230 && g > 200 && b < 40;
    fill += r > 245 && g > 245 && b > 245;
  }
  EXPECT_GT(outline, 200);
  EXPECT_GT(fill, 200);
}

TEST_F(UiTextTest, TextAtHalfAlphaDrawsAtHalfCoverage) {
  // Upright at its rendered size (copied), stretched wider than its rendered size or turned (drawn as
  // geometry), and outlined: the sum of the changes a half-transparent text makes is about half of what the opaque one makes.
  const auto strength = [&](const ui::UiDrawItem& item) {
    const auto pixels = Draw({item});
    long sum = 0;
    for (const Uint32 p : pixels) sum += ChannelDistance(p, kBackground);
    return double(sum);
  };
  const struct {
    const char* name;
    float stretch;
    float turn;  // radians
    float outlineWidth;
  } cases[] = {{"upright", 1.0f, 0.0f, 0.0f},
               {"stretched", 1.3f, 0.0f, 0.0f},
               {"turned", 1.0f, 0.3f, 0.0f},
               {"outlined", 1.0f, 0.0f, 3.0f},
               {"stretched outlined", 0.9f, 0.0f, 3.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ui::UiDrawItem item = Text("Level complete", {20, 20}, {300, 60}, 40);
    item.transform.a = c.stretch * std::cos(c.turn), item.transform.b = c.stretch * std::sin(c.turn);
    item.transform.c = -std::sin(c.turn), item.transform.d = std::cos(c.turn);
    item.text.outlineWidth = c.outlineWidth;
    item.text.outline = {1.0f, 0.9f, 0.0f, 1.0f};
    const double opaque = strength(item);
    ASSERT_GT(opaque, 1000.0);
    // The hierarchy's alpha reaches the fill and the outline alike (both carry it).
    item.text.color.a = 0.5f;
    item.text.outline.a = 0.5f;
    EXPECT_NEAR(strength(item) / opaque, 0.5, 0.05);
  }
}

// A text thousands of lines long (a block 120,000 pixels tall) is rendered only where the target shows it: the
// lines in view come out as those of a short text that fits, aligned to the top, the middle or the bottom, and no
// picture of it is larger than the target.
TEST_F(UiTextTest, ATextFarTallerThanTheTargetDrawsOnlyThePartInView) {
  const auto lines = [](int first, int last) {
    std::string text;
    for (int i = first; i < last; ++i) text += (i > first ? "\nrow " : "row ") + std::to_string(i);
    return text;
  };
  constexpr int kLines = 6000, kShown = 14, kPixels = 20;
  const struct {
    ui::TextVAlign valign;
    std::string shortText;
    int y0;  // the rows compared: [y0, y0 + kShown * kPixels)
  } cases[] = {
      {ui::TextVAlign::Top, lines(0, kShown), 20},
      {ui::TextVAlign::Middle, lines(kLines / 2 - kShown / 2, kLines / 2 + kShown / 2), 200 - kShown / 2 * kPixels},
      {ui::TextVAlign::Bottom, lines(kLines - kShown, kLines), 380 - kShown * kPixels},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.valign));
    ui::UiDrawItem item = Text(lines(0, kLines), {20, 20}, {360, 360}, float(kPixels));
    item.text.valign = c.valign;
    const std::vector<Uint32> longPixels = Draw({item});
    PlacedBlock placed;
    ASSERT_TRUE(text->Place(item.text, item.size, {{20, 20}, {1, 0}, {0, 1}}, placed));
    ASSERT_NE(placed.pixels, nullptr);
    EXPECT_LE(placed.pixels->width, 402);
    EXPECT_LE(placed.pixels->height, 402);

    item.text.text = c.shortText;
    const std::vector<Uint32> shortPixels = Draw({item});
    const auto rows = [&](const std::vector<Uint32>& pixels) {
      return std::vector<Uint32>(pixels.begin() + c.y0 * 400, pixels.begin() + (c.y0 + kShown * kPixels) * 400);
    };
    EXPECT_EQ(rows(longPixels), rows(shortPixels));
    EXPECT_GT(Changes(shortPixels, {0, 0, 400, 400}).inside, 500);
  }
}

TEST_F(UiTextTest, RotatedTextTurnsWithItsBox) {
  // A one-line box 300 x 50 turned a quarter clockwise about its top-left at (250, 40): it runs down the target.
  ui::UiDrawItem item = Text("Level complete", {250, 40}, {300, 50}, 40);
  item.transform.a = 0, item.transform.b = 1, item.transform.c = -1, item.transform.d = 0;
  const DiffCount changes = Changes(Draw({item}), {200, 40, 250, 340});
  EXPECT_EQ(changes.outside, 0);
  EXPECT_GT(changes.inside, 300);
  EXPECT_GT(changes.bounds.y1 - changes.bounds.y0, 3 * (changes.bounds.x1 - changes.bounds.x0));
}

TEST_F(UiTextTest, EveryScriptDrawsAndCjkWrapsByCharacters) {
  const bool cjk = text->HasCjkFont();
  const struct {
    const char* text;
    bool needsCjk;
  } cases[] = {{"Уровень пройден", false}, {"Ежедневная награда", false}, {"恭喜过关", true}, {"ステージクリア", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    if (c.needsCjk && !cjk) continue;
    const DiffCount changes = Changes(Draw({Text(c.text, {10, 10}, {380, 60}, 40)}), {10, 10, 390, 70});
    EXPECT_EQ(changes.outside, 0);
    EXPECT_GT(changes.inside, 300);
  }
  if (!cjk) GTEST_SKIP() << "fonts-wqy-microhei is not installed: CJK wrapping not checked";
  // No spaces at all: the lines break between characters and stay inside the box.
  ui::UiDrawItem wrapped = Text("恭喜你完成了这一关继续加油吧朋友们", {50, 50}, {200, 300}, 40);
  wrapped.text.wrap = true;
  const DiffCount changes = Changes(Draw({wrapped}), {50, 50, 250, 350});
  EXPECT_EQ(changes.outside, 0);
  EXPECT_GT(changes.bounds.y1 - changes.bounds.y0, 2 * 40);
}

TEST_F(UiTextTest, LinkIsUnderlinedInTheLinkColour) {
  ui::UiDrawItem item = Text("Read the terms here", {10, 10}, {380, 60}, 40);
  item.text.links.push_back({9, 14, "https://example.org/terms"});  // "terms"
  const auto pixels = Draw({item});
  int blue = 0;
  int blueRowMax = 0;
  for (int y = 10; y < 70; ++y) {
    int row = 0;
    for (int x = 0; x < 400; ++x) {
      const Uint32 p = At(pixels, x, y);
      row += ((p & 0xFF) > 200 && ((p >> 16) & 0xFF) < 100);
    }
    blue += row;
    blueRowMax = std::max(blueRowMax, row);
  }
  EXPECT_GT(blue, 100);
  // The underline is one row of link colour as wide as the word.
  EXPECT_GT(blueRowMax, 60);
}

TEST_F(UiTextTest, ALinkIsHitWhereItIsDrawnOnEveryLineItWrapsOnto) {
  // Centred and wrapped, the link runs over two lines: on each, the span the text renderer lays out for hit-testing
  // is the span its underline is drawn over, and a point inside it finds the link.
  ui::UiDrawItem item = Text("Please read the terms of service before you play", {10.3f, 20.0f}, {230, 200}, 28);
  item.text.wrap = true;
  item.text.align = ui::TextHAlign::Center;
  item.text.links.push_back({12, 32, "https://example.org/terms"});  // "the terms of service"
  const auto pixels = Draw({item});
  std::vector<ui::UiGlyphBox> glyphs;
  text->LayOut(item.text, item.size, 1.0f, glyphs);
  ASSERT_FALSE(glyphs.empty());

  // The link's glyph boxes by line (their top), in target pixels.
  std::map<int, std::pair<float, float>> laidOut;
  for (const ui::UiGlyphBox& glyph : glyphs) {
    if (glyph.begin < 12 || glyph.begin >= 32) continue;
    const int top = int(std::lround(item.transform.ty + glyph.box.y));
    auto [at, added] = laidOut.try_emplace(top, 1e9f, -1e9f);
    at->second.first = std::min(at->second.first, item.transform.tx + glyph.box.x);
    at->second.second = std::max(at->second.second, item.transform.tx + glyph.box.x + glyph.box.width);
    EXPECT_GT(glyph.box.height, 20.0f);
  }
  ASSERT_EQ(laidOut.size(), 2u);
  const auto isLink = [](Uint32 p) { return (p & 0xFF) > 200 && ((p >> 16) & 0xFF) < 100; };
  for (const auto& [top, span] : laidOut) {
    SCOPED_TRACE(testing::Message() << "line at " << top);
    // The underline: the widest row of link colour in the line.
    int left = 400, right = -1, widest = 0;
    for (int y = top; y < top + 28; ++y) {
      int rowLeft = 400, rowRight = -1;
      for (int x = 0; x < 400; ++x) {
        if (isLink(At(pixels, x, y))) rowLeft = std::min(rowLeft, x), rowRight = x;
      }
      if (rowRight - rowLeft > widest) widest = rowRight - rowLeft, left = rowLeft, right = rowRight + 1;
    }
    EXPECT_NEAR(float(left), span.first, 1.0f);
    EXPECT_NEAR(float(right), span.second, 1.0f);
    for (const float x : {float(left) + 1.5f, float(right) - 1.5f}) {
      const size_t at = ui::CharacterAt(*text, item.text, item.size, 1.0f,
                                        {x - item.transform.tx, float(top) + 14.0f - item.transform.ty});
      EXPECT_TRUE(at >= 12 && at < 32) << "at x " << x << ": character " << at;
    }
  }
}

}  // namespace
}  // namespace engine::sdl
