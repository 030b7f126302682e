// The window-surface drawing path under SDL's dummy video driver: it opens without OpenGL, draws a scene of the
// game's own art and a UI package with text to the same pixels as the software renderer on a memory surface,
// keeps its picture across presents and follows the window's size.

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/art/game_art.h"
#include "app/command_line.h"
#include "app/scenes/gallery_scene.h"
#include "app/ui_shot.h"
#include "platform/engine/engine.h"
#include "platform/sdl/design_view.h"
#include "platform/sdl/sdl_frame_loop.h"
#include "platform/sdl/sdl_scene_renderer.h"
#include "platform/sdl/sdl_system.h"
#include "platform/sdl/sdl_text.h"
#include "platform/sdl/sdl_ui_renderer.h"
#include "platform/sdl/sdl_window.h"
#include "surface_target.h"

namespace app {
namespace {

using engine::sdl::DrawingPath;
using engine::sdl::PixelSize;

constexpr PixelSize kSize = {540, 960};

// The surface's pixels, rows packed, colour channels only (a window's surface may have no alpha).
std::vector<Uint32> Colours(SDL_Surface* surface) {
  std::vector<Uint32> pixels;
  pixels.reserve(size_t(surface->w) * surface->h);
  for (int y = 0; y < surface->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < surface->w; ++x) {
      Uint8 r = 0, g = 0, b = 0;
      SDL_GetRGB(row[x], surface->format, &r, &g, &b);
      pixels.push_back(Uint32(r) << 16 | Uint32(g) << 8 | b);
    }
  }
  return pixels;
}

// Every sprite of the game under the "Win" package's finished look, texts included, as the game draws a frame:
// the background, the scene, the UI root over it; into `surface` directly when one is given.
std::vector<Uint32> DrawScene(SDL_Renderer* renderer, SDL_Surface* surface, SDL_Surface* readBack) {
  engine::EngineOptions options;
  options.assetsRoot = POPVALE_DEFAULT_ASSETS;
  engine::Engine engine(std::move(options));
  EXPECT_NE(Popvale::BuildGalleryScene(engine).camera, nullptr);
  AppOptions shot;
  shot.command = AppCommand::Shot;
  shot.scene = ShotScene::Ui;
  shot.uiPackage = "Win";
  std::string error;
  EXPECT_TRUE(BuildUiShot(engine, shot, {kSize.width, kSize.height}, error)) << error;
  engine.Step();

  const std::unique_ptr<engine::sdl::TextRenderer> text = engine::sdl::TextRenderer::Open(renderer);
  EXPECT_NE(text, nullptr);
  engine::sdl::SceneRenderer scene(renderer, MakeGameArt());
  engine::sdl::UiRenderer ui(renderer, MakeGameArt(), text.get());
  ui.DrawIntoSurface(surface);
  const engine::Color background = engine::sdl::kBackgroundColor;
  SDL_SetRenderDrawColor(renderer, Uint8(background.r * 255), Uint8(background.g * 255), Uint8(background.b * 255),
                         255);
  SDL_RenderClear(renderer);
  scene.Draw(engine.GetWorld(), engine::sdl::FitDesign(kSize).DesignRectInWindow());
  ui.DrawRoot(engine.GetUi(), kSize);
  SDL_RenderFlush(renderer);
  return Colours(readBack);
}

class WindowSurfaceTest : public testing::Test {
 protected:
  void SetUp() override {
    sdl_ = engine::sdl::SdlSystem::Start();
    ASSERT_NE(sdl_, nullptr);
    engine::sdl::WindowConfig config;
    config.size = kSize;
    config.path = DrawingPath::WindowSurface;
    window_ = engine::sdl::Window::Open(config);
    ASSERT_NE(window_, nullptr);
  }
  void TearDown() override {
    window_.reset();
    sdl_.reset();
  }

  std::unique_ptr<engine::sdl::SdlSystem> sdl_;
  std::unique_ptr<engine::sdl::Window> window_;
};

TEST_F(WindowSurfaceTest, DrawsWhatTheSoftwareRendererDrawsOnAMemorySurface) {
  EXPECT_EQ(window_->Path(), DrawingPath::WindowSurface);
  EXPECT_TRUE(window_->KeepsPicture());
  EXPECT_EQ(window_->RendererName(), "software");
  EXPECT_FALSE(window_->HasVsync());
  SDL_Surface* surface = window_->DrawingSurface();
  ASSERT_NE(surface, nullptr);
  ASSERT_EQ((PixelSize{surface->w, surface->h}), kSize);

  engine::sdl::SurfaceTarget memory(kSize.width, kSize.height);
  ASSERT_NE(memory.Renderer(), nullptr) << SDL_GetError();
  // The memory surface through SDL alone; the window with the UI blended and copied straight into its surface.
  const std::vector<Uint32> expected = DrawScene(memory.Renderer(), nullptr, memory.Surface());
  const std::vector<Uint32> drawn = DrawScene(window_->Renderer(), surface, surface);
  ASSERT_EQ(drawn.size(), expected.size());
  int different = 0;
  for (size_t i = 0; i < drawn.size(); ++i) {
    if (drawn[i] != expected[i] && different++ < 5) {
      ADD_FAILURE() << "at " << i % kSize.width << "," << i / kSize.width << ": " << std::hex << drawn[i]
                    << " in the window, " << expected[i] << " on the memory surface";
    }
  }
  EXPECT_EQ(different, 0);
  // Not a blank picture: the background, the art and the package all show.
  int background = 0;
  for (const Uint32 pixel : expected) background += pixel == expected.front();
  EXPECT_LT(background, int(expected.size()) / 2);

  // Presenting, whole or a region, leaves the picture in the surface for the next frame to build on.
  window_->Present();
  window_->PresentRegion(100, 200, 50, 60);
  window_->PresentRegion(-20, -20, 5000, 5000);
  EXPECT_EQ(Colours(window_->DrawingSurface()), drawn);
}

TEST_F(WindowSurfaceTest, ANewSizeGetsANewSurfaceAndTheSameRendererDrawsIntoIt) {
  const std::unique_ptr<engine::sdl::TextRenderer> text = engine::sdl::TextRenderer::Open(window_->Renderer());
  ASSERT_NE(text, nullptr);
  for (const PixelSize size : {PixelSize{960, 540}, PixelSize{300, 400}}) {
    SDL_SetWindowSize(window_->Handle(), size.width, size.height);
    SDL_PumpEvents();
    SDL_Surface* surface = window_->DrawingSurface();
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ((PixelSize{surface->w, surface->h}), size);
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(window_->Renderer(), &width, &height);
    EXPECT_EQ((PixelSize{width, height}), size);
    // A texture made before the change (the font's glyphs) still draws, into the new surface.
    window_->Clear({0, 0, 0, 1});
    text->Draw("Score 120", float(size.width) - 10.0f, float(size.height) - 40.0f, 30, {1, 1, 1, 1},
               engine::sdl::TextAlign::Right);
    SDL_RenderFlush(window_->Renderer());
    const std::vector<Uint32> pixels = Colours(window_->DrawingSurface());
    int lit = 0;
    for (int y = size.height - 40; y < size.height; ++y) {
      for (int x = size.width / 2; x < size.width; ++x) lit += pixels[size_t(y) * size.width + x] != 0;
    }
    EXPECT_GT(lit, 50) << size.width << "x" << size.height;
  }
}

}  // namespace
}  // namespace app
