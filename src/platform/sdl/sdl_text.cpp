#include "platform/sdl/sdl_text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <list>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/core/log.h"
#include "platform/sdl/sdl_fonts.h"
#include "platform/sdl/sdl_geometry_batch.h"
#include "platform/sdl/sdl_text_block.h"

namespace engine::sdl {

namespace {

// The link colour: a clear blue that reads on the light panels and on the dark background.
constexpr SDL_Color kLinkColor = {40, 120, 245, 255};

TextBlockRequest LineRequest(std::string_view utf8, int pixelSize) {
  TextBlockRequest request;
  request.text = utf8;
  request.pixelSize = pixelSize;
  request.multiline = false;
  return request;
}

}  // namespace

struct TextRenderer::State {
  struct Run {
    std::string key;
    SDL_Texture* texture = nullptr;  // nullptr when the text rendered to nothing
    int width = 0;
    int height = 0;
    ArgbPixels pixels;  // the texture's pixels, for copies straight into a surface (blocks only)
    // Blocks: the whole block's size, and the part of it the texture holds (all of it unless the block is larger
    // than the target; then the part last in view).
    BlockSize block;
    SDL_Rect window = {0, 0, 0, 0};
    bool whole = true;
  };

  // Stops SDL_ttf once everything else of the state is gone (it is the first member, so destroyed last).
  struct TtfStarted {
    TtfStarted() = default;
    TtfStarted(const TtfStarted&) = delete;
    TtfStarted& operator=(const TtfStarted&) = delete;
    ~TtfStarted() { TTF_Quit(); }
  };

  State(SDL_Renderer* target, FontFile latin, std::optional<FontFile> cjk)
      : renderer(target), fonts(std::move(latin), std::move(cjk)) {}
  ~State() {
    for (Run& run : runs) {
      if (run.texture) SDL_DestroyTexture(run.texture);
    }
  }

  TtfStarted ttf;
  SDL_Renderer* renderer = nullptr;
  FontCache fonts;
  // Most recently drawn first: single-line runs and laid-out blocks alike, told apart by their keys.
  std::list<Run> runs;
  std::unordered_map<std::string, std::list<Run>::iterator> runIndex;
  std::string keyBuffer;
  GeometryBatch batch;
  std::vector<BlockGlyph> glyphs;  // kept between layouts

  void AppendKey(const void* bytes, size_t count) { keyBuffer.append(static_cast<const char*>(bytes), count); }

  // The cached run for keyBuffer, or nullptr when there is none.
  Run* Cached() {
    const auto it = runIndex.find(keyBuffer);
    if (it == runIndex.end()) return nullptr;
    runs.splice(runs.begin(), runs, it->second);
    return &*it->second;
  }

  // Keeps a new run under keyBuffer, dropping the least recently drawn ones past kMaxCachedRuns.
  Run* Keep(Run run) {
    run.key = keyBuffer;
    runs.push_front(std::move(run));
    runIndex.emplace(runs.front().key, runs.begin());
    while (runs.size() > size_t(kMaxCachedRuns)) {
      if (runs.back().texture) SDL_DestroyTexture(runs.back().texture);
      runIndex.erase(runs.back().key);
      runs.pop_back();
    }
    return &runs.front();
  }

