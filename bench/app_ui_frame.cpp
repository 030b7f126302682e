// One UI frame over the whole 1080 x 1920 window through SDL's software renderer: two popups open (each a dimming
// backdrop, a 9-sliced panel, a ribbon with its title, a row of three stars, a text block and two buttons with
// titles) and the top bar (a strip, coin and life counters, a settings button), built from a package and shown
// by a UI root. One frame is the root's draw list collected (the layout: every transform, alpha and clip) and drawn,
// with the textures and text blocks already made. The same frame's backdrops, sliced pictures, plain pictures and
// texts drawn alone show where the time goes.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "platform/render/sprite.h"
#include "platform/resources/resources.h"
#include "platform/sdl/sdl_text.h"
#include "platform/sdl/sdl_ui_renderer.h"
#include "platform/ui/ui_component.h"
#include "platform/ui/ui_packages.h"
#include "platform/ui/ui_root.h"

namespace {

// Rounded soft-edged pictures in a colour picked from the name: the blending cost of panel art.
std::optional<engine::Image> PanelArt(const engine::Sprite& sprite) {
  const int size = sprite.name == "Panel" ? 96 : 64;
  const size_t hash = std::hash<std::string>{}(sprite.name);
  engine::Image image(size, size);
  const float radius = size * 0.25f;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float dx = std::max({radius - (float(x) + 0.5f), (float(x) + 0.5f) - (size - radius), 0.0f});
      const float dy = std::max({radius - (float(y) + 0.5f), (float(y) + 0.5f) - (size - radius), 0.0f});
      const float coverage = std::clamp(radius - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
      uint8_t* pixel = image.Pixel(x, y);
      pixel[0] = uint8_t(hash);
      pixel[1] = uint8_t(hash >> 8);
      pixel[2] = uint8_t(hash >> 16);
      pixel[3] = uint8_t(std::lround(coverage * 255.0f));
    }
  }
  return image;
}

constexpr const char* kFramePackage = R"(<package name="Frame" id="frmpk001">
  <component name="TopBar" size="1080,160">
    <image name="bar" sprite="Bar" size="1080,160" slice="20,20,20,20" relate="width"/>
    <image name="coin" sprite="Coin" pos="30,30" size="100,100"/>
    <text name="coins" pos="140,30" size="220,100" text="12,480" font-size="52" align="center" valign="middle" outline="#33194D" outline-width="3"/>
    <image name="heart" sprite="Heart" pos="420,30" size="100,100"/>
    <text name="lives" pos="530,30" size="80,100" text="5" font-size="52" align="center" valign="middle" outline="#33194D" outline-width="3"/>
    <text name="full" pos="610,30" size="160,100" text="Full" font-size="40" align="center" valign="middle" outline="#33194D" outline-width="3"/>
    <button name="settings" pos="940,30" size="110,100">
      <image name="back" sprite="Button" size="110,100" slice="20,20,20,20"/>
    </button>
  </component>
  <component name="Popup" size="1080,1920">
    <graph name="dim" size="1080,1920" color="#00000073" relate="size"/>
    <component name="n4" pos="90,360" size="900,1000" relate="center">
      <image name="panel" sprite="Panel" size="900,1000" slice="40,40,40,40"/>
      <image name="ribbon" sprite="Ribbon" pos="50,-60" size="800,160" slice="30,30,30,30"/>
      <text name="title" pos="50,-40" size="800,120" text="Level 12" font-size="64" align="center" valign="middle" outline="#33194D" outline-width="3"/>
      <image name="star1" sprite="Star" pos="160,140" size="160,160"/>
      <image name="star2" sprite="Star" pos="370,140" size="160,160"/>
      <image name="star3" sprite="Star" pos="580,140" size="160,160"/>
      <text name="body" pos="70,340" size="760,300" text="Clear every bubble of the top row before your shots run out, then collect the reward." font-size="44" wrap="true" align="center" valign="middle" outline="#33194D" outline-width="3"/>
      <button name="retry" pos="70,760" size="360,150">
        <image name="back" sprite="Button" size="360,150" slice="30,30,30,30"/>
        <text name="title" size="360,150" text="Retry" font-size="56" align="center" valign="middle" outline="#33194D" outline-width="3"/>
      </button>
      <button name="next" pos="470,760" size="360,150">
        <image name="back" sprite="Button" size="360,150" slice="30,30,30,30"/>
        <text name="title" size="360,150" text="Next" font-size="56" align="center" valign="middle" outline="#33194D" outline-width="3"/>
      </button>
    </component>
  </component>
</package>
)";

// The root with the top bar and two popups, the second a little lower than the first.
struct FrameUi {
  engine::Resources resources{""};
  engine::ui::UiPackages packages{resources};
  engine::ui::UiRoot root;
  bool ok = false;

