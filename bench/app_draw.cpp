// One frame of the level scene drawn by the scene renderer into SDL's software renderer on a 1080 x 1920
// surface: a full board of 60 rows x 11 columns in eight colours, the launcher and its bubbles, with the
// textures already made. Measured with plain discs (a test art) and with the game's own art.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "app/art/game_art.h"
#include "level/level_harness.h"
#include "platform/core/random.h"
#include "platform/render/sprite.h"
#include "platform/sdl/sdl_scene_renderer.h"

namespace {

// A full board: every cell holds one of the eight plain colours, drawn at random from a fixed seed.
std::string FullBoardLevelText(int rows, int columns) {
  const int colours[] = {1, 2, 4, 5, 7, 8, 9, 10};
  engine::Random rng(7);
  std::ostringstream tiles;
  for (int row = 0; row < rows; ++row) {
    if (row > 0) tiles << ';';
    const int width = (row & 1) == 0 ? columns : columns - 1;
    for (int column = 0; column < width; ++column) {
      if (column > 0) tiles << ',';
      tiles << colours[rng.Range(0, 8)];
    }
  }
  std::ostringstream text;
  text << "{\"Number\": 1, \"Rows\": " << rows << ", \"Columns\": " << columns << ", \"NumBubbles\": 30"
       << ", \"Star1Score\": 100, \"Star2Score\": 200, \"Star3Score\": 300, \"Diff\": 0, \"Y\": 0,"
       << " \"ExtObjectInfo\": {\"Tiles\": \"" << tiles.str() << "\", \"Goals\": \"0,5\"}}";
  return text.str();
}

// A disc with a soft edge in a colour picked from the name: the blending cost of real bubble pictures.
std::optional<engine::Image> DiscArt(const engine::Sprite& sprite) {
  constexpr int kSize = 128;
  const size_t hash = std::hash<std::string>{}(sprite.name);
  engine::Image image(kSize, kSize);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const float dx = float(x) + 0.5f - kSize * 0.5f;
      const float dy = float(y) + 0.5f - kSize * 0.5f;
      const float coverage = std::clamp(kSize * 0.5f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
      uint8_t* pixel = image.Pixel(x, y);
      pixel[0] = uint8_t(hash);
      pixel[1] = uint8_t(hash >> 8);
      pixel[2] = uint8_t(hash >> 16);
      pixel[3] = uint8_t(std::lround(coverage * 255.0f));
    }
  }
  return image;
}

void DrawFullBoard(benchmark::State& state, engine::SpriteArt art) {
  Popvale::LevelHarnessOptions options;
  options.scene.levelText = FullBoardLevelText(60, 11);
  Popvale::LevelHarness harness(options);
  if (!harness.Scene().ok() || !harness.StartPlay()) {
    state.SkipWithError("the level did not start");
    return;
  }
  harness.StepFrames(60);  // let the opening scroll settle

  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* target = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  if (!target) {
    state.SkipWithError("no software renderer");
    if (surface) SDL_FreeSurface(surface);
    return;
  }
  {
    engine::sdl::SceneRenderer scene(target, std::move(art));
    const engine::Rect area = {0, 0, 1080, 1920};
    const auto frame = [&] {
      SDL_SetRenderDrawColor(target, 20, 24, 40, 255);
      SDL_RenderClear(target);
      scene.Draw(harness.GetEngine().GetWorld(), area);
      SDL_RenderFlush(target);
    };
    frame();  // makes the textures
    for (auto _ : state) frame();
    state.counters["sprites"] = scene.LastStats().sprites;
    state.counters["draw_calls"] = scene.LastStats().drawCalls;
    state.counters["textures"] = scene.LastStats().textures;
  }
  SDL_DestroyRenderer(target);
  SDL_FreeSurface(surface);
}

void BM_DrawFullBoardDiscArt(benchmark::State& state) { DrawFullBoard(state, DiscArt); }
void BM_DrawFullBoardGameArt(benchmark::State& state) { DrawFullBoard(state, app::MakeGameArt()); }

BENCHMARK(BM_DrawFullBoardDiscArt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawFullBoardGameArt)->Unit(benchmark::kMillisecond);

}  // namespace
