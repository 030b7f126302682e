#include "platform/sdl/sdl_surface_copy.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine::sdl {

namespace {

// On x86-64 the row loops are also built for AVX2 (twice as wide), picked when the processor has it.
#if defined(__GNUC__) && defined(__x86_64__) && !defined(__clang__)
#define POPVALE_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define POPVALE_VECTOR_CLONES
#endif

// t / 255 for t at most 255 * 255: ((t + 1) * 257) >> 16, exact over that range.
inline Uint8 Div255(Uint32 t) { return Uint8(((t + 1) * 257u) >> 16); }

// target = colour + target * inverse / 255, byte by byte (`colour` premultiplied, `inverse` 255 - alpha per byte).
POPVALE_VECTOR_CLONES void BlendRowExact(Uint8* target, const Uint8* colour, const Uint8* inverse, int bytes) {
  for (int i = 0; i < bytes; ++i) {
    target[i] = Uint8(Uint16((Uint32(Uint16(target[i] * inverse[i] + 1)) * 257u) >> 16) + colour[i]);
  }
}

// SDL's faster rule over a row of texels: clear ones leave the target, opaque ones replace it, the others give
// colour * alpha >> 8 + target * (255 - alpha) >> 8 per channel, the alpha channel taking 255 as its colour. As one
// rule: colour * m >> 8 + target * n >> 8 with m = alpha (256 when opaque) and n = 255 - alpha (256 when clear);
// two channels at a time in a 32-bit word, their products kept apart in 16 bits each.
POPVALE_VECTOR_CLONES void BlendTexelsShift(Uint32* target, const Uint32* texels, int count) {
  for (int i = 0; i < count; ++i) {
    const Uint32 texel = texels[i] | 0xFF000000u, under = target[i];
    const Uint32 alpha = texels[i] >> 24;
    const Uint32 m = alpha + (alpha == 255 ? 1u : 0u), n = 255 - alpha + (alpha == 0 ? 1u : 0u);
    const Uint32 redBlue =
        (((texel & 0x00FF00FFu) * m >> 8) & 0x00FF00FFu) + (((under & 0x00FF00FFu) * n >> 8) & 0x00FF00FFu);
    const Uint32 alphaGreen = ((((texel >> 8) & 0x00FF00FFu) * m >> 8) & 0x00FF00FFu) +
                              ((((under >> 8) & 0x00FF00FFu) * n >> 8) & 0x00FF00FFu);
    target[i] = redBlue | (alphaGreen << 8);
  }
}

// The source column of each target column, as runs (nearest sampling repeats a column when stretching).
struct Columns {
  std::vector<int> source;  // per run
  std::vector<int> end;     // per run: one past its last target column
  std::vector<int> each;    // per target column
};

Columns ColumnRuns(int count, Uint64 start, Uint32 step) {
  Columns runs;
  for (int i = 0; i < count; ++i) {
    const int column = int((start + Uint64(i) * step) >> 16);
    runs.each.push_back(column);
    if (runs.source.empty() || runs.source.back() != column) {
      runs.source.push_back(column);
      runs.end.push_back(i + 1);
    } else {
      runs.end.back() = i + 1;
    }
  }
  return runs;
}

// The target row's words from the source row's, run by run when the runs are long, else column by column.
void Spread(const Uint32* source, const Columns& columns, Uint32* target) {
  if (columns.each.size() < 4 * columns.source.size()) {
    for (size_t i = 0; i < columns.each.size(); ++i) target[i] = source[columns.each[i]];
    return;
  }
  int at = 0;
  for (size_t run = 0; run < columns.source.size(); ++run) {
    std::fill(target + at, target + columns.end[run], source[columns.source[run]]);
    at = columns.end[run];
  }
}

// One target row's source texels, prepared for blending: colour words (premultiplied) and, per byte, the
// multiplier of the target's bytes; first per source texel, then spread over the target's columns.
struct PreparedRow {
  std::vector<Uint32> sourceColour;
  std::vector<Uint32> sourceInverse;
  std::vector<Uint32> colour;
  std::vector<Uint32> inverse;
};

void PrepareExact(const Uint32* texels, int texelCount, const Columns& columns, int count,
                  SDL_Color mod, PreparedRow& row) {
  row.sourceColour.resize(size_t(texelCount));
  row.sourceInverse.resize(size_t(texelCount));
  const bool tinted = mod.r != 255 || mod.g != 255 || mod.b != 255;
  for (int i = 0; i < texelCount; ++i) {
    const Uint32 texel = texels[i];
    Uint32 a = texel >> 24, r = (texel >> 16) & 0xFF, g = (texel >> 8) & 0xFF, b = texel & 0xFF;
    if (tinted) r = r * mod.r / 255, g = g * mod.g / 255, b = b * mod.b / 255;
    if (mod.a != 255) a = a * mod.a / 255;
    if (a < 255) r = r * a / 255, g = g * a / 255, b = b * a / 255;
    row.sourceColour[size_t(i)] = (a << 24) | (r << 16) | (g << 8) | b;
    row.sourceInverse[size_t(i)] = (255 - a) * 0x01010101u;
  }
  row.colour.resize(size_t(count));
  row.inverse.resize(size_t(count));
  Spread(row.sourceColour.data(), columns, row.colour.data());
  Spread(row.sourceInverse.data(), columns, row.inverse.data());
}

const Uint8* Bytes(const std::vector<Uint32>& words) { return reinterpret_cast<const Uint8*>(words.data()); }

Uint8* RowOf(SDL_Surface* surface, int x, int y) {
  return static_cast<Uint8*>(surface->pixels) + ptrdiff_t(y) * surface->pitch + ptrdiff_t(x) * 4;
}

bool Tinted(SDL_Color mod) { return mod.r != 255 || mod.g != 255 || mod.b != 255 || mod.a != 255; }

// An unscaled copy: SDL's integer clipping, then a row copy or one of its two blending rules.
// SDL's integer clipping of an unscaled copy: `from` and `to` moved and cut alike; false when nothing is left.
bool ClipUnscaled(const SDL_Rect& clip, const ArgbPixels& source, SDL_Rect& from, SDL_Rect& to) {
  int w = from.w, h = from.h;
  if (from.x < 0) w += from.x, to.x -= from.x, from.x = 0;
  if (from.y < 0) h += from.y, to.y -= from.y, from.y = 0;
  w = std::min(w, source.width - from.x);
  h = std::min(h, source.height - from.y);
  if (const int dx = clip.x - to.x; dx > 0) w -= dx, to.x += dx, from.x += dx;
  if (const int dx = to.x + w - clip.x - clip.w; dx > 0) w -= dx;
  if (const int dy = clip.y - to.y; dy > 0) h -= dy, to.y += dy, from.y += dy;
  if (const int dy = to.y + h - clip.y - clip.h; dy > 0) h -= dy;
  from.w = to.w = w;
  from.h = to.h = h;
  return w > 0 && h > 0;
}

// SDL's clipping of a scaled copy, in doubles, rounded at the end; false when nothing is left.
bool ClipScaled(const SDL_Rect& bounds, const ArgbPixels& source, SDL_Rect& from, SDL_Rect& to) {
  const double scaleW = double(to.w) / from.w, scaleH = double(to.h) / from.h;
  double dx0 = to.x, dy0 = to.y, dx1 = to.x + to.w, dy1 = to.y + to.h;
  double sx0 = from.x, sy0 = from.y, sx1 = from.x + from.w, sy1 = from.y + from.h;
  if (sx0 < 0) dx0 -= sx0 * scaleW, sx0 = 0;
  if (sx1 > source.width) dx1 -= (sx1 - source.width) * scaleW, sx1 = source.width;
  if (sy0 < 0) dy0 -= sy0 * scaleH, sy0 = 0;
  if (sy1 > source.height) dy1 -= (sy1 - source.height) * scaleH, sy1 = source.height;
  dx0 -= bounds.x, dx1 -= bounds.x, dy0 -= bounds.y, dy1 -= bounds.y;
  if (dx0 < 0) sx0 -= dx0 / scaleW, dx0 = 0;
  if (dx1 > bounds.w) sx1 -= (dx1 - bounds.w) / scaleW, dx1 = bounds.w;
  if (dy0 < 0) sy0 -= dy0 / scaleH, dy0 = 0;
  if (dy1 > bounds.h) sy1 -= (dy1 - bounds.h) / scaleH, dy1 = bounds.h;
  dx0 += bounds.x, dx1 += bounds.x, dy0 += bounds.y, dy1 += bounds.y;
  from = {int(std::round(sx0)), int(std::round(sy0)), int(std::round(sx1 - sx0)), int(std::round(sy1 - sy0))};
  to = {int(std::round(dx0)), int(std::round(dy0)), int(std::round(dx1 - dx0)), int(std::round(dy1 - dy0))};
  const SDL_Rect whole = {0, 0, source.width, source.height};
  SDL_IntersectRect(&whole, &from, &from);
  SDL_IntersectRect(&bounds, &to, &to);
  return to.w > 0 && to.h > 0 && from.w > 0 && from.h > 0;
}

// An unscaled copy (already clipped): a row copy or one of SDL's two blending rules.
void CopyUnscaled(SDL_Surface* surface, const ArgbPixels& source, const SDL_Rect& from, const SDL_Rect& to,
                  SDL_Color mod, bool blend) {
  const int w = from.w, h = from.h;
  PreparedRow row;
  const Columns columns = blend && Tinted(mod) ? ColumnRuns(w, 0, 1u << 16) : Columns{};
  for (int y = 0; y < h; ++y) {
    const Uint32* texels = &source.pixels[size_t(from.y + y) * size_t(source.width) + size_t(from.x)];
    Uint8* target = RowOf(surface, to.x, to.y + y);
    if (!blend) {
      SDL_memcpy(target, texels, size_t(w) * 4);
    } else if (Tinted(mod)) {
      PrepareExact(texels, w, columns, w, mod, row);
      BlendRowExact(target, Bytes(row.colour), Bytes(row.inverse), w * 4);
    } else {
      BlendTexelsShift(reinterpret_cast<Uint32*>(target), texels, w);
    }
  }
}

}  // namespace