  // Renders `request` into the run's texture (replacing what it held), then tinted by `tint`; `keepPixels` keeps a
  // copy of its pixels beside the texture.
  void Render(Run& run, const TextBlockRequest& request, SDL_Color tint, bool keepPixels) {
    if (run.texture) SDL_DestroyTexture(run.texture);
    run.texture = nullptr;
    run.width = run.height = 0;
    run.pixels = {};
    if (SDL_Surface* surface = RenderTextBlock(fonts, request)) {
      run.texture = SDL_CreateTextureFromSurface(renderer, surface);
      if (run.texture) {
        SDL_SetTextureBlendMode(run.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(run.texture, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(run.texture, tint.a);
        run.width = surface->w;
        run.height = surface->h;
        if (keepPixels) KeepPixels(*surface, run.pixels);
      }
      SDL_FreeSurface(surface);
    }
  }

  // The cached run for keyBuffer, rendered by `request` when missing (and then tinted by `tint`).
  Run* Find(const TextBlockRequest& request, SDL_Color tint) {
    if (Run* cached = Cached()) return cached;
    Run run;
    Render(run, request, tint, false);
    return Keep(std::move(run));
  }

  // The white run of this text and size, tinted when drawn. Each colour still gets its own entry so the
  // modulation set on a texture is the one its entry stands for.
  Run* FindLine(std::string_view utf8, int pixelSize, Color color) {
    const SDL_Color tint = ToSdlColor(color);
    keyBuffer.assign(1, 'L');
    AppendKey(&pixelSize, sizeof pixelSize);
    AppendKey(&tint, sizeof tint);
    keyBuffer.append(utf8);
    return Find(LineRequest(utf8, pixelSize), tint);
  }

  // The block of a UI text, rendered in its colours at full opacity (the item's alpha is applied when drawing).
  // A block no larger than `target` both ways is rendered whole; a larger one is only measured here, and the part
  // in view rendered by RenderWindow.
  Run* FindBlock(const TextBlockRequest& request, const SDL_Rect& target) {
    keyBuffer.assign(1, 'B');
    AppendKey(&request.pixelSize, sizeof request.pixelSize);
    AppendKey(&request.outline, sizeof request.outline);
    AppendKey(&request.wrapWidth, sizeof request.wrapWidth);
    AppendKey(&request.align, sizeof request.align);
    keyBuffer += request.bold ? 'b' : 'r';
    AppendKey(&request.fill, sizeof request.fill);
    AppendKey(&request.outlineColor, sizeof request.outlineColor);
    for (const ui::UiLinkSpan& link : *request.links) {
      AppendKey(&link.begin, sizeof link.begin);
      AppendKey(&link.end, sizeof link.end);
    }
    keyBuffer += '\0';
    keyBuffer.append(request.text);
    if (Run* cached = Cached()) return cached;
    Run run;
    if (MeasureTextBlock(fonts, request, run.block)) {
      run.whole = run.block.width <= target.w && run.block.height <= target.h;
      if (run.whole) {
        Render(run, request, kWhite, true);
        run.window = {0, 0, run.width, run.height};
      }
    }
    return Keep(std::move(run));
  }

  // Renders the `window` part of a block larger than the target into its run, unless it holds that part already.
  void RenderWindow(Run& run, const TextBlockRequest& request, const SDL_Rect& window) {
    if (run.window.x == window.x && run.window.y == window.y && run.window.w == window.w && run.window.h == window.h) {
      return;
    }
    TextBlockRequest part = request;
    part.window = window;
    Render(run, part, kWhite, true);
    run.window = window;
  }

  static constexpr SDL_Color kWhite = {255, 255, 255, 255};

  static void KeepPixels(const SDL_Surface& surface, ArgbPixels& pixels) {
    if (surface.format->format != SDL_PIXELFORMAT_ARGB8888) return;
    pixels.width = surface.w;
    pixels.height = surface.h;
    pixels.pixels.resize(size_t(surface.w) * size_t(surface.h));
    for (int y = 0; y < surface.h; ++y) {
      const Uint8* row = static_cast<const Uint8*>(surface.pixels) + ptrdiff_t(y) * surface.pitch;
      SDL_memcpy(&pixels.pixels[size_t(y) * size_t(surface.w)], row, size_t(surface.w) * 4);
    }
  }
};

std::unique_ptr<TextRenderer> TextRenderer::Open(SDL_Renderer* renderer) { return Open(renderer, FontFamilies{}); }

std::unique_ptr<TextRenderer> TextRenderer::Open(SDL_Renderer* renderer, const FontFamilies& families) {
  if (!renderer) {
    Log::Error("text: no renderer to draw into");
    return nullptr;
  }
  const std::optional<FontFile> latin = FindFamily(families.latin);
  if (!latin) {
    Log::Error("text: the font \"" + families.latin +
               "\" was not found through fontconfig; install the Debian package fonts-dejavu-core");
    return nullptr;
  }
  if (TTF_Init() != 0) {
    Log::Error(std::string("text: cannot start SDL_ttf: ") + TTF_GetError());
    return nullptr;
  }
  // Check the files open now, so a broken install is reported at start-up rather than at the first text.
  if (TTF_Font* probe = OpenSized(*latin, 16)) {
    TTF_CloseFont(probe);
  } else {
    Log::Error("text: cannot open the font " + latin->path + ": " + TTF_GetError());
    TTF_Quit();
    return nullptr;
  }
  const std::optional<FontFile> cjk = FindFamily(families.cjk);
  TTF_Font* cjkProbe = cjk ? OpenSized(*cjk, 16) : nullptr;
  if (cjkProbe) {
    TTF_CloseFont(cjkProbe);
  } else if (cjk) {
    Log::Warning("text: cannot open the font " + cjk->path + " (" + TTF_GetError() +
                 "); Chinese, Japanese and Korean characters will show as boxes");
  } else {
    Log::Warning("text: the font \"" + families.cjk +
                 "\" was not found through fontconfig; Chinese, Japanese and Korean characters will show as boxes"
                 " (install the Debian package fonts-wqy-microhei)");
  }
  auto state = std::make_unique<State>(renderer, *latin, cjkProbe ? cjk : std::nullopt);
  return std::unique_ptr<TextRenderer>(new TextRenderer(std::move(state)));
}

TextRenderer::TextRenderer(std::unique_ptr<State> state) : state_(std::move(state)) {}

TextRenderer::~TextRenderer() = default;

void TextRenderer::Draw(std::string_view utf8, float x, float y, int pixelSize, Color color, TextAlign align) {
  if (utf8.empty() || pixelSize < 1) return;
  pixelSize = std::min(pixelSize, kMaxPixelSize);
  const State::Run* run = state_->FindLine(utf8, pixelSize, color);
  if (!run || !run->texture) return;
  float left = x;
  if (align == TextAlign::Centre) left -= float(run->width) * 0.5f;
  if (align == TextAlign::Right) left -= float(run->width);
  // Whole pixels keep the glyphs as crisp as they were rendered.
  const SDL_Rect at = {int(std::lround(left)), int(std::lround(y)), run->width, run->height};
  SDL_RenderCopy(state_->renderer, run->texture, nullptr, &at);
}

namespace {

// A UI text's block request at `pixelsPerUnit` target pixels per box unit, and how the block sits in the box.
struct BoxedBlock {
  TextBlockRequest request;
  float ratio = 1.0f;  // rendered pixels per box unit
  float alignFactor = 0.0f;
  float valignFactor = 0.0f;

  // The block's top-left corner in the box (box units) for a block of this many pixels.
  Vec2 Corner(Vec2 boxSize, float width, float height) const {
    return {(boxSize.x - width / ratio) * alignFactor, (boxSize.y - height / ratio) * valignFactor};
  }
};

bool BoxBlock(const ui::UiTextRun& text, Vec2 boxSize, float pixelsPerUnit, BoxedBlock& boxed) {
  if (text.text.empty() || !(text.fontSize > 0.0f)) return false;
  // Rendered at the size the text has on the target, so it is as crisp as a line drawn by Draw.
  const int pixelSize = std::min(int(std::lround(text.fontSize * pixelsPerUnit)), TextRenderer::kMaxPixelSize);
  if (pixelSize < 1) return false;
  boxed.ratio = float(pixelSize) / text.fontSize;
  boxed.alignFactor = text.align == ui::TextHAlign::Left ? 0.0f : text.align == ui::TextHAlign::Center ? 0.5f : 1.0f;
  boxed.valignFactor =
      text.valign == ui::TextVAlign::Top ? 0.0f : text.valign == ui::TextVAlign::Middle ? 0.5f : 1.0f;
  TextBlockRequest& request = boxed.request;
  request.text = text.text;
  request.pixelSize = pixelSize;
  request.bold = text.bold;
  request.outline = text.outlineWidth > 0.0f && text.outline.a > 0.0f
                        ? std::max(1, int(std::lround(text.outlineWidth * boxed.ratio)))
                        : 0;
  request.wrapWidth = text.wrap ? std::max(1, int(std::floor(boxSize.x * boxed.ratio))) : 0;
  request.align = boxed.alignFactor;
  request.fill = ToSdlColor({text.color.r, text.color.g, text.color.b, 1.0f});
  // The outline carries the hierarchy's alpha as the fill does; the block keeps only its alpha relative to the
  // fill's, so the alpha applied when drawing fades both once (and a fading text keeps one cached block).
  request.outlineColor = ToSdlColor({text.outline.r, text.outline.g, text.outline.b,
                                     text.color.a > 0.0f ? std::min(1.0f, text.outline.a / text.color.a) : 1.0f});
  request.linkColor = kLinkColor;
  request.links = &text.links;
  return true;
}

}  // namespace

bool TextRenderer::Place(const ui::UiTextRun& text, Vec2 boxSize, const Affine& boxToTarget, PlacedBlock& placed) {
  placed = {};
  if (!(text.color.a > 0.0f)) return false;
  BoxedBlock boxed;
  if (!BoxBlock(text, boxSize, std::hypot(boxToTarget.ey.x, boxToTarget.ey.y), boxed)) return false;
  const TextBlockRequest& request = boxed.request;
  SDL_Rect viewport = {0, 0, 0, 0};
  SDL_RenderGetViewport(state_->renderer, &viewport);
  State::Run* run = state_->FindBlock(request, viewport);
  if (!run || run->block.width <= 0) return false;

  // Block pixels -> target pixels: the block inside the box by the alignment, then the box's own mapping.
  const Vec2 corner = boxed.Corner(boxSize, float(run->block.width), float(run->block.height));
  const float unit = 1.0f / boxed.ratio;
  const Affine blockToTarget = boxToTarget.After(Affine{corner, {unit, 0.0f}, {0.0f, unit}});
  if (!run->whole) {
    // The part of the block under the target (its corners taken back into block pixels), a pixel larger all round.
    const float det = blockToTarget.ex.x * blockToTarget.ey.y - blockToTarget.ex.y * blockToTarget.ey.x;
    if (!std::isfinite(det) || det == 0.0f) return false;
    float x0 = float(run->block.width), y0 = float(run->block.height), x1 = 0.0f, y1 = 0.0f;
    for (const Vec2 p : {Vec2{0.0f, 0.0f}, Vec2{float(viewport.w), 0.0f}, Vec2{float(viewport.w), float(viewport.h)},
                         Vec2{0.0f, float(viewport.h)}}) {
      const Vec2 d = p - blockToTarget.origin;
      const float bx = (d.x * blockToTarget.ey.y - d.y * blockToTarget.ey.x) / det;
      const float by = (blockToTarget.ex.x * d.y - blockToTarget.ex.y * d.x) / det;
      x0 = std::min(x0, bx), y0 = std::min(y0, by), x1 = std::max(x1, bx), y1 = std::max(y1, by);
    }
    const auto clampTo = [](float value, int high) { return int(std::clamp(value, 0.0f, float(high))); };
    const int left = clampTo(std::floor(x0) - 1.0f, run->block.width),
              top = clampTo(std::floor(y0) - 1.0f, run->block.height);
    const int right = clampTo(std::ceil(x1) + 1.0f, run->block.width),
              bottom = clampTo(std::ceil(y1) + 1.0f, run->block.height);
    if (right <= left || bottom <= top) return false;
    state_->RenderWindow(*run, request, {left, top, right - left, bottom - top});
  }
  if (!run->texture) return false;
  placed.texture = run->texture;
  placed.pixels = run->pixels.pixels.empty() ? nullptr : &run->pixels;
  placed.alpha = Channel(text.color.a);

  const SDL_Rect& part = run->window;
  const float left = float(part.x), top = float(part.y);
  const float right = float(part.x + run->width), bottom = float(part.y + run->height);
  Vec2 (&corners)[4] = placed.corners;
  corners[0] = blockToTarget.Apply({left, bottom});
  corners[1] = blockToTarget.Apply({right, bottom});
  corners[2] = blockToTarget.Apply({right, top});
  corners[3] = blockToTarget.Apply({left, top});
  // Upright at the rendered size: a copy to whole pixels keeps the glyphs crisp.
  const float kSame = 0.5f;
  placed.whole = std::fabs(corners[1].x - corners[0].x - float(run->width)) < kSame &&
                 std::fabs(corners[0].y - corners[3].y - float(run->height)) < kSame &&
                 std::fabs(corners[1].y - corners[0].y) < kSame && std::fabs(corners[3].x - corners[0].x) < kSame;
  placed.at = {int(std::lround(corners[3].x)), int(std::lround(corners[3].y)), run->width, run->height};
  return true;
}

void TextRenderer::DrawInBox(const ui::UiTextRun& text, Vec2 boxSize, const Affine& boxToTarget) {
  PlacedBlock placed;
  if (Place(text, boxSize, boxToTarget, placed)) DrawPlaced(placed);
}

void TextRenderer::DrawPlaced(const PlacedBlock& placed) {
  if (!placed.texture) return;
  if (placed.whole) {
    SDL_SetTextureAlphaMod(placed.texture, placed.alpha);
    SDL_RenderCopy(state_->renderer, placed.texture, nullptr, &placed.at);
    return;
  }
  // Geometry takes its alpha from the vertices (SDL puts their colour in place of the texture's modulation).
  SDL_SetTextureAlphaMod(placed.texture, 255);
  const Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  state_->batch.AddQuad(state_->renderer, placed.texture, placed.corners, uv, {255, 255, 255, placed.alpha});
  state_->batch.Flush(state_->renderer);
}

void TextRenderer::LayOut(const ui::UiTextRun& run, Vec2 boxSize, float pixelsPerUnit,
                          std::vector<ui::UiGlyphBox>& glyphs) {
  glyphs.clear();
  BoxedBlock boxed;
  BlockSize size;
  if (!BoxBlock(run, boxSize, pixelsPerUnit, boxed) ||
      !LayOutTextBlock(state_->fonts, boxed.request, state_->glyphs, size)) {
    return;
  }
  const Vec2 corner = boxed.Corner(boxSize, float(size.width), float(size.height));
  const float unit = 1.0f / boxed.ratio;
  for (const BlockGlyph& glyph : state_->glyphs) {
    glyphs.push_back({glyph.begin, glyph.end,
                      {corner.x + float(glyph.box.x) * unit, corner.y + float(glyph.box.y) * unit,
                       float(glyph.box.w) * unit, float(glyph.box.h) * unit}});
  }
}

TextSize TextRenderer::Measure(std::string_view utf8, int pixelSize) {
  if (utf8.empty() || pixelSize < 1) return {};
  pixelSize = std::min(pixelSize, kMaxPixelSize);
  const SizedFonts* sized = state_->fonts.FontsFor({pixelSize, false, 0});
  if (!sized) return {};
  TextSize size = {FontCache::Width(utf8, *sized), pixelSize};
  if (size.width == 0) size.height = 0;
  return size;
}

int TextRenderer::CachedRuns() const { return int(state_->runs.size()); }

bool TextRenderer::HasCjkFont() const { return state_->fonts.HasCjk(); }

}  // namespace engine::sdl
