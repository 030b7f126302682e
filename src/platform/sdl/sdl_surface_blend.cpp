#include "platform/sdl/sdl_surface_blend.h"

#include <bit>
#include <cstdint>

#if defined(__GNUC__) && defined(__x86_64__) && !defined(__clang__)
#include <immintrin.h>
#define POPVALE_AVX2_ROW 1
#endif

namespace engine::sdl {

namespace {

bool IsByteMask(Uint32 mask) {
  return mask == 0x000000FFu || mask == 0x0000FF00u || mask == 0x00FF0000u || mask == 0xFF000000u;
}

// On x86-64 the row loop is also built for AVX2 (twice as wide), picked when the processor has it.
#if defined(__GNUC__) && defined(__x86_64__) && !defined(__clang__)
#define POPVALE_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define POPVALE_VECTOR_CLONES
#endif

constexpr int kChunkPixels = 16;

// The blend of one byte: for t = a byte times another, t / 255 = ((t + 1) * 257) >> 16 exactly (checked for every
// pair), the high half of a 16-bit multiply; the two truncated parts add up to 255 at most, so nothing wraps.
inline Uint8 BlendByte(Uint8 target, Uint8 premultiplied, Uint16 inverse) {
  const auto t = Uint16(target * inverse + 1);
  return Uint8(Uint16((Uint32(t) * 257u) >> 16) + premultiplied);
}

// One row, in chunks of 16 pixels laid over a 64-byte copy of the colour, so the loop runs over contiguous bytes
// in 16-bit arithmetic and the compiler turns it into vector multiplies with no shuffling between channels.
POPVALE_VECTOR_CLONES void BlendRow(Uint8* bytes, int count, const Uint8 (&pattern)[kChunkPixels * 4], Uint16 inverse) {
  int x = 0;
  for (; x + kChunkPixels <= count; x += kChunkPixels) {
    Uint8* chunk = bytes + ptrdiff_t(x) * 4;
    for (int i = 0; i < kChunkPixels * 4; ++i) chunk[i] = BlendByte(chunk[i], pattern[i], inverse);
  }
  for (int i = x * 4; i < count * 4; ++i) bytes[i] = BlendByte(bytes[i], pattern[i & 3], inverse);
}

#ifdef POPVALE_AVX2_ROW
// The same row with AVX2 by hand, 8 pixels a step: the bytes are widened to 16 bits and packed back within each
// 128-bit half, which keeps their order, so nothing is shuffled across the halves (the compiler's version of the
// loop above does, and masks every byte).
// BlendByte on sixteen 16-bit lanes.
__attribute__((target("avx2"))) inline __m256i BlendLanes(__m256i target, __m256i multiplier) {
  const __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(target, multiplier), _mm256_set1_epi16(1));
  return _mm256_mulhi_epu16(t, _mm256_set1_epi16(257));
}

__attribute__((target("avx2"))) void BlendRowAvx2(Uint8* bytes, int count, const Uint8 (&pattern)[kChunkPixels * 4],
                                                  Uint16 inverse) {
  const __m256i multiplier = _mm256_set1_epi16(short(inverse));
  const __m256i zero = _mm256_setzero_si256();
  const __m256i colour = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pattern));
  int x = 0;
  for (; x + 8 <= count; x += 8) {
    auto* at = reinterpret_cast<__m256i*>(bytes + ptrdiff_t(x) * 4);
    const __m256i target = _mm256_loadu_si256(at);
    const __m256i low = BlendLanes(_mm256_unpacklo_epi8(target, zero), multiplier);
    const __m256i high = BlendLanes(_mm256_unpackhi_epi8(target, zero), multiplier);
    _mm256_storeu_si256(at, _mm256_add_epi8(_mm256_packus_epi16(low, high), colour));
  }
  for (int i = x * 4; i < count * 4; ++i) bytes[i] = BlendByte(bytes[i], pattern[i & 3], inverse);
}
#endif

void BlendRowBest(Uint8* bytes, int count, const Uint8 (&pattern)[kChunkPixels * 4], Uint16 inverse) {
#ifdef POPVALE_AVX2_ROW
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2) return BlendRowAvx2(bytes, count, pattern, inverse);
#endif
  BlendRow(bytes, count, pattern, inverse);
}

}  // namespace

bool CanBlendInto(const SDL_Surface* surface) {
  if (!surface || !surface->format || surface->format->BytesPerPixel != 4) return false;
  const SDL_PixelFormat& f = *surface->format;
  // Without alpha (a window's XRGB surface) the spare byte is blended too, and nothing reads it.
  const bool alphaByte = IsByteMask(f.Amask) || f.Amask == 0;
  const int channels = f.Amask != 0 ? 4 : 3;
  return IsByteMask(f.Rmask) && IsByteMask(f.Gmask) && IsByteMask(f.Bmask) && alphaByte &&
         std::popcount(f.Rmask | f.Gmask | f.Bmask | f.Amask) == 8 * channels;
}

bool BlendFillRect(SDL_Surface* surface, const SDL_Rect& rect, SDL_Color color) {
  if (!CanBlendInto(surface)) return false;
  SDL_Rect area;
  const SDL_Rect whole = {0, 0, surface->w, surface->h};
  if (!SDL_IntersectRect(&rect, &whole, &area)) return true;
  if (color.a == 0) return true;
  const auto times = [](Uint32 a, Uint32 b) { return a * b / 255; };
  const Uint32 word = SDL_MapRGBA(surface->format, Uint8(times(color.r, color.a)), Uint8(times(color.g, color.a)),
                                  Uint8(times(color.b, color.a)), color.a);
  Uint8 pattern[kChunkPixels * 4];
  for (int i = 0; i < kChunkPixels; ++i) SDL_memcpy(pattern + i * 4, &word, 4);  // in the surface's byte order
  const auto inverse = Uint16(255 - color.a);
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
  for (int y = area.y; y < area.y + area.h; ++y) {
    Uint8* row = static_cast<Uint8*>(surface->pixels) + ptrdiff_t(y) * surface->pitch;
    BlendRowBest(row + ptrdiff_t(area.x) * 4, area.w, pattern, inverse);
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  return true;
}

}  // namespace engine::sdl
