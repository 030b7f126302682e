// One UI frame over the whole 1080 x 1920 window, drawn by the UI renderer into SDL's software renderer: two
// popups open (each a dimming backdrop, a 9-sliced panel, a ribbon with its title, a row of three stars, a text
// block and two buttons with titles) and the top bar (a strip, coin and life counters, a settings button). The
// textures and text blocks are already made; the frame is a draw list as the toolkit hands it over (the layout is
// not part of it). The same frame's backdrops, sliced pictures, plain pictures and texts alone show where the time
// goes.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "platform/render/sprite.h"
#include "platform/sdl/sdl_text.h"
#include "platform/sdl/sdl_ui_renderer.h"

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

engine::ui::UiDrawItem Box(engine::ui::UiDrawItem::Kind kind, float x, float y, float w, float h) {
  engine::ui::UiDrawItem item;
  item.kind = kind;
  item.transform.tx = x;
  item.transform.ty = y;
  item.size = {w, h};
  return item;
}

engine::ui::UiDrawItem Picture(const std::string& sprite, float x, float y, float w, float h, float inset = 0.0f) {
  engine::ui::UiDrawItem item = Box(engine::ui::UiDrawItem::Kind::Picture, x, y, w, h);
  item.picture.sprite = sprite;
  item.picture.slice = {inset, inset, inset, inset};
  return item;
}

engine::ui::UiDrawItem Label(const std::string& text, float x, float y, float w, float h, float size, bool wrap = false) {
  engine::ui::UiDrawItem item = Box(engine::ui::UiDrawItem::Kind::Text, x, y, w, h);
  item.text.text = text;
  item.text.fontSize = size;
  item.text.align = engine::ui::TextHAlign::Center;
  item.text.valign = engine::ui::TextVAlign::Middle;
  item.text.outline = {0.2f, 0.1f, 0.3f, 1.0f};
  item.text.outlineWidth = 3.0f;
  item.text.wrap = wrap;
  return item;
}

void AddPopup(engine::ui::UiDrawList& list, float top, const std::string& title) {
  using Kind = engine::ui::UiDrawItem::Kind;
  engine::ui::UiDrawItem backdrop = Box(Kind::Rect, 0, 0, 1080, 1920);
  backdrop.fill = {0.0f, 0.0f, 0.0f, 0.45f};
  list.push_back(backdrop);
  list.push_back(Picture("Panel", 90, top, 900, 1000, 40));
  list.push_back(Picture("Ribbon", 140, top - 60, 800, 160, 30));
  list.push_back(Label(title, 140, top - 40, 800, 120, 64));
  for (int star = 0; star < 3; ++star) list.push_back(Picture("Star", 250 + star * 210, top + 140, 160, 160));
  list.push_back(Label("Clear every bubble of the top row before your shots run out, then collect the reward.",
                       160, top + 340, 760, 300, 44, true));
  for (int button = 0; button < 2; ++button) {
    const float x = 160 + button * 400;
    list.push_back(Picture("Button", x, top + 760, 360, 150, 30));
    list.push_back(Label(button == 0 ? "Retry" : "Next", x, top + 760, 360, 150, 56));
  }
}

engine::ui::UiDrawList FrameList() {
  engine::ui::UiDrawList list;
  list.push_back(Picture("Bar", 0, 0, 1080, 160, 20));
  list.push_back(Picture("Coin", 30, 30, 100, 100));
  list.push_back(Label("12,480", 140, 30, 220, 100, 52));
  list.push_back(Picture("Heart", 420, 30, 100, 100));
  list.push_back(Label("5", 530, 30, 80, 100, 52));
  list.push_back(Label("Full", 610, 30, 160, 100, 40));
  list.push_back(Picture("Button", 940, 30, 110, 100, 20));
  AddPopup(list, 360, "Level 12");
  AddPopup(list, 520, "Daily Reward");
  return list;
}

// Draws `list` over the whole 1080 x 1920 target each iteration, once its textures are made.
void DrawFrames(benchmark::State& state, const engine::ui::UiDrawList& list) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* target = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  std::unique_ptr<engine::sdl::TextRenderer> text = target ? engine::sdl::TextRenderer::Open(target) : nullptr;
  if (!text) {
    state.SkipWithError("no software renderer or no fonts");
    if (target) SDL_DestroyRenderer(target);
    if (surface) SDL_FreeSurface(surface);
    return;
  }
  {
    engine::sdl::UiRenderer ui(target, PanelArt, text.get());
    const engine::sdl::UiView view = engine::sdl::FitUiRoot({1080, 1920});
    for (int warm = 0; warm < 3; ++warm) ui.Draw(list, view);  // textures, pixel-sized textures and text blocks
    SDL_RenderFlush(target);
    for (auto _ : state) {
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

// The frame's items of one kind alone, to show where its time goes.
engine::ui::UiDrawList Only(bool (*keep)(const engine::ui::UiDrawItem&)) {
  engine::ui::UiDrawList list = FrameList();
  std::erase_if(list, [keep](const engine::ui::UiDrawItem& item) { return !keep(item); });
  return list;
}

void BM_UiFrameTwoPopupsAndTopBar(benchmark::State& state) { DrawFrames(state, FrameList()); }
void BM_UiFrameBackdropsOnly(benchmark::State& state) {
  DrawFrames(state, Only([](const engine::ui::UiDrawItem& item) { return item.kind == engine::ui::UiDrawItem::Kind::Rect; }));
}
void BM_UiFrameSlicedPicturesOnly(benchmark::State& state) {
  DrawFrames(state, Only([](const engine::ui::UiDrawItem& item) {
    return item.kind == engine::ui::UiDrawItem::Kind::Picture && item.picture.slice.left > 0.0f;
  }));
}
void BM_UiFramePlainPicturesOnly(benchmark::State& state) {
  DrawFrames(state, Only([](const engine::ui::UiDrawItem& item) {
    return item.kind == engine::ui::UiDrawItem::Kind::Picture && item.picture.slice.left <= 0.0f;
  }));
}
void BM_UiFrameTextsOnly(benchmark::State& state) {
  DrawFrames(state, Only([](const engine::ui::UiDrawItem& item) { return item.kind == engine::ui::UiDrawItem::Kind::Text; }));
}

}  // namespace

BENCHMARK(BM_UiFrameTwoPopupsAndTopBar)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UiFrameBackdropsOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UiFrameSlicedPicturesOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UiFramePlainPicturesOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UiFrameTextsOnly)->Unit(benchmark::kMillisecond);