bool CanCopyIntoSurface(const SDL_Surface* surface, const SDL_Rect& from, const SDL_Rect& to, SDL_Color mod,
                        bool blend) {
  if (SDL_BYTEORDER != SDL_LIL_ENDIAN || !surface || !surface->format ||
      (surface->format->format != SDL_PIXELFORMAT_ARGB8888 && surface->format->format != SDL_PIXELFORMAT_RGB888)) {
    return false;
  }
  if (!blend && Tinted(mod)) return false;
  const bool scaled = from.w != to.w || from.h != to.h;
  return !scaled || (to.x >= 0 && to.y >= 0 && to.x + to.w <= surface->w && to.y + to.h <= surface->h);
}

SDL_Rect CopiedArea(const SDL_Surface* surface, const SDL_Rect& clip, const ArgbPixels& source, const SDL_Rect& from,
                    const SDL_Rect& to) {
  SDL_Rect bounds = {0, 0, surface->w, surface->h};
  SDL_Rect src = from, dst = to;
  if (from.w <= 0 || from.h <= 0 || to.w <= 0 || to.h <= 0 || !SDL_IntersectRect(&clip, &bounds, &bounds)) return {};
  const bool scaled = from.w != to.w || from.h != to.h;
  if (!(scaled ? ClipScaled(bounds, source, src, dst) : ClipUnscaled(bounds, source, src, dst))) return {};
  return dst;
}