  FrameUi() {
    if (!packages.AddPackageFromText(kFramePackage, "UI/Frame")) return;
    auto bar = packages.CreateComponent("Frame", "TopBar");
    auto first = packages.CreateComponent("Frame", "Popup");
    auto second = packages.CreateComponent("Frame", "Popup");
    if (!bar || !first || !second) return;
    root.SetWindowSize(1080, 1920);
    first->SetSize(root.Size());
    second->SetSize(root.Size());
    second->GetChildByPath("n4")->SetPosition({90, 520});
    root.AddView(std::move(bar));
    root.AddView(std::move(first), true);
    root.AddView(std::move(second), true);
    ok = true;
  }
};

// Draws over the whole 1080 x 1920 target each iteration, once textures and text blocks are made: the root's
// draw list collected and drawn, or only the items `keep` chooses from it (collected once).
// `intoSurface`: the UI renderer knows the surface it draws into (its fast paths), else everything goes through
// SDL's software renderer.
void DrawFrames(benchmark::State& state, bool (*keep)(const engine::ui::UiDrawItem&), bool intoSurface = true) {
  FrameUi frame;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* target = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  std::unique_ptr<engine::sdl::TextRenderer> text = target ? engine::sdl::TextRenderer::Open(target) : nullptr;
  if (!text || !frame.ok) {
    state.SkipWithError(frame.ok ? "no software renderer or no fonts" : "the frame's package did not build");
    if (target) SDL_DestroyRenderer(target);
    if (surface) SDL_FreeSurface(surface);
    return;
  }
  {
    engine::sdl::UiRenderer ui(target, PanelArt, text.get());
    if (intoSurface) ui.DrawIntoSurface(surface);
    const engine::sdl::UiView view = engine::sdl::FitUiRoot({1080, 1920});
    engine::ui::UiDrawList list;
    frame.root.CollectDrawList(list);
    if (keep) std::erase_if(list, [keep](const engine::ui::UiDrawItem& item) { return !keep(item); });
    for (int warm = 0; warm < 3; ++warm) ui.Draw(list, view);  // textures, pixel-sized textures and text blocks
    SDL_RenderFlush(target);
    for (auto _ : state) {
      if (!keep) {
        list.clear();
        frame.root.CollectDrawList(list);
      }
      ui.Draw(list, view);
      SDL_RenderFlush(target);
    }
    state.counters["items"] = ui.LastStats().items;
    state.counters["draw_calls"] = ui.LastStats().drawCalls;
  }
  text.reset();
  SDL_DestroyRenderer(target);
  SDL_FreeSurface(surface);
}

bool IsRect(const engine::ui::UiDrawItem& item) { return item.kind == engine::ui::UiDrawItem::Kind::Rect; }

void BM_UiFrameTwoPopupsAndTopBar(benchmark::State& state) { DrawFrames(state, nullptr); }
void BM_UiFrameTwoPopupsAndTopBarAllThroughSdl(benchmark::State& state) { DrawFrames(state, nullptr, false); }
void BM_UiFrameLayoutOnly(benchmark::State& state) {
  FrameUi frame;
  engine::ui::UiDrawList list;
  for (auto _ : state) {
    list.clear();
    frame.root.CollectDrawList(list);
    benchmark::DoNotOptimize(list.data());
  }
  state.counters["items"] = double(list.size());
}
void BM_UiFrameBackdropsOnly(benchmark::State& state) { DrawFrames(state, IsRect); }
void BM_UiFrameBackdropsOnlyThroughSdl(benchmark::State& state) { DrawFrames(state, IsRect, false); }
void BM_UiFrameSlicedPicturesOnly(benchmark::State& state) {
  DrawFrames(state, [](const engine::ui::UiDrawItem& item) {
    return item.kind == engine::ui::UiDrawItem::Kind::Picture && item.picture.slice.left > 0.0f;
  });
}
void BM_UiFramePlainPicturesOnly(benchmark::State& state) {
  DrawFrames(state, [](const engine::ui::UiDrawItem& item) {
    return item.kind == engine::ui::UiDrawItem::Kind::Picture && item.picture.slice.left <= 0.0f;
  });
}
void BM_UiFrameTextsOnly(benchmark::State& state) {
  DrawFrames(state, [](const engine::ui::UiDrawItem& item) { return item.kind == engine::ui::UiDrawItem::Kind::Text; });
}

}  // namespace

BENCHMARK(BM_UiFrameTwoPopupsAndTopBar)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UiFrameTwoPopupsAndTopBarAllThroughSdl)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UiFrameLayoutOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UiFrameBackdropsOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UiFrameBackdropsOnlyThroughSdl)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UiFrameSlicedPicturesOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UiFramePlainPicturesOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UiFrameTextsOnly)->Unit(benchmark::kMillisecond);
