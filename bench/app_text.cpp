// Text drawing cost in SDL's software renderer on a 1080 x 1920 surface: a frame of cached strings, and the
// first drawing of a string (font lookup already done, the run rendered and uploaded).

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/sdl_text.h"

namespace {

struct TextTarget {
  TextTarget()
      : surface(SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_ARGB8888)),
        renderer(surface ? SDL_CreateSoftwareRenderer(surface) : nullptr),
        text(renderer ? engine::sdl::TextRenderer::Open(renderer) : nullptr) {}
  ~TextTarget() {
    text.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<engine::sdl::TextRenderer> text;
};

// Fifty HUD-like labels of mixed sizes, already in the cache: what a text-heavy frame costs.
void BM_FrameOfFiftyCachedStrings(benchmark::State& state) {
  TextTarget target;
  if (!target.text) {
    state.SkipWithError("no fonts or renderer");
    return;
  }
  std::vector<std::string> labels;
  for (int i = 0; i < 50; ++i)
    labels.push_back((i % 5 == 0 ? "第" + std::to_string(i) + "关 " : "Score ") + std::to_string(1000 * i + 7));
  const auto frame = [&] {
    for (int i = 0; i < 50; ++i) {
      target.text->Draw(labels[size_t(i)], 20.0f + float(i % 3) * 340.0f, 20.0f + float(i / 3) * 110.0f,
                        30 + (i % 3) * 15, engine::Color::White());
    }
    SDL_RenderFlush(target.renderer);
  };
  frame();  // fills the cache
  for (auto _ : state) frame();
  state.counters["cached_runs"] = target.text->CachedRuns();
}
BENCHMARK(BM_FrameOfFiftyCachedStrings)->Unit(benchmark::kMicrosecond);

// A string never drawn before, at the HUD's size: rendered by SDL_ttf, turned into a texture and drawn.
void BM_FirstDrawOfAString(benchmark::State& state) {
  TextTarget target;
  if (!target.text) {
    state.SkipWithError("no fonts or renderer");
    return;
  }
  int next = 0;
  target.text->Draw("warm", 0, 0, 50, engine::Color::White());  // opens the fonts of this size
  for (auto _ : state) {
    target.text->Draw("Score " + std::to_string(next++), 40.0f, 40.0f, 50, engine::Color::White());
    SDL_RenderFlush(target.renderer);
  }
}
BENCHMARK(BM_FirstDrawOfAString)->Unit(benchmark::kMicrosecond);

}  // namespace