bool CopyIntoSurface(SDL_Surface* surface, const SDL_Rect& clip, const ArgbPixels& source, const SDL_Rect& from,
                     const SDL_Rect& to, SDL_Color mod, bool blend, const SDL_Rect* only) {
  if (!CanCopyIntoSurface(surface, from, to, mod, blend)) return false;
  if (from.w <= 0 || from.h <= 0 || to.w <= 0 || to.h <= 0) return true;
  SDL_Rect bounds = {0, 0, surface->w, surface->h};
  if (!SDL_IntersectRect(&clip, &bounds, &bounds)) return true;
  SDL_Rect src = from, dst = to;
  if (from.w == to.w && from.h == to.h) {
    if (!ClipUnscaled(bounds, source, src, dst)) return true;
    if (only) {
      SDL_Rect part;
      if (!SDL_IntersectRect(only, &dst, &part)) return true;
      src = {src.x + part.x - dst.x, src.y + part.y - dst.y, part.w, part.h};
      dst = part;
    }
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    CopyUnscaled(surface, source, src, dst, mod, blend);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return true;
  }
  if (!ClipScaled(bounds, source, src, dst)) return true;

  // 16.16 steps through the source; SDL's unblended loop starts half a step in, its blending loop at zero. With
  // `only`, the steps stay those of the whole copy and only the rows and columns inside it are drawn.
  const Uint32 stepX = Uint32((Uint64(src.w) << 16) / Uint64(dst.w));
  const Uint32 stepY = Uint32((Uint64(src.h) << 16) / Uint64(dst.h));
  const Uint32 startX = stepX / 2, startY = stepY / 2;
  SDL_Rect part = dst;
  if (only && !SDL_IntersectRect(only, &dst, &part)) return true;
  const Columns columns = ColumnRuns(part.w, startX + Uint64(part.x - dst.x) * stepX, stepX);
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
  PreparedRow row;
  std::vector<Uint32> copied(blend ? 0 : size_t(part.w));
  int prepared = -1;
  for (int y = part.y - dst.y; y < part.y - dst.y + part.h; ++y) {
    const int sourceRow = int((startY + Uint64(y) * stepY) >> 16);
    const Uint32* texels = &source.pixels[size_t(src.y + sourceRow) * size_t(source.width) + size_t(src.x)];
    Uint8* target = RowOf(surface, part.x, dst.y + y);
    if (!blend) {
      if (sourceRow != prepared) {
        Spread(texels, columns, copied.data());
      }
      SDL_memcpy(target, copied.data(), copied.size() * 4);
    } else {
      if (sourceRow != prepared) PrepareExact(texels, src.w, columns, part.w, mod, row);
      BlendRowExact(target, Bytes(row.colour), Bytes(row.inverse), part.w * 4);
    }
    prepared = sourceRow;
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  return true;
}

}  // namespace engine::sdl
