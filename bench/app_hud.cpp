// One level frame on the software path with the level's HUD: the engine's step, the scene and the UI root drawn
// into SDL's software renderer on a 1080 x 1920 surface, on level 1 with its HUD showing a combo and 20 floating
// scores (shown again every second, so they are always there). The same frame with the HUD's view hidden is the
// frame without it; the difference is what the HUD costs.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>

#include "app/art/game_art.h"
#include "level/hud/game_ui.h"
#include "level/level_harness.h"
#include "platform/sdl/sdl_scene_renderer.h"
#include "platform/sdl/sdl_text.h"
#include "platform/sdl/sdl_ui_renderer.h"
#include "platform/ui/ui_component.h"

namespace {

constexpr int kFloatingScores = 20;
constexpr int kFramesPerSecond = 60;

// Twenty scores in a band across the board's middle, and a combo of 12.
void ShowScoresAndCombo(Popvale::GameUi& hud) {
  for (int i = 0; i < kFloatingScores; ++i) {
    const float x = -3.6f + 0.38f * float(i);
    hud.ShowScore(60 + 10 * (i % 4), {x, float(i % 3) * 0.8f, 0.0f}, 1000 + 60 * i);
  }
  hud.ShowCombo(12, {0.0f, -1.0f, 0.0f});
}

void LevelFrame(benchmark::State& state) {
  const bool withHud = state.range(0) != 0;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    state.SkipWithError("no SDL video");
    return;
  }
  Popvale::LevelHarnessOptions options;
  options.scene.levelNumber = 1;
  options.assetsRoot = POPVALE_TEST_ASSETS;
  Popvale::LevelHarness harness(options);
  if (!harness.Scene().ok() || !harness.StartPlay() || !harness.Scene().gameUi) {
    state.SkipWithError("the level did not start");
    return;
  }
  Popvale::GameUi& hud = *harness.Scene().gameUi;
  hud.View()->SetVisible(withHud);

  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* target = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  if (!target) {
    state.SkipWithError("no software renderer");
    if (surface) SDL_FreeSurface(surface);
    return;
  }
  {
    std::unique_ptr<engine::sdl::TextRenderer> text = engine::sdl::TextRenderer::Open(target);
    engine::sdl::SceneRenderer scene(target, app::MakeGameArt());
    engine::sdl::UiRenderer ui(target, app::MakeGameArt(), text.get());
    ui.DrawIntoSurface(surface);
    const engine::Rect area = {0, 0, 1080, 1920};
    int frame = 0;
    const auto step = [&] {
      if (frame++ % kFramesPerSecond == 0) ShowScoresAndCombo(hud);
      harness.StepFrames(1);
      SDL_SetRenderDrawColor(target, 20, 24, 40, 255);
      SDL_RenderClear(target);
      scene.Draw(harness.GetEngine().GetWorld(), area);
      ui.DrawRoot(harness.GetEngine().GetUi(), {1080, 1920});
      SDL_RenderFlush(target);
    };
    for (int i = 0; i < kFramesPerSecond; ++i) step();  // the textures and glyphs are made
    for (auto _ : state) step();
    state.counters["floating_scores"] = hud.FloatingScores().ShowingCount();
  }
  SDL_DestroyRenderer(target);
  SDL_FreeSurface(surface);
}

BENCHMARK(LevelFrame)->ArgName("hud")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
